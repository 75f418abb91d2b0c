#include "view/picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "view/area_picture.h"
#include "view/decoded_png.h"
#include "view/grid_picture.h"
#include "view/overview_picture.h"
#include "view/view_level.h"

namespace vell {
namespace {

// The chunks of a PNG file, by type, their data joined where a type comes more than once.
std::map<std::string, std::string> Chunks(const std::string& png) {
  std::map<std::string, std::string> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[i])); };
    const uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    chunks[png.substr(at + 4, 4)] += png.substr(at + 8, length);
    at += 12 + length;
  }
  return chunks;
}

std::string Inflated(const std::string& data, size_t size) {
  std::string out(size + 1, '\0');
  uLongf length = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                 reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK) {
    return {};
  }
  out.resize(length);
  return out;
}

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

TEST(PictureTest, AnAreaIsIndexedColourWithItsKindsAsPaletteAndNoFilter) {
  test::ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  const std::string png = EncodePng(AreaPicture(level.main_area->grid, 4));
  std::map<std::string, std::string> chunks = Chunks(png);
  const std::string& header = chunks["IHDR"];
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(header[8], 4);  // bits a pixel: the cells take 16 colours
  EXPECT_EQ(header[9], 3);  // colour type: indexed
  // The palette: the kinds' colours and their markers', in the kind table's order, each
  // once (white and black mark more than one kind).
  std::string palette;
  for (const Rgb& color : CellColors()) {
    const std::string entry(color.begin(), color.end());
    bool seen = false;
    for (size_t at = 0; at < palette.size(); at += 3) seen |= palette.substr(at, 3) == entry;
    if (!seen) palette += entry;
  }
  EXPECT_EQ(chunks["PLTE"], palette);
  EXPECT_EQ(chunks["PLTE"].size(), 16u * 3);
  // Each of the 400 rows: filter type 0 (none), then two pixels a byte.
  const std::string pixels = Inflated(chunks["IDAT"], 400 * 201);
  ASSERT_EQ(pixels.size(), 400u * 201);
  for (size_t row = 0; row < 400; ++row) EXPECT_EQ(pixels[row * 201], 0) << row;
  // Pixels (0, 0) and (1, 0) are water, palette entry 0; (40, 0) and (41, 0) grass, entry 1.
  EXPECT_EQ(pixels[1], 0x00);
  EXPECT_EQ(pixels[1 + 20], 0x11);
}

// The rows the encoder does not draw, because a picture says they are the same as the
// row above, are: every picture decodes to what drawing each of its rows gives.
TEST(PictureTest, EveryRowIsAsDrawnThoughRepeatedRowsAreNotDrawnAgain) {
  test::ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  ChangedCells changed;
  changed[(36 - 1) * 100 + (78 - 1)] = true;
  const Level::Area& main = *level.main_area;
  const Level::Area& sub = level.sub_areas[0];
  const AreaPicture area_2(main.grid, 2), area_5(sub.grid, 5), area_7(main.grid, 7);
  const AreaPicture diff(main.grid, 4, &changed);
  const GridPicture grid_5(area_5, 5), grid_7(area_7, 7);
  const OverviewPicture overview_3(level, "LEV1", {3}), overview_6(level, "LEV1", {6, true});
  int repeated = 0;
  for (const RowPicture* picture : std::initializer_list<const RowPicture*>{
           &area_2, &area_5, &area_7, &diff, &grid_5, &grid_7, &overview_3, &overview_6}) {
    const test::DecodedPng decoded = test::DecodePng(EncodePng(*picture));
    ASSERT_EQ(decoded.width, picture->width());
    ASSERT_EQ(decoded.height, picture->height());
    std::vector<uint8_t> row(static_cast<size_t>(picture->width()) * 3);
    for (int y = 0; y < picture->height(); ++y) {
      repeated += y > 0 && picture->SameAsRowAbove(y);
      picture->DrawRow(y, row.data());
      ASSERT_EQ(
          std::memcmp(row.data(), &decoded.rgb[row.size() * static_cast<size_t>(y)], row.size()), 0)
          << "row " << y << " of a picture " << picture->width() << " wide";
    }
  }
  EXPECT_GT(repeated, 1000);
}

TEST(PictureTest, FewColoursTakeFewerBits) {
  for (const auto& [count, bits] : std::vector<std::pair<int, int>>{
           {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}}) {
    const std::vector<Rgb> colors = Grey(count);
    const std::string png = EncodePng(Stripes(colors));
    EXPECT_EQ(Chunks(png)["IHDR"][8], bits) << count;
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
  EXPECT_EQ(Chunks(EncodePng(Stripes(twice)))["PLTE"].size(), 6u);
}

TEST(PictureTest, AColourNotNamedOrTooManyColoursEncodeNothing) {
  EXPECT_EQ(EncodePng(Stripes(Grey(2), {Rgb{0, 0, 255}, Rgb{9, 9, 9}})), "");
  EXPECT_EQ(EncodePng(Stripes(Grey(257))), "");
}

}  // namespace
}  // namespace vell
