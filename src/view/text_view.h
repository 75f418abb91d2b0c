#ifndef VELL_VIEW_TEXT_VIEW_H_
#define VELL_VIEW_TEXT_VIEW_H_

#include "runtime/console.h"
#include "view/level.h"
#include "view/selection.h"

namespace vell {

// Shows the selected parts of `level` on the console: each city with its stores, items,
// bank and bar, and each area as a coloured map of 100 by 100 glyphs with its city
// digits, followed by a legend of the cell kinds.
void ShowLevel(Console& console, const Level& level, const Selection& selection);

}  // namespace vell

#endif  // VELL_VIEW_TEXT_VIEW_H_
