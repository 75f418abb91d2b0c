#include "area/glyph_table.h"

#include <array>
#include <string_view>

namespace vell {
namespace {

using Table = std::array<std::array<Glyph, 2>, 256>;  // [byte][kind]

constexpr Table BuildTable() {
  Table table{};
  for (auto& kinds : table) kinds = {Glyph{kDefaultCell}, Glyph{kDefaultCell}};

  auto set = [&table](char glyph, MapCell sub_area, MapCell main_area,
                      GlyphAction sub_area_action = GlyphAction::kNone,
                      GlyphAction main_area_action = GlyphAction::kNone) {
    table[static_cast<unsigned char>(glyph)] = {Glyph{sub_area, sub_area_action},
                                                Glyph{main_area, main_area_action}};
  };

  //  glyph  sub-area  main-area
  set('W', {1, 0}, {1, 0});
  set('G', {2, 0}, {2, 0});
  set(' ', {2, 0}, {2, 0});
  set('$', {2, 3}, {2, 0});
  set('M', {3, 0}, {3, 0});
  set('D', {4, 0}, {4, 0});
  set('F', {5, 0}, {5, 0});
  for (uint8_t digit = 1; digit <= 9; ++digit) {
    set(static_cast<char>('0' + digit), {6, digit}, {6, digit}, GlyphAction::kCityMessage,
        GlyphAction::kCityMessage);
  }
  set('#', {7, 0}, {7, 0});
  set('A', {2, 0}, {8, 1}, GlyphAction::kNone, GlyphAction::kClearProgress);
  set('B', {2, 0}, {8, 2}, GlyphAction::kNone, GlyphAction::kClearProgress);
  set('C', {2, 0}, {8, 3}, GlyphAction::kNone, GlyphAction::kClearProgress);
  set('<', {9, 0}, {2, 0}, GlyphAction::kClearProgressGreen, GlyphAction::kNone);
  set('X', {10, 1}, {10, 1});
  set('Y', {10, 2}, {10, 2});
  set('Z', {10, 3}, {10, 3});
  set('!', {10, 4}, {10, 4});
  set('@', {10, 5}, {10, 5});
  set(')', {15, 0}, {15, 0});
  set('(', {16, 0}, {16, 0});

  // Upper-casing first: "x" converts exactly like "X".
  for (int letter = 'a'; letter <= 'z'; ++letter) table[letter] = table[letter - 'a' + 'A'];
  return table;
}

constexpr Table kTable = BuildTable();

// The glyph a cell is written back as: the first of these that gives it.
constexpr std::string_view kPreferredGlyphs = "GW$MDF123456789#ABC<XYZ!@)(";

}  // namespace

const Glyph& LookUpGlyph(unsigned char byte, AreaKind kind) {
  return kTable[byte][static_cast<size_t>(kind)];
}

}  // namespace vell

namespace vell {

char GlyphForCell(MapCell cell, AreaKind kind) {
  for (char glyph : kPreferredGlyphs) {
    if (LookUpGlyph(static_cast<unsigned char>(glyph), kind).cell == cell) return glyph;
  }
  return 0;
}

}  // namespace vell
