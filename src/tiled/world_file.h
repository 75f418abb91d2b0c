#ifndef VELL_TILED_WORLD_FILE_H_
#define VELL_TILED_WORLD_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// A world file of Tiled (LEV1.world, JSON): the maps that Tiled shows together, each at a
// place in pixels. Map > Load World in Tiled shows a level's areas as one.

// A world velltiled reads names at most this many maps, in a file of at most this size;
// a level has four.
inline constexpr size_t kMaxWorldMaps = 64;
inline constexpr size_t kMaxWorldFileBytes = 1 << 20;

struct WorldMap {
  std::string file_name;  // as the world gives it, relative to the world's folder
  int64_t x = 0;
  int64_t y = 0;
};

// The world of `maps` (file names beside the world, 100 by 100 tiles each) side by side
// from left to right, in the order given, with two tiles of space between them, written
// as Tiled writes a world.
std::string WorldJson(const std::vector<std::string>& maps);

// The maps a world names, in its order. False with `error` for a file that is no world, a
// world that places its maps only by patterns, or one that names more than kMaxWorldMaps.
bool ReadWorld(std::string_view bytes, std::vector<WorldMap>& maps, std::string& error);

}  // namespace vell

#endif  // VELL_TILED_WORLD_FILE_H_
