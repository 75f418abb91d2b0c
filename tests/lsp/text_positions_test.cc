/*
 * Checks the conversions between byte offsets and editor columns in three encodings, the measuring
 * of a character from its first byte, and the division of a text into lines. One sample line with
 * characters of one to four bytes serves both directions of the column conversion. Line tables are
 * checked on a fixed text and then on random edits, where a table updated from the old one must
 * equal a table built from scratch. Places outside the text are expected to be clamped.
 */
#include "lsp/text_positions.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vell::lsp {
namespace {

// "≈" is three bytes and one UTF-16 unit; "😀" four bytes and two units (a surrogate
// pair); "é" two bytes and one unit.
const std::string kLine = "W\xE2\x89\x88G\xF0\x9F\x98\x80\xC3\xA9M";
//                          0 1-3       4 5-8             9-10    11

struct ColumnCase {
  const char* name;
  int64_t byte;
  // For a byte inside a character, chooses the column behind that character instead of the one at
  // its start.
  bool after;
  int64_t utf16;
  int64_t utf8;
  int64_t utf32;
};

class ColumnOfByteTest : public testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnOfByteTest, CountsTheEditorsUnits) {
  const ColumnCase& c = GetParam();
  EXPECT_EQ(ColumnOfByte(kLine, c.byte, PositionEncoding::kUtf16, c.after), c.utf16);
  EXPECT_EQ(ColumnOfByte(kLine, c.byte, PositionEncoding::kUtf8, c.after), c.utf8);
  EXPECT_EQ(ColumnOfByte(kLine, c.byte, PositionEncoding::kUtf32, c.after), c.utf32);
}

