/*
 * Tests that one early mistake in a level costs exactly one problem and leaves the reports on the
 * text after it unchanged. RecoveryDisagreement checks the same later text twice, once after the
 * clean start and once after that start with the mistake made. The clean run's problems are moved
 * to the line numbers of the broken source, the mistake's own problem is taken out of the broken
 * run's, and the two lists are compared as text. The mistakes name fixed line numbers, so a change
 * to the lines of CleanStart means a change to them too.
 */
#include "support/recovery_property.h"

#include <algorithm>
#include <regex>

#include "check/map_check.h"

namespace vell::test {
namespace {

std::vector<std::string> GridLines(const std::vector<std::string>& rows) {
  std::vector<std::string> lines;
  for (size_t row = 0; row < 100; ++row) {
    // An empty entry, like a missing one, stands for a row of 'G'.
    lines.push_back(row < rows.size() && !rows[row].empty() ? rows[row] : std::string(100, 'G'));
  }
  return lines;
}

std::vector<std::string> BuildCleanStart() {
  std::vector<std::string> lines = {
      "DEFCITY 1",
      "NAME",
      "Old Harbor",
      "ARMOR",
      "The Iron Shield",
      "ITEM 1 Leather_Armor 40 2",
      "ENDITEM",
      "BANK",
      "BAR",
      "The Salty Dog",
      "ENDDEF",  // line 11
      "DEFCITY 2",
      "NAME",
      "Riverford",
      "MAGIC",
      "The Rune Shop",
      "ITEM 1 Orb_of_Light 50 30 1",
      "ENDITEM",
      "WEAPON",
      "Blades",
      "ITEM 1 Dagger 10 2",
      "ENDITEM",
      "ENDDEF",       // line 23
      "DEFSUBMAP 1",  // line 24
  };
  std::string row3(100, 'G');
  row3[3] = '1';
  std::string row9(100, 'W');
  row9[50] = '2';
  const std::vector<std::string> grid = GridLines({"", "", row3, "", "", "", "", "", row9});
  lines.insert(lines.end(), grid.begin(), grid.end());  // lines 25 to 124
  for (const char* line : {"DEFCITY 3", "NAME", "Ashford", "ENDDEF"}) lines.push_back(line);
  return lines;
}

// The lines of `problem` moved: lines from `first` on by `moved`; in its message too.
std::string Described(const Problem& problem, int64_t first, int64_t moved, bool exact_messages) {
  const auto at = [&](int64_t line) { return line >= first ? line + moved : line; };
  const auto place = [&](const SourcePlace& p) {
    return std::to_string(at(p.line)) + ":" + std::to_string(p.begin) + "-" + std::to_string(p.end);
  };
  std::string message;
  static const std::regex kLine("line (\\d+)");
  // rest marks the end of the last match, so the text between the numbers is copied as it is.
  auto rest = problem.message.cbegin();
  for (std::sregex_iterator it(problem.message.begin(), problem.message.end(), kLine), end;
       it != end; ++it) {
    message.append(rest, (*it)[0].first);
    // "#" for the number makes two messages equal that differ only in the line they name.
    message += "line " + (exact_messages ? std::to_string(at(std::stoll((*it)[1].str()))) : "#");
    rest = (*it)[0].second;
  }
  message.append(rest, problem.message.cend());
  std::string text =
      place(problem.place) + " " + std::string(InfoOf(problem.check).name) + " " + message;
  for (const RelatedPlace& related : problem.related) {
    text += " | " + place(related.place) + " " + related.message;
  }
  if (problem.fix) {
    text += " | fix " + problem.fix->title;
    for (const TextEdit& edit : problem.fix->edits) {
      text += " " + std::to_string(at(edit.line)) + ":" + std::to_string(edit.begin) + "-" +
              std::to_string(at(edit.end_line)) + ":" + std::to_string(edit.end) + " '" +
              edit.text + "'";
    }
  }
  return text;
}

CheckResult CheckOf(const std::string& source) {
  MapSource map_source;
  map_source.OpenText(source);
  return CheckMapSource(map_source);
}

}  // namespace

const std::vector<std::string>& CleanStart() {
  static const auto* lines = new std::vector<std::string>(BuildCleanStart());
  return *lines;
}

const std::vector<EarlyMistake>& EarlyMistakes() {
  using Lines = std::vector<std::string>;
  const auto erase = [](int64_t line, int64_t count = 1) {
    return [line, count](Lines& lines) {
      lines.erase(lines.begin() + line - 1, lines.begin() + line - 1 + count);
    };
  };
  const auto write = [](int64_t line, const char* text) {
    return [line, text](Lines& lines) { lines[static_cast<size_t>(line - 1)] = text; };
  };
  static const auto* mistakes = new std::vector<EarlyMistake>{
      {"NoEnditemBeforeBank", erase(7), 8, -1, Check::kStoreNotClosed, 7},
      {"NoEnddefBeforeDefcity", erase(11), 12, -1, Check::kCityNotClosed, 11},
      {"NoEnditemNorEnddefBeforeDefsubmap", erase(22, 2), 24, -2, Check::kStoreNotClosed, 22},
      {"NoEnddefBeforeDefsubmap", erase(23), 24, -1, Check::kCityNotClosed, 23},
      {"AGridRowLeftOut", erase(124), 125, -1, Check::kGridEndsEarly, 124},
      {"StoreKeywordMisspelt", write(19, "WEAPN"), 1 << 30, 0, Check::kUnknownCityCommand, 19},
      {"DefcityMisspelt", write(12, "DEFCTY 2"), 1 << 30, 0, Check::kInvalidCommand, 12},
      {"EnditemMisspelt", write(18, "enditm"), 1 << 30, 0, Check::kStoreLineSkipped, 18},
      {"BlankLineBetweenBlocks", [](Lines& lines) { lines.insert(lines.begin() + 11, ""); }, 12, 1,
       Check::kBlankLine, 12},
  };
  return *mistakes;
}

std::string SourceOf(const std::vector<std::string>& lines, const std::string& rest) {
  std::string source;
  for (const std::string& line : lines) source += line + "\r\n";
  return source + rest;
}

std::string RecoveryDisagreement(const std::string& late, const EarlyMistake& mistake,
                                 bool exact_messages) {
  std::vector<std::string> lines = CleanStart();
  const CheckResult clean = CheckOf(SourceOf(lines, late));
  mistake.make(lines);
  const CheckResult broken = CheckOf(SourceOf(lines, late));

  // The totals are compared and not the lists, which may hold fewer problems than were counted.
  if (broken.errors + broken.warnings != clean.errors + clean.warnings + 1) {
    return "the mistake gives " +
           std::to_string(broken.errors + broken.warnings - clean.errors - clean.warnings) +
           " problems more, not 1";
  }
  std::vector<std::string> expected;
  for (const Problem& problem : clean.problems) {
    expected.push_back(Described(problem, mistake.first_moved, mistake.moved, exact_messages));
  }
  std::vector<std::string> found;
  bool told = false;
  for (const Problem& problem : broken.problems) {
    // Only the first match is dropped; a second one stays in found and shows up as a difference.
    if (!told && problem.check == mistake.check && problem.place.line == mistake.line) {
      told = true;
      continue;
    }
    // These lines are already numbered as in the broken source, so nothing is moved.
    found.push_back(Described(problem, 1 << 30, 0, exact_messages));
  }
  if (!told) {
    return "no " + std::string(InfoOf(mistake.check).name) + " at line " +
           std::to_string(mistake.line);
  }
  // Past the problems a check keeps, the lists end at different places.
  expected.resize(std::min(expected.size(), found.size()));
  // expected is no longer than found now, so a problem too many is reported as "not (none)".
  for (size_t i = 0; i < std::max(expected.size(), found.size()); ++i) {
    const std::string want = i < expected.size() ? expected[i] : "(none)";
    const std::string got = i < found.size() ? found[i] : "(none)";
    if (want != got) return "problem " + std::to_string(i + 1) + ": " + got + ", not " + want;
  }
  return {};
}

}  // namespace vell::test
