#ifndef VELL_CHECK_CHECK_TEXT_H_
#define VELL_CHECK_CHECK_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vell {

// How the check's messages show what the map source holds. No text comes out with a
// control byte in it, whatever the source holds; all but file names are UTF-8.

// A word or name of the source between quotes, as vellmake shows bytes (a valid UTF-8
// character as itself, every other byte as its code page 437 glyph, control bytes as their
// pictures); a very long one is cut: "'Old Harbor'".
std::string InQuotes(std::string_view bytes);

// `bytes` as the game draws them: every byte its code page 437 glyph, so a UTF-8 "ø"
// (two bytes) is "├╕".
std::string AsTheGameShows(std::string_view bytes);

// A file name as a report shows it: its bytes as they are, so that an editor opens the file
// it names, but for control bytes, shown as their code page 437 pictures (ESC as "←").
std::string FileNameShown(std::string_view name);

// "1 row", "3 rows".
std::string Plural(int64_t count, std::string_view one, std::string_view many);

}  // namespace vell

#endif  // VELL_CHECK_CHECK_TEXT_H_
