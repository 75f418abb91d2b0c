#ifndef VELL_VIEW_JSON_VIEW_H_
#define VELL_VIEW_JSON_VIEW_H_

#include <string>

#include "view/level.h"
#include "view/selection.h"

namespace vell {

// The selected parts of `level` as one JSON document. Field names are those of the
// record layout (CityName, MagicStore, HasStore, StoreName, Reserved, ItemName, Value1,
// Value2, Value3, HasBank, HasBar, BarName); texts are the code page 437 bytes as
// Unicode, control bytes as \u escapes. An area has its Kind and Detail bytes as 100 rows
// of 100 numbers, and Rows: the map-source glyph of every cell.
std::string LevelJson(const Level& level, const Selection& selection);

// `cp437` as the body of a JSON string.
std::string JsonText(std::string_view cp437);

}  // namespace vell

#endif  // VELL_VIEW_JSON_VIEW_H_
