/*
 * Drives a MapSource over files and text in memory to check how bytes become lines. ReadLine gives
 * one line and moves the offsets and the line number on, while AtEnd tells whether data remain; a
 * reader loops on the two and then looks at error(), because a failed read also counts as the end.
 * Files are read 64 KiB at a time, so several tests put long lines, a line end or a stop request
 * across that boundary.
 */
#include "runtime/map_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/ctrl_break.h"
#include "runtime/stop.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;

// Reads `bytes` as a map source: every line until the end-of-file test is true.
std::vector<std::string> LinesOf(const std::string& bytes) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", bytes);
  MapSource source;
  EXPECT_EQ(source.Open((folder / "LEV1.MAP").string()), kIoOk);
  std::vector<std::string> lines;
  std::string line;
  while (!source.AtEnd()) {
    source.ReadLine(line);
    lines.push_back(line);
  }
  // A read error would end the loop just as the end of the data does, so the code is checked once
  // the loop is over.
  EXPECT_EQ(source.error(), kIoOk);
  EXPECT_EQ(source.line_number(), static_cast<int64_t>(lines.size()));
  return lines;
}

using Lines = std::vector<std::string>;

// Each line's offset, its full length and the end of its line end, for a source held in
// memory and the same bytes read from a file through a buffer boundary.
TEST(MapSourceTest, TellsWhereEachLineLies) {
  const std::string long_line(70000, 'x');  // longer than the read buffer
  const std::string bytes = "ab\r\n" + long_line + "\nc\rd";
  struct Where {
    int64_t start, length, end;
  };
  // The first line and its CR LF take bytes 0 to 3, so the long one starts at 4 and ends, with its
  // LF, at 4 + 70000 + 1 = 70005. The last line has no line end: its end is just its start plus 1.
  // The length counts all 70000 bytes, though ReadLine keeps fewer.
  const std::vector<Where> expected = {
      {0, 2, 4}, {4, 70000, 70005}, {70005, 1, 70007}, {70007, 1, 70008}};
  ScratchFolder folder;
  folder.Write("LEV1.MAP", bytes);
  MapSource from_file;
  ASSERT_EQ(from_file.Open((folder / "LEV1.MAP").string()), kIoOk);
  MapSource in_memory;
  in_memory.OpenText(bytes);
  for (MapSource* source : {&from_file, &in_memory}) {
    std::string line;
    for (const Where& where : expected) {
      ASSERT_FALSE(source->AtEnd());
      source->ReadLine(line);
      EXPECT_EQ(source->line_start(), where.start);
      EXPECT_EQ(source->line_length(), where.length);
      EXPECT_EQ(source->offset(), where.end);
    }
    EXPECT_TRUE(source->AtEnd());
    EXPECT_EQ(line, "d");
  }
}

TEST(MapSourceTest, EndsLinesAtCrLfCrOrLf) {
  EXPECT_EQ(LinesOf("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\r\rb\n\nc"), (Lines{"a", "", "b", "", "c"}));
  // The first LF ends "a" by itself and the CR LF after it is a single end, which gives three
  // lines; taking each byte as an end would give four.
  EXPECT_EQ(LinesOf("a\n\r\nb"), (Lines{"a", "", "b"}));
}

TEST(MapSourceTest, ReadsALastLineWithoutALineEnd) {
  EXPECT_EQ(LinesOf("a\r\nlast"), (Lines{"a", "last"}));
}

TEST(MapSourceTest, AnEmptyFileIsAtItsEnd) { EXPECT_EQ(LinesOf(""), Lines{}); }

TEST(MapSourceTest, KeepsTheFirst255BytesOfALongLine) {
  std::string long_line(300, 'x');
  // Index 254 is the last byte kept and index 255 the first one dropped, so a limit off by one in
  // either direction shows.
  long_line[254] = 'y';
  long_line[255] = 'z';
  Lines lines = LinesOf(long_line + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(254, 'x') + "y");
  EXPECT_EQ(lines[1], "next");
}

TEST(MapSourceTest, SkipsTheRestOfALineLongerThanTheBuffer) {
  // The rest of this line runs over several reads and must be skipped through all of them, or it
  // would come back as further lines.
  std::string huge(200000, 'q');
  Lines lines = LinesOf(huge + "\r\nnext");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'q'));
  EXPECT_EQ(lines[1], "next");
}

TEST(MapSourceTest, ACrLfSplitAcrossReadsIsOneLineEnd) {
  // The reader takes 64 KiB at a time: put the CR last in the first read.
  std::string first(65535, 'a');
  // The LF is the first byte of the second read. If the CR before it were forgotten, an empty line
  // would appear between the two.
  Lines lines = LinesOf(first + "\r\nb");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "b");
}

TEST(MapSourceTest, ControlZEndsTheDataAndIsNeverConsumed) {
  ScratchFolder folder;
  // The literal is split because "C" and "D" are hex digits and would otherwise be taken into the
  // \x1A escape.
  folder.Write("LEV1.MAP",
               "AB\x1A"
               "CD\r\n");
  MapSource source;
  ASSERT_EQ(source.Open((folder / "LEV1.MAP").string()), kIoOk);
  std::string line;
  EXPECT_FALSE(source.AtEnd());
  source.ReadLine(line);
  EXPECT_EQ(line, "AB");
  EXPECT_TRUE(source.AtEnd());
  // Reading at the Control-Z gives an empty line and does not step over it, so "CD" is never
  // reached.
  source.ReadLine(line);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(source.AtEnd());
  EXPECT_EQ(source.error(), kIoOk);
}

