#include "view/area_picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vell {
namespace {

constexpr Rgb kOutline = {0, 0, 0};

bool OnMarker(PictureMarker marker, int x, int y, int size) {
  // Twice the distance from the centre, in pixels, so that it stays whole.
  const int dx = std::abs(2 * x + 1 - size);
  const int dy = std::abs(2 * y + 1 - size);
  const int line = std::max(1, size / 8);
  switch (marker) {
    case PictureMarker::kNone:
      return false;
    case PictureMarker::kCentre:
      return dx < size / 2 + (size % 2) && dy < size / 2 + (size % 2);
    case PictureMarker::kFrame:
      return x < line || y < line || x >= size - line || y >= size - line;
    case PictureMarker::kCross:
      return std::abs(x - y) < line || std::abs(x + y - (size - 1)) < line;
    case PictureMarker::kDiamond:
      return dx + dy <= size * 2 / 3;
    case PictureMarker::kDot:
      return dx * dx + dy * dy <= (size * size * 9) / 25;
  }
  return false;
}

}  // namespace

Rgb CellPixel(const KindInfo& look, int x, int y, int size) {
  if (size >= kSmallestMarkedCell && OnMarker(look.marker, x, y, size)) return look.marker_color;
  return look.picture_color;
}

Rgb Faded(Rgb color) {
  for (uint8_t& part : color) part = static_cast<uint8_t>(part + (255 - part) * 2 / 3);
  return color;
}

bool AreaPicture::Changed(int row, int column) const {
  if (row < 1 || row > AreaGrid::kRows || column < 1 || column > AreaGrid::kColumns) return false;
  return (*changed_)[static_cast<size_t>((row - 1) * AreaGrid::kColumns + column - 1)];
}

void AreaPicture::DrawRow(int y, uint8_t* rgb) const {
  const int row = y / scale_ + 1;
  const int cell_y = y % scale_;
  for (int column = 1; column <= AreaGrid::kColumns; ++column) {
    const MapCell cell = grid_.at(row, column);
    const KindInfo* look = KindOfCell(cell);
    uint8_t* out = rgb + 3 * (column - 1) * scale_;
    for (int cell_x = 0; cell_x < scale_; ++cell_x) {
      Rgb color = look ? CellPixel(*look, cell_x, cell_y, scale_) : Rgb{0, 0, 0};
      if (changed_ && !Changed(row, column)) {
        // The edge of a cell beside a changed one outlines the change.
        const int dx = cell_x == 0 ? -1 : cell_x == scale_ - 1 ? 1 : 0;
        const int dy = cell_y == 0 ? -1 : cell_y == scale_ - 1 ? 1 : 0;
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
