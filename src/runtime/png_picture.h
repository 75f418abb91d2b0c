#ifndef VELL_RUNTIME_PNG_PICTURE_H_
#define VELL_RUNTIME_PNG_PICTURE_H_

#include <array>
#include <cstdint>
#include <string>

namespace vell {

// Red, green, blue.
using Rgb = std::array<uint8_t, 3>;

// A picture that draws itself a row at a time, so that no picture of a level, however
// large its scale, needs all its pixels in memory at once.
class RowPicture {
 public:
  virtual ~RowPicture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Draws row `y` (from 0, top first) into `rgb`: three bytes for each of width() pixels.
  virtual void DrawRow(int y, uint8_t* rgb) const = 0;
};

// `picture` as the bytes of an 8-bit RGB PNG file; the empty text when libpng fails. The
// one PNG writer of vellview's pictures and velltiled's tilesets.
std::string EncodePng(const RowPicture& picture);

// Sets pixels `from` to `to` (not included) of a row to `color`.
void FillRow(uint8_t* rgb, int from, int to, Rgb color);

}  // namespace vell

#endif  // VELL_RUNTIME_PNG_PICTURE_H_
