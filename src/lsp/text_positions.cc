/*
 * Translates between byte offsets and an editor's line and column positions. A line table keeps
 * only offsets, so each lookup must be given the very text the table was made from. One scanner
 * decides where lines end for both constructors, which keeps a table updated after a change equal
 * to one made afresh. Both column conversions walk a line from its start with the same character
 * and width functions, so they agree on malformed bytes too.
 */
#include "lsp/text_positions.h"

#include <algorithm>

namespace vell::lsp {

// `at` must lie inside `line`: the first read is not checked.
int64_t CharacterBytes(std::string_view line, int64_t at) {
  const auto lead = static_cast<unsigned char>(line[static_cast<size_t>(at)]);
  int64_t bytes = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    bytes = 4;
  } else if (lead >= 0xE0) {
    // Bytes that can begin no sequence fall through to 1: 0x80 to 0xC1 match no branch, and 0xF5
    // and up land here.
    bytes = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC2) {
    bytes = 2;
  }
  // Has to come before the loop, which reads up to `bytes - 1` bytes further. E2 82 at the end of
  // a line becomes two characters of one byte each.
  if (at + bytes > static_cast<int64_t>(line.size())) return 1;
  for (int64_t i = 1; i < bytes; ++i) {
    const auto next = static_cast<unsigned char>(line[static_cast<size_t>(at + i)]);
    if ((next & 0xC0) != 0x80) return 1;
  }
  return bytes;
}

int64_t ColumnsOf(int64_t bytes, PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::kUtf8:
      return bytes;
    case PositionEncoding::kUtf32:
      return 1;
    case PositionEncoding::kUtf16:
      break;
  }
  return bytes == 4 ? 2 : 1;  // outside the BMP: a surrogate pair
}

namespace {

// The line that begins at `start` in `text`: where it ends (its CR or LF, or the text's
// end), and where the next line begins; -1 for none, when the text ends in it.
struct LineSpan {
  int64_t end;
  int64_t next;
};
LineSpan LineFrom(std::string_view text, int64_t start) {
  const auto size = static_cast<int64_t>(text.size());
  for (int64_t i = start; i < size; ++i) {
    const char c = text[static_cast<size_t>(i)];
    if (c != '\n' && c != '\r') continue;
    const bool crlf = c == '\r' && i + 1 < size && text[static_cast<size_t>(i + 1)] == '\n';
    // When the line end is the last thing in the text, `next` equals the size, not -1, so "a\n"
    // has a second, empty line that starts at 2.
    return {i, i + (crlf ? 2 : 1)};
  }
  return {size, -1};
}

}  // namespace

LineTable::LineTable(std::string_view text) {
  // Runs at least once, so even an empty text has one line and the vectors are never empty.
  // "a\r\nb" gives starts 0, 3 and ends 1, 4.
  for (int64_t start = 0; start >= 0;) {
    const LineSpan line = LineFrom(text, start);
    starts_.push_back(start);
    ends_.push_back(line.end);
    start = line.next;
  }
}

int64_t LineTable::IndexOf(int64_t offset) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return after == starts_.begin() ? 0 : static_cast<int64_t>(after - starts_.begin()) - 1;
}

