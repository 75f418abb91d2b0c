/*
 * Words the complaints about a command line and reads the value of --area; AreaWanted builds a
 * message that UsageError can print.
 */
#include "text/command_line.h"

#include <cstdio>
#include <string>

#include "text/display_text.h"
#include "text/text.h"

namespace vell {

int UsageError(std::string_view program, std::string_view message) {
  // The copy supplies the terminating zero that "%s" needs and a string_view does not promise.
  const std::string name(program);
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(),
               DisplayText(message).c_str(), name.c_str());
  return kExitUsage;
}

std::optional<int> ParseArea(std::string_view value) {
  const std::string area = UpperCase(value);
  if (area == "MAIN") return 0;
  // Whole strings are compared, so "12" gives nullopt.
  if (area == "1" || area == "2" || area == "3") return area[0] - '0';
  return std::nullopt;
}

std::string AreaWanted(std::optional<std::string_view> value) {
  std::string message = "--area wants main, 1, 2 or 3";
  if (value) message += ", not '" + std::string(*value) + "'";
  return message;
}

}  // namespace vell
