/*
 * Builds the edits that checks attach to problems, as byte ranges within numbered lines; nothing
 * here changes the source itself.
 */
#include "check/fixes.h"

#include <algorithm>

#include "check/check_text.h"

namespace vell {

std::string_view LineEndOf(const SourceLine& line) {
  // `end` counts the line end and `length` does not: start 10, end 17 and length 5 leave 2 bytes,
  // so CR LF.
  const int64_t bytes = line.end - line.start - line.length;
  return bytes == 2 ? "\r\n" : bytes == 1 ? "\n" : "";
}

Fix InsertLines(int64_t before, std::initializer_list<std::string_view> lines,
                std::string_view line_end, std::string title) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += line_end;
  }
  return {std::move(title), {{before, 0, before, 0, std::move(text)}}};
}

Fix Replace(int64_t line, int64_t begin, int64_t end, std::string text, std::string title) {
  return {std::move(title), {{line, begin, line, end, std::move(text)}}};
}

std::optional<Fix> RemoveLine(const SourceLine& line, std::string title) {
  if (line.end == line.start) return std::nullopt;
  // A last line without a line end has no next line for the edit to reach, so only its text goes.
  if (LineEndOf(line).empty()) return Replace(line.number, 0, line.length, "", std::move(title));
  return Fix{std::move(title), {{line.number, 0, line.number + 1, 0, ""}}};
}

Fix KeywordFix(int64_t line, std::string_view text, TextSpan word, std::string_view keyword) {
  const std::string_view given = text.substr(word.begin, word.size());
  std::string written(keyword);
  // One capital keeps the keyword in capitals: "Weapn" gives WEAPON, "weapn" gives weapon. The
  // shift below suits only A to Z, so `keyword` must hold nothing else.
  if (std::none_of(given.begin(), given.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    for (char& c : written) c = static_cast<char>(c - 'A' + 'a');
  }
  return Replace(line, static_cast<int64_t>(word.begin), static_cast<int64_t>(word.end), written,
                 "replace " + InQuotes(given) + " with " + written);
}

}  // namespace vell
