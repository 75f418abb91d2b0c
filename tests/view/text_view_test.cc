#include "view/text_view.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "runtime/cp437.h"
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

// The column (from `from` on) where `text` starts in `row`, or 0.
int ColumnOf(const VirtualScreen& screen, int row, const std::string& text, int from) {
  std::vector<std::string> glyphs;
  for (int column = 1; column <= screen.console().width(); ++column) {
    glyphs.emplace_back(Cp437Glyph(screen.console().At(column, row).glyph));
  }
  for (int column = from; column <= screen.console().width(); ++column) {
    std::string here;
    for (int c = column; c <= screen.console().width() && here.size() < text.size(); ++c)
      here += glyphs[c - 1];
    if (here == text) return column;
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
  EXPECT_EQ(screen_.console().At(1, 1).attr, (Attr{kYellow, kScreenColor, false}));
  EXPECT_EQ(screen_.RowText(2), "\u25A0 City 1: Old Harbor");
  EXPECT_EQ(screen_.console().At(1, 2).attr.color, kLightRed);
  EXPECT_EQ(screen_.RowText(3), "    Armor Store: The Iron Shield");
  EXPECT_EQ(screen_.console().At(5, 3).attr.color, kLightBlue);
  // A heading over the values, in white.
  EXPECT_EQ(screen_.RowText(4), "      #  Item" + std::string(36, ' ') + "     Value1 Value2");
  EXPECT_EQ(screen_.console().At(7, 4).attr.color, kWhite);
  EXPECT_EQ(screen_.RowText(5),
            "      1  Leather Armor" + std::string(27, ' ') + "         40      2");
  EXPECT_EQ(screen_.console().At(7, 5).attr.color, kLightGrey);
  const int riverford = RowOf(screen_, "\u25A0 City 2: Riverford Keep");
  ASSERT_GT(riverford, 0);
  EXPECT_EQ(screen_.RowText(riverford + 2),
            "      #  Item" + std::string(36, ' ') + "     Value1 Value2 Value3");
  EXPECT_EQ(screen_.RowText(riverford + 3),
            "      1  Cure Light Wounds" + std::string(23, ' ') + "         20      1      5");
  EXPECT_EQ(screen_.RowText(riverford - 2), "    Bank");
  EXPECT_EQ(screen_.RowText(riverford - 1), "    Bar: The Salty Dog");
  EXPECT_EQ(screen_.console().At(5, riverford - 2).attr.color, kLightBlue);
  EXPECT_EQ(screen_.console().At(5, riverford - 1).attr.color, kLightBlue);
  const int ashenvale = RowOf(screen_, "\u25A0 City 3: Ashenvale");
  ASSERT_GT(ashenvale, 0);
  EXPECT_EQ(screen_.RowText(ashenvale + 4),
            "      2  Camel" + std::string(35, ' ') + "        350      1  65535");
  EXPECT_EQ(RowOf(screen_, "    Bar: The Prancing Pony"), ashenvale - 1);  // city 2's, not city 3's
}

// The rulers above a map, as a person reads them: numbers every 10 columns, their last
// digit over their column, and ticks.
const std::string kNumbers =
    "            10        20        30        40        50        60        70        80"
    "        90       100";
const std::string kTicks = "    " + [] {
  std::string ticks;
  for (int i = 0; i < 10; ++i) ticks += "----+----|";
  return ticks;
}();

TEST_F(TextViewTest, ShowsEachAreaAsAColouredMapBetweenRulers) {
  Show(Selection{std::nullopt, 0});
  EXPECT_EQ(screen_.RowText(1), "LEV1.MOD: the main area");
  EXPECT_EQ(screen_.RowText(2), "\u25A0 Main-Area");
  EXPECT_EQ(screen_.RowText(3), kNumbers);
  EXPECT_EQ(screen_.RowText(4), kTicks);
  const int first = 5;  // map row 1; the map's column c is screen column 4 + c
  EXPECT_EQ(screen_.RowText(first).substr(0, 4), "  1 ");
  EXPECT_EQ(screen_.RowText(first + 1).substr(0, 4), "    ");
  EXPECT_EQ(screen_.RowText(first + 9).substr(0, 4), " 10 ");
  EXPECT_EQ(screen_.RowText(first + 99).substr(0, 4), "100 ");
  const Cell water = screen_.console().At(4 + 1, first);
  EXPECT_EQ(water.glyph, 0xF7);
  EXPECT_EQ(water.attr, (Attr{kLightCyan, kBlue, false}));
  // Grass on the screen's own background.
  EXPECT_EQ(screen_.console().At(4 + 100, first).attr, (Attr{kGreen, kScreenColor, false}));
  const Cell city = screen_.console().At(4 + 31, first + 50);  // city 1 at 51,31
  EXPECT_EQ(city.glyph, '1');
  EXPECT_EQ(city.attr, (Attr{kWhite, kRed, false}));
  EXPECT_EQ(screen_.console().At(4 + 61, first + 20).glyph, 'A');
  EXPECT_EQ(screen_.RowText(first + 100), kTicks);
  EXPECT_EQ(screen_.RowText(first + 101), kNumbers);
  EXPECT_EQ(screen_.RowText(first + 102), "  City 2 at 36,78");
  EXPECT_EQ(screen_.console().At(3, first + 102).attr, (Attr{kLightMagenta, kScreenColor, false}));
  EXPECT_EQ(screen_.RowText(first + 104), "  City 3 at 86,86");
  EXPECT_EQ(screen_.RowText(first + 105).substr(0, 7), "Legend:");
  EXPECT_EQ(RowOf(screen_, "LEV1.CTY: 5 cities"), 0);
}

TEST_F(TextViewTest, TreasureShowsInASubArea) {
  Show(Selection{std::nullopt, 1});
  EXPECT_EQ(screen_.RowText(2), "\u25A0 Sub-Area 1");
  // Row 46, column 46 of sub-area 1 holds "$".
  const Cell treasure = screen_.console().At(4 + 46, 4 + 46);
  EXPECT_EQ(treasure.glyph, '$');
  EXPECT_EQ(treasure.attr.color, kYellow);
}

TEST(TextViewWidthTest, OnANarrowScreenMapRowsAreCutNotWrapped) {
  test::ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  VirtualScreen screen(60, 200);
  ShowLevel(screen.console(), level, Selection{std::nullopt, 0});
  EXPECT_EQ(screen.RowText(3), kNumbers.substr(0, 54));
  EXPECT_EQ(screen.RowText(4), kTicks.substr(0, 60));
  // Row 1 and row 2 of the map on consecutive screen rows, each its first 56 cells.
  EXPECT_EQ(
      screen.RowText(5), "  1 \u2248\u2248\u2248\u2248\u2248\u2248\u2248\u2248\u2248" + [] {
        std::string grass;
        for (int i = 0; i < 47; ++i) grass += "\u00B7";
        return grass;
      }());
  EXPECT_EQ(screen.console().At(60, 5).glyph, 0xFA);
  EXPECT_EQ(screen.RowText(6).substr(0, 4), "    ");
  EXPECT_EQ(screen.RowText(14).substr(0, 4), " 10 ");
  EXPECT_EQ(screen.RowText(105), kTicks.substr(0, 60));
  EXPECT_EQ(screen.RowText(107), "  City 2 at 36,78");
}

// --columns A-B: those columns of every row, the rulers numbered by the map's own columns.
TEST(TextViewColumnsTest, ShowsTheColumnsAskedFor) {
  test::ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  VirtualScreen screen(80, 200);
  ShowLevel(screen.console(), level, Selection{std::nullopt, 0}, ColumnRange{57, 100});
  EXPECT_EQ(screen.RowText(2), "\u25A0 Main-Area, columns 57 to 100");
  // Column 60 is the fourth shown: its number ends over it, its tick is "|".
  EXPECT_EQ(screen.RowText(3), "      60        70        80        90       100");
  EXPECT_EQ(screen.RowText(4), "    ---|----+----|----+----|----+----|----+----|");
  // Row 36: city 2 at column 78 is the 22nd shown; row numbers stay.
  const int first = 5;
  EXPECT_EQ(screen.RowText(first + 35).substr(0, 4), "    ");
  EXPECT_EQ(screen.RowText(first + 39).substr(0, 4), " 40 ");
  EXPECT_EQ(screen.console().At(4 + 78 - 56, first + 35).glyph, '2');
  EXPECT_EQ(screen.console().At(4 + 100 - 56, first + 35).glyph, 0xFA);
  EXPECT_EQ(screen.console().At(4 + 100 - 56 + 1, first + 35).glyph, ' ');
  // The cities of the whole row are listed, also those outside the columns.
  EXPECT_EQ(screen.RowText(first + 102), "  City 2 at 36,78");
  EXPECT_EQ(screen.RowText(first + 103), "  City 1 at 51,31");
}

TEST(TextViewColumnsTest, ANarrowScreenNoteSaysWhereRowsAreCutAndHowToSeeTheRest) {
  EXPECT_EQ(NarrowScreenNote(104, {}), "");
  EXPECT_EQ(NarrowScreenNote(80, {}),
            "map rows need 104 columns; they are cut at 80, after column 76: --columns 77-100 "
            "shows the rest");
  EXPECT_EQ(NarrowScreenNote(60, ColumnRange{30, 100}),
            "map rows need 75 columns; they are cut at 60, after column 85: --columns 86-100 "
            "shows the rest");
  EXPECT_EQ(NarrowScreenNote(80, ColumnRange{25, 100}), "");
  EXPECT_EQ(NarrowScreenNote(4, {}),
            "map rows need 104 columns; they are cut at 4: --columns 1-100 shows the rest");
}

// How each cell kind is drawn, written out apart from the code: the glyph (code page 437
// byte, or 0 for the cell's own map-source glyph), its colour and background, and the
// legend's name and sample.
struct ExpectedLook {
  MapCell cell;
  char map_glyph;       // the glyph that gives the cell in a sub-area (main area for 8)
  unsigned char shown;  // what the map shows
  uint8_t color;
  uint8_t background;
  std::string legend;  // the legend entry: sample, blank, name
};

const ExpectedLook kExpectedLooks[] = {
    {{1, 0}, 'W', 0xF7, kLightCyan, kBlue, "\u2248 water (1)"},
    {{2, 0}, 'G', 0xFA, kGreen, kScreenColor, "\u00B7 grass (2)"},
    {{3, 0}, 'M', 0x1E, kLightGrey, kScreenColor, "\u25B2 mountain (3)"},
    {{4, 0}, 'D', 0xB0, kYellow, kBrown, "\u2591 desert (4)"},
    {{5, 0}, 'F', 0x05, kLightGreen, kScreenColor, "\u2663 forest (5)"},
    {{6, 7}, '7', '7', kWhite, kRed, "1 city (6)"},
    {{7, 0}, '#', 0xDB, kDarkGrey, kScreenColor, "\u2588 wall (7)"},
    {{8, 2}, 'B', 'B', kYellow, kMagenta, "A entrance (8)"},
    {{9, 0}, '<', '<', kLightMagenta, kScreenColor, "< exit (9)"},
    {{10, 5}, '@', '@', kLightRed, kScreenColor, "X special (10)"},
    {{15, 0}, ')', ')', kLightCyan, kScreenColor, ") kind 15 (15)"},
    {{16, 0}, '(', '(', kLightCyan, kScreenColor, "( kind 16 (16)"},
    {{2, 3}, '$', '$', kYellow, kScreenColor, "$ treasure (2, 3)"},
};

// Every kind in a sub-area and in the main area, one cell each in row 1, and the legend.
TEST(TextViewLookTest, EachKindHasItsGlyphColoursAndLegendEntry) {
  Level level;
  level.name = "LEV1";
  level.sub_areas.push_back({1, AreaGrid()});
  level.main_area = Level::Area{0, AreaGrid()};
  for (Level::Area* area : {&level.sub_areas[0], &*level.main_area}) {
    for (int row = 1; row <= 100; ++row) {
      for (int column = 1; column <= 100; ++column) area->grid.at(row, column) = MapCell{2, 0};
    }
  }
  for (size_t i = 0; i < std::size(kExpectedLooks); ++i) {
    const MapCell cell = kExpectedLooks[i].cell;
    const int column = static_cast<int>(i) + 1;
    if (cell.kind != 8) level.sub_areas[0].grid.at(1, column) = cell;
    if (cell.kind != 9 && cell != MapCell{2, 3}) level.main_area->grid.at(1, column) = cell;
  }
  VirtualScreen screen(120, 300);
  ShowLevel(screen.console(), level, Selection{});
  // The first map row, under the heading and the two rulers.
  const int sub_row = RowOf(screen, "\u25A0 Sub-Area 1") + 3;
  const int main_row = RowOf(screen, "\u25A0 Main-Area") + 3;
  ASSERT_GT(sub_row, 3);
  ASSERT_GT(main_row, 3);
  for (size_t i = 0; i < std::size(kExpectedLooks); ++i) {
    const ExpectedLook& look = kExpectedLooks[i];
    const int column = 4 + static_cast<int>(i) + 1;  // after the row numbers
    for (int row : {sub_row, main_row}) {
      if (row == sub_row && look.cell.kind == 8) continue;
      if (row == main_row && (look.cell.kind == 9 || look.cell == MapCell{2, 3})) continue;
      const Cell& shown = screen.console().At(column, row);
      EXPECT_EQ(shown.glyph, look.shown) << look.legend;
      EXPECT_EQ(shown.attr, (Attr{look.color, look.background, false})) << look.legend;
    }
  }
  // The legend: every entry in order, its sample in the kind's colours, its name in
  // light grey.
  int legend = 1;
  while (legend < 300 && !screen.RowText(legend).starts_with("Legend:")) ++legend;
  ASSERT_LT(legend, 300);
  int row = legend;
  int column = 8;
  for (const ExpectedLook& look : kExpectedLooks) {
    int found = 0;
    for (; row < legend + 4 && !found; column = 1, found ? 0 : ++row) {
      found = ColumnOf(screen, row, "  " + look.legend, column);
      if (found) break;
    }
    ASSERT_GT(found, 0) << look.legend;
    EXPECT_EQ(screen.console().At(found + 2, row).attr, (Attr{look.color, look.background, false}))
        << look.legend;
    EXPECT_EQ(screen.console().At(found + 4, row).attr, (Attr{kLightGrey, kScreenColor, false}))
        << look.legend;
    column = found + 1;
  }
}

}  // namespace
}  // namespace vell
