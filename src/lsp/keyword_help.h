#ifndef VELL_LSP_KEYWORD_HELP_H_
#define VELL_LSP_KEYWORD_HELP_H_

#include <string_view>

#include "reading/level_outline.h"

namespace vell::lsp {

// A command keyword of a map source and one line on what it does where it stands.
struct KeywordHelp {
  std::string_view keyword;  // upper case, as the map source may write it in any case
  LevelOutline::KeywordPlace place;
  std::string_view help;
};

// The line on `keyword`, a command word of `place` (CommandWordsAt), on what it does
// there; empty for a word that is no command there.
std::string_view HelpOf(std::string_view keyword, LevelOutline::KeywordPlace place);

}  // namespace vell::lsp

#endif  // VELL_LSP_KEYWORD_HELP_H_
