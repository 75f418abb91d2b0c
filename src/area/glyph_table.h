#ifndef VELL_AREA_GLYPH_TABLE_H_
#define VELL_AREA_GLYPH_TABLE_H_

#include <cstdint>

#include "area/area_grid.h"

namespace vell {

// The two kinds of area; a few glyphs convert differently in each.
enum class AreaKind : uint8_t { kSubArea, kMainArea };

// What the console shows when a glyph is converted, besides the progress line.
enum class GlyphAction : uint8_t {
  kNone,
  kCityMessage,         // a lasting "■ City n located at r,c." line
  kClearProgress,       // the progress line is blanked
  kClearProgressGreen,  // the same, then text colour light green
};

struct Glyph {
  MapCell cell;
  GlyphAction action = GlyphAction::kNone;
};

// The cell and display action of `byte` of a grid line in an area of `kind`. Letters are
// upper-cased first; every byte the table does not list is the default cell (2, 0).
const Glyph& LookUpGlyph(unsigned char byte, AreaKind kind);

// The default cell: what every unlisted byte, and every column past a short line, gives.
inline constexpr MapCell kDefaultCell{2, 0};  // grass

// The table read backwards: a glyph that converts to `cell` in an area of `kind` (the
// upper-case letter, "G" for the default cell), or 0 when no glyph gives that cell, as
// for Kind 0 or Kind 11.
char GlyphForCell(MapCell cell, AreaKind kind);

}  // namespace vell

#endif  // VELL_AREA_GLYPH_TABLE_H_
