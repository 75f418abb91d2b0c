#ifndef VELL_TESTS_SUPPORT_DECODED_PNG_H_
#define VELL_TESTS_SUPPORT_DECODED_PNG_H_

#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vell::test {

// A PNG file read back with libpng's own decoder, as RGB.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

inline DecodedPng DecodePng(const std::string& bytes) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  DecodedPng decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) return {};
  return decoded;
}

using Color = std::array<int, 3>;

// The chunks of a PNG file, by type, their data joined where a type comes more than once.
inline std::map<std::string, std::string> PngChunks(const std::string& png) {
  std::map<std::string, std::string> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[i])); };
    const uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    chunks[png.substr(at + 4, 4)] += png.substr(at + 8, length);
    at += 12 + length;
  }
  return chunks;
}

// `data` inflated, up to `size` bytes; empty when it is no zlib stream of at most that.
inline std::string Inflated(const std::string& data, size_t size) {
  std::string out(size + 1, '\0');
  uLongf length = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                 reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK) {
    return {};
  }
  out.resize(length);
  return out;
}

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_DECODED_PNG_H_
