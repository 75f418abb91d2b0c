#include "view/overview_picture.h"

#include <gtest/gtest.h>

#include "view/bitmap_font.h"
#include "view/decoded_png.h"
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
  const OverviewPicture overview(level_, "LEV1", 2);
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
  EXPECT_EQ(picture.At(4 + 201, top + 100), Of(kOverviewBackground));

  // The title and the labels, in the built-in font: the first dot of "L" and of "M" and
  // "S", and a dot that "L" leaves empty.
  ASSERT_GE(overview.texts().size(), 5u);
  EXPECT_EQ(overview.texts()[0].text, "LEV1");
  EXPECT_EQ(overview.texts()[1].text, "MAIN-AREA");
  EXPECT_EQ(overview.texts()[2].text, "SUB-AREA 1");
  EXPECT_EQ(overview.texts()[4].text, "SUB-AREA 3");
  EXPECT_EQ(picture.At(4, 4), Of(kOverviewText));
  EXPECT_EQ(picture.At(5, 4), Of(kOverviewBackground));
  EXPECT_EQ(picture.At(4, 4 + 7 + 4), Of(kOverviewText));
  EXPECT_EQ(picture.At(4 + 204 + 1, 4 + 7 + 4), Of(kOverviewText));
}

TEST_F(OverviewPictureTest, TheLegendShowsEveryKindUnderTheAreas) {
  const OverviewPicture overview(level_, "LEV1", 8);
  const test::DecodedPng picture = test::DecodePng(EncodePng(overview));
  // Twelve kinds and treasure, in the kind table's order.
  ASSERT_EQ(overview.samples().size(), 13u);
  const int below = overview.panels()[0].y + 800;
  const std::vector<std::string> names = {"WATER",   "GRASS",   "MOUNTAIN", "DESERT", "FOREST",
                                          "CITY",    "WALL",    "ENTRANCE", "EXIT",   "SPECIAL",
                                          "KIND 15", "KIND 16", "TREASURE"};
  const int size = overview.sample_size();
  EXPECT_EQ(size, 7 * 4);
  for (size_t i = 0; i < overview.samples().size(); ++i) {
    const OverviewPicture::Sample& sample = overview.samples()[i];
    EXPECT_GT(sample.y, below) << names[i];
    // The sample's corner is the kind's colour; its name stands beside it.
    EXPECT_EQ(picture.At(sample.x + 1, sample.y + size / 2 - 1),
              Of(sample.look->marker == PictureMarker::kFrame ? sample.look->marker_color
                                                              : sample.look->picture_color))
        << names[i];
    EXPECT_EQ(overview.texts()[5 + i].text, names[i]);
    EXPECT_EQ(overview.texts()[5 + i].y, sample.y);
    EXPECT_GT(overview.texts()[5 + i].x, sample.x + size);
  }
  // The city sample has its white centre.
  EXPECT_EQ(picture.At(overview.samples()[5].x + size / 2, overview.samples()[5].y + size / 2),
            (Color{255, 255, 255}));
  EXPECT_EQ(picture.height, overview.samples().back().y + size + 4 * 4);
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
