#ifndef VELL_RUNTIME_CP437_H_
#define VELL_RUNTIME_CP437_H_

#include <string>
#include <string_view>

namespace vell {

// Text inside the program is code page 437 bytes; what reaches a terminal or a log is
// UTF-8. Every byte has a printable glyph, control bytes included.
std::string_view Cp437Glyph(unsigned char byte);

// Appends the UTF-8 glyphs of `cp437_text` to `out`.
void AppendUtf8(std::string& out, std::string_view cp437_text);

}  // namespace vell

#endif  // VELL_RUNTIME_CP437_H_
