/*
 * Tests the text helpers: splitting a line into words, upper-casing, trimming and reading
 * integers. Words, trims and numbers each have a table of cases run by a parameterized test, and
 * single tests add what a table shows badly, such as a very long line.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

namespace vell {
namespace {

// Words are numbered from 1, and asking for one past the count gives an empty string.
struct WordsCase {
  std::string text;
  int count;
  std::string word1, word2, word3;
};

// GoogleTest finds PrintTo by the type of its argument and describes a case with it. PrintToString
// quotes the text, so blanks, tabs and an empty line can be seen in a failure.
void PrintTo(const WordsCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class WordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(WordsTest, CountsAndExtracts) {
  const WordsCase& c = GetParam();
  EXPECT_EQ(WordCount(c.text), c.count);
  EXPECT_EQ(ExtractWord(c.text, 1), c.word1);
  EXPECT_EQ(ExtractWord(c.text, 2), c.word2);
  EXPECT_EQ(ExtractWord(c.text, 3), c.word3);
}

// Blanks and tabs separate words. A semicolon ends the word before it and begins a new one only if
// a word character follows directly: "A;B C" gives A, ;B and C, while in "A; B" the semicolon
// vanishes. Of the two in "A;;B" only the second stays, with the B.
INSTANTIATE_TEST_SUITE_P(Table, WordsTest,
                         testing::Values(WordsCase{"", 0, "", "", ""},                   //
                                         WordsCase{"   \t;", 0, "", "", ""},             //
                                         WordsCase{"DEFCITY 3", 2, "DEFCITY", "3", ""},  //
                                         WordsCase{"   DEFCITY   3   ", 2, "DEFCITY", "3", ""},
                                         WordsCase{"A;B C", 3, "A", ";B", "C"},   //
                                         WordsCase{"A ;B", 2, "A", ";B", ""},     //
                                         WordsCase{"A; B", 2, "A", "B", ""},      //
                                         WordsCase{"A;;B", 2, "A", ";B", ""},     //
                                         WordsCase{"A;\tB", 2, "A", "B", ""},     //
                                         WordsCase{";note", 1, ";note", "", ""},  //
                                         WordsCase{"x;", 1, "x", "", ""},         //
                                         WordsCase{"A\tB", 2, "A", "B", ""}));

TEST(WordsTest, CountsTheWordsOfAFullLine) {
  std::string line;
  // 128 one-letter words and the 127 blanks between them make 255 characters.
  for (int i = 0; i < 128; ++i) line += i == 0 ? "w" : " w";
  ASSERT_EQ(line.size(), 255u);
  EXPECT_EQ(WordCount(line), 128);
  EXPECT_EQ(ExtractWord(line, 128), "w");
  EXPECT_EQ(ExtractWord(line, 129), "");
}

TEST(CaseTest, UpperCasesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("Defcity 3"), "DEFCITY 3");
  std::string high;
  // The counter is an int because an 8-bit one could not go past 0xFF to end the loop.
  for (int b = 0x80; b <= 0xFF; ++b) high += static_cast<char>(b);
  EXPECT_EQ(UpperCase(high), high);
  // The backquote and { stand just outside a to z, @ and [ just outside A to Z, so a range wrong
  // by one shows here.
  EXPECT_EQ(UpperCase("az{`@[AZ"), "AZ{`@[AZ");
}

// The result is computed while the table is built, so helpers with different parameters can share
// one test.
struct TrimCase {
  std::string name;
  std::string result;
  std::string expected;
};

void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }

class TrimTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, Trims) { EXPECT_EQ(GetParam().result, GetParam().expected); }

// The lambda makes the case name part of the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TrimTest,
    testing::Values(TrimCase{"blanks", TrimChar("  a b  ", ' '), "a b"},
                    TrimCase{"tab_stays", TrimChar("\ta ", ' '), "\ta"},
                    TrimCase{"all", TrimChar("xxx", 'x'), ""},
                    TrimCase{"leading", StripLeading("xxaxx", 'x'), "axx"},
                    TrimCase{"trailing", StripTrailing("xxaxx", 'x'), "xxa"},
                    TrimCase{"empty", TrimChar("", ' '), ""},
                    TrimCase{"underscores", UnderscoresToSpaces("Long_Sword"), "Long Sword"},
                    TrimCase{"underscores_empty", UnderscoresToSpaces(""), ""},
                    TrimCase{"underscores_only", UnderscoresToSpaces("__a_"), "  a "}),
    [](const testing::TestParamInfo<TrimCase>& info) { return info.param.name; });

struct NumberCase {
  std::string text;
  int32_t value;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class ParseIntTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseIntTest, Parses) {
  EXPECT_EQ(ParseInt(GetParam().text), GetParam().value) << GetParam().text;
}

// Blanks around a number are dropped, tabs are not, and $ after an optional sign means
// hexadecimal. Hex digits give a 32-bit pattern: $FFFFFFFF is -1, so -$FFFFFFFF is 1, and
// -$80000000 wraps to itself. Leading zeros never cause overflow. Malformed or too large text
// gives 0, which a caller cannot tell from a real 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntTest,
    testing::Values(
        NumberCase{"42", 42}, NumberCase{"  -7  ", -7}, NumberCase{"+5", 5}, NumberCase{"007", 7},
        NumberCase{"-0", 0}, NumberCase{"$1F", 31}, NumberCase{"$1f", 31}, NumberCase{"-$10", -16},
        NumberCase{"+$10", 16}, NumberCase{"$FFFFFFFF", -1}, NumberCase{"$80000000", INT32_MIN},
        NumberCase{"-$80000000", INT32_MIN}, NumberCase{"-$FFFFFFFF", 1},
        NumberCase{"$00000000FF", 255}, NumberCase{"2147483647", INT32_MAX},
        NumberCase{"2147483648", 0}, NumberCase{"-2147483648", INT32_MIN},
        NumberCase{"-2147483649", 0}, NumberCase{"$100000000", 0},
        NumberCase{"0000000000002147483647", INT32_MAX}, NumberCase{"99999999999999999999", 0},
        NumberCase{"12a", 0}, NumberCase{"1 2", 0}, NumberCase{"1.5", 0}, NumberCase{"0x10", 0},
        NumberCase{"+-5", 0}, NumberCase{";5", 0}, NumberCase{"+", 0}, NumberCase{"-", 0},
        NumberCase{"$", 0}, NumberCase{"-$", 0}, NumberCase{"$-5", 0}, NumberCase{"", 0},
        NumberCase{"\t5", 0}, NumberCase{"5\t", 0}, NumberCase{"$G", 0}, NumberCase{"0", 0}));

TEST(ParseIntTest, ReadsBackEveryDecimalText) {
  for (int64_t value : {int64_t{INT32_MIN}, int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{65535},
                        int64_t{INT32_MAX}}) {
    EXPECT_EQ(ParseInt(std::to_string(value)), value);
  }
}

}  // namespace
}  // namespace vell