LineTable::LineTable(const LineTable& before, std::string_view text, size_t begin,
                     size_t unchanged_end) {
  const auto size = static_cast<int64_t>(text.size());
  // The last line ends where the text does, so its end gives the old size without the old text.
  const int64_t old_size = before.ends_.back();
  const int64_t delta = size - old_size;
  const int64_t tail = size - static_cast<int64_t>(unchanged_end);
  // The line that holds the last byte before the change may end otherwise now.
  const int64_t kept = before.IndexOf(std::max<int64_t>(0, static_cast<int64_t>(begin) - 1));
  starts_.assign(before.starts_.begin(), before.starts_.begin() + kept);
  ends_.assign(before.ends_.begin(), before.ends_.begin() + kept);
  int64_t start = kept < before.size() ? before.starts_[static_cast<size_t>(kept)] : 0;
  while (start >= 0) {
    // Past the change, a line that begins where one began before: the rest is as it was.
    if (start > tail) {
      // `start - delta` is the same place in the old text: after 5 bytes are inserted, a line that
      // now starts at 40 started at 35.
      const auto old =
          std::lower_bound(before.starts_.begin(), before.starts_.end(), start - delta);
      if (old != before.starts_.end() && *old == start - delta) {
        const auto from = static_cast<size_t>(old - before.starts_.begin());
        // Moving the ends along with the starts keeps the last end equal to the new size, which
        // the next update made from this table relies on.
        for (size_t j = from; j < before.starts_.size(); ++j) {
          starts_.push_back(before.starts_[j] + delta);
          ends_.push_back(before.ends_[j] + delta);
        }
        return;
      }
    }
    const LineSpan line = LineFrom(text, start);
    starts_.push_back(start);
    ends_.push_back(line.end);
    start = line.next;
  }
}

std::string_view LineTable::Line(std::string_view text, int64_t index) const {
  if (index < 0 || index >= size()) return {};
  const auto i = static_cast<size_t>(index);
  return text.substr(static_cast<size_t>(starts_[i]), static_cast<size_t>(ends_[i] - starts_[i]));
}

int64_t ColumnOfByte(std::string_view line, int64_t byte, PositionEncoding encoding, bool after) {
  const auto size = static_cast<int64_t>(line.size());
  byte = std::clamp<int64_t>(byte, 0, size);
  int64_t column = 0;
  for (int64_t at = 0; at < size;) {
    const int64_t bytes = CharacterBytes(line, at);
    const int64_t width = ColumnsOf(bytes, encoding);
    // The first character that reaches past `byte` is the one that holds it. For a 4-byte
    // character at the line's start in UTF-16, byte 1 gives column 0, or 2 with `after`; byte 0
    // gives 0 either way.
    if (at + bytes > byte) {
      if (at == byte || !after) return column;
      return column + width;
    }
    column += width;
    at += bytes;
  }
  return column;
}

int64_t ByteOfColumn(std::string_view line, int64_t column, PositionEncoding encoding) {
  const auto size = static_cast<int64_t>(line.size());
  // A column inside a character (a byte of it, half of a surrogate pair) means its start.
  int64_t columns = 0;
  for (int64_t at = 0; at < size;) {
    const int64_t bytes = CharacterBytes(line, at);
    const int64_t width = ColumnsOf(bytes, encoding);
    // In UTF-16, with "a" before a 4-byte character, column 2 stops here at byte 1 because 1 + 2 >
    // 2, while column 3 goes on to byte 5. A negative column gives byte 0.
    if (columns + width > column) return at;
    columns += width;
    at += bytes;
  }
  return size;
}

int64_t OffsetOf(std::string_view text, const LineTable& lines, Position position,
                 PositionEncoding encoding) {
  if (position.line < 0) return 0;
  if (position.line >= lines.size()) return static_cast<int64_t>(text.size());
  const std::string_view line = lines.Line(text, position.line);
  // The line is passed without its line end, so a column too large stops before the CR or LF and
  // never runs into the next line.
  return lines.Start(position.line) + ByteOfColumn(line, position.character, encoding);
}

Position PositionOf(std::string_view text, const LineTable& lines, int64_t line, int64_t byte,
                    PositionEncoding encoding, bool after) {
  if (line < 0) return {0, 0};
  if (line >= lines.size()) {
    line = lines.size() - 1;
    // The text's size is at least the length of its last line, so ColumnOfByte clamps it to that
    // line's end.
    byte = static_cast<int64_t>(text.size());
  }
  const std::string_view bytes = lines.Line(text, line);
  return {line, ColumnOfByte(bytes, byte, encoding, after)};
}

}  // namespace vell::lsp
