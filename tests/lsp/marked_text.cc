/*
 * Turns a source written with marks into plain text and the editor's positions of those marks, and
 * builds the padded grids such sources need. The constructor strips the marks in one pass and
 * keeps, for each, its line and the bytes before it on that line. Columns are counted only when a
 * position is asked for, so one source serves every encoding. Row and Grid leave marks in place,
 * and their result is meant to go through MarkedText.
 */
#include "lsp/marked_text.h"

#include <stdexcept>

namespace vell::lsp::test {
namespace {

// The length of a whole UTF-8 sequence at `at`, or 0 where none begins.
size_t SequenceAt(std::string_view bytes, size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  size_t length = 0;
  // C0 and C1 could only begin overlong forms, and leads above F4 lie past U+10FFFF, so neither
  // begins a sequence.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 0 || at + length > bytes.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

// For "é🌊" this gives 6 in UTF-8, 3 in UTF-16 (1 + 2) and 2 in UTF-32.
int64_t ColumnsIn(std::string_view bytes, PositionEncoding encoding) {
  if (encoding == PositionEncoding::kUtf8) return static_cast<int64_t>(bytes.size());
  int64_t columns = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = SequenceAt(bytes, at);
    // A character outside the BMP is a surrogate pair; a byte of no character one unit.
    columns += length == 4 && encoding == PositionEncoding::kUtf16 ? 2 : 1;
    // Moves on by at least one byte, so the loop ends on malformed text too.
    at += length == 0 ? 1 : length;
  }
  return columns;
}

MarkedText::MarkedText(std::string_view marked) {
  int64_t line = 0;
  std::string current;       // the bytes of the line so far
  std::vector<size_t> open;  // the ranges not yet closed, innermost last
  for (size_t at = 0; at < marked.size();) {
    const std::string_view rest = marked.substr(at);
    if (rest.starts_with(kCursor)) {
      cursors_.push_back({line, current});
      at += kCursor.size();
    } else if (rest.starts_with(kOpen)) {
      // Keeps the index of the range, whose slot is taken now: an outer range comes before those
      // inside it, though it closes later.
      open.push_back(ranges_.size());
      ranges_.emplace_back(Place{line, current}, Place{});
      at += kOpen.size();
    } else if (rest.starts_with(kClose)) {
      if (open.empty()) throw std::invalid_argument("a range closed that was not opened");
      ranges_[open.back()].second = {line, current};
      open.pop_back();
      at += kClose.size();
    } else {
      const char c = marked[at++];
      text_ += c;
      // CR LF ends a line once, at the LF; a CR alone ends one too. `at` is already past `c` here.
      if (c == '\n' || (c == '\r' && (at == marked.size() || marked[at] != '\n'))) {
        ++line;
        current.clear();
      } else if (c != '\r') {
        current += c;
      }
    }
  }
  if (!open.empty()) throw std::invalid_argument("a range that is not closed");
}

nlohmann::json MarkedText::PositionJson(const Place& place, PositionEncoding encoding) const {
  return {{"line", place.line}, {"character", ColumnsIn(place.before, encoding)}};
}

nlohmann::json MarkedText::Cursor(size_t i, PositionEncoding encoding) const {
  // at() throws for a mark that the source does not have.
  return PositionJson(cursors_.at(i), encoding);
}

nlohmann::json MarkedText::At(const std::string& uri, size_t i, PositionEncoding encoding) const {
  return {{"textDocument", {{"uri", uri}}}, {"position", Cursor(i, encoding)}};
}

nlohmann::json MarkedText::Range(size_t i, PositionEncoding encoding) const {
  const auto& [start, end] = ranges_.at(i);
  return {{"start", PositionJson(start, encoding)}, {"end", PositionJson(end, encoding)}};
}

std::string Row(std::string_view marked, char fill) {
  size_t bytes = 0;
  for (size_t at = 0; at < marked.size();) {
    const std::string_view rest = marked.substr(at);
    size_t mark = 0;
    for (const std::string_view m : {kCursor, kOpen, kClose}) {
      if (rest.starts_with(m)) mark = m.size();
    }
    if (mark == 0) ++bytes;
    at += mark == 0 ? 1 : mark;
  }
  // Row("GG⟦‸$⟧") counts 3 bytes and adds 97. A longer row stays whole; the test keeps the
  // unsigned difference from wrapping.
  return std::string(marked) + std::string(bytes < 100 ? 100 - bytes : 0, fill);
}

std::string Grid(std::string_view header, const std::vector<std::string>& rows, int count,
                 char fill) {
  std::string text = std::string(header) + "\r\n";
  // The header is no row, and given rows past `count` are left out.
  for (int row = 0; row < count; ++row) {
    text += (static_cast<size_t>(row) < rows.size() ? Row(rows[static_cast<size_t>(row)], fill)
                                                    : std::string(100, fill)) +
            "\r\n";
  }
  return text;
}

}  // namespace vell::lsp::test
