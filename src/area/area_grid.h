#ifndef VELL_AREA_AREA_GRID_H_
#define VELL_AREA_AREA_GRID_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vell {

// One cell of an area: what it is, and a sub-code within that.
struct MapCell {
  uint8_t kind = 0;    // byte 0 of the cell on file
  uint8_t detail = 0;  // byte 1
  friend bool operator==(const MapCell&, const MapCell&) = default;
};
static_assert(sizeof(MapCell) == 2);

// An area of 100 rows by 100 columns, stored row by row with no header: 20000 bytes.
// Rows and columns count from 1; cell (r, c) starts at byte (r - 1) * 200 + (c - 1) * 2.
// This is the layout of a record of the sub-area file (LEVx.SUB, record n - 1 for
// sub-area n) and of the whole main-area file (LEVx.MOD).
class AreaGrid {
 public:
  static constexpr int kRows = 100;
  static constexpr int kColumns = 100;
  static constexpr size_t kBytes = kRows * kColumns * sizeof(MapCell);

  AreaGrid() = default;
  // A grid from the 20000 bytes of its record.
  explicit AreaGrid(const unsigned char* record) {
    for (size_t i = 0; i < cells_.size(); ++i)
      cells_[i] = MapCell{record[2 * i], record[2 * i + 1]};
  }

  MapCell& at(int row, int column) { return cells_[Index(row, column)]; }
  const MapCell& at(int row, int column) const { return cells_[Index(row, column)]; }

  // The 100 cells of `row`.
  std::span<const MapCell> Row(int row) const {
    return std::span<const MapCell>(cells_).subspan(Index(row, 1), kColumns);
  }

  // The record's bytes, as written to its file.
  const void* data() const { return cells_.data(); }

 private:
  static size_t Index(int row, int column) {
    return static_cast<size_t>(row - 1) * kColumns + static_cast<size_t>(column - 1);
  }

  std::array<MapCell, kRows * kColumns> cells_{};
};
static_assert(sizeof(AreaGrid) == AreaGrid::kBytes);

}  // namespace vell

#endif  // VELL_AREA_AREA_GRID_H_
