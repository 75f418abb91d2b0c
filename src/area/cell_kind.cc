/*
 * Holds the fixed table of how each kind of cell is named and drawn, and the lookups into it. The
 * results point into static storage, so they stay valid for the whole run and are never freed.
 * Treasure has an entry of its own outside the table, so code that walks the table does not meet
 * it.
 */
#include "area/cell_kind.h"

#include "runtime/console.h"

namespace vell {
namespace {

using enum PictureMarker;

// kind  name  text glyph  legend  colour on background  picture colour  marker.
// Land is drawn on the screen's own background; places stand out by a marker.
constexpr KindInfo kKinds[] = {
    {kWater, "water", 0xF7, 0xF7, kLightCyan, kBlue, {40, 90, 200}},                 // ≈
    {kGrass, "grass", 0xFA, 0xFA, kGreen, kScreenColor, {100, 170, 70}},             // ·
    {kMountain, "mountain", 0x1E, 0x1E, kLightGrey, kScreenColor, {130, 120, 110}},  // ▲
    {kDesert, "desert", 0xB0, 0xB0, kYellow, kBrown, {230, 200, 120}},               // ░
    {kForest, "forest", 0x05, 0x05, kLightGreen, kScreenColor, {20, 100, 40}},       // ♣
    {kCity, "city", 0, '1', kWhite, kRed, {220, 30, 30}, kCentre, {255, 255, 255}},
    {kWall, "wall", 0xDB, 0xDB, kDarkGrey, kScreenColor, {50, 50, 50}},  // █
    {kEntrance, "entrance", 0, 'A', kYellow, kMagenta, {250, 140, 0}, kFrame, {0, 0, 0}},
    {kExit, "exit", 0, '<', kLightMagenta, kScreenColor, {200, 0, 200}, kCross, {255, 255, 255}},
    {kSpecial, "special", 0, 'X', kLightRed, kScreenColor, {255, 230, 0}, kDiamond, {0, 0, 0}},
    {kKind15, "kind 15", 0, ')', kLightCyan, kScreenColor, {0, 200, 200}},
    {kKind16, "kind 16", 0, '(', kLightCyan, kScreenColor, {0, 120, 160}},
};

constexpr KindInfo kTreasure{
    kGrass, "treasure", '$', '$', kYellow, kScreenColor, {200, 160, 40}, kDot, {255, 240, 120}};

}  // namespace

std::span<const KindInfo> CellKinds() { return kKinds; }

const KindInfo* FindKind(uint8_t kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return &info;
  }
  // Reached for a Kind with no row, such as 0 or 11, so the result needs a null test.
  return nullptr;
}

const KindInfo* KindOfCell(MapCell cell) {
  // The whole cell is compared first because treasure shares its Kind with grass: {2, 3} gives
  // treasure, {2, 0} goes on to the grass row.
  return cell == kTreasureCell ? &kTreasure : FindKind(cell.kind);
}

const KindInfo& TreasureInfo() { return kTreasure; }

}  // namespace vell
