/*
 * Decodes PNG bytes in memory to tightly packed 8-bit RGB, so that tests can compare single
 * pixels; a failed decode gives an empty picture of width 0.
 */
#ifndef VELL_TESTS_VIEW_DECODED_PNG_H_
#define VELL_TESTS_VIEW_DECODED_PNG_H_

#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vell::test {

// A PNG file read back with libpng's own decoder, as RGB.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  std::array<int, 3> At(int x, int y) const {
    // No bounds check: x and y must lie inside the picture. At width 10, pixel (1, 2) starts at (2
    // * 10 + 1) * 3 = 63.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline DecodedPng DecodePng(const std::string& bytes) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  // Must follow the header read, which fills in the file's own format, and precede PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  DecodedPng decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) return {};
  return decoded;
}

using Color = std::array<int, 3>;

}  // namespace vell::test

#endif  // VELL_TESTS_VIEW_DECODED_PNG_H_