TEST(MapSourceTest, ControlZInTheSkippedRestOfALongLineEndsTheData) {
  // The mark comes after 260 bytes, while the five beyond the 255 kept are being skipped; the
  // skipping has to look for it too.
  EXPECT_EQ(LinesOf(std::string(260, 'a') + "\x1A"
                                            "more\r\n"),
            (Lines{std::string(255, 'a')}));
}

TEST(MapSourceTest, ReadingAtTheEndGivesEmptyLinesAndCountsThem) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "only");
  MapSource source;
  ASSERT_EQ(source.Open((folder / "LEV1.MAP").string()), kIoOk);
  std::string line = "stale";
  source.ReadLine(line);
  EXPECT_EQ(line, "only");
  source.ReadLine(line);
  EXPECT_EQ(line, "");
  source.ReadLine(line);
  // One real line and two empty ones past the end: each call counts.
  EXPECT_EQ(source.line_number(), 3);
  EXPECT_EQ(source.error(), kIoOk);
}

TEST(MapSourceTest, KeepsEveryOtherByteOfALine) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    // These three bytes end a line or the data. The other 253, the zero byte among them, fit
    // within the 255 a line keeps.
    if (b != '\r' && b != '\n' && b != 0x1A) bytes += static_cast<char>(b);
  }
  ASSERT_EQ(bytes.size(), 253u);
  EXPECT_EQ(LinesOf(bytes + "\r\n"), (Lines{bytes}));
}

// The hook runs before every read of the file: once for each 64 KiB the lines take, and
// once more for the read that finds the end.
TEST(MapSourceTest, CallsItsHookBeforeEveryRead) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", std::string(100000, 'x') + "\r\nEND\r\n");
  MapSource source;
  ASSERT_EQ(source.Open((folder / "LEV1.MAP").string()), kIoOk);
  int reads = 0;
  source.SetBeforeRead([&reads] { ++reads; });
  std::string line;
  source.ReadLine(line);
  // The line end lies past byte 100000, in the second 64 KiB piece, so one line takes two reads.
  // "END" is then already in the buffer, and only AtEnd needs a third.
  EXPECT_EQ(reads, 2);
  source.ReadLine(line);
  EXPECT_EQ(line, "END");
  EXPECT_TRUE(source.AtEnd());
  EXPECT_EQ(reads, 3);
}

// A line that never ends (/dev/zero has no line end) stops on Ctrl-C between two reads.
TEST(MapSourceTest, CtrlCStopsALineThatNeverEnds) {
  MapSource source;
  ASSERT_EQ(source.Open("/dev/zero"), kIoOk);
  int reads = 0;
  source.SetBeforeRead([&reads] {
    // The request only marks the break; ReadLine throws it, before the hook could run for a 101st
    // time.
    if (++reads == 100) RequestCtrlBreak();
  });
  std::string line;
  EXPECT_THROW(source.ReadLine(line), BreakStop);
  EXPECT_EQ(reads, 100);
}

TEST(MapSourceTest, KnowsWhichFileItReads) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "HALT\r\n");
  // Two names for one file: the identity follows the file, not the path it was opened by.
  std::filesystem::create_hard_link(folder / "LEV1.MAP", folder / "OTHER.MAP");
  MapSource source;
  ASSERT_EQ(source.Open((folder / "OTHER.MAP").string()), kIoOk);
  MapSource same;
  ASSERT_EQ(same.Open((folder / "LEV1.MAP").string()), kIoOk);
  EXPECT_TRUE(source.identity().SameFileAs(same.identity()));
  MapSource text;
  text.OpenText("HALT\r\n");
  EXPECT_FALSE(text.identity().known);
}

TEST(MapSourceTest, OpeningAMissingFileFails) {
  ScratchFolder folder;
  MapSource source;
  EXPECT_EQ(source.Open((folder / "NONE.MAP").string()), kIoFileNotFound);
  EXPECT_EQ(source.Open((folder / "NONE" / "X.MAP").string()), kIoFileNotFound);
  folder.Write("FILE", "");
  // A missing folder counts as file not found, but a plain file used as a folder gives path not
  // found.
  EXPECT_EQ(source.Open((folder / "FILE" / "X.MAP").string()), kIoPathNotFound);
}

TEST(MapSourceTest, AFolderOpensButItsReadFails) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "LEV1.MAP");
  MapSource source;
  ASSERT_EQ(source.Open((folder / "LEV1.MAP").string()), kIoOk);
  // The failure shows up at the first read, made here. AtEnd then answers true, so a reading loop
  // stops instead of going round for ever.
  EXPECT_TRUE(source.AtEnd());
  EXPECT_NE(source.error(), kIoOk);
  std::string line;
  source.ReadLine(line);
  EXPECT_EQ(line, "");
  EXPECT_NE(source.error(), kIoOk);
}

}  // namespace
}  // namespace vell
