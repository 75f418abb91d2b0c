// The word operations and ParseInt, against their own invariants.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "require.h"
#include "text/text.h"

namespace {

// Counts ';' as a break even though a word may begin with one, so a caller strips a leading ';'
// before it tests a word's characters.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A line holds at most 255 characters.
  const std::string_view text(reinterpret_cast<const char*>(data), size < 255 ? size : 255);

  // Words need a break between them, so 255 characters hold the most when single letters and
  // breaks alternate: 128 letters and 127 breaks.
  const int16_t count = vell::WordCount(text);
  Require(count >= 0 && count <= 128, "at most 128 words in 255 characters");
  size_t letters = 0;
  for (int16_t n = 1; n <= count; ++n) {
    const std::string word = vell::ExtractWord(text, n);
    std::string_view body = word;
    // Only one leading ';' is allowed for; a second one would fail the separator check below.
    if (!body.empty() && body.front() == ';') body.remove_prefix(1);
    Require(!body.empty(), "every counted word has characters");
    for (char c : body) Require(!IsSeparator(c), "a word holds no separator");
    Require(text.find(body) != std::string_view::npos, "a word stands in its text");
    letters += body.size();
  }
  Require(vell::ExtractWord(text, static_cast<int16_t>(count + 1)).empty(),
          "no word past the count");
  // Equal sums show that no word is dropped, cut or counted twice: for "ab ;c" both must be 3.
  size_t non_separators = 0;
  for (char c : text) non_separators += !IsSeparator(c);
  Require(letters == non_separators, "the words hold every other character");

  const std::string upper = vell::UpperCase(text);
  Require(upper.size() == text.size(), "upper-casing keeps the length");
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    Require(upper[i] == (c >= 'a' && c <= 'z' ? c - 32 : c), "only a to z change");
  }

  // The text's own first character is trimmed, so any text that isn't empty has something to lose.
  const char trim = text.empty() ? ' ' : text[0];
  const std::string trimmed = vell::TrimChar(text, trim);
  Require(trimmed.empty() || (trimmed.front() != trim && trimmed.back() != trim),
          "trimmed at both ends");
  Require(vell::TrimChar(trimmed, trim) == trimmed, "trimming twice changes nothing");
  Require(text.find(trimmed) != std::string_view::npos, "the trimmed text stands in the text");

  const std::string spaced = vell::UnderscoresToSpaces(text);
  Require(spaced.size() == text.size() && spaced.find('_') == std::string::npos,
          "no underscore left");

  (void)vell::ParseInt(text);  // any text: a number or 0, never a crash

  // The text of any 32-bit value reads back as that value.
  if (size >= 4) {
    int32_t value;
    // Copied rather than read through a cast pointer, since the input need not be aligned for an
    // int32_t.
    std::memcpy(&value, data, 4);
    Require(vell::ParseInt(std::to_string(value)) == value, "decimal text reads back");
    Require(vell::ParseInt("  " + std::to_string(value) + " ") == value, "blanks around a number");
    char hex[16];
    // The cast prints the bit pattern, so -1 becomes $FFFFFFFF and must read back as -1.
    std::snprintf(hex, sizeof hex, "$%X", static_cast<uint32_t>(value));
    Require(vell::ParseInt(hex) == value, "hexadecimal text reads back");
    // Positive values only: a negative one would put two minus signs in the text, and INT32_MIN
    // has no negation in 32 bits.
    if (value != INT32_MIN && value > 0) {
      Require(vell::ParseInt("-" + std::to_string(value)) == -value, "a negated number");
    }
  }
  return 0;
}
