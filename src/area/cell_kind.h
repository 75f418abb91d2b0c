#ifndef VELL_AREA_CELL_KIND_H_
#define VELL_AREA_CELL_KIND_H_

#include <array>
#include <cstdint>
#include <span>

#include "area/area_grid.h"

namespace vell {

// The Kind byte of a map cell: what the cell is. The glyph table produces these twelve;
// kinds 0, 11 to 14 and above 16 never occur in a level.
enum CellKind : uint8_t {
  kWater = 1,
  kGrass = 2,  // also the default cell
  kMountain = 3,
  kDesert = 4,
  kForest = 5,
  kCity = 6,  // Detail: the city number, 1 to 9
  kWall = 7,
  kEntrance = 8,  // Detail: the sub-area it leads to, 1 to 3 (main area only)
  kExit = 9,      // sub-areas only
  kSpecial = 10,  // Detail: 1 to 5 for "X", "Y", "Z", "!", "@"
  kKind15 = 15,
  kKind16 = 16,
};

// Grass with Detail 3: treasure, drawn "$" in a sub-area.
inline constexpr MapCell kTreasureCell{kGrass, 3};

// What a picture draws over a cell's colour, so that places of one kind can be told
// from those of another and from the land around them.
enum class PictureMarker : uint8_t {
  kNone,
  kCentre,   // a square in the middle of the cell
  kFrame,    // a frame along its edges
  kCross,    // both diagonals
  kDiamond,  // a diamond in the middle
  kDot,      // a round dot in the middle
};

// How a kind is named and shown, everywhere a level is shown or described: the text view
// and its legend, the pictures, the JSON, and the messages of the checks.
struct KindInfo {
  uint8_t kind;
  const char* name;  // "water"
  // The code page 437 glyph the text view draws for a cell of this kind; 0 where it draws
  // the cell's own map-source glyph (the city digit, the entrance letter ...).
  unsigned char text_glyph;
  unsigned char legend_glyph;            // the sample the legend shows
  uint8_t text_color;                    // console colours of the text view
  uint8_t text_background;               // kScreenColor: the screen's own
  std::array<uint8_t, 3> picture_color;  // red, green, blue in the pictures
  PictureMarker marker = PictureMarker::kNone;
  std::array<uint8_t, 3> marker_color = {0, 0, 0};
};

// The twelve kinds a level holds, in Kind order.
std::span<const KindInfo> CellKinds();

// The kind's entry, or nullptr for a Kind that no glyph gives.
const KindInfo* FindKind(uint8_t kind);

// What a cell is shown as: its kind's entry, or the treasure entry for kTreasureCell;
// nullptr for a cell of a Kind that no glyph gives.
const KindInfo* KindOfCell(MapCell cell);

// Treasure, shown apart from grass (name "treasure").
const KindInfo& TreasureInfo();

}  // namespace vell

#endif  // VELL_AREA_CELL_KIND_H_
