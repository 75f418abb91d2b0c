// The built vellview, as a level designer runs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "runtime/virtual_screen.h"
#include "support/compile_run.h"
#include "support/decoded_png.h"
#include "support/example_level.h"
#include "support/map_text.h"
#include "support/record_bytes.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "view/text_view.h"

namespace vell {
namespace {

using test::LoggedRun;
using test::ScratchFolder;
using test::VellviewPath;

// Runs the built vellview as a child process in a scratch folder and compares its exit code,
// standard output and standard error with exact expected text. The fixture first compiles the
// example map source there, so most tests start from LEV1.CTY, LEV1.SUB and LEV1.MOD as the
// compiler writes them; some then damage or remove these files, and others fill a folder of their
// own. The exit codes follow one scheme: 0 when all that was asked for came out, 1 when a file or
// part is missing, unreadable or unwritable, 2 when the command line itself is wrong.
LoggedRun View(const ScratchFolder& folder, const std::vector<std::string>& arguments) {
  return test::RunLogged(VellviewPath(), arguments, folder.path());
}

// vellview with its standard output going to `target` (a file such as /dev/full).
LoggedRun ViewInto(const ScratchFolder& folder, const std::string& arguments,
                   const std::string& target) {
  // The shell is needed only for the redirection. `exec` replaces it with vellview, so the exit
  // code and the errors are vellview's own. `arguments` goes in unquoted so that the shell splits
  // it: "--json lev1" arrives as two arguments.
  return test::RunLogged("/bin/sh",
                         {"-c", "exec '" + VellviewPath() + "' " + arguments + " > " + target},
                         folder.path());
}

// GoogleTest builds a new fixture object for each test, so each has its own folder and may
// overwrite or delete the level files without touching another test.
class VellviewTest : public testing::Test {
 protected:
  // Without a program path, RunLogged runs the compiler, vellmake. A failed ASSERT here also keeps
  // the test body from running, so no test goes on without its level files.
  void SetUp() override {
    folder_.Write("LEV1.MAP", test::ExampleSource());
    ASSERT_EQ(test::RunLogged({"lev1"}, folder_.path()).exit_code, 0);
  }
  ScratchFolder folder_;
};

TEST_F(VellviewTest, HelpAndVersion) {
  LoggedRun help = View(folder_, {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: vellview [OPTION]... LEVEL...\n")) << help.output;
  LoggedRun version = View(folder_, {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "vellview 1.00\n");
}

TEST_F(VellviewTest, OutputThatCannotBeWrittenExitsWithOne) {
  // /dev/full opens like any file and fails each write with "No space left on device". Output is
  // often buffered, so the failure may show only at a flush: even the few bytes of --version must
  // be flushed and checked before the exit code is chosen.
  for (const char* arguments : {"--help", "--version", "--json lev1", "--map lev1", "LEV1.CTY"}) {
    LoggedRun run = ViewInto(folder_, arguments, "/dev/full");
    EXPECT_EQ(run.exit_code, 1) << arguments;
    EXPECT_EQ(run.errors, "vellview: cannot write to standard output: No space left on device\n")
        << arguments;
  }
  // The text view reports the same failure without the system's reason, hence its own expected
  // message.
  LoggedRun text = ViewInto(folder_, "lev1", "/dev/full");
  EXPECT_EQ(text.exit_code, 1);
  EXPECT_EQ(text.errors, "vellview: cannot write to standard output\n");
}

TEST_F(VellviewTest, AWrongCommandLineExitsWithTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  for (const Case& c : {
           // Both out-of-range city numbers must be refused alike: 12 is merely above 9, while
           // 99999999999 does not fit in 32 bits and must not wrap round to some valid number. The
           // last case mixes a level with a single file, which --diff cannot pair.
           Case{{}, "vellview: which level?"},
           Case{{"--map", "lev1", "lev2"}, "vellview: --map writes one level at a time"},
           Case{{"--bogus", "lev1"}, "vellview: unknown option --bogus"},
           Case{{"-q", "lev1"}, "vellview: unknown option -q"},
           Case{{"--city", "12", "lev1"},
                "vellview: --city wants a city number from 0 to 9, not '12'"},
           Case{{"--city", "99999999999", "lev1"},
                "vellview: --city wants a city number from 0 to 9, not '99999999999'"},
           Case{{"--area", "4", "lev1"}, "vellview: --area wants main, 1, 2 or 3, not '4'"},
           Case{{"--png", "images", "--scale", "64", "lev1"},
                "vellview: --scale wants a number of pixels from 1 to 32, not '64'"},
           Case{{"--json", "--map", "lev1"}, "vellview: --json and --map exclude each other"},
           Case{{"--diff", "lev1"}, "vellview: --diff compares two levels: OLD NEW"},
           Case{{"--diff", "lev1", "LEV1.CTY"},
                "vellview: --diff compares two levels, or two files of one kind"},
       }) {
    LoggedRun run = View(folder_, c.arguments);
    EXPECT_EQ(run.exit_code, 2) << c.message;
    EXPECT_EQ(run.errors, c.message + "\nTry 'vellview --help' for more information.\n");
    // A refused command line leaves standard output empty, so a pipe reading it gets no partial
    // result.
    EXPECT_EQ(run.output, "");
  }
}

TEST_F(VellviewTest, AFileThatCannotBeReadOrIsNoLevelFileExitsWithOneAndSaysWhy) {
  struct Case {
    std::string name;
    // Puts one fault into a folder that already holds the three good level files.
    std::function<void(const ScratchFolder&)> make;
    std::string message;
  };
  for (const Case& c : {
           Case{"LEV1.MOD",
                [](const ScratchFolder& f) { f.Write("LEV1.MOD", std::string(20001, '\0')); },
                "vellview: LEV1.MOD: 20001 bytes, not one 20000-byte area\n"},
           Case{"LEV1.SUB", [](const ScratchFolder& f) { f.Write("LEV1.SUB", ""); },
                "vellview: LEV1.SUB is empty: it holds no record\n"},
           Case{"LEV1.CTY",
                [](const ScratchFolder& f) {
                  // The copied file has to go first, as a directory cannot be created under a name
                  // already taken.
                  std::filesystem::remove(f / "LEV1.CTY");
                  std::filesystem::create_directory(f / "LEV1.CTY");
                },
                "vellview: LEV1.CTY: Is a directory\n"},
           Case{"LEV1.MOD",
                [](const ScratchFolder& f) {
                  // Growing the file gives it a size of 3 * 2^30 = 3221225472 bytes without
                  // writing them. The 64-bit operand matters, since 3 << 30 overflows an int. The
                  // size is also above what a signed 32-bit number holds, so the message shows
                  // that it is not cut short.
                  std::filesystem::resize_file(f / "LEV1.MOD", uint64_t{3} << 30);
                },
                "vellview: LEV1.MOD: 3221225472 bytes, not one 20000-byte area\n"},
           Case{"LEV1.MOD",
                [](const ScratchFolder& f) {
                  // Through the link vellview opens its own memory. The open succeeds but reading
                  // at address 0, where nothing is mapped, gives an input/output error, so this
                  // case reaches a failing read rather than a failing open.
                  std::filesystem::remove(f / "LEV1.MOD");
                  std::filesystem::create_symlink("/proc/self/mem", f / "LEV1.MOD");
                },
                "vellview: LEV1.MOD: Input/output error\n"},
       }) {
    // A new folder for each case keeps one fault from showing up in the next, and leaves the
    // damaged file as the only thing to complain about.
    ScratchFolder folder;
    for (const char* name : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"})
      folder.Write(name, folder_.Read(name));
    c.make(folder);
    // The whole level and the file by itself must give the same message and exit code.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"lev1"}, std::vector<std::string>{c.name}}) {
      LoggedRun run = View(folder, arguments);
      EXPECT_EQ(run.exit_code, 1) << c.message;
      EXPECT_EQ(run.errors, c.message);
      EXPECT_EQ(run.output, "");
    }
  }
}

TEST_F(VellviewTest, MissingPartsExitWithOne) {
  // 7 is a valid city number that this level does not use, so it is a missing part with exit code
  // 1, not a wrong command line with 2.
  EXPECT_EQ(View(folder_, {"--city", "7", "lev1"}).errors,
            "vellview: LEV1.CTY defines no city 7\n");
  EXPECT_EQ(View(folder_, {"--city", "7", "lev1"}).exit_code, 1);
  ScratchFolder empty;
  LoggedRun none = View(empty, {"lev1"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.errors,
            "vellview: no level files: LEV1.CTY, LEV1.SUB and LEV1.MOD do not exist\n");
}

TEST_F(VellviewTest, AFileNameReachesTheTerminalWithoutItsControlBytes) {
  // An escape that would clear the screen, in the name of a level that has no files.
  ScratchFolder empty;
  // The hex escape ends at the '[', which is no hex digit, so the name holds the single byte 0x1b
  // followed by "[2J".
  LoggedRun none = View(empty, {"lev\x1b[2J"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.errors.find('\x1b'), std::string::npos);
  // The name stays recognizable: its letters come in upper case and the escape byte appears as a
  // left arrow, its glyph in code page 437.
  EXPECT_NE(none.errors.find("LEV\u2190[2J.CTY"), std::string::npos) << none.errors;
}

TEST_F(VellviewTest, ShowsTheLevelAsPlainTextInALog) {
  LoggedRun run = View(folder_, {"lev1"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.output.starts_with("LEV1.CTY: 5 cities\n\u25A0 City 1: Old Harbor\n"))
      << run.output;
  EXPECT_NE(run.output.find("\nLEV1.SUB: 3 sub-areas\n\u25A0 Sub-Area 1\n"), std::string::npos);
  EXPECT_NE(run.output.find("\n  City 4 at 56,51\n"), std::string::npos);
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
  // --color=always puts the colours into a pipe too, as lines with colours and nothing
  // else: no carriage return, no cursor move, no erasing.
  LoggedRun colored = View(folder_, {"--color=always", "--area", "1", "lev1"});
  EXPECT_EQ(colored.exit_code, 0);
  EXPECT_TRUE(colored.output.starts_with("\x1b[0;93mLEV1.SUB: 3 sub-areas\x1b[0m\n"))
      << colored.output.substr(0, 100);
  EXPECT_EQ(colored.output.find('\r'), std::string::npos);
  // Matches an escape sequence whose final character is not 'm': ESC[2J or ESC[K would be found,
  // ESC[0;93m is not. Digits and semicolons are excluded from the last class too, or backtracking
  // would let the '3' of 93 count as the final character.
  EXPECT_FALSE(std::regex_search(colored.output, std::regex("\x1b\\[[0-9;]*[^0-9;m]")));
}

// Several levels or files: each shown in turn as it is alone; one that is not there is
// named, the others are shown, and the exit code is the highest.
TEST_F(VellviewTest, SeveralLevelsAndFilesEachInTurn) {
  std::filesystem::create_directories(folder_ / "levels");
  folder_.Write("levels/lev2.map", "DEFMAP\r\n" + test::Grid());
  ASSERT_EQ(test::RunLogged({"levels/lev2"}, folder_.path()).exit_code, 0);
  const std::string one = View(folder_, {"lev1"}).output;
  const std::string two = View(folder_, {"levels/lev2"}).output;
  // The source was written as lev2.map; the argument in upper case serves only to name the level
  // whose files are shown.
  const LoggedRun both = View(folder_, {"lev1", "levels/LEV2.MAP"});
  EXPECT_EQ(both.exit_code, 0);
  // Plain concatenation: no separator, heading or total is added between levels.
  EXPECT_EQ(both.output, one + two);
  EXPECT_EQ(both.errors, "");
  // A map source's name is its level.
  EXPECT_EQ(View(folder_, {"LEV1.MAP"}).output, one);

  const LoggedRun files = View(folder_, {"LEV1.CTY", "levels/LEV2.MOD"});
  EXPECT_EQ(files.exit_code, 0);
  EXPECT_EQ(files.output,
            View(folder_, {"LEV1.CTY"}).output + View(folder_, {"levels/LEV2.MOD"}).output);

  // The missing level comes first, which proves that its error does not stop the one after it. The
  // exit code is the higher of 1 and 0.
  const LoggedRun missing = View(folder_, {"nope", "lev1"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.output, one);
  EXPECT_EQ(missing.errors,
            "vellview: no level files: NOPE.CTY, NOPE.SUB and NOPE.MOD do not exist\n");
}

TEST_F(VellviewTest, OneFileAloneIsShownAsLines) {
  // Six records but five cities: one record holds no city and is counted only as a record.
  LoggedRun run = View(folder_, {"LEV1.CTY"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(
      run.output.starts_with("City file: 6 records, 5 cities\n"
                             "City 1 CityName: \"Old Harbor\"\n"
                             "City 1 ArmorStore StoreName: \"The Iron Shield\"\n"))
      << run.output;
  LoggedRun main = View(folder_, {"./LEV1.MOD"});
  EXPECT_EQ(main.exit_code, 0);
  EXPECT_TRUE(main.output.starts_with("Main-area file: the main area\nMain-Area row   1: "));
}

TEST_F(VellviewTest, TheWholeLevelWrittenBackCompilesToTheSameFiles) {
  LoggedRun map = View(folder_, {"--map", "lev1"});
  ASSERT_EQ(map.exit_code, 0);
  EXPECT_EQ(map.errors, "");
  EXPECT_TRUE(map.output.starts_with("DEFCITY 1\r\nNAME\r\nOld Harbor\r\n"));
  // The second compile needs an empty folder. Over existing level files it keeps the cities the
  // source does not define, so a city missing from the written map would go unnoticed.
  ScratchFolder again;
  again.Write("LEV1.MAP", map.output);
  ASSERT_EQ(test::RunLogged({"lev1"}, again.path()).exit_code, 0);
  for (const char* name : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"})
    EXPECT_EQ(again.Read(name), folder_.Read(name)) << name;
}

TEST_F(VellviewTest, ARecordNoMapSourceGivesIsNamedAndLeftOut) {
  // An underscore in city 1's first armor item, which an item line would make a blank.
  std::string cities = folder_.Read("LEV1.CTY");
  // City 1's record starts at byte 1899, after record 0. Replacing one byte in place leaves the
  // lengths and the other records as they were.
  cities[1899 + test::city_offsets::kArmor.ItemName(1) + 1] = '_';
  folder_.Write("LEV1.CTY", cities);
  LoggedRun map = View(folder_, {"--map", "lev1"});
  // The exit code is 1 although a usable source is written: it tells a script that the source is
  // incomplete.
  EXPECT_EQ(map.exit_code, 1);
  EXPECT_EQ(map.errors,
            "vellview: LEV1.CTY: city 1: ArmorStore ItemName 1 holds \"_\", which an item line "
            "writes for a blank, so no map source gives it; it is left out\n");
  EXPECT_EQ(map.output.find("DEFCITY 1\r\n"), std::string::npos);
  // The rest compiles; over the old files it leaves city 1 as it was.
  folder_.Write("LEV1.MAP", map.output);
  ASSERT_EQ(test::RunLogged({"lev1"}, folder_.path()).exit_code, 0);
  EXPECT_EQ(folder_.Read("LEV1.CTY"), cities);
}

TEST_F(VellviewTest, WritesPngsIntoAFolderItMakesAndNamesThem) {
  LoggedRun run = View(folder_, {"--png", "images/new", "--scale", "2", "lev1"});
  EXPECT_EQ(run.exit_code, 0);
  // The names are printed as paths under the folder given, in the order of drawing: sub-areas,
  // main area, overview.
  EXPECT_EQ(run.output,
            "images/new/LEV1-SUB1.png\nimages/new/LEV1-SUB2.png\nimages/new/LEV1-SUB3.png\n"
            "images/new/LEV1-MAIN.png\nimages/new/LEV1-OVERVIEW.png\n");
  // Byte 0 of a PNG is not a letter, so the check starts at 1. The 8-byte signature and the header
  // chunk's length and type fill bytes 0 to 15; width and height follow as big-endian 32-bit
  // numbers. 100 cells at 2 pixels make 200, or 0xC8. The expected string needs its explicit
  // length, as it begins with a zero byte.
  EXPECT_EQ(folder_.Read("images/new/LEV1-MAIN.png").substr(1, 3), "PNG");
  // 200 by 200 pixels, as the header says.
  EXPECT_EQ(folder_.Read("images/new/LEV1-MAIN.png").substr(16, 8),
            std::string("\0\0\0\xC8\0\0\0\xC8", 8));
}

// --grid and a scale of 6: the row and column numbers around each area, the lines over
// it, and city 1's digit on its cell (row 51, column 31).
TEST_F(VellviewTest, PicturesWithAGridAndTheDigitsOfTheCities) {
  LoggedRun run = View(folder_, {"--png", "images", "--grid", "--scale", "6", "lev1"});
  EXPECT_EQ(run.exit_code, 0);
  const test::DecodedPng main = test::DecodePng(folder_.Read("images/LEV1-MAIN.png"));
  // 21 pixels of row numbers before the area, 11 of column numbers above it.
  ASSERT_EQ(main.width, 21 + 600 + 10);
  ASSERT_EQ(main.height, 11 + 600 + 5);
  const test::Color line = {0, 0, 0};
  // Grid lines lie at the area's left edge and on the last pixel of the tenth column: ten cells of
  // 6 pixels cover 0 to 59, so 59 is black and 60, in column 11, shows the cell's own colour.
  EXPECT_EQ(main.At(21, 11 + 3), line);
  EXPECT_EQ(main.At(21 + 59, 11 + 3), line);
  EXPECT_EQ(main.At(21 + 60, 11 + 3), (test::Color{100, 170, 70}));
  // Rows and columns count from 1 and pixels from 0: column 31 starts at 21 + 30 * 6 = 201, row 51
  // at 11 + 50 * 6 = 311.
  const int x = 21 + 30 * 6;
  const int y = 11 + 50 * 6;
  EXPECT_EQ(main.At(x + 2, y), (test::Color{255, 255, 255}));  // the top of the "1"
  // Beside the top of the "1" the city's red still shows, while four pixels lower the same column
  // is white. Together the three checks tell the digit from a plain block.
  EXPECT_EQ(main.At(x + 1, y), (test::Color{220, 30, 30}));
  EXPECT_EQ(main.At(x + 1, y + 4), (test::Color{255, 255, 255}));  // its foot
}

TEST_F(VellviewTest, ALevelWithoutAreasHasNothingToDraw) {
  // With only LEV1.CTY left the level can still be read, so the failure comes from having nothing
  // to draw, not from missing files.
  std::filesystem::remove(folder_ / "LEV1.SUB");
  std::filesystem::remove(folder_ / "LEV1.MOD");
  LoggedRun run = View(folder_, {"--png", "images", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "vellview: no area to draw\n");
}

TEST_F(VellviewTest, AFailedPngLeavesNoFileAndTheImagesBeforeItAreListed) {
  // A folder standing at the third image's name makes that write fail whatever the user's
  // permissions, after two images have succeeded.
  std::filesystem::create_directories(folder_ / "images/LEV1-SUB3.png");
  LoggedRun run = View(folder_, {"--png", "images", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "images/LEV1-SUB1.png\nimages/LEV1-SUB2.png\n");
  EXPECT_EQ(run.errors, "vellview: images/LEV1-SUB3.png: is a folder, not a file\n");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_ / "images"))
    ++files;
  // The two finished images and the blocking folder. A leftover temporary file, or a main area or
  // overview drawn after the failure, would raise the count.
  EXPECT_EQ(files, 3);
}

TEST_F(VellviewTest, TheJsonDocumentIsOneDocument) {
  LoggedRun run = View(folder_, {"--json", "--city", "1", "lev1"});
  EXPECT_EQ(run.exit_code, 0);
  // The whole output parses as one document, and nothing follows it.
  const nlohmann::json document = nlohmann::json::parse(run.output);
  EXPECT_EQ(document["Level"], "LEV1");
  // The size is asserted, not just expected, because indexing a const JSON array past its end is
  // undefined behaviour.
  ASSERT_EQ(document["Cities"].size(), 1u);
  EXPECT_EQ(document["Cities"][0]["CityNumber"], 1);
  EXPECT_EQ(document["Cities"][0]["CityName"], "Old Harbor");
  EXPECT_EQ(document["Cities"][0]["ArmorStore"]["Items"][0]["ItemName"], "Leather Armor");
  // Parts that --city leaves out keep their keys, with an empty or null value, so a reader of the
  // document can rely on finding them.
  EXPECT_TRUE(document["SubAreas"].empty());
  EXPECT_TRUE(document["MainArea"].is_null());
  EXPECT_TRUE(run.output.ends_with("}\n"));
}

TEST_F(VellviewTest, ASubAreaTheFileDoesNotHoldIsNamed) {
  // Only sub-area 2 written: record 1 is zero bytes, record 3 is not there at all.
  ScratchFolder folder;
  // The source has no DEFMAP, so its compile writes no LEV1.MOD; the last check below depends on
  // that.
  folder.Write("LEV1.MAP", "DEFSUBMAP 2\r\n" + test::Grid() + "HALT\r\n");
  ASSERT_EQ(test::RunLogged({"lev1"}, folder.path()).exit_code, 0);
  // A record of zero bytes and a record past the end of the file count alike as no sub-area, with
  // the same message.
  for (const char* area : {"1", "3"}) {
    LoggedRun run = View(folder, {"--area", area, "lev1"});
    EXPECT_EQ(run.exit_code, 1) << area;
    EXPECT_EQ(run.errors, std::string("vellview: LEV1.SUB holds no sub-area ") + area + "\n");
  }
  EXPECT_EQ(View(folder, {"--area", "2", "lev1"}).exit_code, 0);
  // For the main area the message names the absent file, since LEV1.MOD holds that one area and
  // nothing else.
  LoggedRun main = View(folder, {"--area", "main", "lev1"});
  EXPECT_EQ(main.exit_code, 1);
  EXPECT_EQ(main.errors, "vellview: LEV1.MOD does not exist\n");
}

}  // namespace
}  // namespace vell
