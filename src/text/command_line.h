#ifndef VELL_TEXT_COMMAND_LINE_H_
#define VELL_TEXT_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <string_view>

namespace vell {

// The exit code of a wrong command line, for every program.
inline constexpr int kExitUsage = 2;

// Says on standard error what is wrong with the command line of `program` ("vellmake"),
// and where to find help:
//   vellmake: MESSAGE
//   Try 'vellmake --help' for more information.
// Control bytes of the message (it may quote an argument) are shown as their glyphs.
// Returns kExitUsage.
int UsageError(std::string_view program, std::string_view message);

// The area an --area option names: "main" (in any case) 0, "1", "2" or "3" that sub-area;
// nullopt for anything else.
std::optional<int> ParseArea(std::string_view value);

// What a wrong --area is told: "--area wants main, 1, 2 or 3, not 'x'" (without the value
// when none was given).
std::string AreaWanted(std::optional<std::string_view> value);

}  // namespace vell

#endif  // VELL_TEXT_COMMAND_LINE_H_
