#ifndef VELL_TESTS_TILED_TILED_RUN_H_
#define VELL_TESTS_TILED_TILED_RUN_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace vell::test {

// The built velltiled in `folder`, its output going to pipes.
LoggedRun RunVelltiled(const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments);

// Tiled itself, without a display (QT_QPA_PLATFORM=offscreen), in `folder`, with its
// settings kept in `folder` too. TiledPath() is "" where Tiled is not installed.
std::string TiledPath();
LoggedRun RunTiled(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

// A Tiled map in the TMX format of 100 by 100 tiles, one tile layer whose <data> element
// is `data`, the tileset vellmarch.tsx at firstgid 1.
std::string TmxWithData(const std::string& data);
// The same with the ids written as CSV.
std::string TmxWithGids(const std::vector<uint32_t>& gids);

// 10000 global tile ids of the vellmarch tile `glyph`, with `cells` (row, column, glyph)
// put in.
struct PaintedCell {
  int row;
  int column;
  char glyph;
};
std::vector<uint32_t> Gids(char glyph, const std::vector<PaintedCell>& cells = {});

// The ids as little-endian 32-bit numbers, and those packed as zlib or gzip data and as
// base64.
std::string GidBytes(const std::vector<uint32_t>& gids);
std::string Zlib(const std::string& bytes);
std::string Gzip(const std::string& bytes);
std::string Base64(const std::string& bytes);

}  // namespace vell::test

#endif  // VELL_TESTS_TILED_TILED_RUN_H_
