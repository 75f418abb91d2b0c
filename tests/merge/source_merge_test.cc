// Three versions of a whole map source merged block by block.

#include "merge/source_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/map_text.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::Grid;
using test::GridWith;

std::string City(int number, const std::string& name, const std::string& more = "") {
  return "DEFCITY " + std::to_string(number) + "\r\nNAME\r\n" + name + "\r\n" + more + "ENDDEF\r\n";
}
std::string SubArea(int number, const std::string& grid = Grid()) {
  return "DEFSUBMAP " + std::to_string(number) + "\r\n" + grid;
}
// The command line is 8 bytes and each of the 100 rows is 102, its CR LF included. The cases that
// cut a source with substr count on these sizes.
std::string MainArea(const std::string& grid = Grid()) { return "DEFMAP\r\n" + grid; }

// A grid of grass with cells (row, column, glyph) painted.
struct Paint {
  // Row and column count from 1, as in GridWith, and must lie in 1 to 100, since Painted indexes
  // with them directly.
  int row;
  int column;
  char glyph;
};
// Serves for merged grids that hold cells from both sides, where GridWith paints a single one.
std::string Painted(const std::vector<Paint>& cells) {
  std::vector<std::string> rows(100, std::string(100, 'G'));
  for (const Paint& cell : cells) {
    // {100, 100, 'M'} lands in rows[99][99]. Of two cells at one place, the later one stays.
    rows[static_cast<size_t>(cell.row - 1)][static_cast<size_t>(cell.column - 1)] = cell.glyph;
  }
  return Grid(rows);
}

// Each conflict or note as "line:column: text".
std::vector<std::string> Listed(const std::vector<MergeMessage>& messages) {
  std::vector<std::string> listed;
  for (const MergeMessage& message : messages) {
    // As plain strings the messages can be written out in a case and compared as a list, so their
    // order and number count as well as their text.
    listed.push_back(std::to_string(message.line) + ":" + std::to_string(message.column) + ": " +
                     message.text);
  }
  return listed;
}

// Where two texts part, with the line they part in, so that a failure prints no grids.
std::string FirstDifference(const std::string& merged, const std::string& expected) {
  // Ends at the first byte that differs, or at the length of the shorter text when the other
  // merely goes on after it.
  size_t at = 0;
  while (at < merged.size() && at < expected.size() && merged[at] == expected[at]) ++at;
  const auto line = std::count(merged.begin(), merged.begin() + static_cast<ptrdiff_t>(at), '\n');
  // The search starts before `at`, so a difference in a line end itself belongs to the line it
  // closes. At 0 nothing stands before, and `at - 1` would wrap round and search the whole text.
  const size_t start = at == 0 ? std::string::npos : merged.rfind('\n', at - 1);
  // Both texts are the same up to `at`, so a line start found in merged holds for expected too,
  // and neither substr can begin past its end.
  const size_t from = start == std::string::npos ? 0 : start + 1;
  return "at line " + std::to_string(line + 1) + ": merged '" +
         merged.substr(from, at - from + 20) + "', expected '" +
         expected.substr(from, at - from + 20) + "'";
}

struct SourceCase {
  // Becomes the last part of the test's name, so it must be unique here and made of letters,
  // digits or underscores.
  const char* name;
  // In the first case ours swaps the cities and paints cell 1,1, while theirs renames city 1 and
  // paints cell 100,100. The merged text has the order of ours, the name of theirs and both cells.
  std::string base, ours, theirs;
  std::string merged;
  // Left out, a list is empty, and the test then requires that the merge reports nothing of that
  // kind.
  std::vector<std::string> conflicts = {};
  std::vector<std::string> notes = {};
};

// GoogleTest finds this by the type's namespace. Otherwise it would describe a parameter by
// dumping the bytes of the struct.
void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class MergeMapSourcesTest : public testing::TestWithParam<SourceCase> {};

