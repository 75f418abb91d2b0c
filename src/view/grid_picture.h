#ifndef VELL_VIEW_GRID_PICTURE_H_
#define VELL_VIEW_GRID_PICTURE_H_

#include <string>
#include <vector>

#include "runtime/png_picture.h"

namespace vell {

// An area picture (100 by 100 cells of `scale` pixels) with a grid over it, so that a
// place such as row 36, column 10 is found at a glance: a black line on the last pixels
// of every tenth row and column and on the first of row and column 1, and in a margin
// around the area the numbers of row and column 1 and of every tenth one (every
// twentieth where ten cells are too narrow for "100"), each beside its row or over its
// column.
class GridPicture : public RowPicture {
 public:
  GridPicture(const RowPicture& area, int scale);

  int width() const override { return width_; }
  int height() const override { return height_; }
  void DrawRow(int y, uint8_t* rgb) const override;
  std::vector<Rgb> Colors() const override;
  bool SameAsRowAbove(int y) const override;

  // Where the area's top left pixel stands.
  int area_x() const { return area_x_; }
  int area_y() const { return area_y_; }
  // Pixels a line is wide, and rows or columns from one number to the next.
  int line_width() const { return line_width_; }
  int number_step() const { return number_step_; }

  // Where a number stands: its text and its top left pixel.
  struct Number {
    std::string text;
    int x;
    int y;
  };
  // The column numbers and the row numbers, taking turns: column 1, row 1, column 10 ...
  const std::vector<Number>& numbers() const { return numbers_; }
  int dot() const { return dot_; }

 private:
  bool OnLine(int pixel) const;  // a pixel of the area, across or down

  const RowPicture& area_;
  int scale_;
  int dot_;
  int line_width_;
  int number_step_;
  int area_x_;
  int area_y_;
  int width_;
  int height_;
  std::vector<Number> numbers_;
};

// The grid's lines.
inline constexpr Rgb kGridLine = {0, 0, 0};

}  // namespace vell

#endif  // VELL_VIEW_GRID_PICTURE_H_
