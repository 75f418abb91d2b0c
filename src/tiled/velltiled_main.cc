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
    "LEVEL-SUB1.tmx to LEVEL-SUB3.tmx, with the tilesets vellmarch-main.tsx and\n"
    "vellmarch-sub.tsx and the world LEVEL.world that shows the maps together.\n"
    "import writes the maps (.tmx or .tmj) that the world names back into the grid\n"
    "blocks of LEVEL.MAP, cell by cell: a cell painted in Tiled is written, a cell changed\n"
    "in LEVEL.MAP since the export is kept, and a cell changed on both sides stops the\n"
    "import; every other line stays as it is. Given one map, it imports only that one.\n"
    "\n"
    "  -a, --area AREA  only AREA: main, 1, 2 or 3\n"
    "  -f, --force      export: replace maps that exist\n"
    "  -n, --dry-run    import: show the rows that would change, write nothing\n"
    "      --theirs     import: a cell changed on both sides takes the map's tile\n"
    "      --ours       import: a cell changed on both sides keeps LEVEL.MAP's glyph\n"
    "  -h, --help       this help\n"
    "  -V, --version    the version\n"
    "\n"
    "Exit status: 0 when done, 1 for a map source or Tiled map that cannot be used (the\n"
    "message says why, and the map source is not written), 2 for a wrong command line.\n";

// Writes `text` to standard output and makes sure it got there: a help that cannot be
// written is no help (velltiled --help > /dev/full).
int Print(const char* text) {
  // A short text can sit in stdio's buffer after fputs has succeeded, so it is the fflush that
  // brings a failed write to light.
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::fputs("velltiled: cannot write to standard output\n", stderr);
    return vell::kExitBadInput;
  }
  return vell::kExitDone;
}

int UsageError(const std::string& message) { return vell::UsageError("velltiled", message); }

// What a first pass over the command line decided: go on with `options`, or end at once
// with `exit_code` (a help shown, or a wrong option).
struct Parsed {
  vell::TiledOptions options;
  // Empty means go on; once it is set, main returns it without looking at the command.
  std::optional<int> exit_code;
};

// Reads the options; optind stands at the command afterwards.
Parsed ParseOptions(int argc, char** argv) {
  Parsed parsed;
  vell::TiledOptions& options = parsed.options;
  // 'T' and 'O' are only codes for the long options. They are not in the short option string
  // below, so -T and -O on the command line are unknown options.
  static const option kOptions[] = {
      {"area", required_argument, nullptr, 'a'}, {"force", no_argument, nullptr, 'f'},
      {"dry-run", no_argument, nullptr, 'n'},    {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},    {"theirs", no_argument, nullptr, 'T'},
      {"ours", no_argument, nullptr, 'O'},       {nullptr, 0, nullptr, 0},
  };
  // Keeps getopt_long from printing messages of its own; the default case below words them
  // instead.
  opterr = 0;
  for (int option; (option = getopt_long(argc, argv, "a:fnhV", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'a':
        options.area = vell::ParseArea(optarg);
        if (!options.area) parsed.exit_code = UsageError(vell::AreaWanted(optarg));
        break;
      case 'f':
        options.force = true;
        break;
      case 'n':
        options.dry_run = true;
        break;
      case 'T':
      case 'O': {
        const auto side = option == 'T' ? vell::ConflictSide::kTheirs : vell::ConflictSide::kOurs;
        // Giving the same option twice is allowed; only the opposite one after it is an error.
        if (options.conflicts_take && *options.conflicts_take != side)
          parsed.exit_code = UsageError("--theirs or --ours, not both");
        options.conflicts_take = side;
        break;
      }
      case 'h':
        // Options are taken in order: --help before a wrong option shows the help, while after one
        // it is not reached.
        parsed.exit_code = Print(kUsage);
        break;
      case 'V':
        parsed.exit_code = Print("velltiled 1.00\n");
        break;
      default:
        // getopt_long reports these cases alike and tells them apart by optopt: 'a' when -a or
        // --area lacks its argument, the letter itself for an unknown short option, and 0 for an
        // unknown long one. The long one is then the word just passed, argv[optind - 1].
        parsed.exit_code =
            optopt == 'a' ? UsageError(vell::AreaWanted(std::nullopt))
            : optopt      ? UsageError(std::string("unknown option -") + static_cast<char>(optopt))
                          : UsageError(std::string("unknown option ") + argv[optind - 1]);
    }
    // The breaks above leave only the switch. This one ends the loop, so the first help, version
    // or error decides the exit code.
    if (parsed.exit_code) break;
  }
  return parsed;
}

int Export(const std::string& level, const vell::TiledOptions& options) {
  // An option that belongs to the other command is refused, not ignored, and before ExportAreas is
  // called.
  if (options.dry_run) return UsageError("--dry-run is for import");
  if (options.conflicts_take) {
    return UsageError(*options.conflicts_take == vell::ConflictSide::kTheirs
                          ? "--theirs is for import"
                          : "--ours is for import");
  }
  return vell::ExportAreas(level, options, std::cout, std::cerr);
}

// `level` is a level, its world (LEVEL.world) or one of its maps (LEVEL-SUB2.tmx).
int Import(const std::string& level, vell::TiledOptions options) {
  if (options.force) return UsageError("--force is for export");
  std::optional<std::string> map_file;
  std::string level_name = level;
  // The suffix has 6 characters and is matched in any case, so LEV1.world gives the level LEV1. A
  // name that is nothing but the suffix does not match, as it would leave an empty level name.
  if (level.size() > 6 && vell::UpperCase(level.substr(level.size() - 6)) == ".WORLD") {
    level_name = level.substr(0, level.size() - 6);
  } else if (const std::optional<vell::MapFileName> map = vell::ParseMapFileName(level)) {
    // The map's name already says which area it is, so --area may repeat it but not contradict it.
    // Area 0 is the main one and is printed by its word.
    if (options.area && *options.area != map->area) {
      return UsageError("--area " + (*options.area ? std::to_string(*options.area) : "main") +
                        " and the map " + level + " name different areas");
    }
    // Narrows the import to the area of this one map. For a level or a world `map_file` stays
    // empty and `options.area` is as the command line left it.
    options.area = map->area;
    map_file = level;
    level_name = map->level;
  }
  return vell::ImportAreas(level_name, map_file, options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  const Parsed parsed = ParseOptions(argc, argv);
  if (parsed.exit_code) return *parsed.exit_code;
  // getopt_long by default moves the words that are no options to the end of argv, so optind finds
  // the command even when options stand after it or after the level.
  if (optind == argc) return UsageError("export or import?");
  const std::string command = argv[optind];
  if (command != "export" && command != "import")
    return UsageError("'" + command + "' is no command: export or import");
  // Exactly two words must be left, the command and the level; with one the level is missing, with
  // three or more there are too many.
  if (argc - optind != 2)
    return UsageError(argc - optind == 1 ? "which level?" : "one level at a time");
  const std::string level = argv[optind + 1];
  if (level.empty()) return UsageError("which level?");

  const int status =
      command == "export" ? Export(level, parsed.options) : Import(level, parsed.options);
  // The commands write to std::cout, whose buffer may hide a failed write until it is flushed. The
  // stream is therefore tested only afterwards, and a failure replaces the command's own status.
  std::cout.flush();
  if (!std::cout) {
    std::fputs("velltiled: cannot write to standard output\n", stderr);
    return vell::kExitBadInput;
  }
  return status;
}
