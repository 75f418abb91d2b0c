#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime/png_picture.h"
#include "support/decoded_png.h"
#include "view/area_picture.h"
#include "view/grid_picture.h"
#include "view/overview_picture.h"
#include "view/view_level.h"

// The pictures of vellview as PNG files: their palettes, and the rows they let the writer
// leave undrawn.

namespace vell {
namespace {

TEST(PicturePngTest, AnAreaIsIndexedColourWithItsKindsAsPaletteAndNoFilter) {
  test::ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  const std::string png = EncodePng(AreaPicture(level.main_area->grid, 4));
  std::map<std::string, std::string> chunks = test::PngChunks(png);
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
  const std::string pixels = test::Inflated(chunks["IDAT"], 400 * 201);
  ASSERT_EQ(pixels.size(), 400u * 201);
  for (size_t row = 0; row < 400; ++row) EXPECT_EQ(pixels[row * 201], 0) << row;
  // Pixels (0, 0) and (1, 0) are water, palette entry 0; (40, 0) and (41, 0) grass, entry 1.
  EXPECT_EQ(pixels[1], 0x00);
  EXPECT_EQ(pixels[1 + 20], 0x11);
}

// The rows the encoder does not draw, because a picture says they are the same as the
// row above, are: every picture decodes to what drawing each of its rows gives.
TEST(PicturePngTest, EveryRowIsAsDrawnThoughRepeatedRowsAreNotDrawnAgain) {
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

}  // namespace
}  // namespace vell
