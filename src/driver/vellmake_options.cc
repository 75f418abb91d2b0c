#include "driver/vellmake_options.h"

namespace vell {

const char* const kVellmakeHelp =
    "Usage: vellmake [OPTION]... LEVEL\n"
    "Compiles the map source LEVEL.MAP into the level files LEVEL.CTY, LEVEL.SUB and\n"
    "LEVEL.MOD beside it (vellmake lev1 reads LEV1.MAP).\n"
    "\n"
    "  -c, --check          find every problem of LEVEL.MAP, each with its line and\n"
    "                       column; writes no file\n"
    "      --format=FORMAT  with --check: text (the default), json, sarif (a SARIF 2.1.0\n"
    "                       log) or github (a workflow command a problem)\n"
    "      --werror         with --check: warnings count as errors\n"
    "      --list           with --check: every check, its severity and what it finds\n"
    "      --lsp            speak the Language Server Protocol on standard input and\n"
    "                       output, for an editor\n"
    "      --color=WHEN     colours in a terminal: auto (the default), always or never;\n"
    "                       NO_COLOR in the environment also turns them off\n"
    "  -h, --help           this help\n"
    "  -V, --version        the version\n"
    "      --               the end of the options: LEVEL may then begin with \"-\"\n"
    "\n"
    "Exit status of a compile: 0 when it ends at HALT or after the main area; 1 when it\n"
    "stops on an error of the map source or a file it cannot write; the error number\n"
    "after a fatal runtime error; 255 after Ctrl-C. Of --check: 0 without errors, 1 with\n"
    "errors (or warnings, with --werror), the runtime error number when the map source\n"
    "cannot be read. A wrong command line exits with 2.\n";

std::variant<VellmakeOptions, std::string> ParseVellmakeOptions(
    std::span<const std::string> arguments) {
  VellmakeOptions options;
  bool check = false, list = false, lsp = false, help = false, version = false;
  bool format = false;
  bool options_ended = false;
  for (const std::string& argument : arguments) {
    if (options_ended || argument.empty() || argument[0] != '-') {
      options.levels.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
    } else if (argument == "-c" || argument == "--check") {
      check = true;
    } else if (argument == "--lsp") {
      lsp = true;
    } else if (argument == "--list") {
      list = true;
    } else if (argument == "--werror") {
      options.werror = true;
    } else if (argument.starts_with("--format")) {
      const std::string name = argument.substr(
          argument.find('=') == std::string::npos ? argument.size() : argument.find('=') + 1);
      const std::optional<ReportFormat> named = ReportFormatNamed(name);
      if (!named || !argument.starts_with("--format=")) {
        return "--format wants text, json, sarif or github, not '" + name + "'";
      }
      options.format = *named;
      format = true;
    } else if (argument == "--color" || argument == "--color=always") {
      options.color = ColorChoice::kAlways;
    } else if (argument == "--color=never") {
      options.color = ColorChoice::kNever;
    } else if (argument == "--color=auto") {
      options.color = ColorChoice::kAuto;
    } else if (argument.starts_with("--color=")) {
      return "--color wants auto, always or never, not '" + argument.substr(8) + "'";
    } else if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (argument == "-V" || argument == "--version") {
      version = true;
    } else {
      return "unknown option " + argument;
    }
  }
  using Mode = VellmakeOptions::Mode;
  if (help || version) {
    options.mode = help ? Mode::kHelp : Mode::kVersion;
    return options;
  }
  if ((format || options.werror || list) && !check) {
    return std::string(list ? "--list" : format ? "--format" : "--werror") + " goes with --check";
  }
  if (lsp) {
    if (check) return "--lsp and --check exclude each other";
    if (!options.levels.empty()) return "--lsp takes no level: the editor names the files";
    options.mode = Mode::kLanguageServer;
    return options;
  }
  if (check) {
    if (list) {
      options.mode = Mode::kListChecks;
      return options;
    }
    if (options.levels.empty()) return "which level? vellmake --check LEVEL";
    if (options.levels.size() > 1) return "one level at a time: vellmake --check LEVEL";
    options.mode = Mode::kCheck;
  }
  return options;
}

}  // namespace vell
