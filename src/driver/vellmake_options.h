#ifndef VELL_DRIVER_VELLMAKE_OPTIONS_H_
#define VELL_DRIVER_VELLMAKE_OPTIONS_H_

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "check/check_report.h"

namespace vell {

enum class ColorChoice { kAuto, kAlways, kNever };

// The command line of vellmake. Without options it is the compile of the first argument,
// as it has always been; the options add what command-line users expect.
struct VellmakeOptions {
  enum class Mode { kCompile, kCheck, kFix, kListChecks, kLanguageServer, kMerge, kHelp, kVersion };
  Mode mode = Mode::kCompile;
  std::vector<std::string> levels;            // the arguments that are no options
  ReportFormat format = ReportFormat::kText;  // --format
  bool werror = false;                        // --werror
  bool dry_run = false;                       // --dry-run, with --fix
  ColorChoice color = ColorChoice::kAuto;
  // --all: every map source of `levels[0]` (the folder; "." when none is given), with
  // `jobs` compiles at a time (0: one a core).
  bool all = false;
  int jobs = 0;
  bool watch = false;  // --watch: again at each save of the map sources, until Ctrl-C
  // --merge BASE OURS THEIRS (in `levels`): -o OUT, where the merge goes (OURS when it is
  // empty), and --path PATH, the map source's path that messages name and the report of
  // conflicts is put beside (OUT when it is empty).
  std::string merge_output;
  std::string merge_path;
};

// The most compiles --all runs at a time.
inline constexpr int kMostJobs = 1024;

// The options of `arguments` (those after the program name), or the message of a wrong
// command line: an argument that begins with "-" and is no option (before "--"), an option
// that does not fit the others, a missing or extra level.
std::variant<VellmakeOptions, std::string> ParseVellmakeOptions(
    std::span<const std::string> arguments);

// The text of `vellmake --help`.
extern const char* const kVellmakeHelp;

}  // namespace vell

#endif  // VELL_DRIVER_VELLMAKE_OPTIONS_H_
