// The bundled example level, compiled by the built vellmake as `make demo` does.

#include "support/example_level.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/compile_run.h"
#include "support/expected_glyphs.h"
#include "support/record_bytes.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::Byte;
using test::ExampleSource;
using test::NumberAt;
using test::RecordOf;
using test::ScratchFolder;
using test::TextAt;

// Splits at each "\r\n" and drops the pair; a lone '\n' stays inside its line. Text after the last
// "\r\n" is not returned, so the source must end with one for its last line to count.
std::vector<std::string> LinesOf(const std::string& source) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = source.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(source.substr(start, end - start));
  }
  return lines;
}

// The 100 grid lines after the line `header`.
std::vector<std::string> DrawingAfter(const std::vector<std::string>& lines,
                                      const std::string& header) {
  // The first line equal to the header as a whole wins. The slice runs from i + 1 up to but not
  // including i + 101, so 100 lines must follow the header.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == header)
      return {lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(i) + 101};
  }
  // ADD_FAILURE marks the test failed but lets the function return; the fatal FAIL() cannot be
  // used in a function that returns a value.
  ADD_FAILURE() << "no " << header;
  return {};
}

// Builds the bytes an area record should hold, row by row, two bytes a cell: kind, then detail. A
// full drawing gives 100 * 100 * 2 = 20000 bytes, and the cell at 0-based row r, column c starts
// at (r * 100 + c) * 2, so row 2, column 5 is at 410.
std::string ExpectedRecord(const std::vector<std::string>& drawing, bool main_area) {
  std::string record;
  for (const std::string& line : drawing) {
    for (size_t column = 0; column < 100; ++column) {
      // Columns past the end of a short line count as spaces, which keeps each row at 200 bytes.
      // The cast keeps characters above 127 from turning negative.
      auto [kind, detail] = test::ExpectedCell(
          column < line.size() ? static_cast<unsigned char>(line[column]) : ' ', main_area);
      record += static_cast<char>(kind);
      record += static_cast<char>(detail);
    }
  }
  return record;
}

class ExampleLevelTest : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own folder and
  // map source, and no output of another test can be mistaken for its own.
  void SetUp() override { folder_.Write("LEV1.MAP", ExampleSource()); }
  ScratchFolder folder_;
};

TEST_F(ExampleLevelTest, TheMapSourceHasDosLineEnds) {
  const std::string source = ExampleSource();
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\n') {
      // The i > 0 test comes first so that a '\n' at byte 0 fails the assertion instead of reading
      // before the string.
      ASSERT_TRUE(i > 0 && source[i - 1] == '\r') << "byte " << i;
    }
  }
  EXPECT_EQ(source.substr(source.size() - 2), "\r\n");
}

TEST_F(ExampleLevelTest, TheDrawingsUseEveryGlyphOfTheTable) {
  const std::vector<std::string> lines = LinesOf(ExampleSource());
  std::set<char> used;
  for (const char* header : {"DEFSUBMAP 1", "DEFSUBMAP 2", "DEFSUBMAP 3", "DEFMAP"}) {
    for (const std::string& line : DrawingAfter(lines, header))
      used.insert(line.begin(), line.end());
  }
  // The check goes one way: each glyph listed must be drawn, but an extra glyph in a drawing is
  // not reported. The space must really appear in a line, as the raw lines are not padded here.
  for (char glyph : std::string("WG $MDF123#ABC<XYZ!@)(")) {
    EXPECT_TRUE(used.count(glyph)) << "'" << glyph << "' is not drawn";
  }
}

