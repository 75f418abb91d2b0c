// velltiled: paints the areas of a level in Tiled.

#include <getopt.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "text/command_line.h"
#include "text/text.h"
#include "tiled/commands.h"
#include "tiled/map_names.h"

namespace {

constexpr const char* kUsage =
    "Usage: velltiled export [OPTION]... LEVEL\n"
    "       velltiled import [OPTION]... LEVEL\n"
    "       velltiled import [OPTION]... MAP.tmx|MAP.tmj\n"
    "Paints the areas of a level in Tiled. export writes each grid block of LEVEL.MAP\n"
    "(named as vellmake names it) as a Tiled map beside it, LEVEL-MAIN.tmx and\n"
    "LEVEL-SUB1.tmx to LEVEL-SUB3.tmx, with their tileset vellmarch.tsx and vellmarch.png.\n"
    "import writes the maps (.tmx or .tmj) back into the grid blocks of LEVEL.MAP and\n"
    "keeps every other line as it is; given one map, it imports only that one.\n"
    "\n"
    "  -a, --area AREA  only AREA: main, 1, 2 or 3\n"
    "  -f, --force      export: replace maps that exist\n"
    "  -n, --dry-run    import: show the rows that would change, write nothing\n"
    "  -h, --help       this help\n"
    "  -V, --version    the version\n"
    "\n"
    "Exit status: 0 when done, 1 for a map source or Tiled map that cannot be used (the\n"
    "message says why, and the map source is not written), 2 for a wrong command line.\n";

int UsageError(const std::string& message) { return vell::UsageError("velltiled", message); }

}  // namespace

int main(int argc, char** argv) {
  vell::TiledOptions options;
  static const option kOptions[] = {
      {"area", required_argument, nullptr, 'a'}, {"force", no_argument, nullptr, 'f'},
      {"dry-run", no_argument, nullptr, 'n'},    {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},    {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  for (int option; (option = getopt_long(argc, argv, "a:fnhV", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'a':
        options.area = vell::ParseArea(optarg);
        if (!options.area) return UsageError(vell::AreaWanted(optarg));
        break;
      case 'f':
        options.force = true;
        break;
      case 'n':
        options.dry_run = true;
        break;
      case 'h':
        std::fputs(kUsage, stdout);
        return vell::kExitDone;
      case 'V':
        std::puts("velltiled 1.00");
        return vell::kExitDone;
      default:
        if (optopt == 'a') return UsageError(vell::AreaWanted(std::nullopt));
        return UsageError(optopt ? std::string("unknown option -") + static_cast<char>(optopt)
                                 : std::string("unknown option ") + argv[optind - 1]);
    }
  }
  if (optind == argc) return UsageError("export or import?");
  const std::string command = argv[optind];
  if (command != "export" && command != "import")
    return UsageError("'" + command + "' is no command: export or import");
  if (argc - optind != 2)
    return UsageError(argc - optind == 1 ? "which level?" : "one level at a time");
  const std::string level = argv[optind + 1];
  if (level.empty()) return UsageError("which level?");

  int status;
  if (command == "export") {
    if (options.dry_run) return UsageError("--dry-run is for import");
    status = vell::ExportAreas(level, options, std::cout, std::cerr);
  } else {
    if (options.force) return UsageError("--force is for export");
    std::optional<std::string> map_file;
    std::string level_name = level;
    if (const std::optional<vell::MapFileName> map = vell::ParseMapFileName(level)) {
      if (options.area && *options.area != map->area) {
        return UsageError("--area " + (*options.area ? std::to_string(*options.area) : "main") +
                          " and the map " + level + " name different areas");
      }
      options.area = map->area;
      map_file = level;
      level_name = map->level;
    }
    status = vell::ImportAreas(level_name, map_file, options, std::cout, std::cerr);
  }
  std::cout.flush();
  if (!std::cout) {
    std::fputs("velltiled: cannot write to standard output\n", stderr);
    return vell::kExitBadInput;
  }
  return status;
}
