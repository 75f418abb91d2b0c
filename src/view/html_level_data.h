#ifndef VELL_VIEW_HTML_LEVEL_DATA_H_
#define VELL_VIEW_HTML_LEVEL_DATA_H_

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "area/cell_kind.h"
#include "view/level.h"

namespace vell {

using PageData = nlohmann::ordered_json;

// What the page script needs to draw and describe a level, as the data the page holds.
// The script draws what these say and decides nothing about cells itself: colours,
// markers and which look each cell has come from the kind table, here.

// Every look a cell can have, in the order `AreaData` numbers them: the kind table's
// entries, then treasure. Each has its name, Kind (and Detail for treasure), picture colour and
// marker colour, both also faded (for cells a change left alone), and, for a look with a marker,
// which pixels of a cell of 1 to kLargestScale pixels the marker takes: one hexadecimal text a
// size, a bit a pixel, row by row, the first pixel in the highest bit.
PageData CellLooksData();

// "main" for the main area (0), "sub1" to "sub3": the area's name in links to it.
std::string AreaId(int number);
// "Main-Area", "Sub-Area 1" ...
std::string AreaTitle(int number);

// An area: its id, title and number; `rows`, each cell's glyph as the map source writes
// it (the text `vellview --json` gives as Rows); `kind` and `detail`, 100 rows of 100
// numbers; `look`, 100 texts of 100 letters, "a" for the first look of CellLooksData(),
// "?" for a cell of no look; `cities`, the row, column and city number of each city
// cell, and `entrances`, those of each entrance with the sub-area it leads to.
PageData AreaData(const Level::Area& area);

// A city record with the field names of `vellview --json`, its texts as Unicode, and
// each store's title ("Armor").
PageData CityData(const Level::City& city);

// A code page 437 text as the Unicode text `vellview --json` gives for it.
std::string TextValue(std::string_view cp437);

// `data` as the content of a <script type="application/json"> element: JSON in which no
// "<" can end the element.
std::string ScriptData(const PageData& data);

}  // namespace vell

#endif  // VELL_VIEW_HTML_LEVEL_DATA_H_
