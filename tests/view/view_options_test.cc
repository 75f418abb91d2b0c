/*
 * Checks how ParseViewOptions turns a list of arguments into a ViewOptions, or into the text of a
 * complaint. An empty return means the command line was accepted. The table-driven suite covers
 * refusals and looks only at the returned text, while the plain tests first assert an empty return
 * and then read the filled fields. Each parse gets its own ViewOptions, so no value set by one
 * command line can show up in the checks of another.
 */
#include "view/view_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vell {
namespace {

// One refused command line and the complete message it must give; the texts are compared whole, so
// rewording a message means changing its rows here.
struct OptionsCase {
  std::vector<std::string> arguments;
  std::string problem;
};

class WrongCommandLineTest : public testing::TestWithParam<OptionsCase> {};

// Says nothing about what a refused command line leaves in the options.
TEST_P(WrongCommandLineTest, NamesTheOptionAndTheValue) {
  ViewOptions options;
  EXPECT_EQ(ParseViewOptions(GetParam().arguments, options), GetParam().problem);
}

// Messages about values use the long name even when the short one was typed, so -s 4x complains
// about --scale, but -jx is reported as -j. The scale range rows also pass --png, because --scale
// without it is refused for another reason. 4294967300 is 2^32 + 4: cut to 32 bits it would become
// 4 and wrongly pass as a scale. In the -c row, -1 is taken as the value despite its dash. The
// a.mod row has no other output option, so the operand alone rules out --columns.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WrongCommandLineTest,
    testing::Values(
        OptionsCase{{}, "which level?"},
        OptionsCase{{"--json", "a", "b"}, "--json shows one level at a time"},
        OptionsCase{{"a", "-m", "b"}, "--map writes one level at a time"},
        OptionsCase{{"--bogus", "a"}, "unknown option --bogus"},
        OptionsCase{{"-q", "a"}, "unknown option -q"},
        OptionsCase{{"--city", "12", "a"}, "--city wants a city number from 0 to 9, not '12'"},
        OptionsCase{{"--city", "99999999999", "a"},
                    "--city wants a city number from 0 to 9, not '99999999999'"},
        OptionsCase{{"-c", "-1", "a"}, "--city wants a city number from 0 to 9, not '-1'"},
        OptionsCase{{"--city=two", "a"}, "--city wants a city number from 0 to 9, not 'two'"},
        OptionsCase{{"a", "--city"}, "--city wants a value"},
        OptionsCase{{"--area", "4", "a"}, "--area wants main, 1, 2 or 3, not '4'"},
        OptionsCase{{"--png", "p", "--scale", "0", "a"},
                    "--scale wants a number of pixels from 1 to 32, not '0'"},
        OptionsCase{{"--png", "p", "--scale", "33", "a"},
                    "--scale wants a number of pixels from 1 to 32, not '33'"},
        OptionsCase{{"--png", "p", "-s", "4x", "a"},
                    "--scale wants a number of pixels from 1 to 32, not '4x'"},
        OptionsCase{{"--png", "p", "-s", "4294967300", "a"},
                    "--scale wants a number of pixels from 1 to 32, not '4294967300'"},
        OptionsCase{{"--scale", "8", "a"}, "--scale goes with --png"},
        OptionsCase{{"--color=sometimes", "a"},
                    "--color wants auto, always or never, not 'sometimes'"},
        OptionsCase{{"--json=yes", "a"}, "--json takes no value"},
        OptionsCase{{"-jx", "a"}, "-j takes no value"},
        OptionsCase{{"--json", "--map", "a"}, "--json and --map exclude each other"},
        OptionsCase{{"--diff", "a"}, "--diff compares two levels: OLD NEW"},
        OptionsCase{{"--diff", "a", "b", "c"}, "--diff compares two levels: OLD NEW"},
        OptionsCase{{"--diff", "--map", "a", "b"}, "--diff and --map exclude each other"},
        OptionsCase{{"--grid", "a"}, "--grid goes with --png"},
        OptionsCase{{"--columns", "50", "a"},
                    "--columns wants two columns from 1 to 100, the first not after the "
                    "second, as A-B, not '50'"},
        OptionsCase{{"--columns=60-50", "a"},
                    "--columns wants two columns from 1 to 100, the first not after the "
                    "second, as A-B, not '60-50'"},
        OptionsCase{{"--columns", "0-10", "a"},
                    "--columns wants two columns from 1 to 100, the first not after the "
                    "second, as A-B, not '0-10'"},
        OptionsCase{{"--columns", "1-101", "a"},
                    "--columns wants two columns from 1 to 100, the first not after the "
                    "second, as A-B, not '1-101'"},
        OptionsCase{{"--columns", "1-50", "--json", "a"},
                    "--columns goes with the text view of a level"},
        OptionsCase{{"--columns", "1-50", "--png", "p", "a"},
                    "--columns goes with the text view of a level"},
        OptionsCase{{"--columns", "1-50", "a.mod"},
                    "--columns goes with the text view of a level"}));

