#include "support/check_agreement.h"

#include <fstream>
#include <vector>

#include "check/map_check.h"
#include "driver/command_driver.h"
#include "runtime/virtual_screen.h"
#include "text/text.h"

namespace vell::test {
namespace {

// The command words a block left open can swallow: those of the top level and of a city.
bool BelongsToAnotherBlock(const std::string& command) {
  for (const char* word : {"DEFCITY", "DEFSUBMAP", "DEFMAP", "ENDDEF", "HALT", "NAME", "MAGIC",
                           "ARMOR", "WEAPON", "EQUIP", "BANK", "BAR"}) {
    if (command == word) return true;
  }
  return false;
}

// The lines of `bytes` as the map source reader splits them (line 1 first).
std::vector<std::string> LinesOf(const std::string& bytes) {
  MapSource source;
  source.OpenText(bytes);
  std::vector<std::string> lines;
  std::string line;
  while (!source.AtEnd()) {
    source.ReadLine(line);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::string CheckDisagreement(const std::string& map_source, const std::filesystem::path& folder) {
  {
    std::ofstream out(folder / "LEV1.MAP", std::ios::binary | std::ios::trunc);
    out.write(map_source.data(), static_cast<std::streamsize>(map_source.size()));
  }
  VirtualScreen screen;
  int64_t stop_line = 0;
  const std::vector<std::string> arguments = {"LEV1"};
  const int exit_code = RunCompile(arguments, screen.console(), folder, &stop_line);

  MapSource source;
  source.OpenText(map_source);
  const CheckResult result = CheckMapSource(source);

  if (exit_code == 1) {
    for (const Problem& problem : result.problems) {
      if (InfoOf(problem.check).severity == Severity::kError && problem.place.line == stop_line) {
        return {};
      }
    }
    return "the compile stopped about line " + std::to_string(stop_line) +
           ", and the check reports no error there";
  }
  if (exit_code != 0) return {};
  const std::vector<std::string> lines = LinesOf(map_source);
  for (const Problem& problem : result.problems) {
    if (InfoOf(problem.check).severity != Severity::kError) continue;
    const bool swallowed =
        (problem.check == Check::kCityNotClosed || problem.check == Check::kStoreNotClosed ||
         problem.check == Check::kGridEndsEarly) &&
        problem.place.line >= 1 && problem.place.line <= static_cast<int64_t>(lines.size()) &&
        BelongsToAnotherBlock(CommandWord(lines[static_cast<size_t>(problem.place.line - 1)]));
    if (!swallowed) {
      return "the compile ended well, and the check reports the error '" + problem.message +
             "' at line " + std::to_string(problem.place.line);
    }
  }
  return {};
}

}  // namespace vell::test
