#ifndef VELL_VIEW_BITMAP_FONT_H_
#define VELL_VIEW_BITMAP_FONT_H_

#include <cstdint>
#include <string_view>

#include "runtime/png_picture.h"

namespace vell {

// The pictures' own parts: the ground around and between the areas, and the labels on it.
inline constexpr Rgb kLabelBackground = {32, 34, 40};
inline constexpr Rgb kLabelText = {235, 235, 235};

// A small font of 5 by 7 dots for the labels of the pictures: the letters (shown in upper
// case), the digits, the blank and - . , : ( ) / # $ < ! @ _ ; any other byte is an empty
// box. A dot is drawn as a square of `dot` pixels; each character takes 6 dots across.
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6;

// Whether dot (`x`, `y`) of `character`, x from 0 to 4 and y from 0 to 6, is set.
bool GlyphDot(char character, int x, int y);

// The width in pixels of `text` with dots of `dot` pixels, without a space after it.
int TextWidth(std::string_view text, int dot);

// Draws the pixels of `text` that fall on row `y` of a row of pixels `rgb`, `width` pixels
// wide, in `color`: the text's top left pixel at (`x`, `top`), in dots of `dot` pixels.
// Pixels outside the row are left out.
void DrawText(std::string_view text, int x, int top, int dot, Rgb color, int y, uint8_t* rgb,
              int width);

// A smaller font of 3 by 5 dots, small enough for a cell of 6 pixels: the digits and the
// letters A, B and C (the entrances); any other byte has no dot.
inline constexpr int kCellGlyphWidth = 3;
inline constexpr int kCellGlyphHeight = 5;

// Whether dot (`x`, `y`) of `character` in the small font, x from 0 to 2 and y from 0 to
// 4, is set.
bool CellGlyphDot(char character, int x, int y);

}  // namespace vell

#endif  // VELL_VIEW_BITMAP_FONT_H_
