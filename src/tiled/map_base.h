#ifndef VELL_TILED_MAP_BASE_H_
#define VELL_TILED_MAP_BASE_H_

#include <string>
#include <string_view>

#include "merge/cell_merge.h"

namespace vell {

// Each map velltiled writes records, as a string property of the map, the rows of its area
// as the map and the map source last held them in common: export records the block's rows
// as they stood, and import, once it has written the map source, the rows of the map's
// tiles. Import compares each cell of the three versions (that record, the map source now,
// the map now), so that a cell changed on one side only is taken from that side.
inline constexpr const char* kBaseProperty = "velltiled-base";

struct MapBase {
  int area = 0;   // 0 the main area, 1 to 3 a sub-area
  GridRows rows;  // 100 rows, each of at most 100 bytes: what stood in its first 100 columns
};

// The property's value: the area's block header and the first 100 bytes of each of the
// 100 `rows`, packed with zlib and written as base64, a single line of letters, digits,
// "+", "/" and "=" that neither XML nor JSON escapes.
std::string EncodeBase(int area, const GridRows& rows);

// The record a property value holds, or false with `error` when it is not one EncodeBase
// wrote. Unpacks at most what 100 rows of 100 bytes take.
bool DecodeBase(std::string_view value, MapBase& base, std::string& error);

// `map_bytes`, a map file that holds the value `old_value` once (as it is, or with each "/"
// written "\/", as Tiled writes a JSON string), with `new_value` in its place, written
// the same way; false when `old_value` is not there exactly once. The rest of the file
// keeps its bytes, so a map saved by Tiled stays as Tiled wrote it.
bool ReplaceBase(std::string_view map_bytes, std::string_view old_value, std::string_view new_value,
                 std::string& replaced);

}  // namespace vell

#endif  // VELL_TILED_MAP_BASE_H_
