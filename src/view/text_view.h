#ifndef VELL_VIEW_TEXT_VIEW_H_
#define VELL_VIEW_TEXT_VIEW_H_

#include <string>

#include "runtime/console.h"
#include "view/level.h"
#include "view/selection.h"

namespace vell {

// The columns a map row takes on the screen: its row number, then its cells.
inline constexpr int kMapGutter = 4;
inline constexpr int kMapLineWidth = kMapGutter + 100;

// Shows the selected parts of `level` on the console: each city with its stores, a
// heading over their items' values, bank and bar; each area as a coloured map of 100
// rows of the `columns` asked for, one glyph a cell, between column rulers (ticks every
// column, numbers every 10), with the row number every 10 rows, and the city digits found
// on it; then a legend of the cell kinds. Land is drawn on the screen's own background.
// On a screen narrower than the map rows (MapLineWidth) they and the rulers are cut at
// its right edge.
void ShowLevel(Console& console, const Level& level, const Selection& selection,
               ColumnRange columns = {});

// The screen columns a map row of `columns` takes: its row number, then its cells.
int MapLineWidth(ColumnRange columns);

// What a screen `width` columns wide cuts off the map rows of `columns`, and how to see
// the rest; the empty text where they fit.
std::string NarrowScreenNote(int width, ColumnRange columns);

// Whether ShowLevel draws a map for this selection.
bool ShowsAnArea(const Level& level, const Selection& selection);

}  // namespace vell

#endif  // VELL_VIEW_TEXT_VIEW_H_
