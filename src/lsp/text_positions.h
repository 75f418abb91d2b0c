#ifndef VELL_LSP_TEXT_POSITIONS_H_
#define VELL_LSP_TEXT_POSITIONS_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace vell::lsp {

// How an editor counts the columns of a line: in UTF-16 code units (the protocol's
// default), in the bytes of its UTF-8 text, or in characters (UTF-32).
enum class PositionEncoding : uint8_t { kUtf16, kUtf8, kUtf32 };

// The bytes of the UTF-8 character that begins at byte `at` of `text`: 2 to 4 for a
// whole sequence, 1 for an ASCII byte and for a byte that begins none (a stray
// continuation byte, a cut sequence), so that every byte belongs to exactly one character.
int64_t CharacterBytes(std::string_view text, int64_t at);

// The columns that a character of `bytes` bytes (CharacterBytes) takes in `encoding`.
int64_t ColumnsOf(int64_t bytes, PositionEncoding encoding);

// A place in a document as the editor names it: a line and a column, both from 0.
struct Position {
  int64_t line = 0;
  int64_t character = 0;
};

// A stretch of a document, `end` excluded.
struct Range {
  Position start;
  Position end;
};

// The lines of a document's text, which is the bytes the editor saves. A line ends at
// LF, CR LF or CR, as the map source reader and the editor both count them.
class LineTable {
 public:
  explicit LineTable(std::string_view text);
  // The lines of `text`, which is the text whose lines were `before` with the bytes from
  // `begin` on changed, up to the `unchanged_end` bytes at its end: only the lines the
  // change touched are found anew, those after it are those before, moved on.
  LineTable(const LineTable& before, std::string_view text, size_t begin, size_t unchanged_end);

  int64_t size() const { return static_cast<int64_t>(starts_.size()); }
  // Line `index` (from 0) without its line end; the empty text past the last line.
  std::string_view Line(std::string_view text, int64_t index) const;
  int64_t Start(int64_t index) const { return starts_[static_cast<size_t>(index)]; }
  // The line (from 0) that holds byte `offset` of the text: the last that starts at or
  // before it.
  int64_t IndexOf(int64_t offset) const;

 private:
  std::vector<int64_t> starts_;  // of each line
  std::vector<int64_t> ends_;    // before each line's line end
};

// The editor's column of byte `byte` of `line` (its UTF-8 bytes). A byte inside a
// character gives the column of that character's start, or, with `after`, of its end,
// so a range of bytes always covers whole characters. Past the line's end: its length.
int64_t ColumnOfByte(std::string_view line, int64_t byte, PositionEncoding encoding,
                     bool after = false);

// The byte of `line` at the editor's column `column`; a column past the end is the
// line's length, as the protocol asks. A UTF-16 column between the two halves of a
// character outside the BMP gives the character's start.
int64_t ByteOfColumn(std::string_view line, int64_t column, PositionEncoding encoding);

// The byte offset in `text` of `position`: a line past the last is the end of the text.
int64_t OffsetOf(std::string_view text, const LineTable& lines, Position position,
                 PositionEncoding encoding);

// The editor's position of byte `byte` of line `line` (from 0) of `text`, clamped to
// the text: a line past the last is the end of the last line.
Position PositionOf(std::string_view text, const LineTable& lines, int64_t line, int64_t byte,
                    PositionEncoding encoding, bool after = false);

}  // namespace vell::lsp

#endif  // VELL_LSP_TEXT_POSITIONS_H_
