#ifndef VELL_TILED_COMMANDS_H_
#define VELL_TILED_COMMANDS_H_

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

namespace vell {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;  // a map source or Tiled map that cannot be used

// Tiled maps and tilesets are read whole; none that holds an area comes near this size.
inline constexpr size_t kMaxTiledFileBytes = 16 << 20;

// Names `problem` on `errors` as velltiled's, and gives the exit code of a map source or
// Tiled map that cannot be used.
inline int Fail(std::ostream& errors, const std::string& problem) {
  errors << "velltiled: " << problem << "\n";
  return kExitBadInput;
}

struct TiledOptions {
  std::optional<int> area;  // only this area: 0 the main area, 1 to 3 a sub-area
  bool force = false;       // export: replace existing maps
  bool dry_run = false;     // import: show what would change, write nothing
};

// velltiled export: writes a Tiled map of each area the map source of `level` draws, and
// the tileset beside them. What is written goes to `out`, a problem to `errors` (then
// the exit code is kExitBadInput and no map was written).
int ExportAreas(const std::string& level, const TiledOptions& options, std::ostream& out,
                std::ostream& errors);

// velltiled import: writes the level's Tiled maps back into the grid blocks of its map
// source; `map_file`, when given, is the one map to read (its area in options.area).
// Any problem leaves the map source untouched.
int ImportAreas(const std::string& level, const std::optional<std::string>& map_file,
                const TiledOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace vell

#endif  // VELL_TILED_COMMANDS_H_
