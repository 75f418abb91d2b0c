#include "support/check_agreement.h"

#include <fstream>
#include <optional>
#include <vector>

#include "check/map_check.h"
#include "driver/command_driver.h"
#include "runtime/virtual_screen.h"
#include "text/command_words.h"
#include "text/text.h"

namespace vell::test {
namespace {

// The command words a block left open can swallow: those of the top level and of a city.
bool BelongsToAnotherBlock(const std::string& command) {
  return IsCommandAt(command, CommandPlace::kTopLevel) || IsCommandAt(command, CommandPlace::kCity);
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

bool OpensABlock(const std::string& command) {
  return command == "DEFCITY" || command == "DEFSUBMAP" || command == "DEFMAP" ||
         command == "MAGIC" || command == "ARMOR" || command == "WEAPON" || command == "EQUIP";
}

bool IsKeyword(const std::string& word) {
  return IsCommandAt(word, CommandPlace::kTopLevel) || IsCommandAt(word, CommandPlace::kCity) ||
         IsCommandAt(word, CommandPlace::kStore);
}

// Whether the check reads on from `problem` otherwise than the compile: at a command that a
// block left open swallows, or at a misspelt keyword that it reads as the keyword.
bool ReadsOnOtherwise(const Problem& problem, const std::vector<std::string>& lines) {
  if (problem.check == Check::kCityNotClosed || problem.check == Check::kStoreNotClosed ||
      problem.check == Check::kGridEndsEarly) {
    return problem.place.line >= 1 && problem.place.line <= static_cast<int64_t>(lines.size()) &&
           BelongsToAnotherBlock(CommandWord(lines[static_cast<size_t>(problem.place.line - 1)]));
  }
  return problem.fix && problem.fix->edits.size() == 1 &&
         IsKeyword(UpperCase(problem.fix->edits[0].text));
}

bool Before(const SourcePlace& a, const SourcePlace& b) {
  return a.line != b.line ? a.line < b.line : a.begin < b.begin;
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
  if (exit_code != 0 && exit_code != 1) return {};  // a fatal error or Ctrl-C

  MapSource source;
  source.OpenText(map_source);
  const CheckResult result = CheckMapSource(source);
  const std::vector<std::string> lines = LinesOf(map_source);

  // Where the check first reads on otherwise than the compile.
  std::optional<SourcePlace> apart;
  for (const Problem& problem : result.problems) {
    if (ReadsOnOtherwise(problem, lines)) {
      apart = problem.place;
      break;
    }
  }
  bool error_at_stop = false;
  for (const Problem& problem : result.problems) {
    if (InfoOf(problem.check).severity != Severity::kError) continue;
    if (exit_code == 1 && problem.place.line == stop_line) {
      error_at_stop = true;
      continue;
    }
    const bool before_stop = exit_code == 0 || problem.place.line < stop_line;
    if (before_stop && (!apart || Before(problem.place, *apart))) {
      return "the compile " +
             (exit_code == 0 ? std::string("ended well")
                             : "stopped about line " + std::to_string(stop_line)) +
             ", and the check reports the error '" + problem.message + "' at line " +
             std::to_string(problem.place.line) + ", where it reads as the compile does";
    }
  }
  // A check lists the first problems of a source: past them, nothing can be told.
  const bool listed = result.unlisted == 0 ||
                      (!result.problems.empty() && stop_line < result.problems.back().place.line);
  // A stop at the end of the source is about the line that opened the block left open:
  // the check may have read on otherwise anywhere before the end.
  const bool at_end = stop_line >= 1 && stop_line <= static_cast<int64_t>(lines.size()) &&
                      OpensABlock(CommandWord(lines[static_cast<size_t>(stop_line - 1)]));
  // Past the problems listed, a place where the check read on otherwise may lie unseen.
  const bool apart_unseen = !apart && result.unlisted > 0;
  if (exit_code == 1 && listed && !error_at_stop &&
      (!apart ? !(at_end && apart_unseen) : apart->line > stop_line && !at_end)) {
    return "the compile stopped about line " + std::to_string(stop_line) +
           ", and the check reports no error there";
  }
  return {};
}

}  // namespace vell::test
