// What the hover says under the cursor: a cell of a grid, an item line, a keyword; in
// each encoding of the editor's columns.

#include "lsp/hover.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "lsp/marked_text.h"
#include "lsp/server_session.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

const std::string kLevel = "file:///levels/LEV1.MAP";

// Any encoding but the two tested here falls through to "utf-16".
const char* NameOf(PositionEncoding encoding) {
  return encoding == PositionEncoding::kUtf8    ? "utf-8"
         : encoding == PositionEncoding::kUtf32 ? "utf-32"
                                                : "utf-16";
}

// The hover at the cursor mark of `source`, asked in `encoding`.
json HoverAt(const MarkedText& source, PositionEncoding encoding) {
  // A session of its own for each call, since the encoding is settled once, in initialize. The
  // editor offers a single encoding, and the cursor sent below is counted in the same one; were
  // the two to differ, a cursor behind "é" would name another column.
  ServerSession session;
  session.Initialize({{"general", {{"positionEncodings", {NameOf(encoding)}}}}});
  session.Open(kLevel, source.text());
  return session.Result("textDocument/hover", source.At(kLevel, 0, encoding));
}

// City 2 and sub-area 1 are defined; the main area's first row is the case's.
std::string LevelWithRow(const std::string& row) {
  return "DEFCITY 2\r\nNAME\r\nRiverford Keep\r\nENDDEF\r\n" + Grid("DEFSUBMAP 1", {"G2$<"}) +
         Grid("DEFMAP", {row});
}

// One hover on the drawing. The row carries both marks: the cursor says where to ask, the range
// which characters the answer must cover.
struct CellCase {
  const char* name;
  std::string row;  // the marked first row of the main area
  std::string hover;
};

// Runs each cell in each encoding, so that a case states its text once and only the columns of the
// request and of the range differ.
class CellHoverTest : public testing::TestWithParam<std::tuple<CellCase, PositionEncoding>> {};

TEST_P(CellHoverTest, TellsWhatTheCellIs) {
  const auto& [cell, encoding] = GetParam();
  const MarkedText source(LevelWithRow(cell.row));
  const json hover = HoverAt(source, encoding);
  EXPECT_EQ(hover["contents"]["kind"], "plaintext");
  EXPECT_EQ(hover["contents"]["value"], cell.hover);
  // The range is counted in the encoding of the request, while the text of the hover counts cells,
  // which are bytes of the row.
  EXPECT_EQ(hover["range"], source.Range(0, encoding));
}

// A cell is a byte, so the column in the text is the same in every encoding. In AfterFourBytes the
// wave takes cells 1 to 4, "W" cell 5 and "M" cell 6, though the cursor sent is character 5 in
// UTF-8, 3 in UTF-16 and 2 in UTF-32. In FourBytes "W" is cell 1 and the first wave cells 2 to 5,
// which leaves 6 to 9 to the second.
const CellCase kCells[] = {
    {"Water", "⟦‸W⟧", "Main area, row 1, column 1: water (Kind 1, Detail 0)."},
    {"DefinedCity", "WW⟦‸2⟧",
     "Main area, row 1, column 3: city (Kind 6, Detail 2).\n"
     "City 2 \"Riverford Keep\", its DEFCITY block at line 1."},
    {"UndefinedCity", "G⟦‸3⟧",
     "Main area, row 1, column 2: city (Kind 6, Detail 3).\n"
     "This map source defines no city 3."},
    {"DrawnSubArea", "GGG⟦‸A⟧",
     "Main area, row 1, column 4: entrance (Kind 8, Detail 1).\n"
     "The entrance to sub-area 1, its DEFSUBMAP block at line 5."},
    {"SubAreaNotDrawn", "⟦‸B⟧",
     "Main area, row 1, column 1: entrance (Kind 8, Detail 2).\n"
     "This map source does not draw sub-area 2."},
    {"ThreeBytes", "W⟦‸≈⟧W",
     "Main area, row 1, columns 2 to 4: grass (Kind 2, Detail 0) each, one cell for each byte of "
     "\"≈\"."},
    {"FourBytes", "W🌊⟦‸🌊⟧M",
     "Main area, row 1, columns 6 to 9: grass (Kind 2, Detail 0) each, one cell for each byte of "
     "\"🌊\"."},
    {"AfterFourBytes", "🌊W⟦‸M⟧", "Main area, row 1, column 6: mountain (Kind 3, Detail 0)."},
    {"AfterTwoBytes", "é⟦‸F⟧", "Main area, row 1, column 3: forest (Kind 5, Detail 0)."},
};

// Nine cells in three encodings make 27 tests.
INSTANTIATE_TEST_SUITE_P(Cases, CellHoverTest,
                         testing::Combine(testing::ValuesIn(kCells),
                                          testing::Values(PositionEncoding::kUtf8,
                                                          PositionEncoding::kUtf16,
                                                          PositionEncoding::kUtf32)),
                         [](const auto& info) {
                           // The number of the encoding keeps the names apart: gtest wants each
                           // name in a suite to be unique, and every cell comes up three times.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(static_cast<int>(std::get<1>(info.param)));
                         });