// Byte 7 lies inside the four-byte character. The three characters before it make 3 UTF-16 units,
// 5 bytes and 3 code points; with after set, its own 2, 4 and 1 are added, giving 5, 9 and 4. Byte
// 40 gives the same columns as byte 12, the end of the line.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnOfByteTest,
                         testing::Values(ColumnCase{"Start", 0, false, 0, 0, 0},
                                         ColumnCase{"AfterAscii", 1, false, 1, 1, 1},
                                         ColumnCase{"InsideThreeBytes", 2, false, 1, 1, 1},
                                         ColumnCase{"InsideThreeBytesAfter", 2, true, 2, 4, 2},
                                         ColumnCase{"AfterThreeBytes", 4, false, 2, 4, 2},
                                         ColumnCase{"FourBytes", 5, false, 3, 5, 3},
                                         ColumnCase{"InsideFourBytes", 6, false, 3, 5, 3},
                                         ColumnCase{"InsideFourBytesAfter", 7, true, 5, 9, 4},
                                         ColumnCase{"AfterFourBytes", 9, false, 5, 9, 4},
                                         ColumnCase{"TwoBytes", 10, true, 6, 11, 5},
                                         ColumnCase{"LastCharacter", 11, false, 6, 11, 5},
                                         ColumnCase{"End", 12, false, 7, 12, 6},
                                         ColumnCase{"PastTheEnd", 40, false, 7, 12, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteOfColumnTest, ReadsTheEditorsColumnsBack) {
  // Every character start converts both ways.
  for (int64_t byte : {0, 1, 4, 5, 9, 11, 12}) {
    // The list leaves out bytes inside a character, since they convert to the column of its start
    // and would not come back as themselves.
    for (PositionEncoding encoding :
         {PositionEncoding::kUtf16, PositionEncoding::kUtf8, PositionEncoding::kUtf32}) {
      EXPECT_EQ(ByteOfColumn(kLine, ColumnOfByte(kLine, byte, encoding), encoding), byte) << byte;
    }
  }
  // Between the two halves of the surrogate pair: the character's start.
  EXPECT_EQ(ByteOfColumn(kLine, 4, PositionEncoding::kUtf16), 5);
  // Past the end: the line's length, as the protocol asks.
  EXPECT_EQ(ByteOfColumn(kLine, 99, PositionEncoding::kUtf16), 12);
  EXPECT_EQ(ByteOfColumn(kLine, 99, PositionEncoding::kUtf8), 12);
  EXPECT_EQ(ByteOfColumn(kLine, 99, PositionEncoding::kUtf32), 12);
  // A byte column inside a character: its start.
  EXPECT_EQ(ByteOfColumn(kLine, 7, PositionEncoding::kUtf8), 5);
  // Characters: the four-byte one is one, and what follows it is where it is.
  EXPECT_EQ(ByteOfColumn(kLine, 3, PositionEncoding::kUtf32), 5);
  // Four characters of 1, 3, 1 and 4 bytes come before this column, which makes byte 9.
  EXPECT_EQ(ByteOfColumn(kLine, 4, PositionEncoding::kUtf32), 9);
}

struct LeadCase {
  const char* name;
  std::string bytes;
  int64_t character_bytes;  // of the character at byte 0
};

class CharacterBytesTest : public testing::TestWithParam<LeadCase> {};

TEST_P(CharacterBytesTest, CountsTheBytesOfTheCharacterALeadBegins) {
  EXPECT_EQ(CharacterBytes(GetParam().bytes, 0), GetParam().character_bytes);
}

// Bytes that do not form a whole character count as one, so a scan by this length still moves on.
// 0xF4 0x8F 0xBF 0xBF is the last code point of Unicode, and 0xF5 can begin none. 0xC1 could only
// begin an overlong form. A sequence that is cut short or broken by ASCII also gives 1, not the
// number of bytes present.
INSTANTIATE_TEST_SUITE_P(Cases, CharacterBytesTest,
                         testing::Values(LeadCase{"Ascii", "Wx", 1},
                                         LeadCase{"TwoBytes", "\xC3\xA9x", 2},
                                         LeadCase{"ThreeBytes", "\xE2\x89\x88x", 3},
                                         LeadCase{"FourBytesF0", "\xF0\x9F\x8C\x8Ax", 4},
                                         LeadCase{"FourBytesF4", "\xF4\x8F\xBF\xBFx", 4},
                                         LeadCase{"LeadOfNoCharacter", "\xF5\x80\x80\x80", 1},
                                         LeadCase{"StrayContinuation", "\x80\x80", 1},
                                         LeadCase{"OverlongLead", "\xC1\xBF", 1},
                                         LeadCase{"CutFourBytes", "\xF0\x9F\x8C", 1},
                                         LeadCase{"FourBytesBrokenByAscii", "\xF0\x9F\x8CW", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteOfColumnTest, TakesBytesThatAreNoUtf8OneByOne) {
  // The sequence 0xE2 0x89 lacks its third byte, so each of the two is a unit of its own: five
  // bytes give five columns, and byte 3 is not inside a character.
  const std::string line = "A\xFF\xE2\x89Z";  // a stray byte and a cut sequence
  EXPECT_EQ(ColumnOfByte(line, 5, PositionEncoding::kUtf16), 5);
  EXPECT_EQ(ByteOfColumn(line, 3, PositionEncoding::kUtf16), 3);
}

TEST(LineTableTest, EndsLinesAtLfCrLfAndCr) {
  const std::string text = "DEFCITY 1\r\nNAME\nOld\rHarbor\r\n";
  const LineTable lines(text);
  // CR LF counts as one line end, and the one that closes the text leaves an empty fifth line.
  // Lines beyond that read as empty as well.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines.Line(text, 0), "DEFCITY 1");
  EXPECT_EQ(lines.Line(text, 1), "NAME");
  EXPECT_EQ(lines.Line(text, 2), "Old");
  EXPECT_EQ(lines.Line(text, 3), "Harbor");
  EXPECT_EQ(lines.Line(text, 4), "");
  EXPECT_EQ(lines.Line(text, 9), "");
  // The lines before take 11, 5 and 4 bytes with their ends, so "Harbor" starts at 20 and column 2
  // is at 22. A line past the last gives the end of the text.
  EXPECT_EQ(OffsetOf(text, lines, {3, 2}, PositionEncoding::kUtf16), 22);  // "Harbor", 2
  EXPECT_EQ(OffsetOf(text, lines, {40, 0}, PositionEncoding::kUtf16),
            static_cast<int64_t>(text.size()));
}

// The lines of an edited text, found from the lines before the edit, are those of the
// text found anew, whatever line ends the edit makes, joins or parts.
TEST(LineTableTest, FollowsAnEditAsIfMadeAnew) {
  // CR and LF also come singly, so an edit can join them into one line end or part a pair. The
  // fixed seed makes each run try the same edits.
  const std::string pieces[] = {"ab", "\r", "\n", "\r\n", "x"};
  std::mt19937 random(3);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string before;
    for (int i = random() % 12; i > 0; --i) before += pieces[random() % 5];
    std::string after = before;
    // The place may be the very end of the text, where nothing is left to remove and the edit only
    // appends.
    const size_t at = random() % (after.size() + 1);
    std::string with;
    for (int i = random() % 3; i > 0; --i) with += pieces[random() % 5];
    after.replace(at, std::min<size_t>(random() % 3, after.size() - at), with);
    size_t begin = 0;
    while (begin < std::min(before.size(), after.size()) && before[begin] == after[begin]) ++begin;
    // The common end may not overlap the common beginning in the shorter text. From "xx" to "xxx"
    // the beginning takes 2 bytes, so 0 are left for the end. From CR LF to CR x LF both are 1,
    // and the edit falls between the halves of a line end.
    size_t end = 0;
    while (end < std::min(before.size(), after.size()) - begin &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
      ++end;
    }
    const LineTable edited(LineTable(before), after, begin, end);
    const LineTable anew(after);
    // The sizes must agree before the loop, which asks the edited table for every line of the new
    // one.
    ASSERT_EQ(edited.size(), anew.size()) << trial;
    for (int64_t line = 0; line < anew.size(); ++line) {
      ASSERT_EQ(edited.Start(line), anew.Start(line)) << trial;
      ASSERT_EQ(edited.Line(after, line), anew.Line(after, line)) << trial;
    }
  }
}

TEST(PositionOfTest, ClampsToTheText) {
  const std::string text = "HALT\r\nX";
  const LineTable lines(text);
  EXPECT_EQ(PositionOf(text, lines, 0, 2, PositionEncoding::kUtf16).character, 2);
  const Position past = PositionOf(text, lines, 7, 0, PositionEncoding::kUtf16);
  EXPECT_EQ(past.line, 1);
  EXPECT_EQ(past.character, 1);
}

}  // namespace
}  // namespace vell::lsp
