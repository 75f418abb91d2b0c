#ifndef VELL_TEXT_COMMAND_WORDS_H_
#define VELL_TEXT_COMMAND_WORDS_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace vell {

// Where a command word stands in a map source: between the blocks, as a command of a city
// block, or in a store block.
enum class CommandPlace : uint8_t { kTopLevel, kCity, kStore };

// The command words of each place, upper case (a map source may write them in any case),
// in the order a designer meets them:
//   top level:   DEFCITY DEFSUBMAP DEFMAP ENDDEF HALT
//   city block:  NAME MAGIC ARMOR WEAPON EQUIP BANK BAR ENDDEF
//   store block: ITEM ENDITEM
std::span<const std::string_view> CommandWordsAt(CommandPlace place);

// Whether `word`, a command word as the compile forms it (upper-cased and trimmed), is a
// command at `place`.
bool IsCommandAt(std::string_view word, CommandPlace place);

}  // namespace vell

#endif  // VELL_TEXT_COMMAND_WORDS_H_
