/*
 * Draws an area as rows of RGB pixels, each cell a square of `scale_` pixels with its kind's
 * colour and, when large enough, a marker or a label. Rows are made one at a time from the grid,
 * and a caller can ask first whether a row repeats the one above. With a set of changed cells,
 * those keep their colours, while the others fade and are outlined where they touch a change. The
 * colour list has to cover whatever the row drawing can produce, so the two must change together.
 */
#include "view/area_picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "view/bitmap_font.h"

namespace vell {
namespace {

constexpr Rgb kOutline = {0, 0, 0};
// A decoded level has no cell that no glyph gives; a grid built otherwise may.
constexpr Rgb kUnknownCell = {0, 0, 0};

bool OnMarker(PictureMarker marker, int x, int y, int size) {
  // Twice the distance from the centre, in pixels, so that it stays whole.
  const int dx = std::abs(2 * x + 1 - size);
  const int dy = std::abs(2 * y + 1 - size);
  // Lines are an eighth of the cell wide but at least one pixel: 1 for a size of 8, 2 for 16.
  const int line = std::max(1, size / 8);
  switch (marker) {
    case PictureMarker::kNone:
      return false;
    case PictureMarker::kCentre:
      // Half the cell each way: for size 8, `dx` is below 4 for x from 2 to 5. The remainder
      // widens an odd size, so that size 5 gets 3 pixels, not 1.
      return dx < size / 2 + (size % 2) && dy < size / 2 + (size % 2);
    case PictureMarker::kFrame:
      return x < line || y < line || x >= size - line || y >= size - line;
    case PictureMarker::kCross:
      return std::abs(x - y) < line || std::abs(x + y - (size - 1)) < line;
    case PictureMarker::kDiamond:
      return dx + dy <= size * 2 / 3;
    case PictureMarker::kDot:
      // The distances are doubled, so 9/25 of the square, 0.6 of the size, gives a dot with a
      // radius of 0.3 of the cell.
      return dx * dx + dy * dy <= (size * size * 9) / 25;
  }
  return false;
}

// Whether pixel (`x`, `y`) of a cell of `size` pixels is on `label`, drawn in the small
// font in dots of a sixth of the cell, in its middle.
bool OnLabel(char label, int x, int y, int size) {
  const int dot = size / kSmallestLabelledCell;
  const int left = (size - kCellGlyphWidth * dot) / 2;
  const int top = (size - kCellGlyphHeight * dot) / 2;
  // Needed before the divisions below, which round towards zero: a pixel just left of the glyph
  // would otherwise fall into its column 0.
  if (x < left || y < top) return false;
  return CellGlyphDot(label, (x - left) / dot, (y - top) / dot);
}

}  // namespace

char CellLabel(MapCell cell, int size) {
  // 0 means no label, and CellPixel then tries the marker. It also keeps OnLabel from a cell so
  // small that its dot would be 0 pixels and divide by zero.
  if (size < kSmallestLabelledCell) return 0;
  if (cell.kind == kCity && cell.detail >= 1 && cell.detail <= 9)
    return static_cast<char>('0' + cell.detail);
  if (cell.kind == kEntrance && cell.detail >= 1 && cell.detail <= 3)
    return static_cast<char>('A' + cell.detail - 1);
  return 0;
}

Rgb CellPixel(const KindInfo& look, char label, int x, int y, int size) {
  const bool marked = label ? OnLabel(label, x, y, size)
                            : size >= kSmallestMarkedCell && OnMarker(look.marker, x, y, size);
  return marked ? look.marker_color : look.picture_color;
}

Rgb Faded(Rgb color) {
  // Moves each part two thirds of the way to white: 0 becomes 170, 100 becomes 203 and 255 stays,
  // so no part overflows.
  for (uint8_t& part : color) part = static_cast<uint8_t>(part + (255 - part) * 2 / 3);
  return color;
}

std::vector<Rgb> CellColors() {
  std::vector<Rgb> colors;
  auto add = [&](const KindInfo& look) {
    colors.push_back(look.picture_color);
    if (look.marker != PictureMarker::kNone) colors.push_back(look.marker_color);
  };
  for (const KindInfo& look : CellKinds()) add(look);
  add(TreasureInfo());
  colors.push_back(kUnknownCell);
  return colors;
}

std::vector<Rgb> AreaPicture::Colors() const {
  std::vector<Rgb> colors = CellColors();
  if (changed_) {
    // Taken before the loop, as the list grows while it runs; the plain colours stay in it for the
    // changed cells.
    const size_t count = colors.size();
    for (size_t i = 0; i < count; ++i) colors.push_back(Faded(colors[i]));
    colors.push_back(kOutline);
  }
  return colors;
}

AreaPicture::AreaPicture(const AreaGrid& grid, int scale, const ChangedCells* changed)
    : grid_(grid), scale_(scale), changed_(changed) {
  // Cells this small get no marker, so no row is noted as marked.
  if (scale < kSmallestMarkedCell) return;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const KindInfo* look = KindOfCell(grid.at(row, column));
      if (look && look->marker != PictureMarker::kNone) marked_rows_[row - 1] = true;
    }
  }
}

