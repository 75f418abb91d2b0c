/*
 * Checks the glyph table over all 256 byte values, for the sub-area and the main area. One test
 * compares the cell of a byte with the pair ExpectedCell gives; the other compares its console
 * action with a short table of acting glyphs and requires kNone for the rest.
 */
#include "area/glyph_table.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/expected_glyphs.h"

namespace vell {
namespace {

using KindDetail = std::pair<int, int>;
using test::ExpectedCell;

TEST(GlyphTableTest, EveryByteInBothAreaKinds) {
  for (int byte = 0; byte < 256; ++byte) {
    const KindDetail sub_area = ExpectedCell(static_cast<unsigned char>(byte), false);
    const KindDetail main_area = ExpectedCell(static_cast<unsigned char>(byte), true);
    const MapCell sub = LookUpGlyph(static_cast<unsigned char>(byte), AreaKind::kSubArea).cell;
    const MapCell main = LookUpGlyph(static_cast<unsigned char>(byte), AreaKind::kMainArea).cell;
    EXPECT_EQ(KindDetail(sub.kind, sub.detail), sub_area) << "byte " << byte << " in a sub-area";
    EXPECT_EQ(KindDetail(main.kind, main.detail), main_area)
        << "byte " << byte << " in the main area";
  }
}

TEST(GlyphTableTest, DisplayActions) {
  // Written out by hand: the bytes that act on the console, in each area.
  struct Acting {
    const char* glyphs;
    GlyphAction sub;
    GlyphAction main;
  };
  const Acting acting[] = {
      {"123456789", GlyphAction::kCityMessage, GlyphAction::kCityMessage},
      {"<", GlyphAction::kClearProgressGreen, GlyphAction::kNone},
      {"ABCabc", GlyphAction::kNone, GlyphAction::kClearProgress},
  };
  // Gathers the glyphs tested from the table, 16 of the 256 bytes, so the sweep below can skip
  // them.
  std::string acts;
  for (const Acting& entry : acting) {
    for (const char* glyph = entry.glyphs; *glyph; ++glyph) {
      const auto byte = static_cast<unsigned char>(*glyph);
      EXPECT_EQ(LookUpGlyph(byte, AreaKind::kSubArea).action, entry.sub) << *glyph;
      EXPECT_EQ(LookUpGlyph(byte, AreaKind::kMainArea).action, entry.main) << *glyph;
      acts += *glyph;
    }
  }
  // Every other byte does nothing on the console.
  for (int byte = 0; byte < 256; ++byte) {
    // The cast makes bytes from 128 up compare as the string stores them. Byte 0 is searched for
    // like any other character, because this find takes a char and not a C string.
    if (acts.find(static_cast<char>(byte)) != std::string::npos) continue;
    for (const AreaKind kind : {AreaKind::kSubArea, AreaKind::kMainArea}) {
      EXPECT_EQ(LookUpGlyph(static_cast<unsigned char>(byte), kind).action, GlyphAction::kNone)
          << byte;
    }
  }
}

}  // namespace
}  // namespace vell
