// The help the language server gives on each command word.

#include "lsp/keyword_help.h"

#include <gtest/gtest.h>

#include <string>

namespace vell::lsp {
namespace {

TEST(KeywordHelpTest, EveryCommandWordHasHelpThatBeginsWithIt) {
  for (const CommandPlace place :
       {CommandPlace::kTopLevel, CommandPlace::kCity, CommandPlace::kStore}) {
    for (const std::string_view word : CommandWordsAt(place)) {
      const std::string help(HelpOf(word, place));
      EXPECT_TRUE(help.starts_with(std::string(word) + ":") ||
                  help.starts_with(std::string(word) + " "))
          << word << ": " << help;
    }
  }
}

TEST(KeywordHelpTest, AWordIsHelpedOnlyWhereItIsACommand) {
  EXPECT_EQ(HelpOf("NAME", CommandPlace::kTopLevel), "");
  EXPECT_EQ(HelpOf("ITEM", CommandPlace::kCity), "");
  EXPECT_EQ(HelpOf("DEFCITY", CommandPlace::kStore), "");
  // ENDDEF is a command in two places, and does something else in each.
  EXPECT_NE(HelpOf("ENDDEF", CommandPlace::kTopLevel), HelpOf("ENDDEF", CommandPlace::kCity));
}

}  // namespace
}  // namespace vell::lsp
