#ifndef VELL_TEXT_DISPLAY_TEXT_H_
#define VELL_TEXT_DISPLAY_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vell {

// Bytes of the map source as a message quotes them, in UTF-8: a valid UTF-8 sequence as
// itself (a designer on Linux types UTF-8), every other byte as its code page 437 glyph,
// control bytes as their pictures, so no byte of the source reaches a terminal raw.
std::string DisplayText(std::string_view bytes);

// The length of the valid UTF-8 sequence of two to four bytes at `at`, or 0.
size_t Utf8SequenceAt(std::string_view bytes, size_t at);

}  // namespace vell

#endif  // VELL_TEXT_DISPLAY_TEXT_H_
