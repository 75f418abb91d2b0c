// velltiled export: the grid blocks of a map source as Tiled maps.

#include <filesystem>
#include <system_error>
#include <vector>

#include "runtime/whole_file.h"
#include "tiled/block_tiles.h"
#include "tiled/commands.h"
#include "tiled/level_source.h"
#include "tiled/map_names.h"
#include "tiled/tile_set.h"
#include "tiled/tileset_image.h"
#include "tiled/tmx_writer.h"

namespace vell {
namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

// Writes a generated file only when it differs, so that Tiled, which watches the files it
// has open, sees no change where there is none.
bool WriteIfChanged(const std::string& path, const std::string& bytes, bool& written,
                    std::string& error) {
  std::string old_bytes, ignored;
  written = false;
  if (ReadWholeFile(path, bytes.size() + 1, old_bytes, ignored) && old_bytes == bytes) return true;
  written = true;
  return ReplaceWholeFile(path, bytes, error);
}

std::string List(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

}  // namespace

int ExportAreas(const std::string& level, const TiledOptions& options, std::ostream& out,
                std::ostream& errors) {
  LevelSource source;
  std::string error;
  if (!ReadLevelSource(level, source, error)) return Fail(errors, error);
  const std::vector<AreaBlock> areas = AreaBlocks(source, options.area);
  if (areas.empty()) return Fail(errors, NoBlockProblem(source, options.area));

  std::vector<std::string> maps, existing;
  for (const AreaBlock& area : areas) {
    const std::string problem = IncompleteBlockProblem(source, area);
    if (!problem.empty()) return Fail(errors, problem);
    maps.push_back(source.base_name.Text(AreaSuffix(area.area) + ".tmx"));
    if (Exists(maps.back())) existing.push_back(maps.back());
  }
  if (!existing.empty() && !options.force) {
    return Fail(errors, List(existing) + (existing.size() == 1 ? " exists" : " exist") +
                            "; export --force replaces " + (existing.size() == 1 ? "it" : "them"));
  }

  const std::string tileset = BesideMapSource(source, kTilesetFile);
  const std::string image = BesideMapSource(source, kTilesetImageFile);
  const std::string png = TilesetPng();
  if (png.empty()) return Fail(errors, image + ": libpng cannot make the tileset image");
  bool tileset_written = false, image_written = false;
  if (!WriteIfChanged(tileset, TilesetXml(), tileset_written, error) ||
      !WriteIfChanged(image, png, image_written, error)) {
    return Fail(errors, error);
  }

  for (size_t i = 0; i < areas.size(); ++i) {
    const AreaBlock& area = areas[i];
    const std::string tmx = TmxOfTiles(TilesOfBlock(*area.block), AreaTitle(area.area));
    if (!ReplaceWholeFile(maps[i], tmx, error)) return Fail(errors, error);
    out << "Wrote " << maps[i] << ": " << AreaTitle(area.area) << ", lines "
        << area.block->rows.front().number << " to " << area.block->rows.back().number << " of "
        << source.file;
    if (area.blocks > 1) {
      out << " (the last of its " << area.blocks << " " << AreaBlockHeader(area.area)
          << " blocks, the one the level keeps)";
    }
    out << "\n";
  }
  if (tileset_written || image_written) {
    out << "Wrote " << tileset << " and " << image << ": the tileset\n";
  } else {
    out << tileset << " and " << image << " are up to date\n";
  }
  return kExitDone;
}

}  // namespace vell
