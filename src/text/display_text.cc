/*
 * Makes raw bytes printable in one pass: DisplayText asks Utf8SequenceAt about a byte from 0x80
 * up, copies an accepted sequence whole, and otherwise maps the single byte through Cp437Glyph.
 */
#include "text/display_text.h"

#include "runtime/cp437.h"

namespace vell {

// `at` must lie inside `bytes`, since the lead byte is read before any length check.
size_t Utf8SequenceAt(std::string_view bytes, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  uint32_t code_point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 41 = 233, U+00E9.
    code_point = (code_point << 6) | (byte(at + i) & 0x3F);
  }
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  if ((length == 3 && code_point < 0x800) || (length == 4 && code_point < 0x10000) ||
      (code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) {
    return 0;
  }
  return length;
}

std::string DisplayText(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size();) {
    const size_t sequence =
        static_cast<unsigned char>(bytes[i]) >= 0x80 ? Utf8SequenceAt(bytes, i) : 0;
    if (sequence > 0) {
      text += bytes.substr(i, sequence);
      i += sequence;
    } else {
      text += Cp437Glyph(static_cast<unsigned char>(bytes[i]));
      // Stepping one byte lets a valid sequence right after a broken lead still be found.
      ++i;
    }
  }
  return text;
}

}  // namespace vell
