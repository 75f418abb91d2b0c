#include "text/recovery.h"

#include <algorithm>
#include <vector>

#include "text/text.h"

namespace vell {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }

}  // namespace

bool EndsEveryBlock(std::string_view command) {
  return command == "DEFCITY" || command == "DEFSUBMAP" || command == "DEFMAP" || command == "HALT";
}

bool LineEndsEveryBlock(std::string_view line) {
  size_t begin = 0;
  while (begin < line.size() && IsSeparator(line[begin])) ++begin;
  // Every such word begins with D or H and has 4 to 9 letters: most grid rows are told at
  // their first byte.
  if (begin == line.size()) return false;
  const char first = line[begin];
  if (first != 'D' && first != 'd' && first != 'H' && first != 'h') return false;
  if (begin > 0 && line[begin - 1] == ';') return false;  // the word keeps its ";"
  size_t end = begin;
  while (end < line.size() && !IsSeparator(line[end]) && end - begin <= 9) ++end;
  if (end - begin < 4 || end - begin > 9) return false;
  return EndsEveryBlock(UpperCase(line.substr(begin, end - begin)));
}

size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: a swap of neighbours looks two rows back.
  std::vector<size_t> before(b.size() + 1), above(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) above[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    std::swap(before, above);
    std::swap(above, row);
  }
  return above[b.size()];
}

std::optional<std::string_view> KeywordMeant(std::string_view command, CommandPlace place) {
  if (command.size() < 3 || !std::all_of(command.begin(), command.end(), IsLetter)) {
    return std::nullopt;
  }
  std::optional<std::string_view> meant;
  for (std::string_view keyword : CommandWordsAt(place)) {
    // Words whose lengths differ by two or more are two edits apart at least.
    if (command.size() + 1 < keyword.size() || keyword.size() + 1 < command.size()) continue;
    const size_t distance = EditDistance(command, keyword);
    if (distance == 0) return std::nullopt;
    if (distance > 1) continue;
    if (meant) return std::nullopt;  // two keywords are as near: no telling which
    meant = keyword;
  }
  return meant;
}

}  // namespace vell
