// vellview: shows what a compiled level holds.

#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/console.h"
#include "runtime/ctrl_break.h"
#include "runtime/log_renderer.h"
#include "runtime/stop.h"
#include "runtime/terminal_renderer.h"
#include "text/level_name.h"
#include "text/text.h"
#include "view/json_view.h"
#include "view/level.h"
#include "view/map_view.h"
#include "view/png_view.h"
#include "view/text_view.h"

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

constexpr const char* kUsage =
    "Usage: vellview [OPTION]... LEVEL\n"
    "Shows what the compiled level LEVEL holds: LEVEL.CTY, LEVEL.SUB and LEVEL.MOD,\n"
    "named as vellmake names them (vellview lev1 reads LEV1.CTY ...).\n"
    "\n"
    "  -j, --json       the whole level as one JSON document\n"
    "  -m, --map        the areas written back as map-source grid blocks\n"
    "  -p, --png DIR    each area as a PNG image in DIR\n"
    "  -c, --city N     only city N (0 to 9)\n"
    "  -a, --area AREA  only AREA: main, 1, 2 or 3\n"
    "  -h, --help       this help\n"
    "  -V, --version    the version\n"
    "\n"
    "Without --json, --map or --png the level is shown as text, in colour in a terminal.\n"
    "Exit status: 0 when shown, 1 for a level file that vellmake could not have written\n"
    "or a part that is not there, 2 for a wrong command line, 130 after Ctrl-C.\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vellview: %s\nTry 'vellview --help' for more information.\n",
               message.c_str());
  return kExitUsage;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vellview: %s\n", message.c_str());
  return kExitBadFile;
}

bool WriteAll(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

int ShowAsText(const vell::Level& level, const vell::Selection& selection) {
  auto show = [&](vell::Console& console) {
    try {
      try {
        vell::ShowLevel(console, level, selection);
      } catch (const vell::BreakStop&) {
        // Ctrl-C: leave the terminal in its own colours, as after a whole view.
        console.IgnoreCtrlBreak();
        console.Finish();
        return kExitInterrupted;
      }
      console.Finish();
    } catch (const vell::FatalError&) {
      return Fail("cannot write to standard output");
    }
    return 0;
  };
  if (isatty(STDOUT_FILENO)) {
    const int width = vell::TerminalWidth(STDOUT_FILENO);
    vell::TerminalRenderer renderer(STDOUT_FILENO, width);
    vell::Console console(width, vell::TerminalHeight(STDOUT_FILENO), renderer);
    return show(console);
  }
  // Wider than a map row, so that every row is a line of its own.
  vell::LogRenderer renderer(STDOUT_FILENO);
  vell::Console console(120, 25, renderer);
  return show(console);
}

}  // namespace

int main(int argc, char** argv) {
  vell::InstallCtrlBreakHandler();
  enum class Output { kText, kJson, kMap } output = Output::kText;
  std::optional<std::string> png_folder;
  vell::Selection selection;

  static const option kOptions[] = {
      {"json", no_argument, nullptr, 'j'},       {"map", no_argument, nullptr, 'm'},
      {"png", required_argument, nullptr, 'p'},  {"city", required_argument, nullptr, 'c'},
      {"area", required_argument, nullptr, 'a'}, {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},    {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  for (int option; (option = getopt_long(argc, argv, "jmp:c:a:hV", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'j':
      case 'm': {
        const Output wanted = option == 'j' ? Output::kJson : Output::kMap;
        if (output != Output::kText && output != wanted)
          return UsageError("--json and --map exclude each other");
        output = wanted;
        break;
      }
      case 'p':
        png_folder = optarg;
        break;
      case 'c': {
        const std::string text = optarg;
        const int32_t number = vell::ParseInt(text);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
            number > 9) {
          return UsageError("--city wants a city number from 0 to 9, not '" + text + "'");
        }
        selection.city = number;
        break;
      }
      case 'a': {
        const std::string text = vell::UpperCase(optarg);
        if (text == "MAIN") {
          selection.area = 0;
        } else if (text == "1" || text == "2" || text == "3") {
          selection.area = text[0] - '0';
        } else {
          return UsageError("--area wants main, 1, 2 or 3, not '" + std::string(optarg) + "'");
        }
        break;
      }
      case 'h':
        std::fputs(kUsage, stdout);
        return 0;
      case 'V':
        std::puts("vellview 1.00");
        return 0;
      default:
        return UsageError(optopt ? std::string("unknown option -") + static_cast<char>(optopt)
                                 : std::string("unknown option ") + argv[optind - 1]);
    }
  }
  if (optind != argc - 1)
    return UsageError(optind == argc ? "which level?" : "one level at a time");

  const vell::BaseName base_name = vell::BaseNameFromArgument(argv[optind], ".");
  vell::Level level;
  const std::string problem = vell::ReadLevel(base_name, level);
  if (!problem.empty()) return Fail(problem);
  if (!level.has_city_file && !level.has_sub_area_file && !level.main_area) {
    return Fail("no level files: " + base_name.Text(".CTY") + ", " + base_name.Text(".SUB") +
                " and " + base_name.Text(".MOD") + " do not exist");
  }
  if (selection.city) {
    bool found = false;
    for (const vell::Level::City& city : level.cities)
      found = found || city.number == *selection.city;
    if (!found)
      return Fail(base_name.Text(".CTY") + " defines no city " + std::to_string(*selection.city));
  }
  if (selection.area) {
    bool found = *selection.area == 0 ? level.main_area.has_value() : false;
    for (const vell::Level::Area& area : level.sub_areas)
      found = found || area.number == *selection.area;
    if (!found) {
      return Fail(*selection.area == 0 ? base_name.Text(".MOD") + " does not exist"
                                       : base_name.Text(".SUB") + " holds no sub-area " +
                                             std::to_string(*selection.area));
    }
  }

  if (png_folder) {
    std::string error;
    const std::string written = vell::WriteAreaPngs(*png_folder, level, selection, error);
    if (!error.empty()) return Fail(error);
    if (output == Output::kText && !WriteAll(written))
      return Fail("cannot write to standard output");
  }
  switch (output) {
    case Output::kJson:
      return WriteAll(vell::LevelJson(level, selection)) ? 0
                                                         : Fail("cannot write to standard output");
    case Output::kMap: {
      const vell::MapSourceText source = vell::LevelMapSource(level, selection);
      if (!WriteAll(source.text)) return Fail("cannot write to standard output");
      for (const std::string& problem : source.problems) Fail(problem);
      return source.problems.empty() ? 0 : kExitBadFile;
    }
    case Output::kText:
      return png_folder ? 0 : ShowAsText(level, selection);
  }
  return 0;
}
