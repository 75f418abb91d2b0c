#include "driver/watch_command.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "check/check_command.h"
#include "driver/folder_watch.h"
#include "driver/standard_output_compile.h"
#include "runtime/ctrl_break.h"
#include "runtime/io_code.h"
#include "runtime/stop.h"
#include "runtime/write_fully.h"
#include "text/display_text.h"
#include "text/level_name.h"
#include "text/text.h"

namespace vell {
namespace {

// A level watched: the argument it was given as, and its map source.
struct WatchedLevel {
  std::string argument;
  std::filesystem::path path;  // the map source
  std::string shown;           // its name in messages
};

WatchedLevel LevelOf(const std::string& argument, bool check) {
  // The check takes a .MAP path as that file; the compile, as the level it is the map
  // source of.
  if (check && IsMapSourcePath(argument)) return {argument, argument, argument};
  const BaseName base_name = BaseNameFromArgument(LevelOfMapSourcePath(argument), ".");
  return {LevelOfMapSourcePath(argument), base_name.Path(".MAP"), base_name.Text(".MAP")};
}

std::string FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path().string() : ".";
}

// Whether the folder holds the map source, by its name apart from case, as the compile
// finds it.
bool Exists(const std::filesystem::path& path) {
  const std::string wanted = UpperCase(path.filename().string());
  std::error_code error;
  for (std::filesystem::directory_iterator it(FolderOf(path), error), end; !error && it != end;
       it.increment(error)) {
    if (UpperCase(it->path().filename().string()) == wanted) return true;
  }
  return false;
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// "─── LEV1.MAP, 14:02:31 ────...", 78 columns.
std::string Separator(const std::string& shown, const std::string& what) {
  std::string line = "\u2500\u2500\u2500 " + DisplayText(shown) + ", " + what + " ";
  for (size_t width = 4 + DisplayText(shown).size() + 2 + what.size() + 1; width < 78; ++width)
    line += "\u2500";
  return line + "\n";
}

// Writes `text` to standard output; false when it cannot be written.
bool Say(const std::string& text) {
  std::fflush(stdout);
  return WriteFully(STDOUT_FILENO, text.data(), text.size()) == 0;
}

// A standard output that cannot be written ends the watch.
struct OutputFailed {};

void SayOrEnd(const std::string& text) {
  if (!Say(text)) throw OutputFailed{};
}

class Watch {
 public:
  Watch(std::vector<WatchedLevel> levels, const WatchRun& run)
      : levels_(std::move(levels)), run_(run), terminal_(isatty(STDOUT_FILENO)) {}

  // Runs the compile or check of the level; false after Ctrl-C.
  bool RunOnce(const WatchedLevel& level);
  void SayRemoved(const WatchedLevel& level);
  int Loop();

 private:
  std::vector<WatchedLevel> levels_;
  const WatchRun& run_;
  bool terminal_;
  FolderWatch watch_;
};

bool Watch::RunOnce(const WatchedLevel& level) {
  const std::string when = Now();
  if (terminal_) {
    // The screen anew, from its top.
    SayOrEnd("\x1b[H\x1b[2J");
  } else {
    SayOrEnd(Separator(level.shown, when));
  }
  const std::string argument = level.argument;
  const int exit_code =
      run_.check ? RunCheckCommand(argument, run_.style, ".", stdout, stderr)
                 : CompileToStandardOutput(std::span<const std::string>(&argument, 1), run_.color);
  if (exit_code == kExitBreak) return false;
  if (terminal_) {
    SayOrEnd("\n" +
             Separator(level.shown, std::string(run_.check ? "checked" : "compiled") + " at " +
                                        when + "; watching for saves, Ctrl-C ends"));
  }
  return true;
}

void Watch::SayRemoved(const WatchedLevel& level) {
  SayOrEnd(Separator(level.shown, "removed at " + Now() + "; watching for it to come back"));
}

int Watch::Loop() {
  for (const WatchedLevel& level : levels_) {
    std::string error;
    if (watch_.Add(FolderOf(level.path), level.path.filename().string(), error) < 0) {
      std::fprintf(stderr, "vellmake: %s\n", DisplayText(error).c_str());
      return kIoPathNotFound;
    }
  }
  for (const WatchedLevel& level : levels_) {
    if (!RunOnce(level)) return kExitOk;
  }
  for (;;) {
    for (int number : watch_.Wait(kQuietAfterSave)) {
      const WatchedLevel& level = levels_[static_cast<size_t>(number)];
      if (!Exists(level.path)) {
        SayRemoved(level);
      } else if (!RunOnce(level)) {
        return kExitOk;
      }
    }
  }
}

}  // namespace

int RunWatchCommand(std::span<const std::string> levels, const WatchRun& run) {
  std::vector<WatchedLevel> watched;
  for (const std::string& level : levels) watched.push_back(LevelOf(level, run.check));
  try {
    return Watch(std::move(watched), run).Loop();
  } catch (const BreakStop&) {
    // Ctrl-C while waiting for a save: the watch is over, as asked.
    try {
      // The terminal has echoed the ^C; the prompt comes on a line of its own.
      if (isatty(STDOUT_FILENO)) Say("\r\n");
    } catch (const BreakStop&) {
    }
    return kExitOk;
  } catch (const OutputFailed&) {
    std::fprintf(stderr, "vellmake: cannot write to standard output\n");
    return kIoWriteError;
  }
}

}  // namespace vell
