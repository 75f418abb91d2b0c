#include "driver/merge_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

#include "check/conflict_report.h"
#include "merge/source_merge.h"
#include "runtime/level_lock.h"
#include "runtime/stop.h"
#include "runtime/whole_file.h"
#include "text/display_text.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr int kExitConflicts = 1;
constexpr int kExitTrouble = 2;

// The level's lock, held while a merge replaces its map source: one writer of a level at a
// time. A file that does not exist yet has no lock to take.
class HeldLevel {
 public:
  HeldLevel(const std::string& map_source, const std::string& shown, std::FILE* err) {
    const std::string name = std::filesystem::path(map_source).filename().string();
    if (!UpperCase(name).ends_with(".MAP")) return;
    fd_ = ::open(map_source.c_str(), O_RDONLY | O_CLOEXEC);
    LockLevel(fd_, [&] {
      std::fprintf(err, "vellmake: waiting: another run is compiling %s\n",
                   DisplayText(shown).c_str());
      std::fflush(err);
    });
  }
  ~HeldLevel() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLevel(const HeldLevel&) = delete;
  HeldLevel& operator=(const HeldLevel&) = delete;

 private:
  int fd_ = -1;
};

int Trouble(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "vellmake: %s\n", DisplayText(problem).c_str());
  return kExitTrouble;
}

std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

int Merge(const MergeFiles& files, const std::filesystem::path& work_folder, std::FILE* err) {
  auto in_folder = [&](const std::string& name) { return (work_folder / name).string(); };
  const std::string output = files.output.empty() ? files.ours : files.output;
  const std::string shown = files.path.empty() ? output : files.path;
  const std::string report = ConflictReportPath(shown);

  std::string bytes[3];
  const std::string* names[] = {&files.base, &files.ours, &files.theirs};
  for (int i = 0; i < 3; ++i) {
    std::string error;
    if (!ReadWholeFile(in_folder(*names[i]), SIZE_MAX, bytes[i], error)) {
      return Trouble(err, "cannot merge: " + error);
    }
  }
  const SourceMerge merge = MergeMapSources(bytes[0], bytes[1], bytes[2]);

  for (const MergeMessage& note : merge.notes) {
    std::fprintf(err, "%s:%lld:%d: note: %s\n", DisplayText(shown).c_str(),
                 static_cast<long long>(note.line), note.column, note.text.c_str());
  }
  std::string lines;
  for (const MergeMessage& conflict : merge.conflicts) {
    lines += ConflictReportLine(shown, conflict.line, conflict.column, conflict.text);
  }
  std::fputs(lines.c_str(), err);

  const HeldLevel level(in_folder(output), output, err);
  std::string error;
  if (!ReplaceWholeFile(in_folder(output), merge.bytes, error)) {
    return Trouble(err, "cannot write the merge: " + error);
  }
  if (merge.conflicts.empty()) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(in_folder(report), ignored)) {
      std::filesystem::remove(in_folder(report), ignored);
    }
    return kExitOk;
  }
  if (!ReplaceWholeFile(in_folder(report), lines, error)) {
    return Trouble(err, "cannot write the report of conflicts: " + error);
  }
  std::fprintf(err,
               "vellmake: %s: %s, ours standing in each place; listed in %s until you remove "
               "it\n",
               DisplayText(shown).c_str(),
               Plural(merge.conflicts.size(), "conflict", "conflicts").c_str(),
               DisplayText(report).c_str());
  return kExitConflicts;
}

}  // namespace

int RunMergeCommand(const MergeFiles& files, const std::filesystem::path& work_folder,
                    std::FILE* err) {
  try {
    return Merge(files, work_folder, err);
  } catch (const BreakStop&) {
    return kExitBreak;
  }
}

}  // namespace vell
