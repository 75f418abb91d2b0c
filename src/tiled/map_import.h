#ifndef VELL_TILED_MAP_IMPORT_H_
#define VELL_TILED_MAP_IMPORT_H_

#include <optional>
#include <string>
#include <vector>

#include "merge/cell_merge.h"
#include "runtime/file_identity.h"
#include "tiled/grid_rewrite.h"
#include "tiled/level_source.h"
#include "tiled/problem_list.h"
#include "tiled/tileset_files.h"

namespace vell {

// What importing one Tiled map into the block of its area gives.
struct MapImport {
  const AreaBlock* area = nullptr;
  std::string file;
  std::vector<std::string> notes;  // layers left out, a map without a record, ...
  ProblemList problems;            // why it cannot be imported: nothing is written then
  std::vector<RowChange> changes;  // the grid lines it changes
  int cells_from_map = 0;          // cells that take the map's tile
  int cells_kept = 0;              // cells changed in the map source only, kept
  int conflicts = 0;               // cells changed on both sides: problems, unless a side is asked
  int conflicts_resolved = 0;      // cells changed on both sides, taken from the side asked
  // The map file as read, its record, and the record it is to hold once the map source
  // is written (the rows of its tiles); `new_base` is "" where nothing is to change.
  std::string bytes;
  FileStamp stamp;  // the map file as it was read: a map Tiled saved meanwhile is not written
  std::optional<std::string> base;
  std::string new_base;
};

// Reads the map `file` (JSON when `json`, else TMX; its tilesets through `tilesets`) as the
// area of `area` in `source`, and merges it cell by cell with the block: the map's record
// is the version both started from (without one, the map source as it stands now). A cell
// changed on both sides to different cells is a problem, unless `side` says which one it
// takes.
MapImport ImportMap(const LevelSource& source, const AreaBlock& area, const std::string& file,
                    bool json, std::optional<ConflictSide> side, TilesetFiles& tilesets);

}  // namespace vell

#endif  // VELL_TILED_MAP_IMPORT_H_
