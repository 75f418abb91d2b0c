#include "view/grid_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/decoded_png.h"
#include "view/area_picture.h"
#include "view/bitmap_font.h"
#include "view/view_level.h"

namespace vell {
namespace {

using test::Color;
using test::DecodedPng;

const Color kLine = {0, 0, 0};
const Color kWater = {40, 90, 200};
const Color kGrass = {100, 170, 70};
const Color kGround = {32, 34, 40};
const Color kText = {235, 235, 235};

class GridPictureTest : public testing::Test {
 protected:
  GridPictureTest() : level_(test::CompiledExample(folder_)) {}
  const AreaGrid& Main() const { return level_.main_area->grid; }
  test::ScratchFolder folder_;
  Level level_;
};

// The pixels of the area that the lines take, across or down: the first of column 1 and
// the last of every tenth column, `width` pixels each.
std::vector<bool> LinePixels(int scale, int width) {
  std::vector<bool> on(static_cast<size_t>(100 * scale));
  for (int i = 0; i < width; ++i) on[static_cast<size_t>(i)] = true;
  for (int column = 10; column <= 100; column += 10) {
    for (int i = 1; i <= width; ++i) on[static_cast<size_t>(column * scale - i)] = true;
  }
  return on;
}

TEST_F(GridPictureTest, ALineEveryTenCellsOverTheArea) {
  for (const auto& [scale, width] : std::vector<std::pair<int, int>>{{1, 1}, {4, 1}, {16, 2}}) {
    const AreaPicture area(Main(), scale);
    const GridPicture grid(area, scale);
    const DecodedPng picture = test::DecodePng(EncodePng(grid));
    ASSERT_EQ(picture.width, grid.width());
    ASSERT_EQ(grid.line_width(), width);
    const std::vector<bool> lines = LinePixels(scale, width);
    // Across a row of cells that is no line (row 2, water then grass) and down column 66
    // (grass).
    const int y = grid.area_y() + scale + scale / 2;
    const int x = grid.area_x() + 65 * scale + scale / 2;
    for (int i = 0; i < 100 * scale; ++i) {
      const Color across = picture.At(grid.area_x() + i, y);
      const Color down = picture.At(x, grid.area_y() + i);
      if (lines[static_cast<size_t>(i)]) {
        EXPECT_EQ(across, kLine) << "scale " << scale << ", pixel " << i;
        EXPECT_EQ(down, kLine) << "scale " << scale << ", pixel " << i;
      } else {
        EXPECT_EQ(across, i < 7 * scale ? kWater : kGrass) << "scale " << scale << ", pixel " << i;
        EXPECT_EQ(down, kGrass) << "scale " << scale << ", pixel " << i;
      }
    }
    // Around the area, the ground.
    EXPECT_EQ(picture.At(grid.area_x() - 1, y), kGround);
    EXPECT_EQ(picture.At(grid.area_x() + 100 * scale, y), kGround);
    EXPECT_EQ(picture.At(x, grid.area_y() - 1), kGround);
  }
}

// Each number in the picture's own font at its place: every dot of its glyphs, and the
// ground between them.
void ExpectNumberAt(const DecodedPng& picture, const std::string& text, int x, int y, int dot) {
  for (size_t i = 0; i < text.size(); ++i) {
    for (int dot_y = 0; dot_y < kGlyphHeight; ++dot_y) {
      for (int dot_x = 0; dot_x < kGlyphWidth; ++dot_x) {
        const int px = x + (static_cast<int>(i) * kGlyphAdvance + dot_x) * dot;
        const int py = y + dot_y * dot;
        EXPECT_EQ(picture.At(px, py), GlyphDot(text[i], dot_x, dot_y) ? kText : kGround)
            << text << " at " << px << "," << py;
      }
    }
  }
}

TEST_F(GridPictureTest, TheRowAndColumnNumbersStandOnTheEdges) {
  // At scale 4, a dot of one pixel: 2 pixels of ground, "100" (17 pixels), 2 more.
  const AreaPicture area(Main(), 4);
  const GridPicture grid(area, 4);
  const DecodedPng picture = test::DecodePng(EncodePng(grid));
  EXPECT_EQ(grid.area_x(), 2 + 17 + 2);
  EXPECT_EQ(grid.area_y(), 2 + 7 + 2);
  EXPECT_EQ(grid.number_step(), 10);
  // Column 40 centred over its column; row 40 right-aligned beside it, centred on it.
  const int centre = 39 * 4 + 2;
  ExpectNumberAt(picture, "40", grid.area_x() + centre - 11 / 2, 2, 1);
  ExpectNumberAt(picture, "40", grid.area_x() - 2 - 11, grid.area_y() + centre - 7 / 2, 1);
  ExpectNumberAt(picture, "100", grid.area_x() + 99 * 4 + 2 - 17 / 2, 2, 1);
  ExpectNumberAt(picture, "1", grid.area_x() - 2 - 5, grid.area_y() + 2 - 7 / 2, 1);
  // 1, then 10 to 100: over the columns and beside the rows.
  ASSERT_EQ(grid.numbers().size(), 22u);
  EXPECT_EQ(grid.numbers()[0].text, "1");
  EXPECT_EQ(grid.numbers()[21].text, "100");
  EXPECT_EQ(picture.width, grid.area_x() + 400 + 2 + 17 / 2);
  EXPECT_EQ(picture.height, grid.area_y() + 400 + 2 + 7 / 2);
}

TEST_F(GridPictureTest, TenCellsTooNarrowForAHundredNumberEveryTwenty) {
  const AreaPicture area(Main(), 1);
  const GridPicture grid(area, 1);
  EXPECT_EQ(grid.number_step(), 20);
  std::vector<std::string> columns;
  for (size_t i = 0; i < grid.numbers().size(); i += 2) columns.push_back(grid.numbers()[i].text);
  EXPECT_EQ(columns, (std::vector<std::string>{"1", "20", "40", "60", "80", "100"}));
  const DecodedPng picture = test::DecodePng(EncodePng(grid));
  ExpectNumberAt(picture, "60", grid.numbers()[6].x, grid.numbers()[6].y, 1);
}

}  // namespace
}  // namespace vell
