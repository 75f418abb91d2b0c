#include "view/map_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/compile_run.h"
#include "support/map_text.h"
#include "view/view_level.h"

namespace vell {
namespace {

using test::CompileSource;
using test::ScratchFolder;

// Compiles `source`, writes the level back as a map source, compiles that in a fresh
// folder, and expects the same area files.
// `expected_files` are the area files the source writes.
void ExpectRoundTrip(const std::string& source, const std::vector<std::string>& expected_files,
                     const Selection& selection = {}) {
  ScratchFolder first;
  ASSERT_EQ(CompileSource(first, source).exit_code, 0);
  Level level;
  ASSERT_EQ(ReadLevel(BaseName("LEV1", first.path()), level), "");
  const std::string written = LevelMapSource(level, selection);
  ScratchFolder second;
  ASSERT_EQ(CompileSource(second, written).exit_code, 0) << written.substr(0, 200);
  for (const char* name : {"LEV1.SUB", "LEV1.MOD"}) {
    const bool expected =
        std::find(expected_files.begin(), expected_files.end(), name) != expected_files.end();
    ASSERT_EQ(first.Exists(name), expected) << name;
    ASSERT_EQ(second.Exists(name), expected) << name;
    if (expected) {
      EXPECT_EQ(first.Read(name), second.Read(name)) << name;
    }
  }
}

TEST(MapViewTest, TheExampleLevelRoundTrips) {
  ExpectRoundTrip(test::ExampleSource(), {"LEV1.SUB", "LEV1.MOD"});
}

TEST(MapViewTest, GeneratedGridsRoundTrip) {
  // Every byte in every position of some row, in both area kinds.
  std::vector<std::string> rows;
  for (int r = 0; r < 100; ++r) {
    std::string row;
    for (int c = 0; c < 100; ++c)
      row += static_cast<char>((r * 100 + c) % 256 == '\r' || (r * 100 + c) % 256 == '\n' ||
                                       (r * 100 + c) % 256 == 0x1A
                                   ? 'Q'
                                   : (r * 100 + c) % 256);
    rows.push_back(row);
  }
  ExpectRoundTrip("DEFSUBMAP 3\r\n" + test::Grid(rows) + "DEFMAP\r\n" + test::Grid(rows),
                  {"LEV1.SUB", "LEV1.MOD"});
  ExpectRoundTrip("DEFSUBMAP 2\r\n" + test::Grid({"short", "", "xyz!@$<abc"}) + "HALT\r\n",
                  {"LEV1.SUB"});
}

TEST(MapViewTest, WritesCrLfBlocksOf100LinesOf100Glyphs) {
  ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  const std::string written = LevelMapSource(level, Selection{std::nullopt, 1});
  ASSERT_EQ(written.size(),
            std::string("DEFSUBMAP 1\r\n").size() + 100 * 102 + std::string("HALT\r\n").size());
  EXPECT_EQ(written.substr(0, 13), "DEFSUBMAP 1\r\n");
  for (size_t line = 0; line < 100; ++line)
    EXPECT_EQ(written.substr(13 + line * 102 + 100, 2), "\r\n");
  EXPECT_EQ(written.substr(written.size() - 6), "HALT\r\n");
  EXPECT_EQ(LevelMapSource(level, {}).find("DEFMAP\r\n"), 3 * (13 + 100 * 102));
}

}  // namespace
}  // namespace vell
