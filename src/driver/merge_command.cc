/*
 * Merges three map sources from files and reports the outcome on `err` and in a conflicts report.
 * Merge works in a fixed order: take the level's lock, read the inputs, merge in memory, print
 * notes and conflicts, replace the output, then write or remove the report. RunMergeCommand wraps
 * it to turn Ctrl-C into an exit code.
 */
#include "driver/merge_command.h"

#include <cstdint>
#include <optional>
#include <system_error>

#include "check/conflict_report.h"
#include "merge/source_merge.h"
#include "runtime/level_lock.h"
#include "runtime/stop.h"
#include "runtime/whole_file.h"
#include "text/display_text.h"
#include "text/level_name.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr int kExitConflicts = 1;
constexpr int kExitTrouble = 2;

// The level whose map source `path` is (a name that ends in .MAP, in any case), if it is one.
std::optional<BaseName> LevelOf(const std::string& path, const std::filesystem::path& work_folder) {
  const std::string name = std::filesystem::path(path).filename().string();
  // More than four characters are needed, so a file called just ".MAP" is no level. The cut below
  // is made on the whole path, so "levels/lev2.map" gives "levels/lev2".
  if (name.size() <= 4 || !UpperCase(name).ends_with(".MAP")) return std::nullopt;
  return BaseNameFromArgument(path.substr(0, path.size() - 4), work_folder);
}

int Trouble(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "vellmake: %s\n", DisplayText(problem).c_str());
  return kExitTrouble;
}

std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

int Merge(const MergeFiles& files, const std::filesystem::path& work_folder, std::FILE* err) {
  // An absolute name replaces the work folder when joined to it, so such paths work too.
  auto in_folder = [&](const std::string& name) { return (work_folder / name).string(); };
  const std::string output = files.output.empty() ? files.ours : files.output;
  // The names fall back in a chain. With OURS "tmp1", no OUT and PATH "lev1.map", the merge goes
  // to tmp1, while messages and the report are named after lev1.map.
  const std::string shown = files.path.empty() ? output : files.path;
  const std::string report = ConflictReportPath(shown);

  // One writer of a level at a time, from before its map source is read until the merge
  // is written: a compile or an import that runs meanwhile is waited for.
  LevelLock lock;
  // An output whose name does not end in .MAP belongs to no level and is merged without a lock.
  if (const std::optional<BaseName> level = LevelOf(output, work_folder)) {
    lock.Take(*level, [&] {
      std::fprintf(err, "%s\n", WaitingNotice(*level).c_str());
      std::fflush(err);
    });
  }
  std::string bytes[3];
  FileStamp ours_as_read;
  const std::string* names[] = {&files.base, &files.ours, &files.theirs};
  for (int i = 0; i < 3; ++i) {
    std::string error;
    // Only OURS (index 1) gets a stamp, for the check when it is replaced.
    if (!ReadWholeFile(in_folder(*names[i]), SIZE_MAX, bytes[i], error,
                       i == 1 ? &ours_as_read : nullptr)) {
      return Trouble(err, "cannot merge: " + error);
    }
  }
  const SourceMerge merge = MergeMapSources(bytes[0], bytes[1], bytes[2]);

  for (const MergeMessage& note : merge.notes) {
    std::fprintf(err, "%s:%lld:%d: note: %s\n", DisplayText(shown).c_str(),
                 static_cast<long long>(note.line), note.column, note.text.c_str());
  }
  std::string lines;
  // The same lines go to `err` and, further down, into the report.
  for (const MergeMessage& conflict : merge.conflicts) {
    lines += ConflictReportLine(shown, conflict.line, conflict.column, conflict.text);
  }
  std::fputs(lines.c_str(), err);

  // OURS replaced by the merge only while it is what was merged.
  std::string error;
  if (!ReplaceWholeFile(in_folder(output), merge.bytes, error,
                        output == files.ours ? &ours_as_read : nullptr)) {
    return Trouble(err, "cannot write the merge: " + error);
  }
  if (merge.conflicts.empty()) {
    std::error_code ignored;
    // Only a regular file is removed, never a folder of that name. A failed removal is ignored, as
    // the merge itself is already written.
    if (std::filesystem::is_regular_file(in_folder(report), ignored)) {
      std::filesystem::remove(in_folder(report), ignored);
    }
    return kExitOk;
  }
  // OUT is already replaced here, so a failure leaves the merge in place but exits with 2.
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