TEST_P(MergeMapSourcesTest, MergesBlockByBlock) {
  const SourceCase& c = GetParam();
  const SourceMerge merge = MergeMapSources(c.base, c.ours, c.theirs);
  // Compared as a bool because EXPECT_EQ would print both sources whole.
  EXPECT_TRUE(merge.bytes == c.merged) << FirstDifference(merge.bytes, c.merged);
  EXPECT_EQ(Listed(merge.conflicts), c.conflicts);
  EXPECT_EQ(Listed(merge.notes), c.notes);
}

const std::string kCity1 = City(1, "One");
const std::string kCity2 = City(2, "Two");
// Neither the store nor the city is closed: ENDITEM and ENDDEF are both missing, so whatever is
// appended stands below an open block.
const std::string kStoreNotClosed = "DEFCITY 2\r\nNAME\r\nTwo\r\nARMOR\r\nShop\r\nITEM 1 A 1 1\r\n";

// Where both sides changed the same thing, ours stays in the merged text and a conflict is listed;
// only a merge by lines puts both between markers. City 3 added on both sides keeps the name
// 'Mine' but still takes the BANK of theirs. Areas added on both sides are not mixed: W at 5,5
// against W at 5,6 makes 2 differing cells, and the grid of ours stays. With 99 rows in theirs,
// the W of ours stays in row 50, so the row taken out is one below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeMapSourcesTest,
    testing::Values(
        SourceCase{"BlocksAreMatchedByWhatTheyAre", kCity1 + kCity2 + MainArea(),
                   kCity2 + kCity1 + MainArea(GridWith(1, 1, 'W')),
                   City(1, "Uno") + kCity2 + MainArea(GridWith(100, 100, 'M')),
                   kCity2 + City(1, "Uno") + MainArea(Painted({{1, 1, 'W'}, {100, 100, 'M'}}))},
        SourceCase{"ABlockNewInTheirsFollowsTheBlockBeforeIt", kCity1 + MainArea(),
                   kCity1 + MainArea(), kCity1 + kCity2 + SubArea(3) + MainArea(),
                   kCity1 + kCity2 + SubArea(3) + MainArea()},
        SourceCase{"ABlockRemovedInTheirs", kCity1 + kCity2 + MainArea(),
                   kCity1 + kCity2 + MainArea(), kCity2 + MainArea(), kCity2 + MainArea()},
        SourceCase{"ABlockChangedInOursAndRemovedInTheirs",
                   kCity1 + kCity2 + MainArea(),
                   kCity1 + City(2, "Deux") + MainArea(),
                   kCity1 + MainArea(),
                   kCity1 + City(2, "Deux") + MainArea(),
                   {"5:1: city 2: changed in ours, removed in theirs"}},
        SourceCase{"ABlockRemovedInOursAndChangedInTheirs",
                   kCity1 + kCity2 + MainArea(),
                   kCity1 + MainArea(),
                   kCity1 + City(2, "Deux") + MainArea(),
                   kCity1 + MainArea(),
                   {"5:1: city 2: removed in ours, changed in theirs"}},
        SourceCase{"ACityAddedOnBothSides",
                   MainArea(),
                   City(3, "Mine") + MainArea(),
                   City(3, "Yours", "BANK\r\n") + MainArea(),
                   City(3, "Mine", "BANK\r\n") + MainArea(),
                   {"3:1: city 3, NAME: base none, ours 'Mine', theirs 'Yours'"}},
        SourceCase{"AnAreaAddedOnBothSides",
                   MainArea(),
                   SubArea(2, GridWith(5, 5, 'W')) + MainArea(),
                   SubArea(2, GridWith(5, 6, 'W')) + MainArea(),
                   SubArea(2, GridWith(5, 5, 'W')) + MainArea(),
                   {"1:1: sub-area 2: added on both sides, with 2 cells that differ"}},
        SourceCase{
            "ABlockNotWellFormedIsMergedLineByLine",
            kCity1 + City(2, "Two", "ARMOR\r\nShop\r\nITEM 1 A 1 1\r\nENDITEM\r\n") + MainArea(),
            kCity1 + City(2, "Two", "ARMOR\r\nShop\r\nITEM 1 A 5 1\r\nENDITEM\r\n") + MainArea(),
            kCity1 + City(2, "Two", "ARMOR\r\nShop\r\nITEM 1 A 7 1\r\n") + MainArea(),
            kCity1 +
                City(2, "Two",
                     "ARMOR\r\nShop\r\n<<<<<<< ours\r\nITEM 1 A 5 1\r\nENDITEM\r\n"
                     "=======\r\nITEM 1 A 7 1\r\n>>>>>>> theirs\r\n") +
                MainArea(),
            {"10:1: city 2, merged line by line: ours and theirs changed the same lines, "
             "which stand between conflict markers"},
            {"5:1: city 2 is not well formed in theirs (its ARMOR store at line 8 has no "
             "ENDITEM before the ENDDEF at line 11): merged line by line"}},
        SourceCase{"AGridOf99RowsIsMergedLineByLine",
                   SubArea(1) + MainArea(),
                   SubArea(1, GridWith(50, 1, 'W')) + MainArea(),
                   SubArea(1, Grid().substr(102)) + MainArea(),
                   SubArea(1, GridWith(50, 1, 'W').substr(0, 99 * 102)) + MainArea(),
                   {},
                   {"1:1: sub-area 1 is not well formed in theirs (it has only 99 rows before the "
                    "DEFMAP at line 101): merged line by line"}},
        SourceCase{"TheLinesBetweenBlocksAreOurs", kCity1 + MainArea(),
                   kCity1 + "ENDDEF\r\n" + MainArea(), kCity1 + "ENDDEF\r\nENDDEF\r\n" + MainArea(),
                   kCity1 + "ENDDEF\r\n" + MainArea()},
        SourceCase{"WhatTheCompileNeverReadsIsMergedLineByLine", MainArea() + "notes\r\n",
                   MainArea() + "notes\r\nmine\r\n", MainArea() + "theirs\r\nnotes\r\n",
                   MainArea() + "theirs\r\nnotes\r\nmine\r\n"},
        SourceCase{"NewLinesTakeOursLineEnds", kCity1 + "HALT\r\n", kCity1 + "HALT\r\n",
                   "DEFCITY 1\nNAME\nOne\nBANK\nENDDEF\nDEFCITY 2\nNAME\nTwo\nENDDEF\nHALT\n",
                   City(1, "One", "BANK\r\n") + kCity2 + "HALT\r\n"},
        SourceCase{"TheLastLineOfOursGetsItsEndBeforeLinesOfTheirs",
                   MainArea().substr(0, 8 + 100 * 102 - 2), MainArea().substr(0, 8 + 100 * 102 - 2),
                   MainArea() + "notes", MainArea() + "notes"},
        SourceCase{"AllEmpty", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The example level, its broken sibling and blocks of every kind, each merged with itself
// and with the base: the side comes back byte for byte.
TEST(MergeMapSourcesTest, AVersionMergedWithItselfComesBackAsItWas) {
  // The literals are split after \x1A because a hex escape takes in every hex digit that follows,
  // and the D of DEFCITY and the a of "after" are such digits. The texts also mix line ends, leave
  // blocks open and stop without a last line end.
  const std::vector<std::string> sources = {
      test::ExampleSource(),
      test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP"),
      kCity1 + kStoreNotClosed + "DEFSUBMAP 1\r\nGGG\r\nHALT\r\n" + MainArea() + "tail",
      "DEFCITY 1\nNAME\rOne\r\nENDDEF",
      "\x1A"
      "DEFCITY 1",
      MainArea(Grid().substr(0, 99 * 102) + "GGG\x1A"
                                            "after\r\n"),
  };
  for (const std::string& side : sources) {
    // The base may be a wholly unrelated source: when both sides made the same change, the result
    // is that side and nothing conflicts.
    for (const std::string& base : sources) {
      EXPECT_EQ(MergeMapSources(base, side, side).bytes, side);
      EXPECT_TRUE(MergeMapSources(base, side, side).conflicts.empty());
    }
    EXPECT_EQ(MergeMapSources(side, side, side).bytes, side);
  }
}

}  // namespace
}  // namespace vell
