#ifndef VELL_TILED_COMMANDS_H_
#define VELL_TILED_COMMANDS_H_

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "merge/cell_merge.h"

namespace vell {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;  // a map source or Tiled map that cannot be used

// Tiled maps and tilesets are read whole; none that holds an area comes near this size.
inline constexpr size_t kMaxTiledFileBytes = 16 << 20;

struct TiledOptions {
  std::optional<int> area;  // only this area: 0 the main area, 1 to 3 a sub-area
  bool force = false;       // export: replace existing maps
  bool dry_run = false;     // import: show what would change, write nothing
  // import: what a cell changed both in the map source and in its map takes; none: such a
  // cell is a problem, and nothing is written.
  std::optional<ConflictSide> conflicts_take;
};

// velltiled export: writes a Tiled map of each area the map source of `level` draws (one
// that holds its bytes already is left as it is), the tileset of each kind of area beside
// them, and the level's world. What is written goes to `out`, a problem to `errors` (then
// the exit code is kExitBadInput and no map was written).
int ExportAreas(const std::string& level, const TiledOptions& options, std::ostream& out,
                std::ostream& errors);

// velltiled import: writes the level's Tiled maps back into the grid blocks of its map
// source, cell by cell against what each map records; `map_file`, when given, is the one
// map to read (its area in options.area). Otherwise the maps are those the level's world
// names, or, without a world, those named after the level. Every problem of every map is
// named; any problem leaves the map source and the maps untouched.
int ImportAreas(const std::string& level, const std::optional<std::string>& map_file,
                const TiledOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace vell

#endif  // VELL_TILED_COMMANDS_H_
