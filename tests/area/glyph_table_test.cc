#include "area/glyph_table.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace vell {
namespace {

using KindDetail = std::pair<int, int>;

// The glyph table, written out once more glyph by glyph: (sub-area cell, main-area cell).
const std::map<char, std::pair<KindDetail, KindDetail>>& Listed() {
  static const auto* listed = new std::map<char, std::pair<KindDetail, KindDetail>>{
      {'W', {{1, 0}, {1, 0}}},   {'G', {{2, 0}, {2, 0}}},   {' ', {{2, 0}, {2, 0}}},
      {'$', {{2, 3}, {2, 0}}},   {'M', {{3, 0}, {3, 0}}},   {'D', {{4, 0}, {4, 0}}},
      {'F', {{5, 0}, {5, 0}}},   {'1', {{6, 1}, {6, 1}}},   {'2', {{6, 2}, {6, 2}}},
      {'3', {{6, 3}, {6, 3}}},   {'4', {{6, 4}, {6, 4}}},   {'5', {{6, 5}, {6, 5}}},
      {'6', {{6, 6}, {6, 6}}},   {'7', {{6, 7}, {6, 7}}},   {'8', {{6, 8}, {6, 8}}},
      {'9', {{6, 9}, {6, 9}}},   {'#', {{7, 0}, {7, 0}}},   {'A', {{2, 0}, {8, 1}}},
      {'B', {{2, 0}, {8, 2}}},   {'C', {{2, 0}, {8, 3}}},   {'<', {{9, 0}, {2, 0}}},
      {'X', {{10, 1}, {10, 1}}}, {'Y', {{10, 2}, {10, 2}}}, {'Z', {{10, 3}, {10, 3}}},
      {'!', {{10, 4}, {10, 4}}}, {'@', {{10, 5}, {10, 5}}}, {')', {{15, 0}, {15, 0}}},
      {'(', {{16, 0}, {16, 0}}},
  };
  return *listed;
}

std::pair<KindDetail, KindDetail> Expected(int byte) {
  char upper = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
  auto it = Listed().find(upper);
  if (it == Listed().end()) return {{2, 0}, {2, 0}};
  return it->second;
}

TEST(GlyphTableTest, EveryByteInBothAreaKinds) {
  for (int byte = 0; byte < 256; ++byte) {
    auto [sub_area, main_area] = Expected(byte);
    const MapCell sub = LookUpGlyph(static_cast<unsigned char>(byte), AreaKind::kSubArea).cell;
    const MapCell main = LookUpGlyph(static_cast<unsigned char>(byte), AreaKind::kMainArea).cell;
    EXPECT_EQ(KindDetail(sub.kind, sub.detail), sub_area) << "byte " << byte << " in a sub-area";
    EXPECT_EQ(KindDetail(main.kind, main.detail), main_area) << "byte " << byte << " in the main area";
  }
}

TEST(GlyphTableTest, DisplayActions) {
  for (int byte = 0; byte < 256; ++byte) {
    char upper = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
    GlyphAction sub = LookUpGlyph(static_cast<unsigned char>(byte), AreaKind::kSubArea).action;
    GlyphAction main = LookUpGlyph(static_cast<unsigned char>(byte), AreaKind::kMainArea).action;
    bool city = upper >= '1' && upper <= '9';
    EXPECT_EQ(sub, city ? GlyphAction::kCityMessage
                   : upper == '<' ? GlyphAction::kClearProgressGreen
                                  : GlyphAction::kNone)
        << byte;
    EXPECT_EQ(main, city ? GlyphAction::kCityMessage
                    : upper == 'A' || upper == 'B' || upper == 'C' ? GlyphAction::kClearProgress
                                                                   : GlyphAction::kNone)
        << byte;
  }
}

}  // namespace
}  // namespace vell
