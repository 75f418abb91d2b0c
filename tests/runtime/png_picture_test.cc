#include "runtime/png_picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/decoded_png.h"

namespace vell {
namespace {

// Stripes of `colors`, one a column, in `drawn` (by default the colours named).
class Stripes : public RowPicture {
 public:
  Stripes(std::vector<Rgb> colors, std::vector<Rgb> drawn = {})
      : colors_(std::move(colors)), drawn_(drawn.empty() ? colors_ : std::move(drawn)) {}
  int width() const override { return static_cast<int>(drawn_.size()) * 3; }
  int height() const override { return 2; }
  void DrawRow(int, uint8_t* rgb) const override {
    for (int x = 0; x < width(); ++x) std::memcpy(rgb + 3 * x, drawn_[x / 3].data(), 3);
  }
  std::vector<Rgb> Colors() const override { return colors_; }

 private:
  std::vector<Rgb> colors_;
  std::vector<Rgb> drawn_;
};

// `count` different colours.
std::vector<Rgb> Grey(int count) {
  std::vector<Rgb> colors;
  for (int i = 0; i < count; ++i) {
    const auto level = static_cast<uint8_t>(i % 256);
    colors.push_back({level, static_cast<uint8_t>(i / 256), static_cast<uint8_t>(255 - level)});
  }
  return colors;
}

TEST(PngPictureTest, FewColoursTakeFewerBits) {
  for (const auto& [count, bits] : std::vector<std::pair<int, int>>{
           {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}}) {
    const std::vector<Rgb> colors = Grey(count);
    const std::string png = EncodePng(Stripes(colors));
    EXPECT_EQ(test::PngChunks(png)["IHDR"][8], bits) << count;
    const test::DecodedPng decoded = test::DecodePng(png);
    ASSERT_EQ(decoded.width, 3 * count) << count;
    for (int x = 0; x < decoded.width; ++x) {
      const Rgb& color = colors[static_cast<size_t>(x / 3)];
      EXPECT_EQ(decoded.At(x, 1), (test::Color{color[0], color[1], color[2]})) << count;
    }
  }
  // A colour named twice is one palette entry.
  std::vector<Rgb> twice = Grey(2);
  twice.push_back(twice[0]);
  EXPECT_EQ(test::PngChunks(EncodePng(Stripes(twice)))["PLTE"].size(), 6u);
}

TEST(PngPictureTest, AColourNotNamedOrTooManyColoursEncodeNothing) {
  EXPECT_EQ(EncodePng(Stripes(Grey(2), {Rgb{0, 0, 255}, Rgb{9, 9, 9}})), "");
  EXPECT_EQ(EncodePng(Stripes(Grey(257))), "");
}

// Rows are stored unfiltered (filter type 0), whatever they hold.
TEST(PngPictureTest, EveryRowIsUnfiltered) {
  const Stripes stripes(Grey(5));
  const std::map<std::string, std::string> chunks = test::PngChunks(EncodePng(stripes));
  // Two rows of 15 pixels at 4 bits: a filter byte and 8 bytes each.
  const std::string pixels = test::Inflated(chunks.at("IDAT"), 2 * 9);
  ASSERT_EQ(pixels.size(), 2u * 9);
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[9], 0);
  // Pixels 0 to 2 in entry 0, 3 to 5 in entry 1: 0x00, 0x01, 0x11 ...
  EXPECT_EQ(pixels.substr(1, 3), std::string("\x00\x01\x11", 3));
}

}  // namespace
}  // namespace vell
