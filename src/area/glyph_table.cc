/*
 * Converts map-source bytes to cells and back through one table built at compile time. The forward
 * lookup indexes it by byte and area kind. The backward lookup tries a fixed list of glyphs
 * against the forward one, so both directions rest on the same data.
 */
#include "area/glyph_table.h"

#include <array>
#include <string_view>

#include "area/cell_kind.h"

namespace vell {
namespace {

using Table = std::array<std::array<Glyph, 2>, 256>;  // [byte][kind]

constexpr Table BuildTable() {
  Table table{};
  // Every byte starts as the default cell in both areas, so only the exceptions are set below and
  // no byte lacks an entry.
  for (auto& kinds : table) kinds = {Glyph{kDefaultCell}, Glyph{kDefaultCell}};

  auto set = [&table](char glyph, MapCell sub_area, MapCell main_area,
                      GlyphAction sub_area_action = GlyphAction::kNone,
                      GlyphAction main_area_action = GlyphAction::kNone) {
    // The pair's order must match AreaKind, whose value is the index: sub-area 0, main area 1. The
    // cast keeps the index from going negative where char is signed.
    table[static_cast<unsigned char>(glyph)] = {Glyph{sub_area, sub_area_action},
                                                Glyph{main_area, main_area_action}};
  };

  //  glyph  sub-area  main-area
  set('W', {kWater, 0}, {kWater, 0});
  set('G', {kGrass, 0}, {kGrass, 0});
  set(' ', {kGrass, 0}, {kGrass, 0});
  set('$', kTreasureCell, {kGrass, 0});
  set('M', {kMountain, 0}, {kMountain, 0});
  set('D', {kDesert, 0}, {kDesert, 0});
  set('F', {kForest, 0}, {kForest, 0});
  for (uint8_t digit = 1; digit <= 9; ++digit) {
    set(static_cast<char>('0' + digit), {kCity, digit}, {kCity, digit}, GlyphAction::kCityMessage,
        GlyphAction::kCityMessage);
  }
  set('#', {kWall, 0}, {kWall, 0});
  set('A', {kGrass, 0}, {kEntrance, 1}, GlyphAction::kNone, GlyphAction::kClearProgress);
  set('B', {kGrass, 0}, {kEntrance, 2}, GlyphAction::kNone, GlyphAction::kClearProgress);
  set('C', {kGrass, 0}, {kEntrance, 3}, GlyphAction::kNone, GlyphAction::kClearProgress);
  set('<', {kExit, 0}, {kGrass, 0}, GlyphAction::kClearProgressGreen, GlyphAction::kNone);
  set('X', {kSpecial, 1}, {kSpecial, 1});
  set('Y', {kSpecial, 2}, {kSpecial, 2});
  set('Z', {kSpecial, 3}, {kSpecial, 3});
  set('!', {kSpecial, 4}, {kSpecial, 4});
  set('@', {kSpecial, 5}, {kSpecial, 5});
  set(')', {kKind15, 0}, {kKind15, 0});
  set('(', {kKind16, 0}, {kKind16, 0});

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

char GlyphForCell(MapCell cell, AreaKind kind) {
  // List order settles ties: both "G" and the space give {2, 0}, and "G" comes first. The area
  // kind matters too: {8, 1} gives "A" in the main area but 0 in a sub-area, where "A" converts to
  // grass.
  for (char glyph : kPreferredGlyphs) {
    if (LookUpGlyph(static_cast<unsigned char>(glyph), kind).cell == cell) return glyph;
  }
  return 0;
}

}  // namespace vell
