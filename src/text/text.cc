/*
 * Cuts lines into words and reads numbers, leaving the input untouched. WordSpan finds the word
 * that ExtractWord copies and CommandWord upper-cases, while ParseInt is ParseNumber with 0 for no
 * number. WordCount and WordSpan split by the same separators, so their word numbers agree.
 */
#include "text/text.h"

namespace vell {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }

// Gives -1 for a byte that is no hexadecimal digit; ParseNumber tests for it before using the
// value.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

int16_t WordCount(std::string_view text) {
  int16_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    // Separators at the end of the text arrive here with nothing left and count no word.
    if (i < text.size()) ++count;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
  }
  return count;
}

// The count is at least 1 when compared, so a `number` of 0 or less gets the empty span too.
TextSpan WordSpan(std::string_view text, int16_t number) {
  int16_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    if (i == text.size()) break;
    size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    if (++count == number) {
      // A ";" directly before the word belongs to it.
      const bool after_semicolon = start > 0 && text[start - 1] == ';';
      // In "BAR;X" word 2 spans 3 to 5, which is ";X"; in "BAR; X" the blank parts them and it is
      // "X".
      return {after_semicolon ? start - 1 : start, i};
    }
  }
  return {text.size(), text.size()};
}

std::string ExtractWord(std::string_view text, int16_t number) {
  const TextSpan span = WordSpan(text, number);
  // For a missing word the span begins at the text's size, where substr gives an empty view and
  // does not throw.
  return std::string(text.substr(span.begin, span.size()));
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  return result;
}

std::string StripLeading(std::string_view text, char c) {
  size_t start = 0;
  while (start < text.size() && text[start] == c) ++start;
  return std::string(text.substr(start));
}

std::string StripTrailing(std::string_view text, char c) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == c) --end;
  return std::string(text.substr(0, end));
}

std::string TrimChar(std::string_view text, char c) {
  return StripTrailing(StripLeading(text, c), c);
}

std::optional<int32_t> ParseNumber(std::string_view raw) {
  // Only outer blanks go: "- 5" is refused because the blank after the sign is no digit.
  const std::string trimmed = TrimChar(raw, ' ');
  std::string_view text = trimmed;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (!text.empty() && text[0] == '$') {
    text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
      int digit = HexDigitValue(c);
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<uint64_t>(digit);
      // Checking after each digit keeps `value` below 2^36, so it cannot wrap however long the
      // text is.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    uint32_t bits = static_cast<uint32_t>(value);
    // Unsigned negation wraps by definition: "-$1" becomes 0xFFFFFFFF, read as -1.
    if (negative) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  if (text.empty()) return std::nullopt;
  // The magnitude may reach 2147483648, the size of the most negative value.
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  int64_t value = negative ? -magnitude : magnitude;
  // "2147483648" passes the loop and is refused here, while "-2147483648" is kept.
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The second loop stops at `begin`, so three blanks give the empty span 3 to 3.
TextSpan TrimmedSpan(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return {begin, end};
}

int32_t ParseInt(std::string_view text) { return ParseNumber(text).value_or(0); }

std::string UnderscoresToSpaces(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c == '_') c = ' ';
  }
  return result;
}

std::string CommandWord(std::string_view line) {
  // A line ";BAR" yields ";BAR", which equals no keyword.
  return TrimChar(UpperCase(ExtractWord(line, 1)), ' ');
}

}  // namespace vell
