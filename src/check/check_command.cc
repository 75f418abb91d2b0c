#include "check/check_command.h"

#include <system_error>

#include "check/map_check.h"
#include "runtime/stop.h"
#include "text/display_text.h"
#include "text/level_name.h"

namespace vell {
namespace {

int CannotRead(std::FILE* err, const std::string& file, const std::string& reason, int code) {
  std::fprintf(err, "vellmake: %s: %s\n", DisplayText(file).c_str(), reason.c_str());
  return code;
}

bool WriteAll(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

}  // namespace

int RunCheckCommand(const std::string& level, const ReportStyle& style,
                    const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err) {
  const BaseName base_name = BaseNameFromArgument(level, work_folder);
  MapSource source;
  std::string file = base_name.Text(".MAP");
  if (const IoCode code = OpenMapSource(source, base_name, &file); code != kIoOk) {
    return CannotRead(err, file, IoCodeReason(code), code);
  }
  std::error_code ignored;
  if (std::filesystem::is_directory(base_name.Path(".MAP"), ignored)) {
    return CannotRead(err, file, "is a folder", kIoAccessDenied);
  }
  CheckResult result;
  try {
    result = CheckMapSource(source);
  } catch (const FatalError& error) {
    return CannotRead(err, file, IoCodeReason(error.code), error.code);
  } catch (const BreakStop&) {
    return kExitBreak;
  }
  const std::string report = Report(file, result, style);
  if (!WriteAll(out, report)) {
    std::fprintf(err, "vellmake: cannot write to standard output\n");
    return kIoWriteError;
  }
  const bool failed = result.errors > 0 || (style.warnings_are_errors && result.warnings > 0);
  return failed ? kExitError : kExitOk;
}

}  // namespace vell
