/*
 * Checks the table that turns each code page 437 byte into UTF-8 text for display: chosen glyphs
 * first, then two rules over ranges of bytes. AppendUtf8 is checked to add to a string without
 * replacing what it holds.
 */
#include "runtime/cp437.h"

#include <gtest/gtest.h>

namespace vell {
namespace {

TEST(Cp437Test, ShowsTheGlyphsTheMessagesUse) {
  EXPECT_EQ(Cp437Glyph(0xFE), "\u25A0");  // ■
  EXPECT_EQ(Cp437Glyph(0xC4), "\u2500");  // ─
  EXPECT_EQ(Cp437Glyph(0x1B), "\u2190");  // ←
  EXPECT_EQ(Cp437Glyph(0x00), " ");
  EXPECT_EQ(Cp437Glyph(0x7F), "\u2302");  // ⌂
  EXPECT_EQ(Cp437Glyph(0x80), "\u00C7");  // Ç
  EXPECT_EQ(Cp437Glyph(0xFF), "\u00A0");
  std::string out = "x";
  // The literal is split because b is a hex digit and would otherwise become part of the \xFE
  // escape.
  AppendUtf8(out,
             "A\xFE"
             "b");
  EXPECT_EQ(out, "xA\u25A0b");
}

// Bytes below 0x20 and 0x7F must map to visible glyphs or a space, so that no shown text can steer
// a terminal.
TEST(Cp437Test, NoGlyphIsAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string_view glyph = Cp437Glyph(static_cast<unsigned char>(byte));
    ASSERT_FALSE(glyph.empty()) << byte;
    for (unsigned char c : glyph) {
      EXPECT_FALSE(c < 0x20 || c == 0x7F) << "byte " << byte;
    }
    // C1 controls U+0080 to U+009F would be C2 80 to C2 9F.
    if (glyph.size() == 2) {
      EXPECT_FALSE(static_cast<unsigned char>(glyph[0]) == 0xC2 &&
                   static_cast<unsigned char>(glyph[1]) < 0xA0)
          << "byte " << byte;
    }
  }
}

// Stops before 0x7F, which has a glyph of its own.
TEST(Cp437Test, PrintableAsciiShowsAsItself) {
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(byte)),
              std::string(1, static_cast<char>(byte)));
  }
}

}  // namespace
}  // namespace vell
