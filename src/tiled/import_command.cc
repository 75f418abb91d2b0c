// velltiled import: Tiled maps written back into the grid blocks of a map source.

#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/level_lock.h"
#include "runtime/whole_file.h"
#include "text/level_name.h"
#include "tiled/area_tiles.h"
#include "tiled/commands.h"
#include "tiled/grid_rewrite.h"
#include "tiled/level_source.h"
#include "tiled/map_names.h"
#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"

namespace vell {
namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Reads the tilesets a map names from beside the map (or where the map's path leads).
TilesetLoader LoaderBeside(const std::string& map_file) {
  const std::filesystem::path folder = std::filesystem::path(map_file).parent_path();
  return [folder](const std::string& source, std::string& bytes, std::string& error) {
    const std::filesystem::path path(source);
    const std::string file =
        path.is_absolute() || folder.empty() ? source : (folder / path).string();
    if (!ReadWholeFile(file, kMaxTiledFileBytes, bytes, error)) {
      error = "its tileset " + error;
      return false;
    }
    return true;
  };
}

bool ReadAreaMap(const std::string& file, bool json, AreaKind kind, TileGrid& tiles,
                 std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(file, kMaxTiledFileBytes, bytes, error)) return false;
  TiledMap map;
  const bool read = json ? ReadTmjMap(bytes, LoaderBeside(file), map, error)
                         : ReadTmxMap(bytes, LoaderBeside(file), map, error);
  if (!read || !TilesOfMap(map, kind, tiles, error)) {
    error = file + ": " + error;
    return false;
  }
  return true;
}

// The first 100 columns of a grid line, as a terminal can show them.
std::string Shown(std::string_view line) {
  std::string text;
  AppendUtf8(text, line.substr(0, 100));
  return text;
}

struct AreaImport {
  const AreaBlock* area;
  std::string map_file;
  std::vector<RowChange> changes;
};

}  // namespace

int ImportAreas(const std::string& level, const std::optional<std::string>& map_file,
                const TiledOptions& options, std::ostream& out, std::ostream& errors) {
  // One writer of the level at a time, from before the map source is read until it is
  // written: an import that waits reads what the other wrote.
  const BaseName base_name = BaseNameFromArgument(level, ".");
  LevelLock lock;
  lock.Take(base_name, [&] { errors << WaitingNotice(base_name) << std::endl; });
  LevelSource source;
  std::string error;
  if (!ReadLevelSource(level, source, error)) return Fail(errors, error);
  const std::vector<AreaBlock> areas = AreaBlocks(source, options.area);
  if (areas.empty()) return Fail(errors, NoBlockProblem(source, options.area));

  // Every map is read and checked before anything is written.
  std::vector<AreaImport> imports;
  std::vector<std::string> looked_for;
  for (const AreaBlock& area : areas) {
    std::string file;
    bool json = false;
    if (map_file) {
      file = *map_file;
      json = ParseMapFileName(file)->json;
      if (!Exists(file)) return Fail(errors, file + ": no such file");
    } else {
      const std::string tmx = source.base_name.Text(AreaSuffix(area.area) + ".tmx");
      const std::string tmj = source.base_name.Text(AreaSuffix(area.area) + ".tmj");
      looked_for.push_back(tmx);
      if (Exists(tmx) && Exists(tmj)) {
        return Fail(errors, "both " + tmx + " and " + tmj + " exist; import reads one map an " +
                                "area: remove the one that is not wanted, or name the map " +
                                "to import");
      }
      if (!Exists(tmx) && !Exists(tmj)) {
        if (options.area) return Fail(errors, tmx + ": no such file");
        continue;
      }
      json = Exists(tmj);
      file = json ? tmj : tmx;
    }
    const std::string problem = IncompleteBlockProblem(source, area);
    if (!problem.empty()) return Fail(errors, problem);
    TileGrid tiles;
    if (!ReadAreaMap(file, json, area.block->kind, tiles, error)) return Fail(errors, error);
    imports.push_back({&area, file, ChangedRows(source.bytes, *area.block, tiles)});
  }
  if (imports.empty()) {
    std::string names;
    for (size_t i = 0; i < looked_for.size(); ++i) names += (i ? ", " : "") + looked_for[i];
    return Fail(errors, "no Tiled map of " + source.file + " to import: " + names +
                            (looked_for.size() == 1 ? " does" : " do") +
                            " not exist (velltiled export writes them)");
  }

  std::ostringstream report;
  std::vector<RowChange> all_changes;
  for (const AreaImport& import : imports) {
    const size_t count = import.changes.size();
    report << import.map_file << ": " << AreaTitle(import.area->area) << ", lines "
           << import.area->block->rows.front().number << " to "
           << import.area->block->rows.back().number << " of " << source.file << ": ";
    if (count == 0) {
      report << "no change\n";
    } else {
      report << count << (count == 1 ? " row" : " rows")
             << (options.dry_run ? " would change" : " changed") << "\n";
    }
    for (const RowChange& change : import.changes) {
      if (options.dry_run) {
        const std::string_view old_line = std::string_view(source.bytes)
                                              .substr(static_cast<size_t>(change.line.start),
                                                      static_cast<size_t>(change.line.length));
        report << "  row " << change.row << ", line " << change.line.number << ":\n"
               << "  - " << Shown(old_line) << "\n"
               << "  + " << Shown(change.new_line) << "\n";
      }
      all_changes.push_back(change);
    }
  }

  if (all_changes.empty()) {
    report << source.file << " is unchanged\n";
  } else if (options.dry_run) {
    report << source.file << " is not written (--dry-run)\n";
  } else {
    if (!ReplaceWholeFile(source.file, ApplyRowChanges(source.bytes, all_changes), error,
                          &source.stamp))
      return Fail(errors, error + "; it is left as it was");
    report << "Wrote " << source.file << "\n";
  }
  out << report.str();
  return kExitDone;
}

}  // namespace vell
