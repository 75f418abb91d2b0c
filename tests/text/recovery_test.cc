// The words at which a check reads on after a mistake, and the keyword a misspelt word means.

#include "text/recovery.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vell {
namespace {

struct Misspelling {
  std::string word;
  CommandPlace place;
  std::optional<std::string_view> meant;
};

TEST(KeywordMeantTest, IsTheOneKeywordOneEditAway) {
  using P = CommandPlace;
  for (const Misspelling& m : std::vector<Misspelling>{
           {"WEAPN", P::kCity, "WEAPON"},         // a letter left out
           {"WEAPONS", P::kCity, "WEAPON"},       // one added
           {"BANC", P::kCity, "BANK"},            // one changed
           {"DEFICTY", P::kTopLevel, "DEFCITY"},  // two swapped
           {"ENDITM", P::kStore, "ENDITEM"},
           {"ITM", P::kStore, "ITEM"},
           {"NAM", P::kCity, "NAME"},
           {"ENDITM", P::kCity, std::nullopt},   // a keyword of another place
           {"BAN", P::kCity, std::nullopt},      // BANK and BAR alike
           {"BA", P::kCity, std::nullopt},       // too short to tell
           {"WEAPON", P::kCity, std::nullopt},   // the keyword itself
           {";WEAPON", P::kCity, std::nullopt},  // no word of letters
           {"DEF1ITY", P::kTopLevel, std::nullopt},
           {"WPN", P::kCity, std::nullopt},  // two edits
       }) {
    EXPECT_EQ(KeywordMeant(m.word, m.place), m.meant) << m.word;
  }
}

TEST(KeywordMeantTest, EditDistanceCountsEachEditOnce) {
  EXPECT_EQ(EditDistance("", "ITEM"), 4u);
  EXPECT_EQ(EditDistance("ITEM", "ITEM"), 0u);
  EXPECT_EQ(EditDistance("TIEM", "ITEM"), 1u);
  EXPECT_EQ(EditDistance("ENDDEF", "ENDITEM"), 3u);
}

TEST(LineEndsEveryBlockTest, IsALineOfDefcityDefsubmapDefmapOrHalt) {
  for (const std::string line : {"DEFCITY 3", "  defmap", "DefSubMap 1 ; note", "HALT", "\thalt"}) {
    EXPECT_TRUE(LineEndsEveryBlock(line)) << line;
  }
  for (const std::string line : {"ENDDEF", ";DEFMAP", "HALTS", "DEFMAPS",
                                 "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD", "", "WWHALT"}) {
    EXPECT_FALSE(LineEndsEveryBlock(line)) << line;
  }
}

}  // namespace
}  // namespace vell
