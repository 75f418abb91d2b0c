#ifndef VELL_VIEW_MAP_VIEW_H_
#define VELL_VIEW_MAP_VIEW_H_

#include <string>

#include "view/level.h"
#include "view/selection.h"

namespace vell {

// The selected areas of `level` written back as a map source, CR LF line ends: a
// "DEFSUBMAP n" block for each sub-area, then the "DEFMAP" block of the main area, each
// 100 lines of 100 glyphs. Without a main area the source ends with "HALT", so that it
// compiles as it stands. Compiling it gives the same area records again.
std::string LevelMapSource(const Level& level, const Selection& selection);

}  // namespace vell

#endif  // VELL_VIEW_MAP_VIEW_H_
