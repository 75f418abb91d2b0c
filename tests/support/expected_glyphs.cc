/*
 * Looks a grid byte up in a hand-written table that holds two (Kind, Detail) pairs for each glyph,
 * and picks the pair by area.
 */
#include "support/expected_glyphs.h"

#include <map>

namespace vell::test {

std::pair<int, int> ExpectedCell(unsigned char byte, bool main_area) {
  using KindDetail = std::pair<int, int>;
  // glyph: (sub-area cell, main-area cell)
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
  // Lower-case letters share their capital's entry: 'a' (97) becomes 'A' (65), which gives {8, 1}
  // in the main area and {2, 0} in a sub-area.
  const char upper = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
  auto it = listed->find(upper);
  // A byte that is not listed gives the same cell as 'G' and the space.
  if (it == listed->end()) return {2, 0};
  return main_area ? it->second.second : it->second.first;
}

}  // namespace vell::test