bool AreaPicture::SameAsRowAbove(int y) const {
  // Without changes, rows inside a cell differ only through markers, so a grid row with none
  // repeats its first pixel row. With changes the answer is no, since fading and outlines are
  // worked out pixel by pixel.
  return !changed_ && y % scale_ != 0 && !marked_rows_[y / scale_];
}

bool AreaPicture::Changed(int row, int column) const {
  // A neighbour beyond the edge of the grid counts as unchanged, so DrawRow need not check for it.
  // `changed_` must be set before this is called.
  if (row < 1 || row > AreaGrid::kRows || column < 1 || column > AreaGrid::kColumns) return false;
  return (*changed_)[static_cast<size_t>((row - 1) * AreaGrid::kColumns + column - 1)];
}

void AreaPicture::DrawRow(int y, uint8_t* rgb) const {
  // Grid rows count from 1, pixel rows from 0: at scale 8, y = 17 is row 3, `cell_y` 1. `rgb`
  // needs 3 bytes for each of the kColumns * scale_ pixels.
  const int row = y / scale_ + 1;
  const int cell_y = y % scale_;
  for (int column = 1; column <= AreaGrid::kColumns; ++column) {
    const MapCell cell = grid_.at(row, column);
    const KindInfo* look = KindOfCell(cell);
    const int left = (column - 1) * scale_;
    // Most cells are of one colour throughout.
    if (!changed_ && (!look || look->marker == PictureMarker::kNone)) {
      FillRow(rgb, left, left + scale_, look ? look->picture_color : kUnknownCell);
      continue;
    }
    const char label = CellLabel(cell, scale_);
    uint8_t* out = rgb + 3 * left;
    for (int cell_x = 0; cell_x < scale_; ++cell_x) {
      Rgb color = look ? CellPixel(*look, label, cell_x, cell_y, scale_) : kUnknownCell;
      if (changed_ && !Changed(row, column)) {
        // The edge of a cell beside a changed one outlines the change.
        const int dx = cell_x == 0 ? -1 : cell_x == scale_ - 1 ? 1 : 0;
        const int dy = cell_y == 0 ? -1 : cell_y == scale_ - 1 ? 1 : 0;
        // A pixel on one side looks at the neighbour there; a corner pixel looks at both sides and
        // the diagonal, so the outline closes around a change's corners.
        const bool outline =
            scale_ >= kSmallestMarkedCell &&
            ((dx && Changed(row, column + dx)) || (dy && Changed(row + dy, column)) ||
             (dx && dy && Changed(row + dy, column + dx)));
        color = outline ? kOutline : Faded(color);
      }
      std::memcpy(out + 3 * cell_x, color.data(), 3);
    }
  }
}

}  // namespace vell
