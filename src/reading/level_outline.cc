/*
 * Answers lookups in a filled outline by walking its vectors, changing nothing.
 */
#include "reading/level_outline.h"

namespace vell {

// With 8 bits, 300 is stored as 44 and -1 as 255; no number counts as 0.
int32_t LevelOutline::ItemValue::Stored() const {
  const int32_t value = number.value_or(0);
  // Shifting a 32-bit one by 32 is undefined, so full width returns first.
  if (bits >= 32) return value;
  const uint32_t mask = (uint32_t{1} << bits) - 1;
  return static_cast<int32_t>(static_cast<uint32_t>(value) & mask);
}

std::optional<std::pair<size_t, int>> LevelOutline::GridRowAt(int64_t line) const {
  for (size_t i = grids.size(); i-- > 0;) {
    if (line > grids[i].line() && line <= grids[i].line() + grids[i].row_count()) {
      return std::make_pair(i, static_cast<int>(line - grids[i].line()));
    }
  }
  return std::nullopt;
}

const LevelOutline::City* LevelOutline::CityAt(int64_t line) const {
  for (const City& city : cities) {
    if (line >= city.line && (city.end_line == 0 || line <= city.end_line)) {
      // A city without an end line holds the later lines only when it is the last.
      if (city.end_line != 0 || &city == &cities.back()) return &city;
    }
  }
  return nullptr;
}

const LevelOutline::City* LevelOutline::LastCity(int number) const {
  for (size_t i = cities.size(); i-- > 0;) {
    if (cities[i].number == number) return &cities[i];
  }
  return nullptr;
}

const LevelOutline::Item* LevelOutline::ItemAt(int64_t line) const {
  for (const Item& item : items) {
    if (item.line == line) return &item;
  }
  return nullptr;
}

}  // namespace vell
