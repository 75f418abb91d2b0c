#ifndef VELL_TILED_MESSAGES_H_
#define VELL_TILED_MESSAGES_H_

#include <ostream>
#include <string>
#include <string_view>

namespace vell {

// What velltiled writes to the terminal: a line whose names and values came from files
// (maps, tilesets, worlds, the map source, their names) shows their bytes as vellmake
// shows the bytes of a map source (DisplayText): a control byte or an escape sequence of a
// file never reaches the terminal.
void WriteLine(std::ostream& out, std::string_view line);

// Names `problem` on `errors` as velltiled's, and gives the exit code of a map source or
// Tiled map that cannot be used.
int Fail(std::ostream& errors, std::string_view problem);

// A name or value of a file as a message quotes it: in double quotes, at most 40 bytes of
// it, and "…" where it goes on, so that no message repeats a value whole.
std::string Quoted(std::string_view text);
// The same without the quotes, at most `max_bytes` of it.
std::string Excerpt(std::string_view text, size_t max_bytes = 40);
// A file's name that a file gives (a tileset a map names), as a message shows it: a name
// as long as a folder's can hold is shown whole, a longer one cut as Excerpt cuts.
std::string FileNameExcerpt(std::string_view name);

}  // namespace vell

#endif  // VELL_TILED_MESSAGES_H_
