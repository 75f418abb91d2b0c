/*
 * Turns the command line into one VellmakeOptions or a message saying what is wrong with it.
 * ParseVellmakeOptions walks the arguments once, collecting levels itself and passing options to
 * ReadOption, which judges each one alone and notes in Asked what was named. ChooseMode then
 * judges them together, so options may come in any order, before or after the levels. Both helpers
 * return an empty string for success, and the first message ends the parse.
 */
#include "driver/vellmake_options.h"

#include <string>

namespace vell {

// This text repeats rules that ReadOption and ChooseMode enforce on their own, so a new option or
// a changed rule has to be made in both places.
const char* const kVellmakeHelp =
    "Usage: vellmake [OPTION]... LEVEL\n"
    "  or:  vellmake --check [OPTION]... LEVEL|FILE.MAP...\n"
    "  or:  vellmake --all [OPTION]... [FOLDER]\n"
    "  or:  vellmake --watch [OPTION]... LEVEL|FILE.MAP...\n"
    "  or:  vellmake --fix [--dry-run] [OPTION]... LEVEL|FILE.MAP\n"
    "Compiles the map source LEVEL.MAP into the level files LEVEL.CTY, LEVEL.SUB and\n"
    "LEVEL.MOD beside it (vellmake lev1 reads LEV1.MAP).\n"
    "\n"
    "  -c, --check          find every problem of each LEVEL.MAP, or FILE.MAP, each with\n"
    "                       its line and column; writes no file\n"
    "      --format=FORMAT  with --check: text (the default), json, sarif (a SARIF 2.1.0\n"
    "                       log) or github (a workflow command a problem)\n"
    "      --werror         with --check or --fix: warnings count as errors\n"
    "      --list           with --check: every check, its severity and what it finds\n"
    "      --fix            apply to LEVEL.MAP the fix of every problem whose edit is\n"
    "                       certain, then show what remains\n"
    "      --dry-run        with --fix: show the changes as a diff; writes no file\n"
    "      --all            compile (with --check, check) every map source of FOLDER,\n"
    "                       the current one by default, each as vellmake LEVEL does, and\n"
    "                       sum them up\n"
    "  -j, --jobs=N         with --all: N compiles at a time (the default: one a core)\n"
    "  -w, --watch          compile (with --check, check) each LEVEL, then again each\n"
    "                       time its map source is saved, until Ctrl-C\n"
    "      --lsp            speak the Language Server Protocol on standard input and\n"
    "                       output, for an editor\n"
    "      --merge BASE OURS THEIRS\n"
    "                       merge two versions of a map source, OURS and THEIRS, with\n"
    "                       their common ancestor BASE: grids cell by cell, cities\n"
    "                       command by command; a git merge driver\n"
    "  -o FILE              with --merge: write the merge to FILE (by default to OURS)\n"
    "      --path PATH      with --merge: the map source's own path, for the messages\n"
    "                       and the conflicts report PATH.conflicts (by default FILE)\n"
    "      --color=WHEN     colours in a terminal: auto (the default), always or never;\n"
    "                       NO_COLOR in the environment also turns them off\n"
    "  -h, --help           this help\n"
    "  -V, --version        the version\n"
    "      --               the end of the options: LEVEL may then begin with \"-\"\n"
    "\n"
    "The compile reads only its first LEVEL; the other modes take several.\n"
    "Exit status of a compile: 0 when it ends at HALT or after the main area; 1 when it\n"
    "stops on an error of the map source or a file it cannot write; the error number\n"
    "after a fatal runtime error; 255 after Ctrl-C. Of --check and --fix: 0 without errors\n"
    "(left), 1 with errors (or warnings, with --werror), the runtime error number when the\n"
    "map source cannot be read. Of several levels, and of --all: the highest of theirs. Of\n"
    "--watch: 0 at Ctrl-C. Of --merge: 0 for a merge without conflicts, 1 with conflicts, 2\n"
    "when a file cannot be read or written. A wrong command line exits with 2.\n";

namespace {

// `text` as a number of compiles from 1 to kMostJobs, written in decimal digits only.
bool ParseJobs(const std::string& text, int& jobs) {
  // The length limit comes before stoi, which throws on a number too large for an int: four digits
  // reach 9999 at most. "0012" is read as 12, while "00012", "+4" and an empty text are refused.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // `jobs` is written before its range is checked, so it may hold a refused value when this
  // returns false; the caller then gives up the parse.
  jobs = std::stoi(text);
  return jobs >= 1 && jobs <= kMostJobs;
}

// The modes and options the command line names, before they are checked together.
struct Asked {
  // Mostly modes, which can only be chosen once all are known. `format` and `jobs` are here
  // because their values in the options do not tell whether the user gave them, as --format=text
  // names the default.
  bool check = false, list = false, lsp = false, help = false, version = false;
  bool fix = false, format = false, jobs = false, merge = false;
};

// Reads the option `arguments[i]` into `asked` and `options`, with the value after it
// where it takes one (`i` then moves on to it; `wanted` is set for -o and --path, whose
// value is the next argument whatever it is); what is wrong with it, or empty.
std::string ReadOption(std::span<const std::string> arguments, size_t& i, Asked& asked,
                       VellmakeOptions& options, std::string*& wanted) {
  // Bound to the option itself, so it still names the option after `i` has moved on to the value.
  const std::string& argument = arguments[i];
  if (argument == "-c" || argument == "--check") {
    asked.check = true;
  } else if (argument == "--fix") {
    asked.fix = true;
  } else if (argument == "--dry-run") {
    options.dry_run = true;
  } else if (argument == "--all") {
    options.all = true;
  } else if (argument == "-w" || argument == "--watch") {
    options.watch = true;
  } else if (argument == "-j" || argument == "--jobs" || argument.starts_with("--jobs=") ||
             (argument.starts_with("-j") && argument.size() > 2)) {
    std::string value;
    if (argument == "-j" || argument == "--jobs") {
      // Checked before `i` moves, as there is no argument to read after the last one.
      if (i + 1 == arguments.size()) return argument + " wants a number of compiles";
      value = arguments[++i];
    } else {
      // Cuts the prefix: seven characters from "--jobs=8", two from "-j8", both leaving "8". A
      // bare "--jobs=" leaves an empty text, which ParseJobs refuses.
      value = argument.substr(argument.starts_with("--jobs=") ? 7 : 2);
    }
    if (!ParseJobs(value, options.jobs)) {
      return "--jobs wants a number of compiles from 1 to " + std::to_string(kMostJobs) +
             ", not '" + value + "'";
    }
    asked.jobs = true;
  } else if (argument == "--lsp") {
    asked.lsp = true;
  } else if (argument == "--list") {
    asked.list = true;
  } else if (argument == "--werror") {
    options.werror = true;
  } else if (argument.starts_with("--format")) {
    // Without "=" the name is empty, so a bare "--format" gets the message that lists the formats.
    // The prefix test below also refuses words such as "--formats=json", whose name alone would
    // pass.
    const std::string name = argument.substr(
        argument.find('=') == std::string::npos ? argument.size() : argument.find('=') + 1);
    const std::optional<ReportFormat> named = ReportFormatNamed(name);
    if (!named || !argument.starts_with("--format=")) {
      return "--format wants text, json, sarif or github, not '" + name + "'";
    }
    options.format = *named;
    asked.format = true;
  } else if (argument == "--color" || argument == "--color=always") {
    // A bare --color means always, not auto.
    options.color = ColorChoice::kAlways;
  } else if (argument == "--color=never") {
    options.color = ColorChoice::kNever;
  } else if (argument == "--color=auto") {
    options.color = ColorChoice::kAuto;
  } else if (argument.starts_with("--color=")) {
    return "--color wants auto, always or never, not '" + argument.substr(8) + "'";
  } else if (argument == "--merge") {
    asked.merge = true;
  } else if (argument == "-o") {
    // Points into the caller's options; the caller's loop stores the next argument there.
    // "--path=PATH" carries its value along and needs no such step.
    wanted = &options.merge_output;
  } else if (argument == "--path") {
    wanted = &options.merge_path;
  } else if (argument.starts_with("--path=")) {
    options.merge_path = argument.substr(7);
  } else if (argument == "-h" || argument == "--help") {
    asked.help = true;
  } else if (argument == "-V" || argument == "--version") {
    asked.version = true;
  } else {
    // Short options cannot be joined: "-cw" ends here, and so does a lone "-".
    return "unknown option " + argument;
  }
  return "";
}

// Sets the mode of `options` that `asked` names; what is wrong with the modes and
// options together, or empty.
std::string ChooseMode(const Asked& asked, VellmakeOptions& options) {
  using Mode = VellmakeOptions::Mode;
  // Help and version win over all combinations below, and help over version. An option that
  // ReadOption refuses still fails, since that happens earlier: "--help --bogus" is an error.
  if (asked.help || asked.version) {
    options.mode = asked.help ? Mode::kHelp : Mode::kVersion;
    return "";
  }
  if ((asked.format || asked.list) && !asked.check) {
    return std::string(asked.list ? "--list" : "--format") + " goes with --check";
  }
  if (options.werror && !asked.check && !asked.fix) return "--werror goes with --check or --fix";
  if (options.dry_run && !asked.fix) return "--dry-run goes with --fix";
  // Settled before the other modes, so the checks below need not consider --fix.
  if (asked.fix) {
    if (asked.check || asked.lsp || asked.merge || options.all || options.watch) {
      // Names the first clash in this order, so with both --check and --all the message speaks of
      // --check.
      return std::string(asked.check   ? "--check"
                         : asked.lsp   ? "--lsp"
                         : asked.merge ? "--merge"
                         : options.all ? "--all"
                                       : "--watch") +
             " and --fix exclude each other";
    }
    if (options.levels.empty()) return "which level? vellmake --fix LEVEL";
    if (options.levels.size() > 1) return "one level at a time: vellmake --fix LEVEL";
    options.mode = Mode::kFix;
    return "";
  }
  if (asked.jobs && !options.all) return "--jobs goes with --all";
  // Goes by the values, not by a flag: an empty file name counts as not given.
  if ((!options.merge_output.empty() || !options.merge_path.empty()) && !asked.merge) {
    return "-o and --path go with --merge";
  }
  if (asked.merge) {
    if (asked.check || asked.lsp) return "--merge goes with neither --check nor --lsp";
    if (options.all || options.watch) return "--merge goes with neither --all nor --watch";
    // The three files arrive as plain levels, and their order alone tells BASE, OURS and THEIRS
    // apart.
    if (options.levels.size() != 3) return "--merge wants three files: BASE OURS THEIRS";
    options.mode = Mode::kMerge;
    return "";
  }
  if (asked.lsp) {
    if (asked.check || options.all || options.watch)
      return std::string("--lsp and ") +
             (asked.check   ? "--check"
              : options.all ? "--all"
                            : "--watch") +
             " exclude each other";
    if (!options.levels.empty()) return "--lsp takes no level: the editor names the files";
    options.mode = Mode::kLanguageServer;
    return "";
  }
  // --all and --watch are no modes of their own but flags that stay set beside a compile or a
  // check.
  if (options.all && options.watch) return "--all and --watch exclude each other";
  if (asked.list && (options.all || options.watch))
    return std::string("--list and ") + (options.all ? "--all" : "--watch") + " exclude each other";
  if (options.all) {
    if (options.levels.size() > 1) return "--all takes one folder: vellmake --all [FOLDER]";
    // From here `levels` holds exactly one folder, which callers read without a look at its size.
    // It also lets --check --all pass the test for a missing level below.
    if (options.levels.empty() || options.levels[0].empty()) options.levels = {"."};
  }
  if (asked.check) {
    // Comes before the test for levels, because listing the checks needs none.
    if (asked.list) {
      options.mode = Mode::kListChecks;
      return "";
    }
    if (options.levels.empty()) return "which level? vellmake --check LEVEL...";
    options.mode = Mode::kCheck;
  }
  // A compile without --watch may have no level at all: the mode keeps its default, and the
  // compile itself answers with its usage line.
  if (options.watch && options.levels.empty()) return "which level? vellmake --watch LEVEL...";
  return "";
}

}  // namespace

std::variant<VellmakeOptions, std::string> ParseVellmakeOptions(
    std::span<const std::string> arguments) {
  VellmakeOptions options;
  Asked asked;
  bool options_ended = false;
  std::string* wanted = nullptr;  // the option whose value the next argument is
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Looked at before anything else, so the value may begin with "-": "-o --check" writes to a
    // file named "--check". This holds for "--" too, which then does not end the options.
    if (wanted != nullptr) {
      *wanted = argument;
      wanted = nullptr;
    } else if (options_ended || argument.empty() || argument[0] != '-') {
      // An empty argument counts as a level as well; testing for it first keeps argument[0] from
      // being read on an empty string.
      options.levels.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (std::string wrong = ReadOption(arguments, i, asked, options, wanted);
               !wrong.empty()) {
      return wrong;
    }
  }
  // Still set after the loop means that -o or --path was the last argument.
  if (wanted != nullptr) return "-o and --path want a file";
  // Runs only after the whole line is read, since it needs the final count of levels and every
  // option named.
  if (std::string wrong = ChooseMode(asked, options); !wrong.empty()) return wrong;
  return options;
}

}  // namespace vell
