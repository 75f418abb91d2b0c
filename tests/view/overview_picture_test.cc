#include "view/overview_picture.h"

#include <gtest/gtest.h>

#include "support/decoded_png.h"
#include "view/bitmap_font.h"
#include "view/view_level.h"

namespace vell {
namespace {

using test::Color;

Color Of(Rgb rgb) { return {rgb[0], rgb[1], rgb[2]}; }

class OverviewPictureTest : public testing::Test {
 protected:
  OverviewPictureTest() : level_(test::CompiledExample(folder_)) {}
  test::ScratchFolder folder_;
  Level level_;
};

// At scale 2 a dot of the font is one pixel: a margin of 4, text 7 high.
TEST_F(OverviewPictureTest, TheAreasStandSideBySideUnderTheirLabels) {
  const OverviewPicture overview(level_, "LEV1", {2});
  const test::DecodedPng picture = test::DecodePng(EncodePng(overview));
  ASSERT_EQ(picture.width, overview.width());
  ASSERT_EQ(picture.height, overview.height());
  // Main area first, then sub-areas 1 to 3, each 200 pixels with a margin of 4 between.
  ASSERT_EQ(overview.panels().size(), 4u);
  const int top = 4 + 7 + 4 + 7 + 2;  // the title, a margin, the labels and a gap
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(overview.panels()[i].number, i == 0 ? 0 : static_cast<int>(i));
    EXPECT_EQ(overview.panels()[i].x, 4 + static_cast<int>(i) * 204);
    EXPECT_EQ(overview.panels()[i].y, top);
  }
  EXPECT_EQ(picture.width, 4 + 4 * 204);
  // The panels show their areas: water in the main area's corner, mountain in the
  // sub-areas', city 4 in sub-area 1 (row 56, column 51) and city 5 in sub-area 3.
  EXPECT_EQ(picture.At(4, top), (Color{40, 90, 200}));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(picture.At(4 + i * 204, top), (Color{130, 120, 110}));
  EXPECT_EQ(picture.At(4 + 204 + 50 * 2, top + 55 * 2), (Color{220, 30, 30}));
  EXPECT_EQ(picture.At(4 + 3 * 204 + 50 * 2, top + 55 * 2), (Color{220, 30, 30}));
  // Between the panels, the background.
  EXPECT_EQ(picture.At(4 + 201, top + 100), Of(kLabelBackground));

