#include "check/check_command.h"

#include <algorithm>
#include <new>
#include <vector>

#include "check/check_text.h"
#include "check/conflict_report.h"
#include "check/map_check.h"
#include "check/named_map_source.h"
#include "check/sarif_report.h"
#include "runtime/stop.h"

namespace vell {
namespace {

bool WriteAll(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

// Opens and checks the map source that `level` names into `report`, with the conflicts
// a merge reported beside it (a report that cannot be read is named on `err`). Returns 0,
// the runtime error number when it cannot be read (`report.reason` says why), or 255
// after Ctrl-C. Memory that runs out throws: std::bad_alloc, or the FatalError 203.
int CheckOne(const std::string& level, const std::filesystem::path& work_folder, FileReport& report,
             std::FILE* err) {
  MapSource source;
  NamedMapSource named;
  const int code = OpenNamedMapSource(level, work_folder, source, named, report.reason);
  report.file = named.shown;
  if (code != 0) return code;
  try {
    report.result = CheckMapSource(source);
    // A merge's report of conflicts beside the map source, while it is there.
    AddReportedConflicts(named.path, ConflictReportPath(named.shown), report.result, err);
  } catch (const FatalError& error) {
    if (error.code == kIoOutOfMemory) throw;
    report.reason = IoCodeReason(error.code);
    return error.code;
  } catch (const BreakStop&) {
    return kExitBreak;
  }
  return kExitOk;
}

// Whether the report of several map sources is one document (JSON, SARIF) rather than
// theirs one after the other.
bool OneDocument(const ReportStyle& style) {
  return style.format == ReportFormat::kJson || style.format == ReportFormat::kSarif;
}

int CannotWrite(std::FILE* err) {
  std::fprintf(err, "vellmake: cannot write to standard output\n");
  return kIoWriteError;
}

int CheckLevel(const std::string& level, const ReportStyle& style,
               const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  FileReport report;
  if (const int code = CheckOne(level, work_folder, report, err); code != kExitOk) {
    if (!report.reason.empty()) CannotRead(err, report.file, report.reason, code);
    return code;
  }
  if (!WriteAll(out, Report(report.file, report.result, style))) return CannotWrite(err);
  return CheckExitCode(report.result, style);
}

int CheckLevels(std::span<const std::string> levels, const ReportStyle& style,
                const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  if (levels.size() == 1) return CheckLevel(levels[0], style, work_folder, out, err);
  std::vector<FileReport> reports;
  int worst = kExitOk;
  for (const std::string& level : levels) {
    FileReport& report = reports.emplace_back();
    int code = CheckOne(level, work_folder, report, err);
    if (code == kExitBreak) return kExitBreak;
    if (code == kExitOk) {
      code = CheckExitCode(report.result, style);
      // A report of lines for each map source as soon as it is known, kept only for the
      // counts of the total; a document holds them all.
      if (!OneDocument(style)) {
        if (!WriteAll(out, Report(report.file, report.result, style))) return CannotWrite(err);
        report.result.problems.clear();
      }
    } else {
      CannotRead(err, report.file, report.reason, code);
    }
    worst = std::max(worst, code);
  }
  const std::string end = style.format == ReportFormat::kJson    ? ReportsAsJson(reports, style)
                          : style.format == ReportFormat::kSarif ? ReportsAsSarif(reports, style)
                                                                 : TotalLine(reports, style);
  if (!WriteAll(out, end)) return CannotWrite(err);
  return worst;
}

}  // namespace

int RunCheckCommand(const std::string& level, const ReportStyle& style,
                    const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  return RunCheckCommands(std::span<const std::string>(&level, 1), style, work_folder, out, err);
}

int RunCheckCommands(std::span<const std::string> levels, const ReportStyle& style,
                     const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  try {
    return CheckLevels(levels, style, work_folder, out, err);
  } catch (const FatalError& error) {
    return OutOfMemory(err, error.site);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(err);
  }
}

int CheckExitCode(const CheckResult& result, const ReportStyle& style) {
  const bool failed = result.errors > 0 || (style.warnings_are_errors && result.warnings > 0);
  return failed ? kExitError : kExitOk;
}

int OutOfMemory(std::FILE* err, CheckSite site) {
  // Nothing here may need memory: the report line is made on the stack.
  char report[64];
  std::snprintf(report, sizeof report, "Runtime error %03u at %04X:%04X.\n",
                unsigned{kIoOutOfMemory}, unsigned{site.segment}, unsigned{site.offset});
  std::fputs(report, err);
  return kIoOutOfMemory;
}

}  // namespace vell
