/*
 * Turns bytes of a map source or a file name, and counts, into pieces of text for messages, with
 * no state kept between calls.
 */
#include "check/check_text.h"

#include "runtime/cp437.h"
#include "text/display_text.h"

namespace vell {

std::string InQuotes(std::string_view bytes) {
  constexpr size_t kLongest = 40;
  std::string quoted = "'";
  // The cut counts bytes, so it can split a UTF-8 character, whose remaining bytes then show as
  // code page 437 glyphs.
  quoted += DisplayText(bytes.substr(0, kLongest));
  quoted += bytes.size() > kLongest ? "...'" : "'";
  return quoted;
}

std::string AsTheGameShows(std::string_view bytes) {
  std::string shown;
  for (const char byte : bytes) shown += Cp437Glyph(static_cast<unsigned char>(byte));
  return shown;
}

std::string FileNameShown(std::string_view name) {
  std::string shown;
  for (const char byte : name) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7F) {
      shown += Cp437Glyph(code);
    } else {
      shown += byte;
    }
  }
  return shown;
}

std::string Plural(int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace vell