TEST(ViewOptionsTest, GridAndColumns) {
  ViewOptions options;
  ASSERT_EQ(ParseViewOptions({"-g", "--png", "out", "lev1"}, options), "");
  EXPECT_TRUE(options.grid);
  ViewOptions columns;
  ASSERT_EQ(ParseViewOptions({"--columns", "51-100", "lev1"}, columns), "");
  // Must stop the test when no range was stored, since the next lines reach through it.
  ASSERT_TRUE(columns.columns);
  EXPECT_EQ(columns.columns->first, 51);
  EXPECT_EQ(columns.columns->last, 100);
  ViewOptions one;
  ASSERT_EQ(ParseViewOptions({"--columns=7-7", "lev1"}, one), "");
  // Both ends belong to the range, so 7-7 is one column, not zero.
  EXPECT_EQ(one.columns->count(), 1);
}

// Mixes the accepted spellings: a value after an equals sign, as the next argument, or joined to a
// short option as in -s32.
TEST(ViewOptionsTest, ReadsOptionsBeforeAndAfterTheLevel) {
  ViewOptions options;
  ASSERT_EQ(ParseViewOptions({"lev1", "--city=7", "-a", "main", "--png", "out", "-s32", "--json",
                              "--color=never"},
                             options),
            "");
  EXPECT_EQ(options.operands, std::vector<std::string>{"lev1"});
  EXPECT_EQ(options.selection.city, 7);
  // The main area is stored as 0.
  EXPECT_EQ(options.selection.area, 0);
  EXPECT_EQ(options.png_folder, "out");
  EXPECT_EQ(options.scale, 32);
  // --json may be combined with --png, though not with --map.
  EXPECT_EQ(options.output, ViewOptions::Output::kJson);
  EXPECT_EQ(options.colors, ViewOptions::Colors::kNever);
}

// --diff needs exactly two operands, so the empty result already shows that both dashed names were
// counted as such.
TEST(ViewOptionsTest, AfterTwoDashesEverythingIsAnOperand) {
  ViewOptions options;
  ASSERT_EQ(ParseViewOptions({"-d", "--", "--old", "-new"}, options), "");
  EXPECT_TRUE(options.diff);
  EXPECT_EQ(options.operands, (std::vector<std::string>{"--old", "-new"}));
}

TEST(ViewOptionsTest, ColorAloneMeansAlwaysAndHelpNeedsNoLevel) {
  ViewOptions options;
  // The value of --color can be left out, so the a that follows stays the level; read as a value
  // it would be refused.
  ASSERT_EQ(ParseViewOptions({"--color", "a"}, options), "");
  EXPECT_EQ(options.colors, ViewOptions::Colors::kAlways);
  ViewOptions help;
  // Without --help, a command line naming no level is answered with "which level?".
  ASSERT_EQ(ParseViewOptions({"--help"}, help), "");
  EXPECT_TRUE(help.help);
  ViewOptions leading_zero;
  // The limit is on the number, not its digits: 07 is read as 7, while 12 is refused.
  ASSERT_EQ(ParseViewOptions({"--city", "07", "a"}, leading_zero), "");
  EXPECT_EQ(leading_zero.selection.city, 7);
}

}  // namespace
}  // namespace vell
