/*
 * Checks how the three files of a level, cities, sub-areas and main area, become a Level, and
 * which message a bad one gives. The first half hands bytes in memory to DecodeLevel through the
 * Decode helper, with records built here so that a single thing is wrong in each. The second half
 * puts real files in a scratch folder and goes through ReadLevel or ReadLevelFile, where the
 * length, the kind of file, failing reads and Ctrl-C come into play. In both, an empty string as
 * the result means that there is no problem.
 */
#include "view/level.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/ctrl_break.h"
#include "runtime/stop.h"
#include "support/map_text.h"
#include "support/scratch.h"

namespace vell {
namespace {

std::string Bytes(const CityRecord& record) {
  return std::string(record.bytes().begin(), record.bytes().end());
}

// 10000 cells of two bytes make the 20000 bytes of one whole area.
std::string GrassGrid() {
  std::string record;
  for (int i = 0; i < 10000; ++i) record += test::Cell(2, 0);
  return record;
}

// An empty optional stands for a file that does not exist, an empty string for one that exists
// with no bytes; the decoder treats the two differently. The views point into this function's own
// parameters, which live until DecodeLevel has returned.
std::string Decode(std::optional<std::string> city, std::optional<std::string> sub,
                   std::optional<std::string> main, Level* out = nullptr) {
  Level level;
  level.name = "LEV1";
  auto view = [](const std::optional<std::string>& s) {
    return s ? std::optional<std::string_view>(*s) : std::nullopt;
  };
  std::string problem = DecodeLevel(view(city), view(sub), view(main), level);
  if (out) *out = level;
  return problem;
}

TEST(LevelTest, DecodesTheRecordsThatAreNotAllZero) {
  CityRecord city;
  city.SetCityName("Ash");
  std::string sub = std::string(20000, '\0') + GrassGrid();
  Level level;
  // Position gives the number: cities count from 0, sub-areas from 1. The leading zero record is
  // city 0 here and sub-area 1 there; both are left out, which leaves city 1 and sub-area 2.
  ASSERT_EQ(Decode(std::string(1899, '\0') + Bytes(city), sub, GrassGrid(), &level), "");
  ASSERT_EQ(level.cities.size(), 1u);
  EXPECT_EQ(level.cities[0].number, 1);
  EXPECT_EQ(level.cities[0].record.CityName(), "Ash");
  ASSERT_EQ(level.sub_areas.size(), 1u);
  EXPECT_EQ(level.sub_areas[0].number, 2);
  ASSERT_TRUE(level.main_area.has_value());
  EXPECT_EQ(level.main_area->grid.at(100, 100), (MapCell{2, 0}));
}

TEST(LevelTest, AFileOfTenCitiesHoldsCityNine) {
  CityRecord nine;
  nine.SetCityName("Ninth");
  Level level;
  // Nine zero records come first, 17091 bytes, so the tenth and last possible record is city 9.
  ASSERT_EQ(Decode(std::string(9 * 1899, '\0') + Bytes(nine), std::nullopt, std::nullopt, &level),
            "");
  ASSERT_EQ(level.cities.size(), 1u);
  EXPECT_EQ(level.cities[0].number, 9);
  EXPECT_EQ(level.cities[0].record.CityName(), "Ninth");
}

TEST(LevelTest, MissingFilesAreNoProblem) {
  Level level;
  EXPECT_EQ(Decode(std::nullopt, std::nullopt, std::nullopt, &level), "");
  EXPECT_FALSE(level.has_city_file);
  EXPECT_FALSE(level.main_area.has_value());
}

struct BadCase {
  std::string name;
  std::optional<std::string> city, sub, main;
  std::string problem;
};

// Lets gtest show a failing case by its name instead of the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadFileTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadFileTest, NamesTheProblem) {
  EXPECT_EQ(Decode(GetParam().city, GetParam().sub, GetParam().main), GetParam().problem);
}

// Everything but one byte is zero, so a message can come from that byte alone. The offset counts
// from 0 within the record.
std::string CityWith(size_t offset, char byte) {
  std::string record(1899, '\0');
  record[offset] = byte;
  return record;
}

// Row and column count from 1. Cell (5,7) starts at 4 * 200 + 6 * 2 = byte 812, and its two bytes
// are replaced in place, so the length stays 20000.
std::string GridWithCell(int row, int column, int kind, int detail) {
  std::string record = GrassGrid();
  record.replace(static_cast<size_t>((row - 1) * 200 + (column - 1) * 2), 2,
                 test::Cell(kind, detail));
  return record;
}

// The offsets aim at length bytes, flags and reserved bytes of a city record. A name is a length
// byte and then its characters: CityName has its length at 0, and 21 is one more than it may be.
// For the ninth EquipStore item, 1401 is the store, 34 the bytes before its item names, and 8 * 41
// the eight names before it, which gives byte 1763. A case that names city 1 or sub-area 2 puts a
// good record in front of the bad one.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    testing::Values(
        BadCase{"CityLength",
                std::string(1900, '\0'),
                {},
                {},
                "LEV1.CTY: 1900 bytes is no whole number of 1899-byte city records"},
        BadCase{"ElevenCities",
                std::string(11 * 1899, '\0'),
                {},
                {},
                "LEV1.CTY: 11 city records, but cities are 0 to 9"},
        BadCase{"CityNameLength",
                CityWith(0, 21),
                {},
                {},
                "LEV1.CTY: city 0: CityName is longer than 20 characters"},
        BadCase{"StoreFlag",
                std::string(1899, '\0') + CityWith(487, 2),
                {},
                {},
                "LEV1.CTY: city 1: ArmorStore HasStore is neither 0 nor 1"},
        BadCase{"Reserved",
                CityWith(21 + 33, 1),
                {},
                {},
                "LEV1.CTY: city 0: MagicStore Reserved is not 0"},
        BadCase{"ItemName",
                CityWith(1401 + 34 + 8 * 41, 41),
                {},
                {},
                "LEV1.CTY: city 0: EquipStore ItemName 9 is longer than 40 characters"},
        BadCase{"BarName",
                CityWith(1878, 30),
                {},
                {},
                "LEV1.CTY: city 0: BarName is longer than 20 characters"},
        BadCase{"SubLength",
                {},
                std::string(30000, '\0'),
                {},
                "LEV1.SUB: 30000 bytes is not up to three whole 20000-byte sub-area records"},
        BadCase{"FourSubAreas",
                {},
                std::string(80000, '\0'),
                {},
                "LEV1.SUB: 80000 bytes is not up to three whole 20000-byte sub-area records"},
        BadCase{"NoCityRecord", std::string(), {}, {}, "LEV1.CTY is empty: it holds no record"},
        BadCase{"NoSubAreaRecord", {}, std::string(), {}, "LEV1.SUB is empty: it holds no record"},
        BadCase{"NoMainArea", {}, {}, std::string(), "LEV1.MOD is empty: it holds no record"},
        BadCase{"MainLength",
                {},
                {},
                std::string(19999, '\0'),
                "LEV1.MOD: 19999 bytes, not one 20000-byte area"},
        BadCase{
            "KindEleven",
            {},
            GridWithCell(5, 7, 11, 0),
            {},
            "LEV1.SUB: sub-area 1: cell (5,7) holds Kind 11, Detail 0, which no map source gives"},
        BadCase{
            "EntranceInASubArea",
            {},
            GrassGrid() + GridWithCell(1, 1, 8, 1),
            {},
            "LEV1.SUB: sub-area 2: cell (1,1) holds Kind 8, Detail 1, which no map source gives"},
        BadCase{"TreasureInTheMainArea",
                {},
                {},
                GridWithCell(100, 100, 2, 3),
                "LEV1.MOD: cell (100,100) holds Kind 2, Detail 3, which no map source gives"},
        BadCase{"CityZeroOnAMap",
                {},
                {},
                GridWithCell(2, 3, 6, 0),
                "LEV1.MOD: cell (2,3) holds Kind 6, Detail 0, which no map source gives"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// Reading the files: what cannot be read is named with the system's message, and a file's
// length is looked at before any of its bytes.
class ReadLevelTest : public testing::Test {
 protected:
  std::string Read() {
    Level level;
    return ReadLevel(BaseName("LEV1", folder_.path()), level);
  }
  test::ScratchFolder folder_;
};

TEST_F(ReadLevelTest, AFileTooLongForALevelIsNamedWithoutBeingRead) {
  // Two gigabytes that take no room on the disk: reading them would take seconds.
  folder_.Write("LEV1.MOD", "");
  // The operand is 64 bits wide because 2 << 30 does not fit a 32-bit int.
  std::filesystem::resize_file(folder_ / "LEV1.MOD", uint64_t{2} << 30);
  EXPECT_EQ(Read(), "LEV1.MOD: 2147483648 bytes, not one 20000-byte area");
  // Removed so that its problem cannot be the one reported for the city file.
  std::filesystem::remove(folder_ / "LEV1.MOD");
  folder_.Write("LEV1.CTY", std::string(11 * 1899, '\0'));
  EXPECT_EQ(Read(), "LEV1.CTY: 11 city records, but cities are 0 to 9");
}

TEST_F(ReadLevelTest, AFolderInTheFilesPlaceIsNamed) {
  std::filesystem::create_directory(folder_ / "LEV1.CTY");
  EXPECT_EQ(Read(), "LEV1.CTY: Is a directory");
}

TEST_F(ReadLevelTest, AFifoIsNoLevelFileAndIsNotWaitedFor) {
  // Opening a FIFO to read normally blocks until a writer comes, and none comes here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo((folder_ / "LEV1.SUB").c_str(), 0600), 0);
  EXPECT_EQ(Read(), "LEV1.SUB: not a regular file");
}

TEST_F(ReadLevelTest, AReadThatFailsIsNamedWithTheSystemsMessage) {
  // The process's own memory, read from address 0: a file whose every read fails.
  std::filesystem::create_symlink("/proc/self/mem", folder_ / "LEV1.MOD");
  // The system reports a length of 0 for this file, yet the expected message is that of the failed
  // read: a reported length of 0 must not be taken for an empty file before reading is tried.
  EXPECT_EQ(Read(), "LEV1.MOD: Input/output error");
}

TEST_F(ReadLevelTest, CtrlCStopsTheReading) {
  folder_.Write("LEV1.CTY", std::string(1899, '\0'));
  RequestCtrlBreak();
  EXPECT_THROW(Read(), BreakStop);
  // The stop uses up the request, so the same files can be read straight afterwards.
  EXPECT_EQ(Read(), "");
}

TEST_F(ReadLevelTest, OneFileAlone) {
  folder_.Write("lev1.sub", GrassGrid());
  Level level;
  EXPECT_EQ(ReadLevelFile((folder_ / "lev1.sub").string(), "lev1.sub", LevelFile::kSubAreas, level),
            "");
  // The level's name comes from the file name without its suffix, in the letter case given.
  EXPECT_EQ(level.name, "lev1");
  ASSERT_EQ(level.sub_areas.size(), 1u);
  EXPECT_FALSE(level.has_city_file);
  EXPECT_EQ(ReadLevelFile((folder_ / "LEV2.CTY").string(), "LEV2.CTY", LevelFile::kCities, level),
            "LEV2.CTY: No such file or directory");
  // The suffix is matched in either letter case, but a name without a dot has none, as CTY below
  // shows.
  EXPECT_EQ(LevelFileOfName("a/lev1.Sub"), LevelFile::kSubAreas);
  EXPECT_EQ(LevelFileOfName("LEV1.MAP"), std::nullopt);
  EXPECT_EQ(LevelFileOfName("CTY"), std::nullopt);
}

}  // namespace
}  // namespace vell
