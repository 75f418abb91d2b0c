/*
 * Looks up the help line for a command keyword in a fixed table, by the word together with the
 * place where it stands.
 */
#include "lsp/keyword_help.h"

namespace vell::lsp {
namespace {

using Place = LevelOutline::KeywordPlace;

// The pair of keyword and place is the key: ENDDEF is listed twice, as it does nothing between
// blocks but saves the city inside one. The texts are string literals, so the views handed out
// stay valid for the whole run.
constexpr KeywordHelp kHelp[] = {
    {"DEFCITY", Place::kTopLevel,
     "DEFCITY n: the block of city n (0 to 9) follows, up to its ENDDEF, where the city is "
     "saved"},
    {"DEFSUBMAP", Place::kTopLevel,
     "DEFSUBMAP n: the drawing of sub-area n (1 to 3) follows, 100 lines of 100 characters"},
    {"DEFMAP", Place::kTopLevel,
     "DEFMAP: the drawing of the main area follows, 100 lines of 100 characters; the compile "
     "ends after it"},
    {"ENDDEF", Place::kTopLevel, "ENDDEF between blocks: does nothing"},
    {"HALT", Place::kTopLevel, "HALT: ends the compile at once; nothing after it is read"},
    {"NAME", Place::kCity,
     "NAME: the next line is the city's name; its first 20 characters are kept"},
    {"MAGIC", Place::kCity,
     "MAGIC: the city has a magic store: its name on the next line, then ITEM lines up to "
     "ENDITEM"},
    {"ARMOR", Place::kCity,
     "ARMOR: the city has an armor store: its name on the next line, then ITEM lines up to "
     "ENDITEM"},
    {"WEAPON", Place::kCity,
     "WEAPON: the city has a weapon store: its name on the next line, then ITEM lines up to "
     "ENDITEM"},
    {"EQUIP", Place::kCity,
     "EQUIP: the city has an equipment store: its name on the next line, then ITEM lines up "
     "to ENDITEM"},
    {"BANK", Place::kCity, "BANK: the city has a bank"},
    {"BAR", Place::kCity,
     "BAR: the city has a bar, named on the next line; its first 20 characters are kept"},
    {"ENDDEF", Place::kCity, "ENDDEF: ends the city block; the city is saved"},
    {"ITEM", Place::kStore,
     "ITEM slot name value1 value2 value3: the item in slot 1 to 9 of this store; the name "
     "writes its blanks as underscores"},
    {"ENDITEM", Place::kStore, "ENDITEM: ends the store block"},
};

}  // namespace

// Compares letter for letter, so `keyword` has to come in upper case: "item" finds nothing, and
// neither does ITEM at the top level. The first matching entry wins, so a second entry for the
// same pair would never be shown.
std::string_view HelpOf(std::string_view keyword, Place place) {
  for (const KeywordHelp& entry : kHelp) {
    if (entry.keyword == keyword && entry.place == place) return entry.help;
  }
  return {};
}

}  // namespace vell::lsp
