#ifndef VELL_TEXT_TEXT_H_
#define VELL_TEXT_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vell {

// Word-level operations on the text of a map-source line: byte strings of at most 255
// characters (code page 437). Each is a pure function; no result is longer than the text
// it came from. Words are maximal runs of bytes other than the separators blank, tab and
// ";". The ";" starts no comment: it only separates.

// A stretch of a text: the bytes from `begin` up to, not including, `end`.
struct TextSpan {
  size_t begin = 0;
  size_t end = 0;
  size_t size() const { return end - begin; }
  bool empty() const { return begin == end; }
};

// The number of words in `text`.
int16_t WordCount(std::string_view text);

// Where word `number` (from 1) stands in `text`, from the ";" that directly precedes it,
// if one does; an empty span at the end of `text` when it has fewer words.
TextSpan WordSpan(std::string_view text, int16_t number);

// Word `number` (from 1) of `text`, or the empty text when `text` has fewer words. A word
// that a ";" directly precedes comes back with that ";" in front of it.
std::string ExtractWord(std::string_view text, int16_t number);

// `text` with a to z made A to Z; every other byte, 0x80 to 0xFF included, unchanged.
std::string UpperCase(std::string_view text);

// `text` without the run of `c` at its start, at its end, or at both ends.
std::string StripLeading(std::string_view text, char c);
std::string StripTrailing(std::string_view text, char c);
std::string TrimChar(std::string_view text, char c);
// Where `text` trimmed of blanks at both ends stands in it.
TextSpan TrimmedSpan(std::string_view text);

// The number `text` holds, or 0 when it holds none. After trimming blanks, the text must
// be in full an optional "+" or "-", then decimal digits, or "$" and hexadecimal digits.
// Decimal values must lie in the signed 32-bit range; hexadecimal digits must fit in 32
// bits and are read as a two's-complement value, which a "-" negates (wrapping).
int32_t ParseInt(std::string_view text);
// The same reading, telling a text that holds no number (nullopt) from one that holds 0.
std::optional<int32_t> ParseNumber(std::string_view text);

// `text` with every "_" made a blank.
std::string UnderscoresToSpaces(std::string_view text);

// The command word of a line: its first word, upper-cased and trimmed of blanks.
// Keywords are recognised by comparing the whole command word.
std::string CommandWord(std::string_view line);

}  // namespace vell

#endif  // VELL_TEXT_TEXT_H_
