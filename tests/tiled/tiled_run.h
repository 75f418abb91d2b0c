#ifndef VELL_TESTS_TILED_TILED_RUN_H_
#define VELL_TESTS_TILED_TILED_RUN_H_

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"
#include "tiled/tile_set.h"
#include "tiled/tiled_map.h"

namespace vell::test {

// The world LEV1.world of `folder` naming the map `to` where it named `from`, as a
// designer who saved a map anew would edit it.
void RenameInWorld(const std::filesystem::path& folder, const std::string& from,
                   const std::string& to);

// The built velltiled in `folder`, its output going to pipes.
LoggedRun RunVelltiled(const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments);

// Tiled itself, without a display (QT_QPA_PLATFORM=offscreen), in `folder`, with its
// settings kept in `folder` too. TiledPath() is "" where Tiled is not installed.
std::string TiledPath();
LoggedRun RunTiled(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

// Tiled with its user interface, drawn nowhere (offscreen), in `folder`, with the scripts
// `scripts` (file name and text) in its extensions folder: each runs when Tiled has started,
// and one of them ends Tiled (tiled.trigger("Quit")). The built velltiled and vellmake are
// on its PATH. Tiled is stopped after a minute, should a script leave it waiting.
LoggedRun RunTiledWithScripts(const std::filesystem::path& folder,
                              const std::vector<std::pair<std::string, std::string>>& scripts);

// Tiled's own renderer of maps and worlds (tmxrasterizer), offscreen, in `folder`.
std::string TmxRasterizerPath();
LoggedRun RunTmxRasterizer(const std::filesystem::path& folder,
                           const std::vector<std::string>& arguments);

// A PNG file as RGBA pixels, row by row; empty when it is no PNG.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::array<uint8_t, 4> At(int x, int y) const {
    const size_t at = static_cast<size_t>((y * width + x) * 4);
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
  }
};
Picture ReadPng(const std::string& bytes);

// A Tiled map in the TMX format of 100 by 100 tiles, one tile layer whose <data> element
// is `data`, the tileset `tileset` (vellmarch.tsx, as maps exported before the tilesets
// of each kind of area had) at firstgid 1, no record of an export.
std::string TmxWithData(const std::string& data, const std::string& tileset = "vellmarch.tsx");
// The same with the ids written as CSV.
std::string TmxWithGids(const std::vector<uint32_t>& gids,
                        const std::string& tileset = "vellmarch.tsx");

// A loader of tileset files held in memory, by the names a map gives them, as import's
// loader says what is wrong: "its tileset NAME: No such file or directory" for a name not
// among them, "tileset NAME: ..." for one that is no tileset.
TilesetLoader TilesetsFrom(std::map<std::string, std::string> files);

// 10000 global tile ids of the tile `glyph` of `tileset` (at firstgid 1), with `cells`
// (row, column, glyph) put in.
struct PaintedCell {
  int row;
  int column;
  char glyph;
};
std::vector<uint32_t> Gids(char glyph, const std::vector<PaintedCell>& cells = {},
                           const VellmarchTileset& tileset = kSharedTileset);

// The ids as little-endian 32-bit numbers, and those packed as zlib or gzip data and as
// base64.
std::string GidBytes(const std::vector<uint32_t>& gids);
std::string Zlib(const std::string& bytes);
std::string Gzip(const std::string& bytes);
std::string Base64(const std::string& bytes);

}  // namespace vell::test

#endif  // VELL_TESTS_TILED_TILED_RUN_H_
