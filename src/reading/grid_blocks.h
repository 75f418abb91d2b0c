#ifndef VELL_READING_GRID_BLOCKS_H_
#define VELL_READING_GRID_BLOCKS_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "area/glyph_table.h"
#include "runtime/map_source.h"

namespace vell {

// A grid block of a map source, as the compile reads it.
struct GridBlock {
  AreaKind kind;
  int number;                    // 1 to 3 for a sub-area, 0 for the main area
  SourceLine header;             // its "DEFSUBMAP n" or "DEFMAP" line
  std::vector<SourceLine> rows;  // its grid lines; 100 unless the source ended first
};

// The grid blocks of the map source `bytes`, in the order the compile reads them: the
// compile's own reading finds them, stepping over city blocks as it does and going on
// after an error as the check does.
std::vector<GridBlock> FindGridBlocks(std::string_view bytes);

}  // namespace vell

#endif  // VELL_READING_GRID_BLOCKS_H_
