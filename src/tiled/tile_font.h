#ifndef VELL_TILED_TILE_FONT_H_
#define VELL_TILED_TILE_FONT_H_

#include <array>
#include <cstdint>

namespace vell {

// A small bitmap font for the glyphs of the tileset: 5 columns by 7 rows a glyph.
inline constexpr int kFontColumns = 5;
inline constexpr int kFontRows = 7;

// One bit a pixel; in each row, bit 4 is the leftmost column.
using FontGlyph = std::array<uint8_t, kFontRows>;

// The picture of `glyph`, or nullptr for a character the font does not draw. It draws
// every glyph of kTileGlyphs.
const FontGlyph* FontGlyphOf(char glyph);

}  // namespace vell

#endif  // VELL_TILED_TILE_FONT_H_
