#ifndef VELL_VIEW_MAP_VIEW_H_
#define VELL_VIEW_MAP_VIEW_H_

#include <string>
#include <vector>

#include "view/level.h"
#include "view/selection.h"

namespace vell {

struct MapSourceText {
  std::string text;
  std::vector<std::string> problems;  // what the text leaves out, and why
};

// The selected parts of `level` written back as a map source, CR LF line ends: the
// "DEFCITY n" blocks of the cities (WriteBackCities), then the areas (AreaMapSource).
// Compiled into an empty folder it gives the level's files byte for byte, unless a
// problem names what it cannot give.
MapSourceText LevelMapSource(const Level& level, const Selection& selection);

// The selected areas of `level` as a map source's grid blocks: a "DEFSUBMAP n" block for
// each sub-area, then the "DEFMAP" block of the main area, each 100 lines of 100 glyphs,
// every cell as the first glyph that gives it. Without a main area it ends with "HALT",
// so that it compiles as it stands.
std::string AreaMapSource(const Level& level, const Selection& selection);

}  // namespace vell

#endif  // VELL_VIEW_MAP_VIEW_H_
