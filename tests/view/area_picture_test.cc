#include "view/area_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/decoded_png.h"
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

// Below the size of the labels, every place has its marker.
TEST_F(AreaPictureTest, PlacesHaveMarkersOfTheirOwn) {
  struct Place {
    const char* what;
    bool main;
    int row, column;
    Color centre, corner;  // at scale 5: pixel (2, 2) and pixel (0, 0) of the cell
    Color edge;            // pixel (0, 2): on a frame, off a cross and a dot
  };
  for (const Place& place : {
           Place{"city 1", true, 51, 31, kWhite, kCity, kCity},
           Place{"entrance A", true, 21, 61, kEntrance, kBlack, kBlack},
           Place{"exit", false, 51, 51, kWhite, kWhite, kExit},
           Place{"special X", false, 31, 51, kBlack, kSpecial, kSpecial},
           Place{"treasure", false, 46, 46, kTreasureDot, kTreasure, kTreasure},
           Place{"mountain", false, 1, 1, kMountain, kMountain, kMountain},
       }) {
    const DecodedPng picture = Picture(place.main ? Main() : Sub1(), 5);
    EXPECT_EQ(CellPixelAt(picture, 5, place.row, place.column, 2, 2), place.centre) << place.what;
    EXPECT_EQ(CellPixelAt(picture, 5, place.row, place.column, 0, 0), place.corner) << place.what;
    EXPECT_EQ(CellPixelAt(picture, 5, place.row, place.column, 0, 2), place.edge) << place.what;
  }
  // Too small for a marker, a place is its colour alone.
  const DecodedPng small = Picture(Sub1(), 2);
  EXPECT_EQ(CellPixelAt(small, 2, 46, 46, 1, 1), kTreasure);
  EXPECT_EQ(CellPixelAt(small, 2, 51, 51, 0, 0), kExit);
}

// The digits and letters of the small font, written out apart from it: '#' a dot.
const std::map<char, std::vector<std::string>> kLabels = {
    {'1', {".#.", "##.", ".#.", ".#.", "###"}}, {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}}, {'C', {".##", "#..", "#..", "#..", ".##"}},
};

// From cells of 6 pixels on, a city is its digit in white on red and an entrance its
// letter in black on orange, in dots of a sixth of the cell, in the middle of the cell.
TEST_F(AreaPictureTest, CitiesShowTheirDigitAndEntrancesTheirLetter) {
  struct Place {
    int area;  // 0 the main area
    int row, column;
    char label;
    Color ground, ink;
  };
  const std::vector<Place> places = {
      {0, 51, 31, '1', kCity, kWhite},     {0, 36, 78, '2', kCity, kWhite},
      {0, 86, 86, '3', kCity, kWhite},     {1, 56, 51, '4', kCity, kWhite},
      {3, 56, 51, '5', kCity, kWhite},     {0, 21, 61, 'A', kEntrance, kBlack},
      {0, 61, 21, 'B', kEntrance, kBlack}, {0, 91, 61, 'C', kEntrance, kBlack},
  };
  for (int scale : {6, 7, 12, 32}) {
    const int dot = scale / 6;
    const int left = (scale - 3 * dot) / 2;
    const int top = (scale - 5 * dot) / 2;
    std::map<int, DecodedPng> pictures;
    for (const Level::Area* area :
         {&*level_.main_area, &level_.sub_areas[0], &level_.sub_areas[2]}) {
      pictures[area->number] = Picture(area->grid, scale);
    }
    for (const Place& place : places) {
      const std::vector<std::string>& glyph = kLabels.at(place.label);
      int ink = 0;
      for (int y = 0; y < scale; ++y) {
        for (int x = 0; x < scale; ++x) {
          const int dot_x = x < left ? -1 : (x - left) / dot;
          const int dot_y = y < top ? -1 : (y - top) / dot;
          const bool on = dot_x >= 0 && dot_x < 3 && dot_y >= 0 && dot_y < 5 &&
                          glyph[static_cast<size_t>(dot_y)][static_cast<size_t>(dot_x)] == '#';
          ink += on;
          ASSERT_EQ(CellPixelAt(pictures[place.area], scale, place.row, place.column, x, y),
                    on ? place.ink : place.ground)
              << place.label << " at scale " << scale << ", pixel " << x << "," << y;
        }
      }
      EXPECT_GE(ink, 7 * dot * dot) << place.label;
    }
  }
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
