// The check of a map source, case by case: each source with the exact report it gives.

#include "check/checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/conflict_report.h"
#include "check/map_check.h"
#include "support/check_agreement.h"
#include "support/example_level.h"
#include "support/map_text.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::Grid;
using test::GridWith;

// The report of `source` checked as LEV1.MAP, one line a problem, then the counts; with
// `conflicts`, the report of a merge's conflicts beside it.
std::string ReportOf(const std::string& source, bool json = false,
                     const std::string& conflicts = "") {
  // The text is opened from memory, so a case needs no file of its own; LEV1.MAP below is just the
  // name put in front of the problems.
  MapSource map_source;
  map_source.OpenText(source);
  CheckResult result = CheckMapSource(map_source);
  // Adds to the result the check has filled, so conflicts and problems come out in one list and
  // are counted together. Empty text adds nothing: the Clean case passes no conflicts and expects
  // an empty report. The second argument is the file name that the message asks the reader to
  // remove.
  AddConflictsOfReport(conflicts, "LEV1.MAP.conflicts", result);
  // Both writers take the same result. The text form has no count line when there is no problem,
  // so a clean source gives an empty string rather than "0 errors, 0 warnings".
  return json ? ProblemsAsJson("LEV1.MAP", result, {.format = ReportFormat::kJson})
              : ProblemsAsText("LEV1.MAP", result, {});
}

// `count` grid lines of grass.
std::string Rows(int count) {
  std::string rows;
  // CR LF makes a row 102 bytes, as in a grid from Grid. The count is free, so Rows(99) or
  // Rows(60) builds a block that ends too early; 0 gives an empty string.
  for (int i = 0; i < count; ++i) rows += std::string(100, 'G') + "\r\n";
  return rows;
}

// Fills the space around the bytes a case is about, so the row keeps its 100 bytes: G(40), two
// tabs and G(58) make 100, and no row length warning joins the one about the tabs.
std::string G(size_t count) { return std::string(count, 'G'); }

// One row of the table: a source and the whole text its check must give. It is filled by position
// in braces, so the order of the fields matters; conflicts stands last with a default because all
// cases but one leave it out.
struct CheckCase {
  // Becomes part of a test name, so it must be unique in the table and made of letters, digits and
  // underscores, or GoogleTest rejects it.
  std::string name;
  std::string source;
  // Positions are line and column from 1, with columns in bytes. In "DEFSUBMAP 4" the 4 is byte
  // 11, hence 1:11; when the number is absent the problem stands at column 1. For a name that is
  // cut, the column is that of the first character lost: a store name after 2 blanks with a limit
  // of 30 gives 2 + 30 + 1 = 33. An empty report means that no problem is expected.
  std::string report;
  // Its lines may be out of order, have a folder before the file name or end in CR. MergeConflict
  // has all three, and its two conflicts still come out sorted by line, 3 before 7.
  std::string conflicts = {};  // the report of conflicts beside the map source
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// CheckCase. A failure then shows the name of the case instead of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// Holds no state: the fixture is there to carry the case as its parameter, and ReportOf makes a
// new source and result for each run.
class CheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, GivesItsReport) {
  // Comparing the whole text fixes the wording, the order and the counts at once, and an extra
  // problem fails a case as much as a missing one. Problems are sorted by line, then column; where
  // an error and a warning share a place the error comes first, as at 4:1 in CityNotClosed.
  EXPECT_EQ(ReportOf(GetParam().source, false, GetParam().conflicts), GetParam().report);
}

// Ends a source that has no DEFMAP block. HALT then gives a no-main-area warning at its own line,
// so cases without a main area expect that warning beside the problem they are about. After a main
// area it counts among the lines never read instead, as in CityNotClosed.
const std::string kHalt = "HALT\r\n";

