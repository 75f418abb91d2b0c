#include "area/cell_kind.h"

#include "runtime/console.h"

namespace vell {
namespace {

// kind  name  text glyph  legend  colour on background  picture colour
constexpr KindInfo kKinds[] = {
    {kWater, "water", 0xF7, 0xF7, kLightCyan, kBlue, {40, 90, 200}},           // ≈
    {kGrass, "grass", 0xFA, 0xFA, kGreen, kBlack, {100, 170, 70}},             // ·
    {kMountain, "mountain", 0x1E, 0x1E, kLightGrey, kBlack, {130, 120, 110}},  // ▲
    {kDesert, "desert", 0xB0, 0xB0, kYellow, kBrown, {230, 200, 120}},         // ░
    {kForest, "forest", 0x05, 0x05, kLightGreen, kBlack, {20, 100, 40}},       // ♣
    {kCity, "city", 0, '1', kWhite, kRed, {220, 30, 30}},
    {kWall, "wall", 0xDB, 0xDB, kDarkGrey, kBlack, {50, 50, 50}},  // █
    {kEntrance, "entrance", 0, 'A', kYellow, kMagenta, {250, 140, 0}},
    {kExit, "exit", 0, '<', kLightMagenta, kBlack, {200, 0, 200}},
    {kSpecial, "special", 0, 'X', kLightRed, kBlack, {255, 230, 0}},
    {kKind15, "kind 15", 0, ')', kLightCyan, kBlack, {0, 200, 200}},
    {kKind16, "kind 16", 0, '(', kLightCyan, kBlack, {0, 120, 160}},
};

constexpr KindInfo kTreasure{kGrass, "treasure", '$', '$', kYellow, kBlack, {100, 170, 70}};

}  // namespace

std::span<const KindInfo> CellKinds() { return kKinds; }

const KindInfo* FindKind(uint8_t kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return &info;
  }
  return nullptr;
}

const KindInfo* KindOfCell(MapCell cell) {
  return cell == kTreasureCell ? &kTreasure : FindKind(cell.kind);
}

const KindInfo& TreasureInfo() { return kTreasure; }

}  // namespace vell
