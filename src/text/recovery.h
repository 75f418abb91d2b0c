#ifndef VELL_TEXT_RECOVERY_H_
#define VELL_TEXT_RECOVERY_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/command_words.h"

namespace vell {

// What a check's reading needs to read on after a mistake as the designer meant it. The
// compile never reads on: it stops, or swallows what a block left open meets. A check hands
// its blocks a Recovery; a block that was left open then ends before the command line that
// follows it, and leaves that line here for the reading to read as the command it is.
struct Recovery {
  bool ended_early = false;  // the block ended before the line read last
  std::string line;          // that line, as read
};

// Whether `command` (a command word, upper-cased) is DEFCITY, DEFSUBMAP, DEFMAP or HALT:
// a line that belongs to no block, so a check's reading ends any block left open before it.
bool EndsEveryBlock(std::string_view command);

// The same test on a whole line, cheap enough for every row of a grid.
bool LineEndsEveryBlock(std::string_view line);

// The keyword of `place` that the command word `command` is one edit away from (one letter
// added, left out, changed, or two neighbours swapped), when there is exactly one such
// keyword and `command` is a word of three letters or more: "WEAPN" is WEAPON, "DEFCTY"
// DEFCITY. Nothing for a keyword itself.
std::optional<std::string_view> KeywordMeant(std::string_view command, CommandPlace place);

// The number of edits (as above) between two words.
size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace vell

#endif  // VELL_TEXT_RECOVERY_H_
