#include "check/check_command.h"

#include <new>

#include "check/conflict_report.h"
#include "check/map_check.h"
#include "check/named_map_source.h"
#include "runtime/stop.h"

namespace vell {
namespace {

bool WriteAll(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

}  // namespace

int RunCheckCommand(const std::string& level, const ReportStyle& style,
                    const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  try {
    MapSource source;
    NamedMapSource named;
    if (const int code = OpenNamedMapSource(level, work_folder, source, named, err); code != 0) {
      return code;
    }
    CheckResult result;
    try {
      result = CheckMapSource(source);
      // A merge's report of conflicts beside the map source, while it is there.
      AddReportedConflicts(named.path, ConflictReportPath(named.shown), result, err);
    } catch (const FatalError& error) {
      if (error.code == kIoOutOfMemory) return OutOfMemory(err, error.site);
      return CannotRead(err, named.shown, IoCodeReason(error.code), error.code);
    }
    const std::string report = Report(named.shown, result, style);
    if (!WriteAll(out, report)) {
      std::fprintf(err, "vellmake: cannot write to standard output\n");
      return kIoWriteError;
    }
    return CheckExitCode(result, style);
  } catch (const BreakStop&) {
    return kExitBreak;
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