TEST(HoverTest, TellsWhatASubAreaCellIs) {
  // In a sub-area "$" is treasure and "<" an exit.
  const MarkedText source("DEFSUBMAP 3\r\n" + Row("GG⟦‸$⟧") + "\r\n");
  // The source ends after one row and has no DEFMAP: a hover is answered in an unfinished drawing
  // too.
  const json hover = HoverAt(source, PositionEncoding::kUtf16);
  EXPECT_EQ(hover["contents"]["value"],
            "Sub-area 3, row 1, column 3: treasure (Kind 2, Detail 3).");
  EXPECT_EQ(hover["range"], source.Range());
}

TEST(HoverTest, NamesNothingPastTheHundredthColumnOrOutsideAGrid) {
  // The cursor stands behind 100 cells, on the 101st character. Row only pads, so the overlong row
  // stays as it is written here.
  EXPECT_EQ(
      HoverAt(MarkedText(Grid("DEFMAP", {std::string(100, 'W') + "‸W"})), PositionEncoding::kUtf16),
      nullptr);
  // The second cursor stands in the text of a name, which is neither a cell, a keyword nor an item
  // line.
  EXPECT_EQ(HoverAt(MarkedText("DEFCITY 1\r\nNAME\r\nOld‸ Harbor\r\nENDDEF\r\nHALT\r\n"),
                    PositionEncoding::kUtf16),
            nullptr);
}

// One item line inside a store of city 1; the cursor may stand anywhere in it.
struct ItemCase {
  const char* name;
  std::string store;  // the store keyword and name lines
  std::string item;   // the marked item line
  std::string hover;
};

class ItemHoverTest : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemHoverTest, TellsWhatTheCityFileWillHold) {
  // The range marks go around the whole item line, so the answer must cover all of it wherever the
  // cursor is: the cases put it inside ITEM, at the start, before the name, inside the values and
  // at the end.
  const MarkedText source("DEFCITY 1\r\nNAME\r\nOld Harbor\r\n" + GetParam().store + "\r\n⟦" +
                          GetParam().item + "⟧\r\nENDITEM\r\nENDDEF\r\nHALT\r\n");
  const json hover = HoverAt(source, PositionEncoding::kUtf16);
  EXPECT_EQ(hover["contents"]["value"], GetParam().hover);
  EXPECT_EQ(hover["range"], source.Range());
}

// The values keep their places: in NoNumber "Axe" becomes a Value1 of 0 and 120 still goes to
// Value2. The width depends on the store: the magic store's Value2 has 8 bits, so 300 is stored as
// 300 - 256 = 44, while the armor store's has 16. In Cut, 45 letters go in and 40 are kept, and
// the numbers behind the name are read as usual.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemHoverTest,
    testing::Values(
        ItemCase{"NoNumber", "ARMOR\r\nShields", "IT‸EM 2 War Axe 120",
                 "City 1, armor store, slot 2, as the city file will hold it:\n"
                 "  ItemName  \"War\"\n"
                 "  Value1    0 (32 bits; \"Axe\" is no number, so 0)\n"
                 "  Value2    120 (16 bits)"},
        ItemCase{"Narrowed", "MAGIC\r\nRunes", "ITEM 1 Orb_of_Light 50 300 1‸",
                 "City 1, magic store, slot 1, as the city file will hold it:\n"
                 "  ItemName  \"Orb of Light\" (underscores stored as blanks)\n"
                 "  Value1    50 (32 bits)\n"
                 "  Value2    44 (8 bits; 300 keeps only its low 8 bits)\n"
                 "  Value3    1 (16 bits)"},
        ItemCase{"NotGiven", "WEAPON\r\nBlades", "‸ITEM 3 Dagger",
                 "City 1, weapon store, slot 3, as the city file will hold it:\n"
                 "  ItemName  \"Dagger\"\n"
                 "  Value1    0 (32 bits; not given, so 0)\n"
                 "  Value2    0 (16 bits; not given, so 0)"},
        ItemCase{"Cut", "EQUIP\r\nGear", "ITEM 4 ‸" + std::string(45, 'R') + " 1 2 3",
                 "City 1, equipment store, slot 4, as the city file will hold it:\n"
                 "  ItemName  \"" +
                     std::string(40, 'R') +
                     "\" (cut to 40 of its 45 characters)\n"
                     "  Value1    1 (32 bits)\n"
                     "  Value2    2 (16 bits)\n"
                     "  Value3    3 (16 bits)"},
        ItemCase{"SlotOutside", "ARMOR\r\nShields", "ITEM 12 Helm 5‸ 5",
                 "City 1, armor store, slot 12: a slot outside 1 to 9, so this item line writes "
                 "nothing."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HoverTest, TellsWhatAKeywordDoes) {
  const MarkedText on(Grid("⟦DEF‸MAP⟧"));
  const json hover = HoverAt(on, PositionEncoding::kUtf16);
  EXPECT_EQ(hover["contents"]["value"],
            "DEFMAP: the drawing of the main area follows, 100 lines of 100 characters; the "
            "compile ends after it");
  EXPECT_EQ(hover["range"], on.Range());
  // Blanks after the keyword are no part of it: "DEFMAP" ends at character 6 and the cursor stands
  // at 8.
  EXPECT_EQ(HoverAt(MarkedText(Grid("DEFMAP  ‸")), PositionEncoding::kUtf16), nullptr);
  // Past the line's keyword, nothing, though the next line's keyword stands at that column.
  EXPECT_EQ(
      HoverAt(MarkedText("DEFCITY 1\r\nBANK ‸\r\nENDDEF\r\nHALT\r\n"), PositionEncoding::kUtf16),
      nullptr);
}

}  // namespace
}  // namespace vell::lsp::test
