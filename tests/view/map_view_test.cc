/*
 * Checks that a level written back as map source compiles to the same files, byte for byte. Most
 * cases go through ExpectSameFilesAgain, which reads a compiled folder, writes its source with
 * LevelMapSource, compiles that in a second folder and compares the two. The levels come from the
 * example, from cases that leave old characters behind in the records, from a seeded generator and
 * from the fuzz seeds. The last tests look at the written text itself: its layout, a selection of
 * one city, and a level that no source can give.
 */
#include "view/map_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/compile_run.h"
#include "support/example_level.h"
#include "support/map_text.h"
#include "support/record_bytes.h"
#include "view/generated_level.h"
#include "view/view_level.h"

namespace vell {
namespace {

using test::CompileSource;
using test::ScratchFolder;

const char* const kLevelFiles[] = {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"};

// Where two files first differ, for a failure message that does not print 20000 bytes.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // Stops at the first unequal byte or at the end of the shorter string, so for a file that was
  // merely cut short the position reported is its length.
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return "";
  return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
         ", first difference at byte " + std::to_string(at);
}

// Decompiles the level in `first`, compiles what that gives into the empty folder
// `second`, and expects the same three files there, byte for byte.
void ExpectSameFilesAgain(const ScratchFolder& first, const std::string& what) {
  Level level;
  ASSERT_EQ(ReadLevel(BaseName("LEV1", first.path()), level), "") << what;
  const MapSourceText written = LevelMapSource(level, Selection{});
  // The message is evaluated only when the expectation fails, that is when there is a first
  // problem to show; front() is not called on an empty list.
  EXPECT_TRUE(written.problems.empty()) << what << ": " << written.problems.front();
  ScratchFolder second;
  ASSERT_EQ(CompileSource(second, written.text).exit_code, 0) << what;
  for (const char* name : kLevelFiles) {
    // Checked both ways: a file that the first folder lacks must not appear in the second either.
    ASSERT_EQ(second.Exists(name), first.Exists(name)) << what << ": " << name;
    if (first.Exists(name)) {
      EXPECT_EQ(FirstDifference(first.Read(name), second.Read(name)), "") << what << ": " << name;
    }
  }
}

// Compiles `sources` one after the other in one folder, as runs over the same level,
// then writes the level back and compiles it again.
void ExpectRoundTrip(const std::vector<std::string>& sources, const std::string& what) {
  // The folder is shared on purpose: a later source is compiled over the files of the earlier
  // ones, and records it does not define stay from the run before.
  ScratchFolder first;
  for (const std::string& source : sources) CompileSource(first, source);
  ExpectSameFilesAgain(first, what);
}

TEST(MapViewTest, TheExampleLevelRoundTrips) {
  ExpectRoundTrip({test::ExampleSource()}, "the example level");
}

// Each case is a way a compile leaves bytes past a text, or a length, that a plain
// block for each city would not give back.
struct RoundTripCase {
  std::string name;
  std::vector<std::string> sources;  // compiled one after the other in one folder
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class RoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, CompilesToTheSameFiles) {
  ExpectRoundTrip(GetParam().sources, GetParam().name);
}

// The lines must each end in CR LF already, since ENDDEF follows them directly.
std::string City(int number, const std::string& lines) {
  return "DEFCITY " + std::to_string(number) + "\r\n" + lines + "ENDDEF\r\n";
}

// Ends the sources here that have no DEFMAP block; those with one end with its grid.
const std::string kHalt = "HALT\r\n";

// Texts are laid over what the working record held before, and only the length says where they
// end. After Riverford, the name Ash has length 3 but leaves the bytes Asherford. The written
// source has to bring such leftovers back, by the order of its blocks or by extra ones, because
// the comparison covers the bytes past each length too. Other cases reach the same state through a
// missing bar or store, a repeated block, a cut name or a second run.
INSTANTIATE_TEST_SUITE_P(
    Residue, RoundTripTest,
    testing::Values(
        RoundTripCase{"ShorterNameAfterALongerOne",
                      {City(1, "NAME\r\nRiverford\r\n") + City(2, "NAME\r\nAsh\r\n") + kHalt}},
        RoundTripCase{"CitiesInDescendingOrder",
                      {City(3, "NAME\r\nRiverford\r\nBAR\r\nThe Long Table\r\n") +
                       City(1, "NAME\r\nAsh\r\nBAR\r\nInn\r\n") + kHalt}},
        RoundTripCase{"ACityWithoutABarKeepsTheBarNameBeforeIt",
                      {City(1, "BAR\r\nThe Salty Dog\r\n") + City(2, "NAME\r\nDry\r\n") + kHalt}},
        RoundTripCase{"TwoNamesInOneBlock",
                      {City(4, "NAME\r\nA very long name indeed\r\nNAME\r\nShort\r\n") + kHalt}},
        RoundTripCase{"AnEmptyNameLine", {City(4, "NAME\r\nLong Name\r\nNAME\r\n\r\n") + kHalt}},
        RoundTripCase{"ItemsOfAStoreTheNextCityHasNot",
                      {City(1, "MAGIC\r\nThe Tower\r\nITEM 3 Fireball 120 3 12\r\nENDITEM\r\n") +
                       City(2, "ARMOR\r\nShields\r\nENDITEM\r\n") + kHalt}},
        RoundTripCase{"ALaterBlockForTheSameCity",
                      {City(5, "NAME\r\nFirst of Five\r\n") + City(5, "NAME\r\nFive\r\n") + kHalt}},
        RoundTripCase{
            "NamesCutAtTheirCapacityEndingInBlanks",
            {City(1,
                  "NAME\r\n12345678901234567890123\r\nARMOR\r\n"
                  "Twenty-nine characters, then                 x\r\n"
                  "ITEM 1 A_name_of_forty_characters_then____blanks 1 2\r\nENDITEM\r\n"
                  "BAR\r\nNineteen characters                x\r\n") +
             City(2, "ARMOR\r\nAb\r\nITEM 1 Cd 0 0\r\nENDITEM\r\nBAR\r\nEf\r\n") + kHalt}},
        RoundTripCase{"ADefinedLastRecordOfZeroBytes",
                      {City(9, "") + City(1, "NAME\r\nAsh\r\n") + kHalt}},
        RoundTripCase{"RecordsOfTwoRunsInOneFile",
                      {City(1, "NAME\r\nRiverford Keep\r\nBAR\r\nThe Long Table\r\n") +
                           City(2, "NAME\r\nAshenvale\r\n") + kHalt,
                       City(2, "NAME\r\nX\r\n") + City(3, "NAME\r\nYonder\r\n") + kHalt}},
        // Record 1 holds zero bytes where record 3, written later by another run, holds
        // characters that a city block for 1 after it would leave in place.
        RoundTripCase{"ZeroBytesAfterLongerTexts",
                      {City(1, "NAME\r\nAb\r\n") + kHalt,
                       City(3, "NAME\r\nLonger name\r\nMAGIC\r\nStore\r\nENDITEM\r\n") + kHalt}},
        RoundTripCase{"EveryByteALineCarries",
                      {City(0, "NAME\r\n" + std::string("\x00\x01\x1B\x7F\xFE\xFF\t;_ ", 10) +
                                   "\r\nEQUIP\r\n\x00\x1B store\r\nITEM 2 \x01\x1B\xFF 1 2 3\r\n"
                                   "ENDITEM\r\n") +
                       kHalt}},
        RoundTripCase{"ExtremeValuesInEveryStoreAndSlot",
                      [] {
                        std::string lines;
                        for (const char* store : {"MAGIC", "ARMOR", "WEAPON", "EQUIP"}) {
                          lines += std::string(store) + "\r\nStore\r\n";
                          // Odd slots take the lowest 32-bit number and even slots the highest, so
                          // neighbouring slots never hold the same first value.
                          for (int slot = 1; slot <= 9; ++slot) {
                            lines += "ITEM " + std::to_string(slot) + " Item_" +
                                     std::to_string(slot) +
                                     (slot % 2 ? " -2147483648 $FFFF 65535\r\n"
                                               : " 2147483647 -1 -32768\r\n");
                          }
                          lines += "ENDITEM\r\n";
                        }
                        return std::vector<std::string>{City(7, lines + "BANK\r\n") + kHalt};
                      }()},
        RoundTripCase{"EveryGlyphInBothAreas",
                      [] {
                        std::vector<std::string> rows;
                        for (int r = 0; r < 100; ++r) {
                          std::string row;
                          for (int c = 0; c < 100; ++c) {
                            // The byte value goes up by one from cell to cell and across rows, so
                            // the 10000 cells run through all 256 values 39 times and a bit more.
                            const char byte = static_cast<char>((r * 100 + c) % 256);
                            // CR and LF would break the row in two, and 0x1A is the end-of-file
                            // character of DOS text, so these three give way to a plain letter.
                            row += byte == '\r' || byte == '\n' || byte == 0x1A ? 'Q' : byte;
                          }
                          rows.push_back(row);
                        }
                        return std::vector<std::string>{"DEFSUBMAP 3\r\n" + test::Grid(rows) +
                                                        "DEFMAP\r\n" + test::Grid(rows)};
                      }()},
        RoundTripCase{"ShortGridLines",
                      {"DEFSUBMAP 2\r\n" + test::Grid({"short", "", "xyz!@$<abc"}) + kHalt}}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(MapViewTest, GeneratedLevelsRoundTrip) {
  // The seeds are fixed, so a failure that names its seed can be repeated with that seed alone.
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    test::LevelGenerator generator(seed);
    std::vector<std::string> sources = {generator.Source()};
    // Every third level holds the records of two runs.
    if (seed % 3 == 0) sources.push_back(generator.Source());
    ScratchFolder first;
    for (const std::string& source : sources) CompileSource(first, source);
    // A source that left no level file gives nothing to compare.
    if (!first.Exists("LEV1.CTY") && !first.Exists("LEV1.SUB") && !first.Exists("LEV1.MOD"))
      continue;
    ExpectSameFilesAgain(first, "seed " + std::to_string(seed));
  }
}

TEST(MapViewTest, TheFuzzSeedsThatWriteALevelRoundTrip) {
  // The fuzz seeds lie beside the examples, in the repository's fuzz/seeds/compile.
  const std::filesystem::path seeds = test::ExamplesFolder().parent_path() / "fuzz/seeds/compile";
  // Counts the seeds that were really compared, since those that write no level are skipped.
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    ScratchFolder first;
    CompileSource(first, test::ReadFile(entry.path()));
    if (!first.Exists("LEV1.CTY") && !first.Exists("LEV1.SUB") && !first.Exists("LEV1.MOD"))
      continue;
    ++levels;
    ExpectSameFilesAgain(first, entry.path().filename().string());
  }
  // Without this the test would pass even if every seed had been skipped.
  EXPECT_GT(levels, 0);
}

TEST(MapViewTest, WritesCitiesThenCrLfBlocksOf100LinesOf100Glyphs) {
  ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  const std::string written = LevelMapSource(level, Selection{std::nullopt, 1}).text;
  ASSERT_EQ(written.size(),
            std::string("DEFSUBMAP 1\r\n").size() + 100 * 102 + std::string("HALT\r\n").size());
  EXPECT_EQ(written.substr(0, 13), "DEFSUBMAP 1\r\n");
  for (size_t line = 0; line < 100; ++line)
    EXPECT_EQ(written.substr(13 + line * 102 + 100, 2), "\r\n");
  EXPECT_EQ(written.substr(written.size() - 6), "HALT\r\n");
  const std::string whole = LevelMapSource(level, {}).text;
  // Position 0 means that the cities come before the areas. The blank in the item's name is
  // written as an underscore, since blanks separate the fields of an ITEM line.
  EXPECT_EQ(whole.find("DEFCITY 1\r\nNAME\r\nOld Harbor\r\nARMOR\r\nThe Iron Shield\r\n"
                       "ITEM 1 Leather_Armor 40 2\r\n"),
            0u);
  // Three sub-areas with headings of 13 bytes, then DEFMAP with 8, each with its 10200 bytes of
  // rows: 40847 bytes. Nothing is left for a HALT line, which is written when no main area ends
  // the source.
  EXPECT_EQ(whole.size() - whole.find("DEFSUBMAP 1\r\n"), 3 * (13 + 100 * 102) + 8 + 100 * 102);
}

TEST(MapViewTest, ASelectedCityIsWrittenFromAnEmptyWorkingRecord) {
  ScratchFolder folder;
  // City 2 ends up with the length 3 and the bytes Asherford, of which the last six come from city
  // 1.
  CompileSource(folder, City(1, "NAME\r\nRiverford\r\n") + City(2, "NAME\r\nAsh\r\n") + kHalt);
  Level level;
  ASSERT_EQ(ReadLevel(BaseName("LEV1", folder.path()), level), "");
  // City 2 alone needs the characters that city 1 left: a preparing block lays them down.
  EXPECT_EQ(LevelMapSource(level, Selection{2, std::nullopt}).text,
            "DEFCITY 2\r\nNAME\r\nAsherford\r\nENDDEF\r\n"
            "DEFCITY 2\r\nNAME\r\nAsh\r\nENDDEF\r\n"
            "HALT\r\n");
}

TEST(MapViewTest, ALastSubAreaOfZeroBytesIsNamed) {
  ScratchFolder folder;
  CompileSource(folder, "DEFSUBMAP 1\r\n" + test::Grid() + kHalt);
  // A zero record is put behind the good one, which makes the file 40000 bytes long. Reading
  // accepts it as a sub-area that is not defined, but a compile of the written source would stop
  // at 20000 bytes.
  folder.Write("LEV1.SUB", folder.Read("LEV1.SUB") + std::string(20000, '\0'));
  Level level;
  ASSERT_EQ(ReadLevel(BaseName("LEV1", folder.path()), level), "");
  const MapSourceText written = LevelMapSource(level, {});
  EXPECT_EQ(written.problems,
            std::vector<std::string>{"LEV1.SUB: sub-area 2 is zero bytes, which no map source "
                                     "gives; the sub-area file it gives is shorter"});
  // The problem is reported beside the text and does not replace it: sub-area 1 is still written.
  EXPECT_NE(written.text.find("DEFSUBMAP 1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vell
