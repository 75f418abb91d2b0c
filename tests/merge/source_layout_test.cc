// Where the blocks of a map source stand, and which lines each command of a city takes, as
// the compile's own reading finds them.

#include "merge/source_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/map_text.h"

namespace vell {
namespace {

using test::Grid;

// The line (from 1) at `offset` of `source`.
int64_t LineAt(const std::string& source, int64_t offset) {
  // The line is 1 plus the line feeds before the offset, so an offset just after a line feed is
  // already on the next line. The bound on the size lets the end of the source be asked for.
  int64_t line = 1;
  for (int64_t i = 0; i < offset && i < static_cast<int64_t>(source.size()); ++i) {
    if (source[static_cast<size_t>(i)] == '\n') ++line;
  }
  return line;
}

// Each block as "city 1, lines 1 to 4", with its problem, then where the tail begins.
std::string Blocks(const std::string& source) {
  // The layout is written out as text so that a case can state blocks, problems and tail in one
  // string. The occurrence is shown from the second on: "city 1", then "city 1 (2)".
  const SourceLayout layout = ReadLayout(source);
  std::string text;
  for (const LayoutBlock& block : layout.blocks) {
    text += block.Name() +
            (block.occurrence > 1 ? " (" + std::to_string(block.occurrence) + ")" : "") +
            ", lines " + std::to_string(LineAt(source, block.begin)) + " to " +
            std::to_string(LineAt(source, block.end) - 1) +
            (block.well_formed() ? "" : ": " + block.problem) + "\n";
  }
  return text + "tail at line " + std::to_string(LineAt(source, layout.tail)) + "\n";
}

// `count` grid rows of grass.
std::string Rows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += std::string(100, 'G') + "\r\n";
  return rows;
}

// Four lines long, which the line numbers in the cases below depend on.
const std::string kCity1 = "DEFCITY 1\r\nNAME\r\nOne\r\nENDDEF\r\n";

struct LayoutCase {
  const char* name;
  std::string source;
  std::string blocks;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class ReadLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ReadLayoutTest, FindsTheBlocks) { EXPECT_EQ(Blocks(GetParam().source), GetParam().blocks); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLayoutTest,
    testing::Values(
        LayoutCase{
            "WellFormed",
            kCity1 + "ENDDEF\r\nDEFSUBMAP 2\r\n" + Grid() + "DEFMAP\r\n" + Grid() + "a note\r\n",
            "city 1, lines 1 to 4\n"
            "sub-area 2, lines 6 to 106\n"
            "the main area, lines 107 to 207\n"
            "tail at line 208\n"},
        LayoutCase{"TheSameCityTwice", kCity1 + kCity1 + "HALT\r\nDEFCITY 2\r\n",
                   "city 1, lines 1 to 4\ncity 1 (2), lines 5 to 8\ntail at line 10\n"},
        LayoutCase{"AStoreWithoutEnditem",
                   "DEFCITY 1\r\nARMOR\r\nShop\r\nITEM 1 A 1 1\r\nBANK\r\nENDITEM\r\nENDDEF\r\n"
                   "HALT\r\n",
                   "city 1, lines 1 to 7: its ARMOR store at line 2 has no ENDITEM before the BANK "
                   "at line 5\n"
                   "tail at line 9\n"},
        LayoutCase{"ACityWithoutEnddef", "DEFCITY 1\r\nNAME\r\nOne\r\n" + kCity1 + "HALT\r\n",
                   "city 1, lines 1 to 3: it has no ENDDEF before the DEFCITY at line 4\n"
                   "city 1 (2), lines 4 to 7: the reading takes it as part of the block before "
                   "it\n"
                   "tail at line 9\n"},
        LayoutCase{"AGridOf99Rows", "DEFSUBMAP 1\r\n" + Rows(99) + kCity1 + "HALT\r\n",
                   "sub-area 1, lines 1 to 100: it has only 99 rows before the DEFCITY at line "
                   "101\n"
                   "city 1, lines 101 to 104: the reading takes it as part of the block before "
                   "it\n"
                   "tail at line 106\n"},
        LayoutCase{"AGridRowThatIsACommand", "DEFSUBMAP 1\r\n" + Grid({"W", "ENDDEF"}) + "HALT\r\n",
                   "sub-area 1, lines 1 to 101: its row 2 is the command ENDDEF at line 3\n"
                   "tail at line 103\n"},
        LayoutCase{"ACityFollowedByALineTheCompileStopsAt",
                   kCity1 + "NAME\r\nTwo\r\nENDDEF\r\nHALT\r\n",
                   "city 1, lines 1 to 7: it is followed by line 5, at which the compile stops\n"
                   "tail at line 9\n"},
        LayoutCase{"TheEndInsideAStore", "DEFCITY 3\r\nMAGIC\r\nShop\r\nITEM 1 A 1 1 1\r\n",
                   "city 3, lines 1 to 4: the map source ends inside its MAGIC store\n"
                   "tail at line 5\n"},
        LayoutCase{"AGridCutShort", "DEFMAP\r\nGGG\r\nWWW\r\n",
                   "the main area, lines 1 to 3: the map source ends after its row 2\n"
                   "tail at line 4\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each part of a city with the lines it takes: "NAME 2-3".
std::string Parts(const std::vector<CityPart>& parts) {
  // A part prints as its key, then its first and last line number, then its inner parts in braces.
  // A store has no lines of its own, only inner parts, so it shows as "MAGIC {head 4-5 ...}".
  std::string text;
  for (const CityPart& part : parts) {
    if (!text.empty()) text += " ";
    text += part.key;
    if (!part.lines.empty()) {
      text += " " + std::to_string(part.lines.front().number);
      if (part.lines.size() > 1) text += "-" + std::to_string(part.lines.back().number);
    }
    if (!part.parts.empty()) text += " {" + Parts(part.parts) + "}";
  }
  return text;
}

TEST(ReadLayoutTest, ACityHasItsCommandsWithTheirLines) {
  const std::string source =
      "DEFCITY 4\r\nNAME\r\nDeepdelve\r\nmagic\r\nGrotto\r\nitem 1 Light 15 1 3\r\njunk\r\n"
      "item 1 Dig 80 2 8\r\nenditem\r\nFOO\r\nBANK\r\nBAR\r\n  Pub\r\nNAME\r\nAgain\r\nenddef\r\n"
      "HALT\r\n";
  const SourceLayout layout = ReadLayout(source);
  ASSERT_EQ(layout.blocks.size(), 1u);
  EXPECT_EQ(Parts(layout.blocks[0].parts),
            "DEFCITY 1 NAME 2-3 MAGIC {head 4-5 ITEM 1 6-7 ITEM 1#2 8 ENDITEM 9-10} BANK 11 "
            "BAR 12-13 NAME#2 14-15 ENDDEF 16");
  // Index 2 is the MAGIC store, after DEFCITY and NAME; index 1 inside it is the first item, after
  // the head.
  const CityPart& item = layout.blocks[0].parts[2].parts[1];
  EXPECT_EQ(item.title, "MAGIC item 1");
  EXPECT_EQ(item.lines[0].text, "item 1 Light 15 1 3");
  EXPECT_EQ(item.lines[0].end, "\r\n");
  EXPECT_EQ(layout.line_end, "\r\n");
}

TEST(ReadLayoutTest, KeepsEachLineEndAsTheFileHasIt) {
  // Four lines with four different ends: a line feed, both characters, a lone carriage return, and
  // none at the end of the file.
  const std::string source = "DEFCITY 1\nNAME\r\nOne\rENDDEF";
  const SourceLayout layout = ReadLayout(source);
  ASSERT_EQ(layout.blocks.size(), 1u);
  // Stops the test here if the block has a problem, before the parts are read by index.
  ASSERT_TRUE(layout.blocks[0].well_formed()) << layout.blocks[0].problem;
  const std::vector<CityPart>& parts = layout.blocks[0].parts;
  EXPECT_EQ(parts[0].lines[0].end, "\n");
  EXPECT_EQ(parts[1].lines[0].end, "\r\n");
  EXPECT_EQ(parts[1].lines[1].end, "\r");
  EXPECT_EQ(parts[2].lines[0].text, "ENDDEF");
  EXPECT_EQ(parts[2].lines[0].end, "");
  // With each kind of end present once, the layout's line end is that of the first line.
  EXPECT_EQ(layout.line_end, "\n");
}

}  // namespace
}  // namespace vell