  // The title and the labels, in the built-in font: the first dot of "L" and of "M" and
  // "S", and a dot that "L" leaves empty.
  ASSERT_GE(overview.texts().size(), 5u);
  EXPECT_EQ(overview.texts()[0].text, "LEV1");
  EXPECT_EQ(overview.texts()[1].text, "MAIN-AREA");
  EXPECT_EQ(overview.texts()[2].text, "SUB-AREA 1");
  EXPECT_EQ(overview.texts()[4].text, "SUB-AREA 3");
  EXPECT_EQ(picture.At(4, 4), Of(kLabelText));
  EXPECT_EQ(picture.At(5, 4), Of(kLabelBackground));
  EXPECT_EQ(picture.At(4, 4 + 7 + 4), Of(kLabelText));
  EXPECT_EQ(picture.At(4 + 204 + 1, 4 + 7 + 4), Of(kLabelText));
}

TEST_F(OverviewPictureTest, TheLegendShowsEveryKindUnderTheAreas) {
  const OverviewPicture overview(level_, "LEV1", {8});
  const test::DecodedPng picture = test::DecodePng(EncodePng(overview));
  // Twelve kinds and treasure, in the kind table's order, each with what its cells carry:
  // at 8 pixels a cell, the cities their digits and the entrances their letters.
  ASSERT_EQ(overview.samples().size(), 13u);
  const int below = overview.panels()[0].y + 800;
  const std::vector<std::string> names = {"WATER",         "GRASS",
                                          "MOUNTAIN",      "DESERT",
                                          "FOREST",        "CITY - ITS NUMBER",
                                          "WALL",          "ENTRANCE - ITS SUB-AREA",
                                          "EXIT - CROSS",  "SPECIAL - DIAMOND",
                                          "KIND 15",       "KIND 16",
                                          "TREASURE - DOT"};
  const int size = overview.sample_size();
  EXPECT_EQ(size, 7 * 4);
  for (size_t i = 0; i < overview.samples().size(); ++i) {
    const OverviewPicture::Sample& sample = overview.samples()[i];
    EXPECT_GT(sample.y, below) << names[i];
    // The sample's corner is the kind's colour; its name stands beside it.
    EXPECT_EQ(picture.At(sample.x + 1, sample.y + size / 2 - 1), Of(sample.look->picture_color))
        << names[i];
    EXPECT_EQ(overview.texts()[5 + i].text, names[i]);
    EXPECT_EQ(overview.texts()[5 + i].y, sample.y);
    EXPECT_GT(overview.texts()[5 + i].x, sample.x + size);
  }
  // The city sample shows a 1 (".#." in its middle row of five), the entrance an A
  // ("#.#" in its second): dots of 4 pixels, 8 from the left, 4 from the top.
  const OverviewPicture::Sample& city = overview.samples()[5];
  EXPECT_EQ(city.label, '1');
  EXPECT_EQ(picture.At(city.x + 8 + 4, city.y + 4 + 8), (Color{255, 255, 255}));
  EXPECT_EQ(picture.At(city.x + 8, city.y + 4 + 8), (Color{220, 30, 30}));
  const OverviewPicture::Sample& entrance = overview.samples()[7];
  EXPECT_EQ(entrance.label, 'A');
  EXPECT_EQ(picture.At(entrance.x + 8, entrance.y + 4 + 4), (Color{0, 0, 0}));
  EXPECT_EQ(picture.At(entrance.x + 8 + 4, entrance.y + 4 + 4), (Color{250, 140, 0}));
  EXPECT_EQ(picture.height, overview.samples().back().y + size + 4 * 4);

  // Below 6 pixels a cell the legend names the markers.
  const OverviewPicture small(level_, "LEV1", {4});
  EXPECT_EQ(small.texts()[5 + 5].text, "CITY - SQUARE");
  EXPECT_EQ(small.texts()[5 + 7].text, "ENTRANCE - FRAME");
  EXPECT_EQ(small.samples()[5].label, 0);
}

// Each city of the city file is named beside each cell of its digit, on a box of the
// ground colour: right of the cell where the name fits in the area, else left of it.
TEST_F(OverviewPictureTest, TheCitiesAreNamedBesideTheirDigits) {
  const OverviewPicture overview(level_, "LEV1", {4});
  const test::DecodedPng picture = test::DecodePng(EncodePng(overview));
  EXPECT_EQ(overview.city_name_dot(), 1);
  struct Named {
    std::string name;
    int panel, row, column;
  };
  // Cities 1 to 3 on the main area, 4 on sub-area 1, 5 on sub-area 3.
  const std::vector<Named> expected = {{"Riverford Keep", 0, 36, 78},
                                       {"Old Harbor", 0, 51, 31},
                                       {"Ashenvale", 0, 86, 86},
                                       {"Deepdelve", 1, 56, 51},
                                       {"Ashfall", 3, 56, 51}};
  ASSERT_EQ(overview.city_names().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const OverviewPicture::Text& name = overview.city_names()[i];
    const OverviewPicture::Panel& panel = overview.panels()[static_cast<size_t>(expected[i].panel)];
    EXPECT_EQ(name.text, expected[i].name);
    const int cell_x = panel.x + (expected[i].column - 1) * 4;
    const int cell_y = panel.y + (expected[i].row - 1) * 4;
    EXPECT_EQ(name.x, cell_x + 4 + 2) << name.text;
    EXPECT_EQ(name.y, cell_y + 2 - 7 / 2) << name.text;
    // The first letter's dots: each is text or ground, as the font has it.
    for (int dot_y = 0; dot_y < kGlyphHeight; ++dot_y) {
      for (int dot_x = 0; dot_x < kGlyphWidth; ++dot_x) {
        EXPECT_EQ(picture.At(name.x + dot_x, name.y + dot_y),
                  Of(GlyphDot(name.text[0], dot_x, dot_y) ? kLabelText : kLabelBackground))
            << name.text;
      }
    }
    // The box reaches one dot past the text.
    EXPECT_EQ(picture.At(name.x - 1, name.y - 1), Of(kLabelBackground)) << name.text;
    EXPECT_EQ(picture.At(name.x + TextWidth(name.text, 1), name.y + 7), Of(kLabelBackground))
        << name.text;
  }

  // A city near the right edge is named left of its cell.
  Level edge = level_;
  edge.sub_areas[0].grid.at(56, 51) = MapCell{2, 0};
  edge.sub_areas[0].grid.at(10, 99) = MapCell{6, 4};
  const OverviewPicture moved(edge, "LEV1", {4});
  const OverviewPicture::Text& deepdelve = moved.city_names()[3];
  EXPECT_EQ(deepdelve.text, "Deepdelve");
  EXPECT_EQ(deepdelve.x, moved.panels()[1].x + 98 * 4 - 2 - TextWidth("Deepdelve", 1));
}

TEST_F(OverviewPictureTest, WithAGridEachPanelHasItsNumbers) {
  const OverviewPicture overview(level_, "LEV1", {4, true});
  const test::DecodedPng picture = test::DecodePng(EncodePng(overview));
  ASSERT_EQ(picture.width, overview.width());
  const OverviewPicture::Panel& main = overview.panels()[0];
  // The cells begin after the margin of the row numbers; the grid's first line is on them.
  EXPECT_EQ(main.cells_x, main.x + 21);
  EXPECT_EQ(main.cells_y, main.y + 11);
  EXPECT_EQ(picture.At(main.cells_x, main.cells_y + 5), (Color{0, 0, 0}));
  EXPECT_EQ(picture.At(main.cells_x + 1, main.cells_y + 5), (Color{40, 90, 200}));
  EXPECT_EQ(picture.At(main.cells_x + 39, main.cells_y + 5), (Color{0, 0, 0}));
  // The next panel stands beside the whole of this one, its numbers included.
  EXPECT_EQ(overview.panels()[1].x, main.x + 21 + 400 + 2 + 8 + 4 * 2);
  // Names stand beside the cells, which the margin moved.
  EXPECT_EQ(overview.city_names()[1].x, main.cells_x + 30 * 4 + 4 + 2);
}

TEST(BitmapFontTest, LettersOfBothCasesAndAnUnknownByte) {
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      EXPECT_EQ(GlyphDot('q', x, y), GlyphDot('Q', x, y));
      // A byte the font has no glyph for is an empty box.
      const bool edge = x == 0 || y == 0 || x == kGlyphWidth - 1 || y == kGlyphHeight - 1;
      EXPECT_EQ(GlyphDot('\x7F', x, y), edge);
      EXPECT_FALSE(GlyphDot(' ', x, y));
    }
  }
  EXPECT_TRUE(GlyphDot('L', 0, 6));
  EXPECT_FALSE(GlyphDot('L', 4, 0));
  EXPECT_EQ(TextWidth("MAIN", 2), (4 * 6 - 1) * 2);
  EXPECT_EQ(TextWidth("", 2), 0);
}

}  // namespace
}  // namespace vell
