/*
 * Keeps a fixed word table for each place; IsCommandAt searches the span that CommandWordsAt
 * returns, so both go by the same tables.
 */
#include "text/command_words.h"

#include <algorithm>

namespace vell {
namespace {

constexpr std::string_view kTopLevel[] = {"DEFCITY", "DEFSUBMAP", "DEFMAP", "ENDDEF", "HALT"};
constexpr std::string_view kCity[] = {"NAME",  "MAGIC", "ARMOR", "WEAPON",
                                      "EQUIP", "BANK",  "BAR",   "ENDDEF"};
constexpr std::string_view kStore[] = {"ITEM", "ENDITEM"};

}  // namespace

// The span points into constant arrays that last as long as the program, so a caller may keep it.
std::span<const std::string_view> CommandWordsAt(CommandPlace place) {
  switch (place) {
    case CommandPlace::kTopLevel:
      return kTopLevel;
    case CommandPlace::kCity:
      return kCity;
    case CommandPlace::kStore:
      break;
  }
  return kStore;
}

bool IsCommandAt(std::string_view word, CommandPlace place) {
  const auto words = CommandWordsAt(place);
  // The comparison is exact: "BANK" is found in a city block, "Bank" is not.
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace vell
