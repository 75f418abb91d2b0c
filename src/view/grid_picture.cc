/*
 * Puts numbered margins and grid lines around a picture of an area. The constructor works out the
 * whole layout once, and drawing, comparing and listing colours read it without changing it. The
 * wrapped picture is held by reference, so it must outlive this one.
 */
#include "view/grid_picture.h"

#include <algorithm>
#include <string>

#include "area/area_grid.h"
#include "view/bitmap_font.h"

namespace vell {
namespace {

// The numbers of row and column 1 and of every `step`th one.
std::vector<int> NumberedCells(int step) {
  std::vector<int> cells = {1};
  for (int cell = step; cell <= AreaGrid::kColumns; cell += step) cells.push_back(cell);
  return cells;
}

}  // namespace

GridPicture::GridPicture(const RowPicture& area, int scale)
    : area_(area),
      scale_(scale),
      dot_(std::max(1, scale / 4)),
      line_width_(std::max(1, scale / 8)) {
  const int gap = 2 * dot_;
  const int widest = TextWidth("100", dot_);
  const int text_height = kGlyphHeight * dot_;
  number_step_ = widest + gap <= 10 * scale ? 10 : 20;
  area_x_ = gap + widest + gap;
  area_y_ = gap + text_height + gap;
  // Room for the last numbers, which stand centred on the last row and column.
  width_ = area_x_ + area.width() + std::max(gap, widest / 2 + gap);
  height_ = area_y_ + area.height() + std::max(gap, text_height / 2 + gap);
  for (int cell : NumberedCells(number_step_)) {
    const std::string text = std::to_string(cell);
    // The middle of the cell from the area's edge: at scale 8 cell 10 begins at pixel 72 and its
    // centre is 76.
    const int centre = (cell - 1) * scale + scale / 2;
    // Over its column, and right-aligned beside its row.
    numbers_.push_back({text, area_x_ + centre - TextWidth(text, dot_) / 2, gap});
    numbers_.push_back(
        {text, area_x_ - gap - TextWidth(text, dot_), area_y_ + centre - text_height / 2});
  }
}

bool GridPicture::OnLine(int pixel) const {
  if (pixel < line_width_) return true;
  const int block = 10 * scale_;
  // Adding the line width moves the last pixels of a block to remainder 0: at scale 8, pixel 79
  // gives 80 % 80 = 0.
  return (pixel + line_width_) % block < line_width_;
}

void GridPicture::DrawRow(int y, uint8_t* rgb) const {
  FillRow(rgb, 0, width_, kLabelBackground);
  const int area_row = y - area_y_;
  if (area_row >= 0 && area_row < area_.height()) {
    uint8_t* area_rgb = rgb + 3 * area_x_;
    area_.DrawRow(area_row, area_rgb);
    if (OnLine(area_row)) {
      FillRow(area_rgb, 0, area_.width(), kGridLine);
    } else {
      FillRow(area_rgb, 0, line_width_, kGridLine);
      // These stretches must match OnLine, which decides the lines across: at scale 8 the first
      // covers pixel 79.
      for (int end = 10 * scale_; end <= area_.width(); end += 10 * scale_)
        FillRow(area_rgb, end - line_width_, end, kGridLine);
    }
  }
  for (const Number& number : numbers_)
    DrawText(number.text, number.x, number.y, dot_, kLabelText, y, rgb, width_);
}

bool GridPicture::SameAsRowAbove(int y) const {
  const int row = y - area_y_;
  if (row < 1 || row >= area_.height() || OnLine(row) || OnLine(row - 1) ||
      !area_.SameAsRowAbove(row)) {
    return false;
  }
  const int text_height = kGlyphHeight * dot_;
  for (const Number& number : numbers_) {
    // The row just below a number counts too, since the row above it still holds text.
    if (y >= number.y && y - 1 < number.y + text_height) return false;
  }
  return true;
}

std::vector<Rgb> GridPicture::Colors() const {
  std::vector<Rgb> colors = area_.Colors();
  AddColors(colors, {kLabelBackground, kLabelText, kGridLine});
  return colors;
}

}  // namespace vell