TEST_F(ExampleLevelTest, CompilesTheWholeLevelInLogMode) {
  test::LoggedRun run = test::RunLogged({"lev1"}, folder_.path());
  EXPECT_EQ(run.exit_code, 0);
  const std::string& separator = test::kSeparator;
  const std::string& b = test::kBullet;
  // The whole log is compared, so order, blank lines and separators all count. Sub-area 2 reports
  // no city, hence its two separators in a row. The two spaces before "The Prancing Pony" appear
  // in the log, while the stored name has none.
  const std::string expected =
      "\n " + b + " Vellmarch - MAP Compiler; Version 1.00 (beta)\n " + b +
      " Copyright (C) 2026 The vellmake developers\n\n" + b +
      " Defining City #1, \"Old Harbor\"\n"
      "    City Has Armor Store (3 Items)\n"
      "    City Has Weapon Store (4 Items)\n"
      "    City Has Bank\n"
      "    City Has Bar (The Salty Dog)\n" +
      b + " Old Harbor Saved: LEV1.CTY\n" + b +
      " Defining City #2, \"Riverford Keep\"\n"
      "    City Has Magic Store (3 Items)\n"
      "    City Has Equip Store (4 Items)\n"
      "    City Has Bar (  The Prancing Pony)\n" +
      b + " Riverford Keep Saved: LEV1.CTY\n" + b +
      " Defining City #3, \"Ashenvale\"\n"
      "    City Has Equip Store (2 Items)\n"
      "    City Has Bank\n" +
      b + " Ashenvale Saved: LEV1.CTY\n" + b +
      " Defining City #4, \"Deepdelve\"\n"
      "    City Has Magic Store (2 Items)\n" +
      b + " Deepdelve Saved: LEV1.CTY\n" + b +
      " Defining City #5, \"Ashfall\"\n"
      "    City Has Weapon Store (2 Items)\n"
      "    City Has Bar (The Last Ember)\n" +
      b + " Ashfall Saved: LEV1.CTY\n" + separator + "\n" + b + " Defining Sub-Area #1\n" +
      separator + "\n" + b + " City 4 located at 56,51.\n" + separator + "\n" + b +
      " Defining Sub-Area #2\n" + separator + "\n" + separator + "\n" + b +
      " Defining Sub-Area #3\n" + separator + "\n" + b + " City 5 located at 56,51.\n" + separator +
      "\n" + b + " Defining Main-Area\n" + separator + "\n" + b + " City 2 located at 36,78.\n" +
      b + " City 1 located at 51,31.\n" + b + " City 3 located at 86,86.\n" + b +
      " Initialization Completed: LEV1.MOD was Written.\n";
  EXPECT_EQ(run.output, expected);
}

TEST_F(ExampleLevelTest, TheCityFileHoldsTheCitiesOfTheMapSource) {
  // An ASSERT, since the file checks below mean nothing if the compile failed.
  ASSERT_EQ(test::RunLogged({"lev1"}, folder_.path()).exit_code, 0);
  const std::string file = folder_.Read("LEV1.CTY");
  ASSERT_EQ(file.size(), 6u * 1899u);
  EXPECT_EQ(RecordOf(file, 0), std::string(1899, '\0'));  // city 0 is not defined

  // The city number is the record index, so city 1 starts at byte 1899.
  const std::string harbor = RecordOf(file, 1);
  EXPECT_EQ(TextAt(harbor, 0), "Old Harbor");
  EXPECT_EQ(Byte(harbor, 487), 1);
  EXPECT_EQ(TextAt(harbor, 488), "The Iron Shield");
  // Slots count from 0, so index 2 is the third item. Names lie 41 bytes apart: nine slots fill
  // 521 to 889, the 4-byte numbers follow at 890 and the 2-byte ones at 926, up to the next
  // store's flag at 944.
  EXPECT_EQ(TextAt(harbor, 521 + 2 * 41), "Plate Mail");
  EXPECT_EQ(NumberAt(harbor, 890 + 2 * 4, 4), 900u);
  EXPECT_EQ(NumberAt(harbor, 926 + 2 * 2, 2), 9u);
  EXPECT_EQ(Byte(harbor, 944), 1);
  EXPECT_EQ(TextAt(harbor, 945), "Blades of the Bay");
  EXPECT_EQ(TextAt(harbor, 978 + 3 * 41), "Halberd");
  EXPECT_EQ(NumberAt(harbor, 1347 + 3 * 4, 4), 400u);
  // Bytes 21 and 1401 are the flags of the magic and equip stores, which the log does not list for
  // this city.
  EXPECT_EQ(Byte(harbor, 21), 0);
  EXPECT_EQ(Byte(harbor, 1401), 0);
  EXPECT_EQ(Byte(harbor, 1876), 1);
  EXPECT_EQ(Byte(harbor, 1877), 1);
  EXPECT_EQ(TextAt(harbor, 1878), "The Salty Dog");

  const std::string riverford = RecordOf(file, 2);
  EXPECT_EQ(TextAt(riverford, 0), "Riverford Keep");
  EXPECT_EQ(TextAt(riverford, 55), "Cure Light Wounds");
  EXPECT_EQ(NumberAt(riverford, 424 + 1 * 4, 4), 120u);
  // The magic store has an extra array of one byte per slot at 460, between its 4-byte and 2-byte
  // numbers; nine slots bring it to 469.
  EXPECT_EQ(Byte(riverford, 460 + 1), 3);
  EXPECT_EQ(NumberAt(riverford, 469 + 1 * 2, 2), 12u);
  EXPECT_EQ(TextAt(riverford, 1402), "Provisions and Gear");
  EXPECT_EQ(NumberAt(riverford, 1858 + 2 * 2, 2), 100u);
  EXPECT_EQ(Byte(riverford, 1876), 0);
  EXPECT_EQ(TextAt(riverford, 1878), "The Prancing Pony");

  const std::string ashenvale = RecordOf(file, 3);
  EXPECT_EQ(NumberAt(ashenvale, 1858 + 1 * 2, 2), 0xFFFFu);
  EXPECT_EQ(Byte(ashenvale, 1877), 0);
  EXPECT_EQ(TextAt(ashenvale, 1878), "The Prancing Pony");  // carried from city 2
  // Byte 0 precedes the text, so "Ashenvale" fills bytes 1 to 9 and the tail of the longer earlier
  // name is still there from byte 10.
  EXPECT_EQ(ashenvale.substr(1 + 9, 5), " Keep");           // "Riverford Keep" past "Ashenvale"

  EXPECT_EQ(TextAt(RecordOf(file, 4), 0), "Deepdelve");
  EXPECT_EQ(TextAt(RecordOf(file, 4), 55 + 41), "Dig");
  EXPECT_EQ(TextAt(RecordOf(file, 5), 978 + 41), "Bone Spear");
}

