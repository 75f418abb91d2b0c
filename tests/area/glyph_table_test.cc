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
  for (int byte = 0; byte < 256; ++byte) {
    char upper = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
    GlyphAction sub = LookUpGlyph(static_cast<unsigned char>(byte), AreaKind::kSubArea).action;
    GlyphAction main = LookUpGlyph(static_cast<unsigned char>(byte), AreaKind::kMainArea).action;
    bool city = upper >= '1' && upper <= '9';
    EXPECT_EQ(sub, city           ? GlyphAction::kCityMessage
                   : upper == '<' ? GlyphAction::kClearProgressGreen
                                  : GlyphAction::kNone)
        << byte;
    EXPECT_EQ(main, city                                           ? GlyphAction::kCityMessage
                    : upper == 'A' || upper == 'B' || upper == 'C' ? GlyphAction::kClearProgress
                                                                   : GlyphAction::kNone)
        << byte;
  }
}

}  // namespace
}  // namespace vell
