#include "view/area_picture.h"

#include <gtest/gtest.h>

#include "view/decoded_png.h"
#include "view/view_level.h"

namespace vell {
namespace {

using test::Color;
using test::DecodedPng;

// The picture colours and markers as the README gives them, written out apart from the
// kind table.
const Color kWater = {40, 90, 200};
const Color kGrass = {100, 170, 70};
const Color kMountain = {130, 120, 110};
const Color kCity = {220, 30, 30};
const Color kEntrance = {250, 140, 0};
const Color kExit = {200, 0, 200};
const Color kSpecial = {255, 230, 0};
const Color kTreasure = {200, 160, 40};
const Color kWhite = {255, 255, 255};
const Color kBlack = {0, 0, 0};
const Color kTreasureDot = {255, 240, 120};

DecodedPng Picture(const AreaGrid& grid, int scale, const ChangedCells* changed = nullptr) {
  return test::DecodePng(EncodePng(AreaPicture(grid, scale, changed)));
}

// Pixel (x, y) of cell (row, column), x and y from 0 within the cell.
Color CellPixelAt(const DecodedPng& picture, int scale, int row, int column, int x, int y) {
  return picture.At((column - 1) * scale + x, (row - 1) * scale + y);
}

class AreaPictureTest : public testing::Test {
 protected:
  AreaPictureTest() : level_(test::CompiledExample(folder_)) {}
  const AreaGrid& Main() const { return level_.main_area->grid; }
  const AreaGrid& Sub1() const { return level_.sub_areas[0].grid; }
  test::ScratchFolder folder_;
  Level level_;
};

TEST_F(AreaPictureTest, EachCellIsScalePixelsSquare) {
  for (int scale : {1, 2, 3, 4, 9}) {
    const DecodedPng picture = Picture(Main(), scale);
    ASSERT_EQ(picture.width, 100 * scale) << scale;
    ASSERT_EQ(picture.height, 100 * scale) << scale;
    // The whole of a water cell, and of the grass cell beside the shore, at (1, 1) and (1, 10).
    for (int y = 0; y < scale; ++y) {
      for (int x = 0; x < scale; ++x) {
        EXPECT_EQ(CellPixelAt(picture, scale, 1, 1, x, y), kWater) << scale;
        EXPECT_EQ(CellPixelAt(picture, scale, 1, 10, x, y), kGrass) << scale;
      }
    }
  }
  // The largest scale: read the size from the image header only.
  const std::string bytes = EncodePng(AreaPicture(Main(), 32));
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(12, 12), std::string("IHDR\0\0\x0C\x80\0\0\x0C\x80", 12));
}

TEST_F(AreaPictureTest, PlacesHaveMarkersOfTheirOwn) {
  struct Place {
    const char* what;
    bool main;
    int row, column;
    Color centre, corner;  // at scale 8: pixel (3, 3) and pixel (0, 0) of the cell
    Color edge;            // pixel (0, 3): on a frame, off a cross and a dot
  };
  for (const Place& place : {
           Place{"city 1", true, 51, 31, kWhite, kCity, kCity},
           Place{"entrance A", true, 21, 61, kEntrance, kBlack, kBlack},
           Place{"exit", false, 51, 51, kWhite, kWhite, kExit},
           Place{"special X", false, 31, 51, kBlack, kSpecial, kSpecial},
           Place{"treasure", false, 46, 46, kTreasureDot, kTreasure, kTreasure},
           Place{"mountain", false, 1, 1, kMountain, kMountain, kMountain},
       }) {
    const DecodedPng picture = Picture(place.main ? Main() : Sub1(), 8);
    EXPECT_EQ(CellPixelAt(picture, 8, place.row, place.column, 3, 3), place.centre) << place.what;
    EXPECT_EQ(CellPixelAt(picture, 8, place.row, place.column, 0, 0), place.corner) << place.what;
    EXPECT_EQ(CellPixelAt(picture, 8, place.row, place.column, 0, 3), place.edge) << place.what;
  }
  // Too small for a marker, a place is its colour alone.
  const DecodedPng small = Picture(Sub1(), 2);
  EXPECT_EQ(CellPixelAt(small, 2, 46, 46, 1, 1), kTreasure);
  EXPECT_EQ(CellPixelAt(small, 2, 51, 51, 0, 0), kExit);
}

TEST_F(AreaPictureTest, ChangedCellsStandOutAndTheRestIsFaded) {
  ChangedCells changed;
  changed[(36 - 1) * 100 + (78 - 1)] = true;  // city 2
  const DecodedPng picture = Picture(Main(), 4, &changed);
  EXPECT_EQ(CellPixelAt(picture, 4, 36, 78, 0, 0), kCity);
  EXPECT_EQ(CellPixelAt(picture, 4, 36, 78, 1, 1), kWhite);
  // Grass faded two thirds of the way to white.
  EXPECT_EQ(CellPixelAt(picture, 4, 1, 10, 2, 2), (Color{203, 226, 193}));
  // The cells around it are outlined on their edges next to it, the corners included.
  EXPECT_EQ(CellPixelAt(picture, 4, 36, 77, 3, 2), kBlack);
  EXPECT_EQ(CellPixelAt(picture, 4, 36, 79, 0, 1), kBlack);
  EXPECT_EQ(CellPixelAt(picture, 4, 35, 78, 2, 3), kBlack);
  EXPECT_EQ(CellPixelAt(picture, 4, 37, 77, 3, 0), kBlack);
  EXPECT_EQ(CellPixelAt(picture, 4, 36, 77, 2, 2), (Color{203, 226, 193}));
}

}  // namespace
}  // namespace vell
