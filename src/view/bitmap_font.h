#ifndef VELL_VIEW_BITMAP_FONT_H_
#define VELL_VIEW_BITMAP_FONT_H_

#include <string_view>

namespace vell {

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

}  // namespace vell

#endif  // VELL_VIEW_BITMAP_FONT_H_
