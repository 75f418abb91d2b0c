#ifndef VELL_DRIVER_GRID_BLOCKS_H_
#define VELL_DRIVER_GRID_BLOCKS_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "area/glyph_table.h"

namespace vell {

// Where one line of a map source lies in its bytes.
struct SourceLine {
  int64_t number;  // from 1
  int64_t start;   // offset of its first byte
  int64_t length;  // its bytes, before the line end (all of them, also past 255)
  int64_t end;     // offset after its line end (CR LF, CR or LF; none at the end of the data)
};

// A grid block of a map source, as the compile reads it.
struct GridBlock {
  AreaKind kind;
  int number;                    // 1 to 3 for a sub-area, 0 for the main area
  SourceLine header;             // its "DEFSUBMAP n" or "DEFMAP" line
  std::vector<SourceLine> rows;  // its grid lines; 100 unless the source ended first
};

// The grid blocks of the map source `bytes`, in the order the compile reads them.
std::vector<GridBlock> FindGridBlocks(std::string_view bytes);

}  // namespace vell

#endif  // VELL_DRIVER_GRID_BLOCKS_H_
