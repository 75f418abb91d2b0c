#ifndef VELL_RUNTIME_PNG_PICTURE_H_
#define VELL_RUNTIME_PNG_PICTURE_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
  // Every colour DrawRow may draw (a colour may stand twice): the file's palette.
  virtual std::vector<Rgb> Colors() const = 0;
  // Whether row `y` (from 1) is known to be the same as row `y` - 1, so that it need not
  // be drawn. Rows of one row of cells mostly are.
  virtual bool SameAsRowAbove(int /*y*/) const { return false; }
};

// `picture` as the bytes of an indexed-colour PNG file, whose palette is the picture's
// Colors() in their order, in the fewest bits a pixel that hold them (1, 2, 4 or 8), each
// row stored unfiltered. The empty text when libpng fails, when the picture has more than
// 256 colours, or when it draws a pixel in a colour it did not name. The one PNG writer of
// vellview's pictures and velltiled's tilesets.
std::string EncodePng(const RowPicture& picture);

// Sets pixels `from` to `to` (not included) of a row to `color`.
inline void FillRow(uint8_t* rgb, int from, int to, Rgb color) {
  for (uint8_t *pixel = rgb + 3 * from, *end = rgb + 3 * to; pixel < end; pixel += 3) {
    pixel[0] = color[0];
    pixel[1] = color[1];
    pixel[2] = color[2];
  }
}

// `colors` with `more` added at the end.
void AddColors(std::vector<Rgb>& colors, const std::vector<Rgb>& more);

}  // namespace vell

#endif  // VELL_RUNTIME_PNG_PICTURE_H_
