// vellview: shows what a compiled level holds, and what changed between two versions.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "runtime/console.h"
#include "runtime/ctrl_break.h"
#include "runtime/log_renderer.h"
#include "runtime/stop.h"
#include "runtime/terminal_renderer.h"
#include "text/command_line.h"
#include "text/display_text.h"
#include "text/level_name.h"
#include "view/area_picture.h"
#include "view/diff_view.h"
#include "view/html_writer.h"
#include "view/json_view.h"
#include "view/level.h"
#include "view/level_diff.h"
#include "view/listing_view.h"
#include "view/map_view.h"
#include "view/png_view.h"
#include "view/standard_output.h"
#include "view/text_view.h"
#include "view/view_options.h"

namespace {

using vell::ViewOptions;

// With --diff, status 1 already says that the levels differ, so RunDiff hands kExitDiffTrouble to
// Fail and Output in place of their default, kExitBadFile. The 130 follows the shell convention of
// 128 plus the signal number, SIGINT being 2. RunEach keeps the largest code, so the order of
// these values matters.
constexpr int kExitBadFile = 1;
constexpr int kExitDiffTrouble = 2;
constexpr int kExitInterrupted = 130;
// Wider than a map row, so that piped output never cuts one.
constexpr int kPipeWidth = 120;

// The scale limits and default are typed out here, while the code takes them from kLargestScale
// and kDefaultScale. A change to those constants has to be repeated in this text.
constexpr const char* kUsage =
    "Usage: vellview [OPTION]... LEVEL...\n"
    "  or:  vellview [OPTION]... FILE...\n"
    "  or:  vellview --diff [OPTION]... OLD NEW\n"
    "Shows what the compiled level LEVEL holds: LEVEL.CTY, LEVEL.SUB and LEVEL.MOD,\n"
    "named as vellmake names them (vellview lev1 reads LEV1.CTY ...). A FILE ending in\n"
    ".CTY, .SUB or .MOD is shown alone, as plain lines for git diff; a LEVEL may also be\n"
    "named by its map source, LEVEL.MAP.\n"
    "\n"
    "  -j, --json          the level as one JSON document\n"
    "  -m, --map           the level written back as a map source\n"
    "  -p, --png DIR       each area as a PNG image in DIR, and an overview\n"
    "  -s, --scale N       pixels a cell in the images, 1 to 32 (4)\n"
    "  -g, --grid          the images with a line every 10 cells and the row and\n"
    "                      column numbers on their edges\n"
    "      --html FILE     the level (or with --diff the changes) as one HTML page\n"
    "      --check-report REPORT\n"
    "                      with --html: the problems of REPORT (the output of vellmake\n"
    "                      --check --format=json), listed and marked on their cells\n"
    "  -c, --city N        only city N (0 to 9)\n"
    "  -a, --area AREA     only AREA: main, 1, 2 or 3\n"
    "      --columns A-B   only columns A to B of each map row (1-100)\n"
    "  -d, --diff          what changed from level OLD to level NEW (or file to file)\n"
    "      --color[=WHEN]  colours: auto (in a terminal, unless NO_COLOR is set),\n"
    "                      always or never\n"
    "  -h, --help          this help\n"
    "  -V, --version       the version\n"
    "\n"
    "Without --json, --map, --png or --html the level is shown as text, in colour in a\n"
    "terminal.\n"
    "Exit status: 0 when shown, 1 for a level file that vellmake could not have written,\n"
    "a part that is not there or a record --map cannot write back, 2 for a wrong command\n"
    "line, 130 after Ctrl-C. With --diff: 0 when the levels are the same, 1 when they\n"
    "differ, 2 for trouble. Of several levels, the highest of theirs.\n";

// Messages name files and show values from them: control bytes are shown as their glyphs,
// never sent raw to the terminal.
int UsageError(const std::string& message) { return vell::UsageError("vellview", message); }

// Hands back `exit_code` so that a caller can report and leave in one statement. Where the work
// goes on after the message, as for the problems of a map source, the caller drops the result.
// Messages go to standard error, which keeps them out of piped output.
int Fail(const std::string& message, int exit_code = kExitBadFile) {
  std::fprintf(stderr, "vellview: %s\n", vell::DisplayText(message).c_str());
  return exit_code;
}

// Writes `text`; 0, or the failure's exit code after its message.
int Output(const std::string& text, int exit_code = kExitBadFile) {
  // An empty `problem` means success. Callers test the result as a condition, so any nonzero code
  // ends their work at once.
  const std::string problem = vell::WriteToStandardOutput(text);
  return problem.empty() ? 0 : Fail(problem, exit_code);
}

// `terminal` counts only for kAuto; kAlways colours a pipe too. NO_COLOR has to be set and not
// empty to switch colours off, so "NO_COLOR=" leaves them on.
bool WantsColors(ViewOptions::Colors colors, bool terminal) {
  switch (colors) {
    case ViewOptions::Colors::kAlways:
      return true;
    case ViewOptions::Colors::kNever:
      return false;
    case ViewOptions::Colors::kAuto: {
      const char* no_color = std::getenv("NO_COLOR");
      return terminal && (no_color == nullptr || *no_color == '\0');
    }
  }
  return false;
}

int ShowAsText(const vell::Level& level, const ViewOptions& options) {
  // One routine serves both the terminal and the pipe. The two try blocks are nested because the
  // inner handler itself calls Finish: a FatalError thrown there still reaches the outer catch,
  // which a second catch on the same try would not achieve.
  auto show = [&](vell::Console& console) {
    try {
      try {
        vell::ShowLevel(console, level, options.selection,
                        options.columns.value_or(vell::ColumnRange{}));
      } catch (const vell::BreakStop&) {
        // Ctrl-C: leave the terminal in its own colours, as after a whole view.
        console.IgnoreCtrlBreak();
        // Ctrl-C has to be ignored before this call. A BreakStop thrown inside this handler would
        // not be caught by it again, but would travel on to main with the finishing cut short.
        console.Finish();
        return kExitInterrupted;
      }
      console.Finish();
    } catch (const vell::FatalError&) {
      return Fail("cannot write to standard output");
    }
    return 0;
  };
  const bool terminal = isatty(STDOUT_FILENO);
  const bool colors = WantsColors(options.colors, terminal);
  if (terminal) {
    // The width is taken once, so the note, the renderer and the console work from the same
    // number.
    const int width = vell::TerminalWidth(STDOUT_FILENO);
    const std::string note =
        vell::NarrowScreenNote(width, options.columns.value_or(vell::ColumnRange{}));
    // The note is of use only where a map is drawn, so a selection without an area gets none. It
    // goes out before the view starts, on standard error.
    if (!note.empty() && vell::ShowsAnArea(level, options.selection))
      std::fprintf(stderr, "vellview: %s\n", note.c_str());
    vell::TerminalRenderer renderer(STDOUT_FILENO, width, colors);
    vell::Console console(width, vell::TerminalHeight(STDOUT_FILENO), renderer);
    return show(console);
  }
  // A pipe gets no narrow-screen note: a full map row takes 4 + 100 = 104 columns, which fits in
  // the 120 of kPipeWidth.
  vell::LogRenderer renderer(STDOUT_FILENO, colors);
  vell::Console console(kPipeWidth, 25, renderer);
  return show(console);
}

// Reads the level or file that `operand` names: a name ending in .CTY, .SUB or .MOD is
// that one file, one ending in .MAP the level of that map source, anything else a base
// name. Returns the problem, if any.
std::string Read(const std::string& operand, vell::Level& level, bool& one_file) {
  // The decision rests on the operand's name alone. `one_file` is set in both branches, before any
  // reading, and later makes Run choose the plain listing over the coloured view.
  if (const auto file = vell::LevelFileOfName(operand)) {
    one_file = true;
    return vell::ReadLevelFile(operand, operand, *file, level);
  }
  one_file = false;
  const vell::BaseName base_name =
      vell::BaseNameFromArgument(vell::LevelOfMapSourcePath(operand), ".");
  std::string problem = vell::ReadLevel(base_name, level);
  // An empty problem from ReadLevel does not mean that anything was found. A level may lack one or
  // two of its files; it is refused only when all three are absent, with `main_area` standing for
  // the .MOD file.
  if (problem.empty() && !level.has_city_file && !level.has_sub_area_file && !level.main_area) {
    problem = "no level files: " + base_name.Text(".CTY") + ", " + base_name.Text(".SUB") +
              " and " + base_name.Text(".MOD") + " do not exist";
  }
  return problem;
}

// The selected city or area must be there.
std::string Missing(const vell::Level& level, const vell::Selection& selection) {
  // The test is whether a city was asked for, not its number, so city 0 is checked like the
  // others.
  if (selection.city && !level.FindCity(*selection.city))
    return level.name + ".CTY defines no city " + std::to_string(*selection.city);
  if (selection.area && !level.FindArea(*selection.area)) {
    // Area 0 is the main area, which comes from the .MOD file; the others are sub-areas from the
    // .SUB file, so the message names a different file.
    return *selection.area == 0
               ? level.name + ".MOD does not exist"
               : level.name + ".SUB holds no sub-area " + std::to_string(*selection.area);
  }
  return {};
}

// `scale` stays empty in the options until here, which lets the option checks tell a scale that
// was given from the default one.
vell::PictureStyle Style(const ViewOptions& options) {
  return {options.scale.value_or(vell::kDefaultScale), options.grid};
}

// One path a line, each with its newline; no paths give an empty text.
std::string Listed(const std::vector<std::string>& paths) {
  std::string out;
  for (const std::string& path : paths) out += path + "\n";
  return out;
}

// Gathers its whole report in `out` and writes it once, near the end or just before a failure
// message. Every failure after the kinds are compared returns 2, which leaves 1 to mean
// "different".
int RunDiff(const ViewOptions& options) {
  vell::Level old_level;
  vell::Level new_level;
  bool old_is_file = false;
  bool new_is_file = false;
  const auto old_kind = vell::LevelFileOfName(options.operands[0]);
  const auto new_kind = vell::LevelFileOfName(options.operands[1]);
  // Two level names both give an empty kind and so pass. LEV1.CTY against LEV2.SUB, or a file
  // against a whole level, is refused before anything is read.
  if (old_kind != new_kind)
    return UsageError("--diff compares two levels, or two files of one kind");
  if (std::string problem = Read(options.operands[0], old_level, old_is_file); !problem.empty())
    return Fail(problem, kExitDiffTrouble);
  if (std::string problem = Read(options.operands[1], new_level, new_is_file); !problem.empty())
    return Fail(problem, kExitDiffTrouble);

  // Computed once: the same list feeds the text or JSON, the HTML page and the exit status.
  const std::vector<vell::LevelChange> changes =
      vell::DiffLevels(old_level, new_level, options.selection);
  // Only the last part of the name is kept, so "maps/LEV1" gives "LEV1".
  const std::string stem = std::filesystem::path(new_level.name).filename().string();
  // With --html the changes go to the page, and `out` starts empty to receive only the paths of
  // what was written.
  std::string out = options.html_file ? std::string()
                    : options.output == ViewOptions::Output::kJson
                        ? vell::DiffJson(changes, stem, old_level.name, new_level.name)
                        : vell::DiffText(changes, stem);
  if (options.png_folder) {
    const vell::PngsWritten images = vell::WriteDiffPngs(*options.png_folder, old_level, new_level,
                                                         options.selection, Style(options));
    // With --json the paths are left out, so that the output stays one JSON document.
    if (options.output == ViewOptions::Output::kText) out += Listed(images.paths);
    // What was gathered so far is still printed before the failure is reported. If that printing
    // fails too, its message is the one shown.
    if (!images.error.empty()) {
      if (int failed = Output(out, kExitDiffTrouble)) return failed;
      return Fail(images.error, kExitDiffTrouble);
    }
  }
  if (options.html_file) {
    const std::string problem =
        vell::WriteDiffPage(*options.html_file, old_level, new_level, changes, stem);
    if (!problem.empty()) {
      if (int failed = Output(out, kExitDiffTrouble)) return failed;
      return Fail(problem, kExitDiffTrouble);
    }
    out += *options.html_file + "\n";
  }
  if (int failed = Output(out, kExitDiffTrouble)) return failed;
  return changes.empty() ? 0 : 1;
}

// Pictures come first and can be joined by another output; a page ends the run, and otherwise one
// of the three output forms follows.
int Run(const ViewOptions& options) {
  if (options.diff) return RunDiff(options);
  vell::Level level;
  bool one_file = false;
  if (std::string problem = Read(options.operands[0], level, one_file); !problem.empty())
    return Fail(problem);
  // Checked before pictures or a page are begun, so a selection that is not there leaves neither
  // behind.
  if (std::string problem = Missing(level, options.selection); !problem.empty())
    return Fail(problem);

  if (options.png_folder) {
    const vell::PngsWritten images =
        vell::WriteLevelPngs(*options.png_folder, level, options.selection, Style(options));
    // The images written are listed, also those before one that failed.
    if (options.output == ViewOptions::Output::kText || !images.error.empty()) {
      if (int failed = Output(Listed(images.paths))) return failed;
    }
    if (!images.error.empty()) return Fail(images.error);
    // Tested after the error, because a failure on the first picture leaves the list empty as well
    // and deserves its own message.
    if (images.paths.empty()) return Fail("no area to draw");
  }
  if (options.html_file) {
    std::string note;
    const std::string problem = vell::WriteLevelPage(*options.html_file, level, options.selection,
                                                     options.check_report, note);
    // The note is only reported; the exit status depends on `problem` alone.
    if (!note.empty()) Fail(note);
    return problem.empty() ? Output(*options.html_file + "\n") : Fail(problem);
  }
  switch (options.output) {
    case ViewOptions::Output::kJson:
      return Output(vell::LevelJson(level, options.selection));
    case ViewOptions::Output::kMap: {
      const vell::MapSourceText source = vell::LevelMapSource(level, options.selection);
      // The source is written even when some records could not be turned back. Each of those is
      // then reported on standard error, and the status becomes 1.
      if (int failed = Output(source.text)) return failed;
      for (const std::string& problem : source.problems) Fail(problem);
      return source.problems.empty() ? 0 : kExitBadFile;
    }
    case ViewOptions::Output::kText:
      // The picture paths printed above are the whole output of --png when no other form is asked
      // for.
      if (options.png_folder) return 0;
      return one_file ? Output(vell::LevelListing(level)) : ShowAsText(level, options);
  }
  return 0;
}

// Each level in turn, as if alone; the exit code is the highest of theirs.
int RunEach(const ViewOptions& options) {
  if (options.diff || options.operands.size() == 1) return Run(options);
  int worst = 0;
  for (const std::string& operand : options.operands) {
    // Run looks only at the first operand, so each level gets a copy of the options holding just
    // its own name. A level that fails does not stop the rest: codes 0, 1 and 0 end as 1.
    ViewOptions one = options;
    one.operands = {operand};
    worst = std::max(worst, Run(one));
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  vell::InstallCtrlBreakHandler();
  ViewOptions options;
  // The program's name is skipped only if there is one; with `argc` 0 both ends are equal and the
  // list is empty.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (std::string problem = vell::ParseViewOptions(arguments, options); !problem.empty())
    return UsageError(problem);
  // Help and version have to return before RunEach. The parser lets them through without checking
  // the operands, which Run and RunDiff index without a test of their own.
  if (options.help) return Output(kUsage);
  if (options.version) return Output("vellview 1.00\n");
  try {
    return RunEach(options);
  } catch (const vell::BreakStop&) {
    // A BreakStop that ShowAsText did not catch ends here, with the same status.
    return kExitInterrupted;
  } catch (const std::bad_alloc&) {
    return Fail("out of memory", options.diff ? kExitDiffTrouble : kExitBadFile);
  }
}
