#ifndef VELL_VIEW_AREA_PICTURE_H_
#define VELL_VIEW_AREA_PICTURE_H_

#include <bitset>
#include <optional>

#include "area/area_grid.h"
#include "area/cell_kind.h"
#include "runtime/png_picture.h"

namespace vell {

inline constexpr int kDefaultScale = 4;
inline constexpr int kLargestScale = 32;
// Markers need room: in smaller cells a place is its colour alone.
inline constexpr int kSmallestMarkedCell = 3;

// The colour of pixel (`x`, `y`), both from 0, of a cell of `size` pixels square drawn
// as `look`: its picture colour, with its marker drawn over it.
Rgb CellPixel(const KindInfo& look, int x, int y, int size);

// A colour faded towards white, for cells that did not change.
Rgb Faded(Rgb color);

// Which cells of an area changed: bit (row - 1) * 100 + column - 1.
using ChangedCells = std::bitset<AreaGrid::kRows * AreaGrid::kColumns>;

// An area as a picture of 100 by 100 cells of `scale` pixels each, every cell in the
// colour and marker of its kind. With `changed`, the cells that did not change are faded
// and the ones that did are outlined in black on the cells around them.
class AreaPicture : public RowPicture {
 public:
  AreaPicture(const AreaGrid& grid, int scale, const ChangedCells* changed = nullptr)
      : grid_(grid), scale_(scale), changed_(changed) {}

  int width() const override { return AreaGrid::kColumns * scale_; }
  int height() const override { return AreaGrid::kRows * scale_; }
  void DrawRow(int y, uint8_t* rgb) const override;

 private:
  bool Changed(int row, int column) const;

  const AreaGrid& grid_;
  int scale_;
  const ChangedCells* changed_;
};

}  // namespace vell

#endif  // VELL_VIEW_AREA_PICTURE_H_
