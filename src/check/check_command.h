#ifndef VELL_CHECK_CHECK_COMMAND_H_
#define VELL_CHECK_CHECK_COMMAND_H_

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "check/check_report.h"
#include "runtime/io_code.h"

namespace vell {

// `vellmake --check LEVEL`: checks LEVEL.MAP (the compile's name rules, in `work_folder`)
// and writes what it found to `out`, the reason it cannot read the map source to `err`.
// An argument that ends in ".MAP" (in any case) is that map source itself, as typed.
// Returns the exit code: 0 no error, 1 errors (or warnings, with --werror), the runtime
// error number when the map source cannot be read, 101 when `out` cannot be written,
// 255 after Ctrl-C. Memory that runs out is the fatal error 203, its report line on `err`.
int RunCheckCommand(const std::string& level, const ReportStyle& style,
                    const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err);

// `vellmake --check LEVEL...`: with one level, RunCheckCommand. With more, each one's
// report in turn, then a total line (TotalLine); as JSON or SARIF one document of them
// all (ReportsAsJson, ReportsAsSarif).
// A map source that cannot be read is named on `err`, and the others are checked. The
// exit code is the highest of the levels' own: 255 after Ctrl-C, which ends the check
// at once; 203 when memory runs out.
int RunCheckCommands(std::span<const std::string> levels, const ReportStyle& style,
                     const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err);

// The exit code of a check that found `result`.
int CheckExitCode(const CheckResult& result, const ReportStyle& style);

// Writes the report of the fatal error 203 at `site`, "Runtime error 203 at 0004:0002.", to
// `err`, with no memory to spare, and returns 203.
int OutOfMemory(std::FILE* err, CheckSite site = kMemorySite);

}  // namespace vell

#endif  // VELL_CHECK_CHECK_COMMAND_H_
