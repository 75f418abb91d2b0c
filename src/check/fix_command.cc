#include "check/fix_command.h"

#include <sys/stat.h>

#include <new>
#include <vector>

#include "check/check_command.h"
#include "check/check_report.h"
#include "check/check_text.h"
#include "check/fix_apply.h"
#include "check/map_check.h"
#include "check/named_map_source.h"
#include "check/unified_diff.h"
#include "runtime/level_lock.h"
#include "runtime/stop.h"
#include "runtime/whole_file.h"
#include "text/level_name.h"

namespace vell {
namespace {

bool WriteAll(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

CheckResult CheckBytes(const std::string& bytes, bool keep_every_fix) {
  MapSource source;
  source.OpenText(bytes);
  return CheckMapSource(source, nullptr, keep_every_fix);
}

// The problems whose fixes go in, in the order of their places.
std::vector<const Problem*> Fixable(const CheckResult& result) {
  std::vector<const Problem*> fixable;
  for (const Problem& problem : result.problems) {
    if (problem.fix) fixable.push_back(&problem);
  }
  for (const Problem& problem : result.unlisted_fixes) fixable.push_back(&problem);
  return fixable;
}

std::string AppliedLines(const std::string& file, const FixedSource& fixed) {
  const std::string shown = FileNameShown(file);
  std::string lines;
  for (const Problem* problem : fixed.applied) {
    lines += shown + ":" + std::to_string(problem->place.line) + ":" +
             std::to_string(problem->place.begin + 1) + ": fixed: " + problem->fix->title + " [" +
             std::string(InfoOf(problem->check).name) + "]\n";
  }
  return lines;
}

int FixMapSource(const std::string& level, const FixStyle& style,
                 const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  // The level whose map source it is: a path ending in ".MAP" names its level too.
  const BaseName base_name = BaseNameFromArgument(
      IsMapSourcePath(level) ? LevelOfMapSourcePath(level) : level, work_folder);
  const std::string wanted =
      IsMapSourcePath(level) ? (work_folder / level).string() : base_name.Path(".MAP");
  // A pipe or a device would be waited for at its open; only a plain file is rewritten.
  struct stat status {};
  if (stat(wanted.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    return CannotRead(err, IsMapSourcePath(level) ? level : base_name.Text(".MAP"),
                      "is not a plain file, which --fix rewrites", kExitError);
  }
  MapSource source;
  NamedMapSource named;
  std::string reason;
  if (const int code = OpenNamedMapSource(level, work_folder, source, named, reason); code != 0) {
    return CannotRead(err, named.shown, reason, code);
  }
  // The map source is read and replaced under the level's lock, which every writer of the
  // level takes (the compile, velltiled import): none of them writes between the read and
  // the replacement, and an editor that saved meanwhile is told by the file's stamp.
  LevelLock lock;
  if (!style.dry_run) {
    lock.Take(
        base_name,
        [&] {
          std::fprintf(err, "vellmake: %s\n", FileNameShown(WaitingNotice(base_name)).c_str());
        },
        source.descriptor());
  }
  std::string bytes;
  std::string error;
  FileStamp stamp;
  if (!ReadWholeFile(named.path, kMaxFixedSource, bytes, error, &stamp)) {
    std::fprintf(err, "vellmake: %s\n", FileNameShown(error).c_str());
    return kExitError;
  }
  const CheckResult found = CheckBytes(bytes, /*keep_every_fix=*/true);
  const FixedSource fixed = ApplyFixes(bytes, Fixable(found));
  const ReportStyle report{.warnings_are_errors = style.warnings_are_errors};
  std::string shown;
  if (style.dry_run) {
    shown = UnifiedDiff(named.shown, bytes, fixed.bytes, fixed.changes, style.exact_diff);
  } else {
    if (!fixed.applied.empty() && !ReplaceWholeFile(named.path, fixed.bytes, error, &stamp)) {
      std::fprintf(err, "vellmake: %s; it is left as it was\n", FileNameShown(error).c_str());
      return kExitError;
    }
    shown = AppliedLines(named.shown, fixed);
  }
  const CheckResult remains = CheckBytes(fixed.bytes, /*keep_every_fix=*/false);
  if (!style.dry_run) shown += ProblemsAsText(named.shown, remains, report);
  if (!WriteAll(out, shown)) {
    std::fprintf(err, "vellmake: cannot write to standard output\n");
    return kIoWriteError;
  }
  return CheckExitCode(remains, report);
}

}  // namespace

int RunFixCommand(const std::string& level, const FixStyle& style,
                  const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  try {
    return FixMapSource(level, style, work_folder, out, err);
  } catch (const FatalError& error) {
    // The map source is read whole before it is checked: only memory can run out here.
    return OutOfMemory(err, error.site);
  } catch (const BreakStop&) {
    return kExitBreak;
  } catch (const std::bad_alloc&) {
    return OutOfMemory(err);
  }
}

}  // namespace vell
