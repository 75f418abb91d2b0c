// velltiled export: the grid blocks of a map source as Tiled maps, with their tilesets and
// a world that shows them together.

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "runtime/file_bytes.h"
#include "runtime/whole_file.h"
#include "tiled/block_tiles.h"
#include "tiled/commands.h"
#include "tiled/level_source.h"
#include "tiled/map_base.h"
#include "tiled/map_names.h"
#include "tiled/messages.h"
#include "tiled/tile_set.h"
#include "tiled/tileset_pictures.h"
#include "tiled/tmx_writer.h"
#include "tiled/world_file.h"

namespace vell {
namespace {

// What a file holds now: nothing (no such file), or its bytes up to one more than `size`,
// enough to tell whether it holds exactly that many.
struct OnDisk {
  bool exists = false;
  std::string bytes;
};
OnDisk Existing(const std::string& path, size_t size) {
  FileBytes file = ReadFileBytes(path, size + 1);
  return {file.exists, std::move(file.bytes)};
}

// Writes a file only when it differs, so that Tiled, which watches the files it has open,
// sees no change where there is none. False with `error` when it cannot be written.
bool WriteIfChanged(const std::string& path, const std::string& bytes, bool& written,
                    std::string& error) {
  written = false;
  const OnDisk old = Existing(path, bytes.size());
  if (old.exists && old.bytes == bytes) return true;
  written = true;
  return ReplaceWholeFile(path, bytes, error);
}

std::string List(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

struct ExportedMap {
  const AreaBlock* area;
  std::string file;
  std::string bytes;
  bool unchanged = false;  // the file holds these bytes already
};

// The maps of every area of the level, as the world names them: the .tmx of each, or the
// .tmj where only that one is there (a map saved again by Tiled in its JSON format).
std::vector<std::string> WorldMaps(const LevelSource& source) {
  std::vector<std::string> maps;
  std::vector<AreaBlock> areas = AreaBlocks(source, std::nullopt);
  std::sort(areas.begin(), areas.end(),
            [](const AreaBlock& a, const AreaBlock& b) { return a.area < b.area; });
  for (const AreaBlock& area : areas) {
    const std::string tmx = AreaSuffix(area.area) + ".tmx";
    const std::string tmj = AreaSuffix(area.area) + ".tmj";
    if (Existing(source.base_name.Text(tmx), 0).exists) {
      maps.push_back(std::filesystem::path(source.base_name.Text(tmx)).filename().string());
    } else if (Existing(source.base_name.Text(tmj), 0).exists) {
      maps.push_back(std::filesystem::path(source.base_name.Text(tmj)).filename().string());
    }
  }
  return maps;
}

// Whether the world file `bytes` names every one of `maps` already: a world that Tiled
// saved with the maps moved about is kept as the designer arranged it.
bool NamesEvery(const std::string& bytes, const std::vector<std::string>& maps) {
  std::vector<WorldMap> named;
  std::string error;
  if (!ReadWorld(bytes, named, error)) return false;
  std::set<std::string> names;
  for (const WorldMap& map : named) names.insert(map.file_name);
  return std::all_of(maps.begin(), maps.end(),
                     [&](const std::string& map) { return names.contains(map); });
}

// The map of each of `areas`, as export writes it, and whether its file holds it
// already; what is wrong where one cannot be exported, or a map would replace a file
// that differs without --force.
std::string MapsOf(const LevelSource& source, const std::vector<AreaBlock>& areas,
                   const TiledOptions& options, std::vector<ExportedMap>& maps) {
  std::vector<std::string> differing;
  for (const AreaBlock& area : areas) {
    const std::string problem = IncompleteBlockProblem(source, area);
    if (!problem.empty()) return problem;
    ExportedMap map{&area, source.base_name.Text(AreaSuffix(area.area) + ".tmx"), {}};
    const GridBlock& block = *area.block;
    map.bytes = TmxOfTiles(TilesOfBlock(block), block.kind, AreaTitle(area.area),
                           EncodeBase(area.area, RowsOfBlock(source, block)));
    const OnDisk old = Existing(map.file, map.bytes.size());
    map.unchanged = old.exists && old.bytes == map.bytes;
    if (old.exists && !map.unchanged) differing.push_back(map.file);
    maps.push_back(std::move(map));
  }
  if (!differing.empty() && !options.force) {
    return List(differing) + (differing.size() == 1 ? " exists" : " exist") +
           "; export --force replaces " + (differing.size() == 1 ? "it" : "them");
  }
  return "";
}

// Writes each map whose file does not hold it already, and says so; what went wrong, or
// empty.
std::string WriteMaps(const LevelSource& source, const std::vector<ExportedMap>& maps,
                      std::ostream& out) {
  std::string error;
  for (const ExportedMap& map : maps) {
    const AreaBlock& area = *map.area;
    if (!map.unchanged && !ReplaceWholeFile(map.file, map.bytes, error)) return error;
    std::string line =
        (map.unchanged ? map.file + " is up to date: " : "Wrote " + map.file + ": ") +
        AreaTitle(area.area) + ", lines " + std::to_string(area.block->rows.front().number) +
        " to " + std::to_string(area.block->rows.back().number) + " of " + source.file;
    if (area.blocks > 1) {
      line += " (the last of its " + std::to_string(area.blocks) + " " +
              AreaBlockHeader(area.area) + " blocks, the one the level keeps)";
    }
    WriteLine(out, line);
  }
  return "";
}

// Writes the tileset of each kind of area exported where it is not up to date: the
// sub-areas' first, as they come first in a map source. What went wrong, or empty.
std::string WriteTilesets(const LevelSource& source, const std::vector<AreaBlock>& areas,
                          std::ostream& out) {
  std::string error;
  for (const AreaKind kind : {AreaKind::kSubArea, AreaKind::kMainArea}) {
    if (std::none_of(areas.begin(), areas.end(),
                     [kind](const AreaBlock& a) { return a.block->kind == kind; })) {
      continue;
    }
    const VellmarchTileset& tileset = TilesetOf(kind);
    const std::string tsx = BesideMapSource(source, tileset.file);
    const std::string png = BesideMapSource(source, tileset.image_file);
    bool tsx_written = false, png_written = false;
    if (!WriteIfChanged(tsx, TilesetXml(tileset), tsx_written, error) ||
        !WriteIfChanged(png, std::string(TilesetPicture(tileset)), png_written, error)) {
      return error;
    }
    WriteLine(out, tsx_written || png_written
                       ? "Wrote " + tsx + " and " + png + ": " + tileset.title
                       : tsx + " and " + png + " are up to date");
  }
  return "";
}

// Writes the level's world where it does not name every map already; what went wrong,
// or empty.
std::string WriteWorld(const LevelSource& source, std::ostream& out) {
  const std::string world = source.base_name.Text(".world");
  const std::vector<std::string> world_maps = WorldMaps(source);
  const std::string world_json = WorldJson(world_maps);
  const OnDisk old_world = Existing(world, kMaxWorldFileBytes);
  if (old_world.exists &&
      (old_world.bytes == world_json || NamesEvery(old_world.bytes, world_maps))) {
    WriteLine(out, world + " names every map already");
    return "";
  }
  std::string error;
  if (!ReplaceWholeFile(world, world_json, error)) return error;
  WriteLine(out, "Wrote " + world + ": the maps side by side, for Map > Load World in Tiled");
  return "";
}

}  // namespace

int ExportAreas(const std::string& level, const TiledOptions& options, std::ostream& out,
                std::ostream& errors) {
  LevelSource source;
  std::string error;
  if (!ReadLevelSource(level, source, error)) return Fail(errors, error);
  const std::vector<AreaBlock> areas = AreaBlocks(source, options.area);
  if (areas.empty()) return Fail(errors, NoBlockProblem(source, options.area));
  std::vector<ExportedMap> maps;
  if (error = MapsOf(source, areas, options, maps); !error.empty()) return Fail(errors, error);
  if (error = WriteMaps(source, maps, out); !error.empty()) return Fail(errors, error);
  if (error = WriteTilesets(source, areas, out); !error.empty()) return Fail(errors, error);
  if (error = WriteWorld(source, out); !error.empty()) return Fail(errors, error);
  return kExitDone;
}

}  // namespace vell
