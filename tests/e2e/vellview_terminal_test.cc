// The built vellview in a pseudo-terminal, its output shown by the libvterm terminal
// emulator: colours, the screen's own background, a narrow terminal.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "runtime/virtual_screen.h"
#include "support/example_level.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "view/text_view.h"

namespace vell {
namespace {

using test::ScratchFolder;
using test::TerminalRun;

// Sets an environment variable for the programs this test starts, as long as it lives.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~Environment() { unsetenv(name_); }

 private:
  const char* name_;
};

bool SendsColours(const std::string& bytes) {
  return std::regex_search(bytes, std::regex("\x1b\\[[0-9;]*[0-9]m"));
}

class VellviewTerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("LEV1.MAP", test::ExampleSource());
    ASSERT_EQ(test::RunLogged({"lev1"}, folder_.path()).exit_code, 0);
  }
  // Tall enough for a whole area, so that nothing scrolls away.
  TerminalRun View(const std::vector<std::string>& arguments, int width = 120, int height = 150) {
    return test::RunInTerminal(arguments, folder_.path(), width, height, {}, test::VellviewPath());
  }
  ScratchFolder folder_;
};

TEST_F(VellviewTerminalTest, ItEndsOnTheScreenItsModelHolds) {
  TerminalRun terminal = View({"--area", "3", "lev1"}, 120, 40);
  EXPECT_EQ(terminal.exit_code, 0);
  VirtualScreen model(120, 40);
  Level level;
  ASSERT_EQ(ReadLevel(BaseName("LEV1", folder_.path()), level), "");
  ShowLevel(model.console(), level, Selection{std::nullopt, 3});
  EXPECT_EQ(test::Difference(test::SnapshotOf(model.console()), terminal.screen), "");
  EXPECT_NE(terminal.screen.Text().find("\n  City 5 at 56,51\nLegend:"), std::string::npos);
}

TEST_F(VellviewTerminalTest, ColoursOnTheTerminalsOwnBackground) {
  TerminalRun terminal = View({"--city", "1", "lev1"});
  EXPECT_EQ(terminal.exit_code, 0);
  EXPECT_EQ(terminal.screen.RowText(2), "\u25A0 City 1: Old Harbor");
  EXPECT_EQ(terminal.screen.At(1, 2).color, kLightRed);
  // No cell is given a background of its own: the terminal's stays.
  for (int row = 1; row <= terminal.screen.height; ++row) {
    for (int column = 1; column <= terminal.screen.width; ++column)
      ASSERT_EQ(terminal.screen.At(column, row).background, -1) << column << "," << row;
  }
  // Colours end with the view, for the shell's prompt.
  EXPECT_TRUE(terminal.bytes.ends_with("\x1b[0m"))
      << terminal.bytes.substr(terminal.bytes.size() - 20);
}

TEST_F(VellviewTerminalTest, NoColourWithNoColorSetOrWhenAskedForNone) {
  for (int asked = 0; asked < 2; ++asked) {
    std::optional<Environment> no_color;
    if (asked == 0) no_color.emplace("NO_COLOR", "1");
    TerminalRun terminal =
        View(asked == 0 ? std::vector<std::string>{"--area", "1", "lev1"}
                        : std::vector<std::string>{"--color=never", "--area", "1", "lev1"});
    EXPECT_EQ(terminal.exit_code, 0);
    EXPECT_FALSE(SendsColours(terminal.bytes)) << asked;
    // The same characters as in colour.
    EXPECT_EQ(terminal.screen.RowText(5).substr(0, 4 + 9), "  1 \u25B2\u25B2\u25B2");
    EXPECT_EQ(terminal.screen.At(5, 5).color, -1);
  }
  // An empty NO_COLOR asks for nothing; --color=always wins over NO_COLOR.
  {
    Environment empty("NO_COLOR", "");
    EXPECT_TRUE(SendsColours(View({"--area", "1", "lev1"}).bytes));
  }
  Environment no_color("NO_COLOR", "1");
  TerminalRun always = View({"--color=always", "--area", "1", "lev1"});
  EXPECT_TRUE(SendsColours(always.bytes));
  EXPECT_EQ(always.screen.At(5, 5).color, kLightGrey);  // a mountain
}

TEST_F(VellviewTerminalTest, ANarrowTerminalCutsMapRowsAndSaysSo) {
  TerminalRun terminal = View({"--area", "main", "lev1"}, 60, 150);
  EXPECT_EQ(terminal.exit_code, 0);
  const std::string text = terminal.screen.Text();
  // The note, wrapped at the terminal's edge.
  EXPECT_EQ(terminal.screen.RowText(1) + terminal.screen.RowText(2),
            "vellview: map rows need 104 columns; they are cut at 60, after column 56: "
            "--columns 57-100 shows the rest")
      << text.substr(0, 200);
  // Map rows 1 and 2 on consecutive screen rows, each cut at the edge.
  int first = 1;
  while (first < 150 && !terminal.screen.RowText(first).starts_with("  1 ")) ++first;
  ASSERT_LT(first, 150);
  EXPECT_EQ(terminal.screen.At(60, first).glyph, "\u00B7");
  EXPECT_TRUE(terminal.screen.RowText(first + 1).starts_with("    \u2248"));
  EXPECT_TRUE(terminal.screen.RowText(first + 9).starts_with(" 10 \u2248"));
  EXPECT_EQ(terminal.screen.RowText(first + 102), "  City 2 at 36,78");
  // A terminal wide enough gets no note.
  EXPECT_TRUE(View({"--area", "main", "lev1"}, 104, 150).screen.RowText(1).starts_with("LEV1.MOD"));

  // The rest, as the note says: the rows from column 57 on, whole, and no note.
  TerminalRun rest = View({"--area", "main", "--columns", "57-100", "lev1"}, 60, 150);
  EXPECT_EQ(rest.exit_code, 0);
  EXPECT_EQ(rest.screen.RowText(1), "LEV1.MOD: the main area");
  EXPECT_EQ(rest.screen.RowText(2), "\u25A0 Main-Area, columns 57 to 100");
  EXPECT_EQ(rest.screen.At(4 + 78 - 56, 4 + 36).glyph, "2");  // city 2 at 36,78
  EXPECT_EQ(rest.screen.At(4 + 44, 4 + 1).glyph, "\u00B7");   // column 100 of row 1
}

}  // namespace
}  // namespace vell
