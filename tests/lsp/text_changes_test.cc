// The changes of a didChange, made one after the other to a document's text.

#include "lsp/text_changes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vell::lsp {
namespace {

Range RangeOf(int64_t line, int64_t character, int64_t end_line, int64_t end_character) {
  return {{line, character}, {end_line, end_character}};
}

std::string After(std::string_view text, const std::vector<TextChange>& changes,
                  PositionEncoding encoding = PositionEncoding::kUtf16,
                  size_t piece_bytes = kPieceBytes) {
  const std::optional<std::string> changed =
      TextAfterChanges(text, LineTable(text), changes, encoding, 1 << 20, piece_bytes);
  return changed.value_or("(too long)");
}

TEST(TextChangesTest, MakesEachChangeInTheTextThatTheChangesBeforeItLeft) {
  const std::string text = "DEFCITY 1\r\nNAME\nRiverford\rBNK\r\nENDDEF";
  EXPECT_EQ(After(text, {{RangeOf(3, 1, 3, 1), "A"}}),
            "DEFCITY 1\r\nNAME\nRiverford\rBANK\r\nENDDEF");
  EXPECT_EQ(After(text, {{RangeOf(3, 1, 3, 1), "A"},
                         {RangeOf(3, 0, 3, 0), "BAR\r\nThe Salty Dog\r\n"},
                         {RangeOf(4, 4, 4, 9), "Rusty"},
                         {RangeOf(0, 8, 1, 4), "2\r\nname"}}),
            "DEFCITY 2\r\nname\nRiverford\rBAR\r\nThe Rusty Dog\r\nBANK\r\nENDDEF");
}

TEST(TextChangesTest, TakesPlacesAsTheProtocolDoes) {
  const std::string text = "W\xF0\x9F\x8C\x8AG\r\nHALT";  // a character of two UTF-16 units
  // Past a line's end: its end; past the last line: the end of the text.
  EXPECT_EQ(After(text, {{RangeOf(0, 40, 0, 50), "!"}}), "W\xF0\x9F\x8C\x8AG!\r\nHALT");
  EXPECT_EQ(After(text, {{RangeOf(9, 0, 9, 0), "!"}}), text + "!");
  // An end before the start: nothing removed.
  EXPECT_EQ(After(text, {{RangeOf(1, 2, 1, 0), "!"}}), "W\xF0\x9F\x8C\x8AG\r\nHA!LT");
  // Columns in each encoding: after the character, "G".
  EXPECT_EQ(After(text, {{RangeOf(0, 3, 0, 4), "F"}}, PositionEncoding::kUtf16),
            "W\xF0\x9F\x8C\x8A"
            "F\r\nHALT");
  EXPECT_EQ(After(text, {{RangeOf(0, 2, 0, 3), "F"}}, PositionEncoding::kUtf32),
            "W\xF0\x9F\x8C\x8A"
            "F\r\nHALT");
  EXPECT_EQ(After(text, {{RangeOf(0, 5, 0, 6), "F"}}, PositionEncoding::kUtf8),
            "W\xF0\x9F\x8C\x8A"
            "F\r\nHALT");
  // Between the two halves of the pair: the character's start.
  EXPECT_EQ(After(text, {{RangeOf(0, 2, 0, 2), "!"}}), "W!\xF0\x9F\x8C\x8AG\r\nHALT");
}

TEST(TextChangesTest, MakesTheWholeTextAnewWhereAChangeHasNoRange) {
  EXPECT_EQ(After("HALT", {{std::nullopt, "DEFMAP\r\n"}, {RangeOf(1, 0, 1, 0), "W"}}),
            "DEFMAP\r\nW");
  EXPECT_EQ(After("HALT", {{RangeOf(0, 0, 0, 0), "x"}, {std::nullopt, "DEFMAP"}}), "DEFMAP");
}

TEST(TextChangesTest, RefusesATextThatGrowsPastTheLimitAtAnyChange) {
  const LineTable lines("HALT");
  EXPECT_EQ(TextAfterChanges("HALT", lines, std::vector<TextChange>{{RangeOf(0, 0, 0, 0), "x"}},
                             PositionEncoding::kUtf16, 5),
            "xHALT");
  EXPECT_EQ(TextAfterChanges("HALT", lines, std::vector<TextChange>{{RangeOf(0, 0, 0, 0), "xy"}},
                             PositionEncoding::kUtf16, 5),
            std::nullopt);
  // Grown past it and back: refused all the same.
  EXPECT_EQ(TextAfterChanges(
                "HALT", lines,
                std::vector<TextChange>{{RangeOf(0, 0, 0, 0), "xy"}, {RangeOf(0, 0, 0, 2), ""}},
                PositionEncoding::kUtf16, 5),
            std::nullopt);
  EXPECT_EQ(TextAfterChanges("HALT", lines, std::vector<TextChange>{{std::nullopt, "DEFMAP"}},
                             PositionEncoding::kUtf16, 5),
            std::nullopt);
}

// The bytes a random text and its changes are made of: line ends of each kind,
// characters of two, three and four bytes, and bytes of no character.
const std::vector<std::string> kAlphabet = {"G",
                                            "W",
                                            "DEFCITY 1",
                                            "\r\n",
                                            "\n",
                                            "\r",
                                            "\xC3\xA9",
                                            "\xE2\x89\x88",
                                            "\xF0\x9F\x8C\x8A",
                                            "\x80",
                                            "\xF0",
                                            "\xE2\x89",
                                            "\t",
                                            "ITEM 1 Axe 5"};

std::string RandomText(std::mt19937& random, size_t pieces) {
  std::string text;
  for (size_t i = 0; i < pieces; ++i) text += kAlphabet[random() % kAlphabet.size()];
  return text;
}

// Many changes in one go give what the same changes give made one at a time, whatever
// the places, the bytes, and however short the pieces of a line are.
TEST(TextChangesTest, ManyChangesInOneGoAreTheChangesOneByOne) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 400; ++trial) {
    const std::string text = RandomText(random, random() % 40);
    std::vector<TextChange> changes;
    const size_t count = 2 + random() % 20;
    for (size_t i = 0; i < count; ++i) {
      const auto number = [&](unsigned below) { return static_cast<int64_t>(random() % below); };
      changes.push_back({RangeOf(number(8), number(12), number(8), number(12)),
                         RandomText(random, random() % 4)});
    }
    for (const PositionEncoding encoding :
         {PositionEncoding::kUtf16, PositionEncoding::kUtf8, PositionEncoding::kUtf32}) {
      std::string one_by_one = text;
      for (const TextChange& change : changes) one_by_one = After(one_by_one, {change}, encoding);
      for (const size_t piece_bytes : {size_t{1}, size_t{2}, size_t{5}, kPieceBytes}) {
        ASSERT_EQ(After(text, changes, encoding, piece_bytes), one_by_one)
            << "trial " << trial << ", pieces of " << piece_bytes;
      }
    }
  }
}

TEST(TextChangesTest, MakesThousandsOfChangesOfALargeText) {
  // A hundred grid rows a hundred times over, every tenth row changed at three places.
  std::string text;
  for (int row = 0; row < 10000; ++row) text += std::string(100, 'G') + "\r\n";
  std::vector<TextChange> changes;
  std::string expected = text;
  for (int64_t row = 0; row < 10000; row += 10) {
    for (int64_t column : {0, 50, 99}) {
      changes.push_back({RangeOf(row, column, row, column + 1), "W"});
      expected[static_cast<size_t>(row * 102 + column)] = 'W';
    }
  }
  EXPECT_EQ(After(text, changes), expected);
}

}  // namespace
}  // namespace vell::lsp
