#include "view/text_view.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/virtual_screen.h"
#include "view/view_level.h"

namespace vell {
namespace {

// Finds the row whose text is `text`; 0 when none is.
int RowOf(const VirtualScreen& screen, const std::string& text) {
  for (int row = 1; row <= screen.console().height(); ++row) {
    if (screen.RowText(row) == text) return row;
  }
  return 0;
}

class TextViewTest : public testing::Test {
 protected:
  TextViewTest() : screen_(120, 500) {}
  void Show(const Selection& selection) {
    ShowLevel(screen_.console(), test::CompiledExample(folder_), selection);
  }
  test::ScratchFolder folder_;
  VirtualScreen screen_;
};

TEST_F(TextViewTest, ShowsEachCityWithItsStoresBankAndBar) {
  Show({});
  EXPECT_EQ(screen_.RowText(1), "LEV1.CTY: 5 cities");
  EXPECT_EQ(screen_.RowText(2), "\u25A0 City 1: Old Harbor");
  EXPECT_EQ(screen_.console().At(1, 2).attr.color, kLightRed);
  EXPECT_EQ(screen_.RowText(3), "    Armor Store: The Iron Shield");
  EXPECT_EQ(screen_.RowText(4), "      1  Leather Armor" + std::string(27, ' ') + "         40      2");
  const int riverford = RowOf(screen_, "\u25A0 City 2: Riverford Keep");
  ASSERT_GT(riverford, 0);
  EXPECT_EQ(screen_.RowText(riverford + 2),
            "      1  Cure Light Wounds" + std::string(23, ' ') + "         20      1      5");
  EXPECT_EQ(screen_.RowText(riverford - 2), "    Bank");
  EXPECT_EQ(screen_.RowText(riverford - 1), "    Bar: The Salty Dog");
  const int ashenvale = RowOf(screen_, "\u25A0 City 3: Ashenvale");
  ASSERT_GT(ashenvale, 0);
  EXPECT_EQ(screen_.RowText(ashenvale + 3), "      2  Camel" + std::string(35, ' ') + "        350      1  65535");
  EXPECT_EQ(RowOf(screen_, "    Bar: The Prancing Pony"), ashenvale - 1);  // city 2's, not city 3's
}

TEST_F(TextViewTest, ShowsEachAreaAsAColouredMapWithItsCities) {
  Show(Selection{std::nullopt, 0});
  EXPECT_EQ(screen_.RowText(1), "LEV1.MOD: the main area");
  EXPECT_EQ(screen_.RowText(2), "\u25A0 Main-Area");
  const int first = 3;
  const Cell water = screen_.console().At(1, first);
  EXPECT_EQ(water.glyph, 0xF7);
  EXPECT_EQ(water.attr, (Attr{kLightCyan, kBlue, false}));
  const Cell city = screen_.console().At(31, first + 50);  // city 1 at 51,31
  EXPECT_EQ(city.glyph, '1');
  EXPECT_EQ(city.attr, (Attr{kWhite, 4, false}));
  EXPECT_EQ(screen_.console().At(61, first + 20).glyph, 'A');
  EXPECT_EQ(screen_.RowText(first + 100), "  City 2 at 36,78");
  EXPECT_EQ(screen_.RowText(first + 102), "  City 3 at 86,86");
  EXPECT_EQ(screen_.RowText(first + 103).substr(0, 7), "Legend:");
  EXPECT_EQ(RowOf(screen_, "LEV1.CTY: 5 cities"), 0);
}

TEST_F(TextViewTest, TreasureShowsInASubArea) {
  Show(Selection{std::nullopt, 1});
  EXPECT_EQ(screen_.RowText(2), "\u25A0 Sub-Area 1");
  // Row 46, column 46 of sub-area 1 holds "$".
  EXPECT_EQ(screen_.console().At(46, 2 + 46).glyph, '$');
  EXPECT_EQ(screen_.console().At(46, 2 + 46).attr.color, kYellow);
}

}  // namespace
}  // namespace vell
