/*
 * Checks how a JSON report from vellmake --check is read and then placed on the map.
 * ReadCheckReport turns the file into a CheckReport or gives one error text that names what is
 * wrong. PlaceProblems afterwards takes the map source and adds to a problem the grid cells its
 * columns cover, or the city whose block its line is in. The reading tests use a real run of the
 * checker and damaged reports; the placing tests build their report in memory and so do not depend
 * on the reader.
 */
#include "view/html_check_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/map_text.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {

// A cell as "area:row,column" in the messages of a failed test.
void PrintTo(const CheckReport::Cell& cell, std::ostream* out) {
  *out << cell.area << ":" << cell.row << "," << cell.column;
}

namespace {

using Cell = CheckReport::Cell;

// The report comes from a real run, so a change in the checker's JSON that the reader does not
// follow fails here. The 19 problems are the 1 error and the 18 warnings in one list.
TEST(ReadCheckReportTest, ReadsWhatTheCheckWrites) {
  test::ScratchFolder folder;
  folder.Write("BROKEN.MAP", test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP"));
  const test::LoggedRun check =
      test::RunLogged({"--check", "--format=json", "broken"}, folder.path());
  folder.Write("report.json", check.output);
  CheckReport report;
  std::string error;
  ASSERT_TRUE(ReadCheckReport((folder / "report.json").string(), report, error)) << error;
  EXPECT_EQ(report.file, "BROKEN.MAP");
  EXPECT_EQ(report.errors, 1);
  EXPECT_EQ(report.warnings, 18);
  ASSERT_EQ(report.problems.size(), 19u);
  const CheckReport::Problem& store = report.problems[5];
  EXPECT_EQ(store.place.line, 9);
  EXPECT_EQ(store.place.column, 1);
  EXPECT_EQ(store.severity, "error");
  EXPECT_EQ(store.check, "store-not-closed");
  ASSERT_EQ(store.related.size(), 1u);
  EXPECT_EQ(store.related[0].line, 4);
  EXPECT_EQ(store.related[0].message, "the store block opened here");
  const CheckReport::Problem& utf8 = report.problems[12];
  EXPECT_EQ(utf8.check, "utf8");
  // The sign is 3 bytes in UTF-8, so three of them and the two quotes are the first 11 bytes of
  // the message. Columns count bytes too: the stretch is 9 wide, not 3.
  EXPECT_EQ(utf8.message.substr(0, 11), "'\u2248\u2248\u2248'");
  EXPECT_EQ(utf8.place.end_column - utf8.place.column, 9);
}

struct BadReport {
  std::string bytes;
  std::string problem;  // after "report.json: "
};

class BadReportTest : public testing::TestWithParam<BadReport> {};

TEST_P(BadReportTest, IsNamedWithWhatIsMissing) {
  test::ScratchFolder folder;
  folder.Write("report.json", GetParam().bytes);
  const std::string path = (folder / "report.json").string();
  CheckReport report;
  std::string error;
  EXPECT_FALSE(ReadCheckReport(path, report, error));
  EXPECT_EQ(error, path + ": " + GetParam().problem);
}

const char kWrong[] = "no report of vellmake --check --format=json: ";

// A number given as text counts as missing, and a problem's own fields are named ahead of counts
// that are missing as well. The last input is 9 bytes long, so the parser meets its end at column
// 10.
INSTANTIATE_TEST_SUITE_P(
    Reports, BadReportTest,
    testing::Values(
        BadReport{"[]", std::string(kWrong) + "no object"},
        BadReport{"{\"problems\": []}", std::string(kWrong) + "no text \"file\""},
        BadReport{"{\"file\": \"A.MAP\"}", std::string(kWrong) + "no list \"problems\""},
        BadReport{"{\"file\": \"A.MAP\", \"problems\": [{\"line\": \"3\"}]}",
                  std::string(kWrong) + "no number \"line\""},
        BadReport{"{\"file\": \"A.MAP\", \"problems\": [], \"errors\": 0}",
                  std::string(kWrong) + "no number \"warnings\""},
        BadReport{"{\"file\": ", std::string(kWrong) +
                                     "parse error at line 1, column 10: syntax error while "
                                     "parsing value - unexpected end of input; expected '[', "
                                     "'{', or a literal"}));

// The system's reason follows the path directly, without the words of kWrong, which are for a file
// that could be read but holds no report.
TEST(ReadCheckReportTest, AReportThatIsNotThereIsNamed) {
  test::ScratchFolder folder;
  const std::string path = (folder / "none.json").string();
  CheckReport report;
  std::string error;
  EXPECT_FALSE(ReadCheckReport(path, report, error));
  EXPECT_EQ(error, path + ": No such file or directory");
}

struct Placement {
  std::string name;
  int64_t line;
  int64_t column;
  int64_t end_column;
  std::vector<Cell> cells;
  // -1 is what a problem outside every city block keeps.
  int city = -1;
};

// gtest finds this through the namespace of its argument; without it a failed case would show the
// raw bytes of the struct.
void PrintTo(const Placement& c, std::ostream* out) { *out << c.name; }

class PlaceProblemsTest : public testing::TestWithParam<Placement> {};

// Lines 1 to 4 a city block; 5 the sub-area's header and 6 to 105 its rows; 106 the main
// area's header and 107 to 206 its rows.
const std::string kSource = "DEFCITY 1\r\nNAME\r\nHarbor\r\nENDDEF\r\nDEFSUBMAP 2\r\n" +
                            test::Grid() + "DEFMAP\r\n" + test::Grid();

TEST_P(PlaceProblemsTest, OnTheCellsOfTheStretchOfItsGridRowOrInItsCity) {
  CheckReport report;
  // The related places and cells start empty and the city keeps its default, so whatever is
  // compared below was put there by PlaceProblems.
  report.problems.push_back({{GetParam().line, GetParam().column, GetParam().end_column, ""},
                             "warning",
                             "x",
                             "m",
                             {},
                             {}});
  PlaceProblems(kSource, report);
  EXPECT_EQ(report.problems[0].cells, GetParam().cells);
  EXPECT_EQ(report.problems[0].city, GetParam().city);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlaceProblemsTest,
    testing::Values(Placement{"InACityBlock", 3, 1, 7, {}, 1},
                    Placement{"AnAreaHeader", 5, 1, 12, {}},
                    Placement{"FirstRowOfTheSubArea", 6, 1, 2, {{2, 1, 1}}},
                    Placement{
                        "AStretchOfThreeCells", 50, 5, 8, {{2, 45, 5}, {2, 45, 6}, {2, 45, 7}}},
                    Placement{"AnEmptyStretch", 105, 98, 98, {{2, 100, 98}}},
                    Placement{"PastTheLastColumn", 107, 101, 107, {{0, 1, 100}}},
                    Placement{"OverTheLastColumn", 206, 99, 103, {{0, 100, 99}, {0, 100, 100}}},
                    Placement{"AfterTheMainArea", 207, 1, 2, {}}),
    [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

}  // namespace
}  // namespace vell