TEST_F(ExampleLevelTest, TheAreaFilesHoldEveryCellOfTheDrawings) {
  ASSERT_EQ(test::RunLogged({"lev1"}, folder_.path()).exit_code, 0);
  const std::vector<std::string> lines = LinesOf(ExampleSource());
  const std::string sub = folder_.Read("LEV1.SUB");
  ASSERT_EQ(sub.size(), 60000u);
  for (int n = 1; n <= 3; ++n) {
    // Sub-areas are stored from record 0, unlike cities: sub-area 1 is at byte 0 and sub-area 3 at
    // 40000, which makes the 60000 bytes checked above.
    EXPECT_EQ(RecordOf(sub, n - 1, 20000),
              ExpectedRecord(DrawingAfter(lines, "DEFSUBMAP " + std::to_string(n)), false))
        << "sub-area " << n;
  }
  // Comparing the whole file also fixes its size at one record of 20000 bytes.
  EXPECT_EQ(folder_.Read("LEV1.MOD"), ExpectedRecord(DrawingAfter(lines, "DEFMAP"), true));
}

TEST_F(ExampleLevelTest, TheTerminalShowsWhatTheModelHolds) {
  test::TerminalRun terminal = test::RunInTerminal({"lev1"}, folder_.path());
  EXPECT_EQ(terminal.exit_code, 0);
  // The second compile gets its own folder, so neither run can overwrite the files compared at the
  // end.
  ScratchFolder model_folder;
  model_folder.Write("LEV1.MAP", ExampleSource());
  test::CompileRun model = test::CompileIn(model_folder, {"lev1"});
  EXPECT_EQ(test::Difference(test::SnapshotOf(model.screen->console()), terminal.screen), "");
  // These literal checks also catch a mistake that both screens share, which the comparison above
  // would let through.
  EXPECT_EQ(terminal.screen.RowText(24), "\u25A0 Initialization Completed: LEV1.MOD was Written.");
  // At takes the column first: column 80 shows that the background reaches the end of the row,
  // past the text.
  EXPECT_EQ(terminal.screen.At(80, 24).background, 1);
  EXPECT_EQ(terminal.screen.RowText(23), "\u25A0 City 3 located at 86,86.");
  EXPECT_EQ(terminal.screen.At(1, 23).color, 13);
  EXPECT_EQ(terminal.screen.cursor_row, 25);
  for (const char* name : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"}) {
    EXPECT_EQ(folder_.Read(name), model_folder.Read(name)) << name;
  }
}

}  // namespace
}  // namespace vell
