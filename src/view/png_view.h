#ifndef VELL_VIEW_PNG_VIEW_H_
#define VELL_VIEW_PNG_VIEW_H_

#include <array>
#include <cstdint>
#include <string>

#include "area/area_grid.h"
#include "view/level.h"
#include "view/selection.h"

namespace vell {

// Each cell is a square of this many pixels.
inline constexpr int kPixelsPerCell = 4;

// The colour of a cell kind in the images: red, green, blue.
std::array<uint8_t, 3> KindColor(uint8_t kind);

// `grid` as a PNG image of 400 by 400 pixels, one colour a kind.
std::string AreaPng(const AreaGrid& grid);

// Writes each selected area of `level` into `folder` as NAME-SUB1.png to NAME-SUB3.png
// and NAME-MAIN.png (NAME the base name's file part). Returns the paths written, one a
// line, or sets `error`.
std::string WriteAreaPngs(const std::string& folder, const Level& level, const Selection& selection,
                          std::string& error);

}  // namespace vell

#endif  // VELL_VIEW_PNG_VIEW_H_
