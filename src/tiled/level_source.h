#ifndef VELL_TILED_LEVEL_SOURCE_H_
#define VELL_TILED_LEVEL_SOURCE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "merge/cell_merge.h"
#include "reading/area_block_keeper.h"
#include "reading/level_outline.h"
#include "runtime/base_name.h"
#include "runtime/file_identity.h"

namespace vell {

// A level's map source, read whole, with its grid blocks as the compile reads them.
struct LevelSource {
  BaseName base_name{"", "."};
  std::string file;  // the map source as the user would type it: "LEV1.MAP", "lev1.map"
  std::string bytes;
  FileStamp stamp;       // the file as it was read, for a rewrite to check
  AreaBlocksRead areas;  // the last grid block of each area, as the compile reads them
};

// velltiled reads a map source whole, and only up to this size: a level whose four areas
// and ten cities fill every line to the 255 bytes the compile reads takes some 250 KB, so
// 1 MiB leaves room for long lines, notes and old drawings. Of its blocks only the last of
// each area is kept.
inline constexpr size_t kMaxMapSourceBytes = 1 << 20;

// Reads the map source of the level named by the command-line argument `level`, found by
// vellmake's rules without opening anything else (a FIFO is never waited on). False with
// `error` when it cannot be read, is no plain file, or is longer than kMaxMapSourceBytes.
bool ReadLevelSource(const std::string& level, LevelSource& source, std::string& error);

// The block of one area that the level keeps: the last one of its number, since each
// writes the area again. `blocks` counts how many the map source has of that area.
struct AreaBlock {
  int area = 0;  // 0 the main area, 1 to 3 a sub-area
  const GridBlock* block = nullptr;
  int blocks = 0;
};

// The areas that `source` draws, in the order their kept blocks stand in it; only `area`
// when it is given. Blocks of a sub-area number outside 1 to 3 stop the compile and draw
// nothing, so they are left out.
std::vector<AreaBlock> AreaBlocks(const LevelSource& source, std::optional<int> area);

// The grid lines of `block` as `source` writes them, row 1 first, without their line ends.
GridRows RowsOfBlock(const LevelSource& source, const GridBlock& block);

// A file beside the map source: "levels/vellmarch.tsx" for "vellmarch.tsx".
std::string BesideMapSource(const LevelSource& source, const std::string& name);

// Why there is nothing to export or import when AreaBlocks found no block: "LEV1.MAP has
// no DEFMAP block" for the area asked for, or no grid block at all.
std::string NoBlockProblem(const LevelSource& source, std::optional<int> area);

// Why `block` cannot be exported or imported (the map source ends inside it), or "".
std::string IncompleteBlockProblem(const LevelSource& source, const AreaBlock& block);

}  // namespace vell

#endif  // VELL_TILED_LEVEL_SOURCE_H_