// Returned by reference, so the generated tests, the completeness test and the agreement test
// share one list and a new case reaches all three. Several cases also pin down what must stay
// silent. In DuplicateItemSlot slot 2 is used four times, but one warning is expected: a slot
// counts as repeated within the same kind of store of the same city, even across two ARMOR blocks,
// and not in WEAPON or in the next city.
const std::vector<CheckCase>& CheckCases() {
  static const auto* cases = new std::vector<CheckCase>{
      CheckCase{"Clean", "DEFCITY 1\r\nNAME\r\nOne\r\nENDDEF\r\nDEFMAP\r\n" + GridWith(5, 5, '1'),
                ""},
      CheckCase{"InvalidCommand", "DEFCITI 3\r\nNAME\r\nX\r\nENDDEF\r\n" + kHalt,
                "LEV1.MAP:1:1: error: unknown command 'DEFCITI': the compile stops here (did you "
                "mean DEFCITY?) [invalid-command]\n"
                "LEV1.MAP:5:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "1 error, 1 warning\n"},
      CheckCase{"CityCommandAtTopLevel", "NAME\r\nX\r\n" + kHalt,
                "LEV1.MAP:1:1: error: 'NAME' is a city command, outside any DEFCITY block: the "
                "compile stops here [invalid-command]\n"
                "LEV1.MAP:3:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "1 error, 1 warning\n"},
      CheckCase{"BlankLine", "\r\n" + kHalt,
                "LEV1.MAP:1:1: error: a blank line between blocks: the compile stops here (there "
                "are no blank lines between blocks) [blank-line]\n"
                "LEV1.MAP:2:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "1 error, 1 warning\n"},
      CheckCase{"CommentLine", "; a note\r\n# another\r\n" + kHalt,
                "LEV1.MAP:1:1: error: a map source has no comments: the compile stops at this line "
                "[comment-line]\n"
                "LEV1.MAP:3:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "1 error, 1 warning\n"},
      CheckCase{
          "ByteOrderMark", "\xEF\xBB\xBFHALT\r\n",
          "LEV1.MAP:1:1: error: the file begins with a UTF-8 byte order mark: the first command is "
          "unknown and the compile stops at once; save the file without it [byte-order-mark]\n"
          "LEV1.MAP:1:1: warning: HALT before any DEFMAP block: the main area is not written "
          "[no-main-area]\n"
          "1 error, 1 warning\n"},
      CheckCase{"InvalidCityNumber", "DEFCITY 10\r\nNAME\r\nX\r\nENDDEF\r\n" + kHalt,
                "LEV1.MAP:1:9: error: city 10 is outside 0 to 9: the compile stops here "
                "[invalid-city-number]\n"
                "LEV1.MAP:5:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "1 error, 1 warning\n"},
      CheckCase{
          "InvalidSubAreaNumber",
          "DEFSUBMAP 4\r\n" + Grid() + "DEFSUBMAP\r\n" + Grid() + "DEFSUBMAP two\r\n" + Grid() +
              kHalt,
          "LEV1.MAP:1:11: error: sub-area 4 is outside 1 to 3: the compile stops here "
          "[invalid-sub-area-number]\n"
          "LEV1.MAP:102:1: error: DEFSUBMAP without a number: sub-areas are 1 to 3: the compile "
          "stops here [invalid-sub-area-number]\n"
          "LEV1.MAP:203:11: error: the sub-area number is the line's last word, 'TWO', which is no "
          "number: sub-areas are 1 to 3: the compile stops here [invalid-sub-area-number]\n"
          "LEV1.MAP:304:1: warning: HALT before any DEFMAP block: the main area is not written "
          "[no-main-area]\n"
          "3 errors, 1 warning\n"},
      CheckCase{"DefmapExpected", "ENDDEF\r\n",
                "LEV1.MAP:1:1: error: the map source ends after this line without HALT or a DEFMAP "
                "block: the compile stops (\"Error: DEFMAP expected, got EOF\") and the main area "
                "is not written [defmap-expected]\n"
                "1 error, 0 warnings\n"},
      CheckCase{
          "CityNotClosed",
          "DEFCITY 1\r\nNAME\r\nA\r\nDEFCITY 2\r\nNAME\r\nB\r\nENDDEF\r\nDEFCITY 3\r\nDEFMAP\r\n" +
              Grid() + "ENDDEF\r\n" + kHalt,
          "LEV1.MAP:1:1: warning: city 1 is on none of the grids of this map source "
          "[city-not-placed]\n"
          "LEV1.MAP:4:1: error: the city block opened at line 1 has no ENDDEF before this DEFCITY: "
          "the two cities become one record [city-not-closed]\n"
          "LEV1.MAP:4:1: warning: city 2 is on none of the grids of this map source "
          "[city-not-placed]\n"
          "LEV1.MAP:8:1: warning: city 3 is on none of the grids of this map source "
          "[city-not-placed]\n"
          "LEV1.MAP:9:1: error: the city block opened at line 8 has no ENDDEF before this DEFMAP: "
          "the lines that follow are read as city commands, not as a grid [city-not-closed]\n"
          "LEV1.MAP:110:1: warning: 2 lines after the main area's 100 rows are never read "
          "[text-after-main-area]\n"
          "2 errors, 4 warnings\n"},
      // Where a name line was due too: the store's name after its keyword, a city's name
      // after NAME, a bar's after BAR.
      CheckCase{
          "BlockWhereANameIsDue",
          "DEFCITY 1\r\nARMOR\r\nDEFCITY 2\r\nNAME\r\nDEFCITY 3\r\nBAR\r\nDEFMAP\r\n" + Grid(),
          "LEV1.MAP:1:1: warning: city 1 is on none of the grids of this map source "
          "[city-not-placed]\n"
          "LEV1.MAP:3:1: error: the store block opened at line 2 has no ENDITEM, and the city "
          "block opened at line 1 no ENDDEF, before this DEFCITY: it is skipped, with every "
          "line up to the next ENDITEM [store-not-closed]\n"
          "LEV1.MAP:3:1: warning: city 2 is on none of the grids of this map source "
          "[city-not-placed]\n"
          "LEV1.MAP:5:1: error: the city block opened at line 3 has no ENDDEF before this "
          "DEFCITY: the two cities become one record [city-not-closed]\n"
          "LEV1.MAP:5:1: warning: city 3 is on none of the grids of this map source "
          "[city-not-placed]\n"
          "LEV1.MAP:7:1: error: the city block opened at line 5 has no ENDDEF before this "
          "DEFMAP: the lines that follow are read as city commands, not as a grid "
          "[city-not-closed]\n"
          "3 errors, 3 warnings\n"},
      CheckCase{"CityAtTheEnd", "DEFCITY 1\r\nNAME\r\nA\r\n",
                "LEV1.MAP:1:1: error: the city block has no ENDDEF before the end of the map "
                "source: the compile stops, and city 1 is not stored [city-not-closed]\n"
                "1 error, 0 warnings\n"},
      CheckCase{"StoreNotClosed",
                "DEFCITY 1\r\nARMOR\r\nS\r\nITEM 1 A 1 "
                "1\r\nBANK\r\nBAR\r\nENDDEF\r\nENDITEM\r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:5:1: error: the store block opened at line 2 has no ENDITEM before this "
                "BANK: it is skipped, with every line up to the next ENDITEM [store-not-closed]\n"
                "LEV1.MAP:8:1: warning: 'ENDITEM' outside a store block: skipped (a store block "
                "begins with MAGIC, ARMOR, WEAPON or EQUIP) [unknown-city-command]\n"
                "LEV1.MAP:10:1: warning: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n"
                "1 error, 2 warnings\n"},
      CheckCase{"StoreAtTheEnd", "DEFCITY 1\r\nARMOR\r\nS\r\nITEM 1 A 1 1\r\n",
                "LEV1.MAP:2:1: error: the store block has no ENDITEM before the end of the map "
                "source: the compile stops, and city 1 is not stored [store-not-closed]\n"
                "1 error, 0 warnings\n"},
      CheckCase{
          "GridSwallowsACommand", "DEFSUBMAP 1\r\n" + Rows(99) + "DEFMAP\r\n" + Grid(),
          "LEV1.MAP:101:1: error: the grid block opened at line 1 has only 99 rows before this "
          "DEFMAP: the compile takes it as row 100 [grid-ends-early]\n"
          "1 error, 0 warnings\n"},
      CheckCase{
          "GridAtTheEnd", "DEFSUBMAP 2\r\n" + Rows(60),
          "LEV1.MAP:1:1: error: the grid block of a sub-area has only 60 rows before the end of "
          "the map source: the compile stops, and the area is not written [grid-ends-early]\n"
          "1 error, 0 warnings\n"},
      CheckCase{"UnknownCityCommand",
                "DEFCITY 1\r\nBNK\r\n\r\nITEM 1 x\r\nHALT\r\nENDDEF\r\n" + kHalt,
                "LEV1.MAP:2:1: warning: unknown city command 'BNK': skipped (did you mean BANK?) "
                "[unknown-city-command]\n"
                "LEV1.MAP:3:1: warning: a blank line in a city block: the compile reports it as an "
                "unknown command [unknown-city-command]\n"
                "LEV1.MAP:4:1: warning: 'ITEM' outside a store block: skipped (a store block "
                "begins with MAGIC, ARMOR, WEAPON or EQUIP) [unknown-city-command]\n"
                "LEV1.MAP:5:1: warning: HALT is no city command: skipped, and the run goes on "
                "[unknown-city-command]\n"
                "LEV1.MAP:7:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "0 errors, 5 warnings\n"},
      CheckCase{
          "StoreLineSkipped",
          "DEFCITY 1\r\nARMOR\r\nS\r\nITM 1 x 1 1\r\n\r\n; note\r\nENDITEM\r\nENDDEF\r\n" + kHalt,
          "LEV1.MAP:4:1: warning: a line in a store block that is no ITEM line: skipped (did "
          "you mean ITEM?) [store-line-skipped]\n"
          "LEV1.MAP:6:3: warning: a line in a store block that is no ITEM line: skipped "
          "[store-line-skipped]\n"
          "LEV1.MAP:9:1: warning: HALT before any DEFMAP block: the main area is not written "
          "[no-main-area]\n"
          "0 errors, 3 warnings\n"},
      CheckCase{"ItemSlot",
                "DEFCITY 1\r\nMAGIC\r\nM\r\nITEM 10 Ten\r\nITEM x Ex\r\nITEM\r\nITEM "
                "0\r\nENDITEM\r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:4:6: warning: item slot 10 is outside 1 to 9: this item line writes "
                "nothing [item-slot]\n"
                "LEV1.MAP:5:6: warning: 'x' is no slot number: this item line writes nothing "
                "[item-slot]\n"
                "LEV1.MAP:6:1: warning: the item line has no slot: this item line writes nothing "
                "[item-slot]\n"
                "LEV1.MAP:7:6: warning: item slot 0 is outside 1 to 9: this item line writes "
                "nothing [item-slot]\n"
                "LEV1.MAP:10:1: warning: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n"
                "0 errors, 5 warnings\n"},
      CheckCase{"DuplicateItemSlot",
                "DEFCITY 1\r\nARMOR\r\nA\r\nITEM 2 Helm 5 1\r\nENDITEM\r\nARMOR\r\nB\r\nITEM 2 "
                "Cap 3 1\r\nENDITEM\r\nWEAPON\r\nW\r\nITEM 2 Axe 9 2\r\nENDITEM\r\nENDDEF\r\n"
                "DEFCITY 2\r\nARMOR\r\nC\r\nITEM 2 Boot 4 1\r\nENDITEM\r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:8:6: warning: slot 2 of the armor store is given again: this item "
                "replaces the one at line 4 [duplicate-item-slot]\n"
                "LEV1.MAP:21:1: warning: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n"
                "0 errors, 2 warnings\n"},
      CheckCase{"ItemWords",
                "DEFCITY 1\r\nARMOR\r\nA\r\nITEM 2 War Axe 120 5\r\nITEM 3 Helm 1 2 3 "
                "4\r\nENDITEM\r\nMAGIC\r\nM\r\n"
                "ITEM 1 Fire Ball Wand 10 2 3\r\nENDITEM\r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:4:12: warning: 'Axe' is no number (decimal, or $ and hexadecimal, within "
                "32 bits): Value1 is stored as 0 [bad-number]\n"
                "LEV1.MAP:4:20: warning: the armor store reads 5 words of an item line (ITEM, "
                "slot, name, 2 values): the last word, '5', is ignored; a name with blanks writes "
                "them as underscores: 'War_Axe' [item-words]\n"
                "LEV1.MAP:5:17: warning: the armor store reads 5 words of an item line (ITEM, "
                "slot, name, 2 values): the 2 words from '3' on are ignored [item-words]\n"
                "LEV1.MAP:9:13: warning: 'Ball' is no number (decimal, or $ and hexadecimal, "
                "within 32 bits): Value1 is stored as 0 [bad-number]\n"
                "LEV1.MAP:9:18: warning: 'Wand' is no number (decimal, or $ and hexadecimal, "
                "within 32 bits): Value2 is stored as 0 [bad-number]\n"
                "LEV1.MAP:9:26: warning: the magic store reads 6 words of an item line (ITEM, "
                "slot, name, 3 values): the 2 words from '2' on are ignored; a name with blanks "
                "writes them as underscores: 'Fire_Ball_Wand' [item-words]\n"
                "LEV1.MAP:12:1: warning: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n"
                "0 errors, 7 warnings\n"},
      CheckCase{"ItemValues",
                "DEFCITY 1\r\nMAGIC\r\nM\r\nITEM 1 Orb 5 2\r\nITEM 2 Wand\r\nITEM 3\r\nENDITEM\r\n"
                "ARMOR\r\nA\r\nITEM 1 Helm 40\r\nITEM 2 Cap 1 1\r\nENDITEM\r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:4:15: warning: the magic store reads 3 values of an item line: this one "
                "gives 2, so Value3 is stored as 0 [item-values]\n"
                "LEV1.MAP:5:12: warning: the magic store reads 3 values of an item line: this one "
                "gives none, so Value1, Value2 and Value3 are stored as 0 [item-values]\n"
                "LEV1.MAP:6:7: warning: the magic store reads 3 values of an item line: this one "
                "gives no name and no value, so Value1, Value2 and Value3 are stored as 0 "
                "[item-values]\n"
                "LEV1.MAP:10:15: warning: the armor store reads 2 values of an item line: this one "
                "gives 1, so Value2 is stored as 0 [item-values]\n"
                "LEV1.MAP:14:1: warning: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n"
                "0 errors, 5 warnings\n"},
      CheckCase{"BadNumber",
                "DEFCITY 4 ; harbour\r\nEQUIP\r\nE\r\nITEM 1 Rope 1,200 $G "
                "-x\r\nENDITEM\r\nENDDEF\r\nDEFCITY\r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:1:13: warning: the city number is the line's last word, 'HARBOUR', which "
                "is no number: this block defines city 0 [bad-number]\n"
                "LEV1.MAP:4:13: warning: '1,200' is no number (decimal, or $ and hexadecimal, "
                "within 32 bits): Value1 is stored as 0 [bad-number]\n"
                "LEV1.MAP:4:19: warning: '$G' is no number (decimal, or $ and hexadecimal, within "
                "32 bits): Value2 is stored as 0 [bad-number]\n"
                "LEV1.MAP:4:22: warning: '-x' is no number (decimal, or $ and hexadecimal, within "
                "32 bits): Value3 is stored as 0 [bad-number]\n"
                "LEV1.MAP:7:1: warning: DEFCITY without a number: this block defines city 0 "
                "[bad-number]\n"
                "LEV1.MAP:7:1: warning: city 0 is defined again: this block replaces the one at "
                "line 1 [duplicate-city]\n"
                "LEV1.MAP:9:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "0 errors, 7 warnings\n"},
      CheckCase{"NumberNarrowed",
                "DEFCITY 1\r\nMAGIC\r\nM\r\nITEM 1 Orb 3000000000 300 70000\r\nITEM 2 Wand -5 -128 "
                "-32768\r\n"
                "ITEM 3 Rod 1 -129 65535\r\nENDITEM\r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:4:12: warning: '3000000000' is no number (decimal, or $ and hexadecimal, "
                "within 32 bits): Value1 is stored as 0 [bad-number]\n"
                "LEV1.MAP:4:23: warning: 300 does not fit the 8 bits of Value2: 44 is stored "
                "[number-narrowed]\n"
                "LEV1.MAP:4:27: warning: 70000 does not fit the 16 bits of Value3: 4464 is stored "
                "[number-narrowed]\n"
                "LEV1.MAP:6:14: warning: -129 does not fit the 8 bits of Value2: 127 is stored "
                "[number-narrowed]\n"
                "LEV1.MAP:9:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "0 errors, 5 warnings\n"},
      CheckCase{"NameCut",
                "DEFCITY 1\r\nNAME\r\n  Twenty-five characters!\r\nEQUIP\r\n  " +
                    std::string(40, 's') + "  \r\nITEM 1 " + std::string(45, 'n') +
                    " 1 1 1\r\nENDITEM\r\nBAR\r\n   The Prancing Pony of Bree  \r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:3:21: warning: the city name has 25 characters: only the first 20 are "
                "stored, '  Twenty-five charac' [name-cut]\n"
                "LEV1.MAP:5:33: warning: the store name has 40 characters: only the first 30 are "
                "stored, 'ssssssssssssssssssssssssssssss' [name-cut]\n"
                "LEV1.MAP:6:48: warning: the item name has 45 characters: only the first 40 are "
                "stored, 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn' [name-cut]\n"
                "LEV1.MAP:9:24: warning: the bar name has 25 characters: only the first 20 are "
                "stored, 'The Prancing Pony of' [name-cut]\n"
                "LEV1.MAP:11:1: warning: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n"
                "0 errors, 5 warnings\n"},
      CheckCase{"Utf8Name",
                "DEFCITY 1\r\nNAME\r\nFr\u00f8stg\u00e5te\r\nWEAPON\r\n  Sm\u00e9dja  \r\n"
                "ITEM 1 \u00d6x_of_Kr\u00f6n 5 1\r\nITEM 2 Dagger\x82 1 1\r\nENDITEM\r\n"
                "BAR\r\nThe \u2248 Inn\r\nENDDEF\r\n" +
                    kHalt,
                "LEV1.MAP:3:3: warning: the city name 'Frøstgåte' holds UTF-8, but the game draws "
                "every byte as a character of code page 437: 'Fr├╕stg├Ñte' [utf8-name]\n"
                "LEV1.MAP:5:5: warning: the store name 'Smédja' holds UTF-8, but the game draws "
                "every byte as a character of code page 437: 'Sm├⌐dja' [utf8-name]\n"
                "LEV1.MAP:6:8: warning: the item name 'Öx of Krön' holds UTF-8, but the game draws "
                "every byte as a character of code page 437: '├ûx of Kr├╢n' [utf8-name]\n"
                "LEV1.MAP:10:5: warning: the bar name 'The ≈ Inn' holds UTF-8, but the game draws "
                "every byte as a character of code page 437: 'The Γëê Inn' [utf8-name]\n"
                "LEV1.MAP:12:1: warning: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n"
                "0 errors, 5 warnings\n"},
      CheckCase{"LongLine",
                "DEFCITY 1" + std::string(300, ' ') + "\r\nENDDEF\r\nHALT" + std::string(252, ' ') +
                    "x\r\n",
                "LEV1.MAP:1:256: warning: the line has 309 characters: only its first 255 count "
                "[long-line]\n"
                "LEV1.MAP:3:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "LEV1.MAP:3:256: warning: the line has 257 characters: only its first 255 count "
                "[long-line]\n"
                "0 errors, 3 warnings\n"},
      CheckCase{"DuplicateCityAndCityZero",
                "DEFCITY 0\r\nENDDEF\r\nDEFCITY 2\r\nENDDEF\r\nDEFCITY $2\r\nENDDEF\r\n" + kHalt,
                "LEV1.MAP:1:9: warning: city 0 can never be placed: only the digits 1 to 9 place "
                "cities on a grid [city-zero]\n"
                "LEV1.MAP:5:1: warning: city 2 is defined again: this block replaces the one at "
                "line 3 [duplicate-city]\n"
                "LEV1.MAP:7:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "0 errors, 3 warnings\n"},
      CheckCase{"DuplicateSubArea", "DEFSUBMAP 1\r\n" + Grid() + "DEFSUBMAP 1\r\n" + Grid() + kHalt,
                "LEV1.MAP:102:1: warning: sub-area 1 is drawn again: this block replaces the one "
                "at line 1 [duplicate-sub-area]\n"
                "LEV1.MAP:203:1: warning: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n"
                "0 errors, 2 warnings\n"},
      CheckCase{
          "GridBytes",
          "DEFSUBMAP 1\r\n" +
              Grid({std::string(98, 'G'), std::string(150, 'W'), "", G(40) + "\t\t" + G(58),
                    G(10) + "\x07" + G(89), G(20) + "\u2248\u2248" + G(74), G(5) + ".." + G(93),
                    "A$<0q" + G(95), G(30) + "\xB0" + G(68)}) +
              "DEFMAP\r\n" + Grid({"A$<0" + G(96)}),
          "LEV1.MAP:2:99: warning: row 1 of the grid is 98 bytes long: columns 99 to 100 are grass "
          "[grid-row-length]\n"
          "LEV1.MAP:3:101: warning: row 2 of the grid is 150 bytes long: the 50 after column 100 "
          "are ignored [grid-row-length]\n"
          "LEV1.MAP:4:1: warning: row 3 of the grid is empty: all its cells are grass "
          "[grid-row-length]\n"
          "LEV1.MAP:5:41: warning: 2 tabs are 2 cells of grass: an editor shows a tab wider, so "
          "the cells after it look shifted [tab]\n"
          "LEV1.MAP:6:11: warning: the control character 0x07 gives a cell of grass "
          "[control-byte]\n"
          "LEV1.MAP:7:21: warning: '≈≈' is 6 bytes in the file, 6 cells of grass: a grid takes one "
          "byte a cell (water is 'W') [utf8]\n"
          "LEV1.MAP:8:6: warning: '.' is no glyph of a grid: it gives grass (2 cells) "
          "[default-glyph]\n"
          "LEV1.MAP:9:1: warning: 'A' is an entrance only in the main area: in a sub-area it gives "
          "grass [default-glyph]\n"
          "LEV1.MAP:9:4: warning: '0' gives grass: the digits 1 to 9 place cities [default-glyph]\n"
          "LEV1.MAP:9:5: warning: 'q' is no glyph of a grid: it gives grass [default-glyph]\n"
          "LEV1.MAP:10:31: warning: '\u2591' is no glyph of a grid: it gives grass (desert is 'D') "
          "[default-glyph]\n"
          "LEV1.MAP:10:100: warning: row 9 of the grid is 99 bytes long: column 100 is grass "
          "[grid-row-length]\n"
          "LEV1.MAP:103:2: warning: '$' is treasure only in a sub-area: in the main area it gives "
          "grass [default-glyph]\n"
          "LEV1.MAP:103:3: warning: '<' is an exit only in a sub-area: in the main area it gives "
          "grass [default-glyph]\n"
          "LEV1.MAP:103:4: warning: '0' gives grass: the digits 1 to 9 place cities "
          "[default-glyph]\n"
          "0 errors, 15 warnings\n"},
      CheckCase{
          "Placements",
          "DEFCITY 1\r\nENDDEF\r\nDEFCITY 2\r\nENDDEF\r\nDEFCITY 3\r\nENDDEF\r\nDEFSUBMAP 1\r\n" +
              GridWith(3, 4, '1') + "DEFMAP\r\n" +
              GridWith(20, 1, '2').replace(9 * 102, 100, "1" + G(9) + "7" + G(9) + "AB" + G(78)),
          "LEV1.MAP:5:1: warning: city 3 is on none of the grids of this map source "
          "[city-not-placed]\n"
          "LEV1.MAP:118:1: warning: city 1 is placed again: first in sub-area 1 at row 3, column 4 "
          "[city-placed-twice]\n"
          "LEV1.MAP:118:11: warning: city 7 is placed here, but this map source defines no city 7 "
          "[undefined-city]\n"
          "LEV1.MAP:118:22: warning: an entrance to sub-area 2, which this map source does not "
          "draw [undefined-sub-area]\n"
          "0 errors, 4 warnings\n"},
      CheckCase{"NoMainArea", kHalt,
                "LEV1.MAP:1:1: warning: HALT before any DEFMAP block: the main area is not written "
                "[no-main-area]\n"
                "0 errors, 1 warning\n"},
      CheckCase{"TextAfterTheMainArea", "DEFMAP\r\n" + Grid() + "\r\n   \r\nENDDEF\r\nmore\r\n",
                "LEV1.MAP:104:1: warning: 2 lines after the main area's 100 rows are never read "
                "[text-after-main-area]\n"
                "0 errors, 1 warning\n"},
      // The report that vellmake --merge left beside the map source: each conflict at its
      // line, among the check's own problems; lines of another form are passed over.
      CheckCase{"MergeConflict",
                "DEFCITY 1\r\nNAME\r\nUno\r\nBNK\r\nENDDEF\r\nDEFMAP\r\n" + GridWith(5, 5, '1'),
                "LEV1.MAP:3:1: error: merge conflict: city 1, NAME: base 'One', ours 'Uno', theirs "
                "'Eins'; ours stands here until you resolve it and remove LEV1.MAP.conflicts "
                "[merge-conflict]\n"
                "LEV1.MAP:4:1: warning: unknown city command 'BNK': skipped (did you mean BANK?) "
                "[unknown-city-command]\n"
                "LEV1.MAP:7:10: error: merge conflict: the main area, row 1, column 10: base 'G', "
                "ours 'F', theirs 'W'; ours stands here until you resolve it and remove "
                "LEV1.MAP.conflicts [merge-conflict]\n"
                "2 errors, 1 warning\n",
                "levels/LEV1.MAP:7:10: conflict: the main area, row 1, column 10: base 'G', ours "
                "'F', theirs 'W'\n"
                "a line of another form\n"
                "LEV1.MAP:3:1: conflict: city 1, NAME: base 'One', ours 'Uno', theirs 'Eins'\r\n"}};
  // The vector is never freed, so the loops below can hold references to its cases without copying
  // them.
  return *cases;
}

// Makes one test for each row, with names such as Cases/CheckTest.GivesItsReport/Clean, so a
// single case can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, CheckTest, testing::ValuesIn(CheckCases()),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                           // Without a naming function the tests would be numbered, and the
                           // numbers would shift when a case is inserted.
                           return info.param.name;
                         });

// Every check of the list has a case of its own in the table.
TEST(CheckTableTest, EveryCheckHasACase) {
  // Joins the expected texts, not fresh reports. CheckTest already requires the two to be equal,
  // so searching the expectations is enough and nothing is checked twice.
  std::string reports;
  for (const CheckCase& c : CheckCases()) reports += c.report;
  // Walks the list of checks rather than the cases, so a check added without a case fails here and
  // is named in the message.
  for (const CheckInfo& check : AllChecks()) {
    // The brackets and the line end keep one name from being found inside another: "[utf8]" is not
    // satisfied by "[utf8-name]", nor "tab" by a word of some message.
    EXPECT_NE(reports.find("[" + std::string(check.name) + "]\n"), std::string::npos) << check.name;
  }
}

TEST(CheckTableTest, TheListIsInCheckOrderWithNamesOfTheirOwn) {
  std::set<std::string_view> names;
  for (size_t i = 0; i < AllChecks().size(); ++i) {
    // Position and enum value must agree, so that a check's value can serve as its index in the
    // list. A check inserted or moved in just one of the two places shifts the rest and fails
    // here.
    EXPECT_EQ(static_cast<size_t>(AllChecks()[i].check), i);
    // insert gives false for a name already in the set, which catches two checks under one name;
    // in the brackets of a report they could not be told apart.
    EXPECT_TRUE(names.insert(AllChecks()[i].name).second) << AllChecks()[i].name;
  }
}

TEST(CheckReportTest, JsonHasEachProblemWithItsPlacesFixAndTheCounts) {
  const nlohmann::json document = nlohmann::json::parse(
      ReportOf("DEFCITY 1\r\nARMOR\r\nS\r\nITEM 1 A 1,5 1\r\nBANK\r\nENDDEF\r\n" + kHalt,
               /*json=*/true));
  EXPECT_EQ(document["file"], "LEV1.MAP");
  // The open store is the error; the bad number and the HALT are the two warnings.
  EXPECT_EQ(document["errors"], 1);
  EXPECT_EQ(document["warnings"], 2);
  EXPECT_EQ(document["unlisted"], 0);
  // Must end the test when it fails, because indexing a const JSON array past its end is undefined
  // behaviour.
  ASSERT_EQ(document["problems"].size(), 3u);
  const nlohmann::json& number = document["problems"][0];
  EXPECT_EQ(number["line"], 4);
  EXPECT_EQ(number["column"], 10);
  // The end is the column after the last byte: 1,5 fills columns 10 to 12, which gives 13.
  EXPECT_EQ(number["end_column"], 13);
  EXPECT_EQ(number["severity"], "warning");
  EXPECT_EQ(number["check"], "bad-number");
  // Without related places the key is still there, with an empty list, while fix is left out
  // altogether. A reader of the JSON has to test for the one by size and for the other by
  // presence.
  EXPECT_TRUE(number["related"].empty());
  EXPECT_FALSE(number.contains("fix"));
  const nlohmann::json& store = document["problems"][1];
  EXPECT_EQ(store["line"], 5);
  EXPECT_EQ(store["column"], 1);
  // BANK fills columns 1 to 4, and the end is exclusive here too.
  EXPECT_EQ(store["end_column"], 5);
  EXPECT_EQ(store["severity"], "error");
  EXPECT_EQ(store["check"], "store-not-closed");
  // Ends the test if the list is empty, since the lines below read its first entry.
  ASSERT_EQ(store["related"].size(), 1u);
  EXPECT_EQ(store["related"][0]["line"], 2);
  EXPECT_EQ(store["related"][0]["column"], 1);
  EXPECT_EQ(store["related"][0]["message"], "the store block opened here");
  // The line ENDITEM goes in before line 5, with the line end the file has.
  EXPECT_EQ(store["fix"], nlohmann::json::parse(R"({"title": "insert ENDITEM", "edits": [
      {"line": 5, "column": 1, "end_line": 5, "end_column": 1, "text": "ENDITEM\r\n"}]})"));
  EXPECT_EQ(document["problems"][2]["check"], "no-main-area");
}

// Columns of a fix's edits are bytes, as the problem's own: after "≈" (3 bytes) the tab
// is at byte 4, column 5.
TEST(CheckReportTest, JsonEditsCountBytesAsTheProblemsDo) {
  // Counted in characters the tab would be at column 2, so this row tells the two ways of counting
  // apart. It is 3 + 1 + 98 = 102 bytes long, 2 over the limit, but that problem lies further
  // right and sorts after the tab.
  const nlohmann::json document = nlohmann::json::parse(
      ReportOf("DEFSUBMAP 1\r\n" + Grid({"\u2248\t" + G(98)}) + kHalt, /*json=*/true));
  // Index 0 is the problem at column 1, where the row's first character stands; the tab at column
  // 4 comes next.
  const nlohmann::json& tab = document["problems"][1];
  // Ends the test if another problem stands here, because the lines below would then read a fix
  // that may not exist.
  ASSERT_EQ(tab["check"], "tab");
  EXPECT_EQ(tab["column"], 4);
  // Compared with the problem's own columns rather than with numbers, so the edit has to cover
  // exactly the bytes that are reported.
  EXPECT_EQ(tab["fix"]["edits"][0]["column"], tab["column"]);
  EXPECT_EQ(tab["fix"]["edits"][0]["end_column"], tab["end_column"]);
  // One byte of grass replaces the one byte of the tab, so the cells after it keep their columns
  // and the grid converts to the same cells as before.
  EXPECT_EQ(tab["fix"]["edits"][0]["text"], "G");
}

TEST(CheckReportTest, WithWarningsAsErrorsEveryProblemIsAnError) {
  // Set up by hand because the option belongs to the writers and ReportOf has no parameter for it.
  MapSource source;
  source.OpenText(kHalt);
  // HALT alone gives one problem, a warning, so its change to an error can be seen with nothing
  // else in the way. The result is const and written out twice: the severity changes in the
  // output, not in the result.
  const CheckResult result = CheckMapSource(source);
  // The counts follow the changed severity. The one problem moves to the errors, giving "1 error,
  // 0 warnings", where NoMainArea in the table expects "0 errors, 1 warning" from the same source.
  EXPECT_EQ(ProblemsAsText("LEV1.MAP", result, {.warnings_are_errors = true}),
            "LEV1.MAP:1:1: error: HALT before any DEFMAP block: the main area is not written "
            "[no-main-area]\n1 error, 0 warnings\n");
  // With a single problem in the result, finding the severity once is enough. The search includes
  // the blank after the colon, so it depends on the layout of the JSON text as well as on the
  // value.
  EXPECT_NE(ProblemsAsJson("LEV1.MAP", result,
                           {.format = ReportFormat::kJson, .warnings_are_errors = true})
                .find("\"severity\": \"error\""),
            std::string::npos);
}

// The check and the compile read the same source the same way: every case of the table,
// the fuzz seeds and the example levels.
TEST(CheckAgreementTest, TheCheckReportsWhereTheCompileStops) {
  // Gathered from three places first, so that one loop can run the comparison over all of them.
  std::vector<std::string> sources;
  // Takes the source and leaves out the conflicts of a case. Many of these sources are wrong on
  // purpose, which makes them useful here: they stop the compile in many different ways.
  for (const CheckCase& c : CheckCases()) sources.push_back(c.source);
  // The entries come in no fixed order, which does not matter because the sources are compared one
  // at a time. A folder that does not exist throws and fails the test, so the seeds cannot drop
  // out unnoticed.
  for (const auto& entry : std::filesystem::directory_iterator(test::ExamplesFolder() / ".." /
                                                               "fuzz" / "seeds" / "compile")) {
    // Seeds are taken whatever their extension, unlike the levels below.
    sources.push_back(test::ReadFile(entry.path()));
  }
  // This iterator does not go down into subfolders. The extension is compared as written, so a
  // level has to end in upper-case .MAP to be included.
  for (const auto& entry : std::filesystem::directory_iterator(test::ExamplesFolder())) {
    // examples/ also holds the CI recipe's folder.
    if (entry.path().extension() == ".MAP") sources.push_back(test::ReadFile(entry.path()));
  }
  for (const std::string& source : sources) {
    // A new folder for each source, so no file left by one can influence the next. This matters
    // because a compile keeps the other records of a LEV1.SUB that it finds.
    test::ScratchFolder folder;
    // An empty string means that the check and the compile agree; otherwise the text is the
    // disagreement. EXPECT lets the remaining sources run after a failure. The first 300 bytes of
    // the source tell which one it was, since printing it whole would fill the log: one grid alone
    // is 10200 bytes. An empty source is no problem, because substr from position 0 is valid on
    // it.
    EXPECT_EQ(test::CheckDisagreement(source, folder.path()), "") << source.substr(0, 300);
  }
}

}  // namespace
}  // namespace vell
