#ifndef VELL_VIEW_AREA_PICTURE_H_
#define VELL_VIEW_AREA_PICTURE_H_

#include <bitset>
#include <optional>
#include <vector>

#include "area/area_grid.h"
#include "area/cell_kind.h"
#include "runtime/png_picture.h"

namespace vell {

inline constexpr int kDefaultScale = 4;
inline constexpr int kLargestScale = 32;
// Markers need room: in smaller cells a place is its colour alone.
inline constexpr int kSmallestMarkedCell = 3;
// From this size on, a city shows its digit and an entrance its letter (the sub-area it
// leads to) in place of their markers, in the small font.
inline constexpr int kSmallestLabelledCell = 6;

// How the pictures of a level are drawn: pixels a cell, and whether with a grid.
struct PictureStyle {
  int scale = kDefaultScale;
  bool grid = false;
};

// The character a cell of `size` pixels shows in place of its marker: a city's digit, an
// entrance's letter; 0 for other cells and for cells smaller than kSmallestLabelledCell.
char CellLabel(MapCell cell, int size);

// The colour of pixel (`x`, `y`), both from 0, of a cell of `size` pixels square drawn
// as `look`: its picture colour, with `label` (see CellLabel) or else its marker drawn
// over it in the marker colour.
Rgb CellPixel(const KindInfo& look, char label, int x, int y, int size);
// The same with its marker, whatever the size: as a cell without a label.
inline Rgb CellPixel(const KindInfo& look, int x, int y, int size) {
  return CellPixel(look, 0, x, y, size);
}

// A colour faded towards white, for cells that did not change.
Rgb Faded(Rgb color);

// Every colour a cell of any kind is drawn in: its picture colour and its marker's.
std::vector<Rgb> CellColors();

// Which cells of an area changed: bit (row - 1) * 100 + column - 1.
using ChangedCells = std::bitset<AreaGrid::kRows * AreaGrid::kColumns>;

// An area as a picture of 100 by 100 cells of `scale` pixels each, every cell in the
// colour and marker of its kind. With `changed`, the cells that did not change are faded
// and the ones that did are outlined in black on the cells around them.
class AreaPicture : public RowPicture {
 public:
  AreaPicture(const AreaGrid& grid, int scale, const ChangedCells* changed = nullptr);

  int width() const override { return AreaGrid::kColumns * scale_; }
  int height() const override { return AreaGrid::kRows * scale_; }
  void DrawRow(int y, uint8_t* rgb) const override;
  std::vector<Rgb> Colors() const override;
  bool SameAsRowAbove(int y) const override;

 private:
  bool Changed(int row, int column) const;

  const AreaGrid& grid_;
  int scale_;
  const ChangedCells* changed_;
  std::bitset<AreaGrid::kRows> marked_rows_;  // rows with a marker or label, from 0
};

}  // namespace vell

#endif  // VELL_VIEW_AREA_PICTURE_H_
