#include "lsp/text_changes.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace vell::lsp {
namespace {

// Pieces in a chunk, and the most before a chunk is cut in two.
constexpr size_t kChunkPieces = 256;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The bytes of `bytes` before its line end, if it ends with one (LF, CR LF or CR).
std::string_view ContentOf(std::string_view bytes, bool ends_line) {
  if (!ends_line) return bytes;
  size_t end = bytes.size() - 1;
  if (bytes[end] == '\n' && end > 0 && bytes[end - 1] == '\r') --end;
  return bytes.substr(0, end);
}

// A text made of pieces, each a stretch of one line that ends where its line ends or
// where the line goes on in the next piece. Pieces are cut only between characters, so
// that the columns of a line are the sum of its pieces' columns; a change replaces the
// pieces it touches (with a few bytes of context on each side) and nothing else.
class PieceText {
 public:
  PieceText(std::string_view text, PositionEncoding encoding, size_t piece_bytes)
      : encoding_(encoding), piece_bytes_(std::max<size_t>(1, piece_bytes)) {
    Insert({0, 0}, Pieces(text));
    size_ = text.size();
  }

  size_t size() const { return size_; }

  // Replaces `range` with `with`; false, changing nothing, where the text would grow
  // past `max_bytes`.
  bool Replace(const Range& range, std::string_view with, size_t max_bytes);

  std::string Text() const {
    std::string text;
    text.reserve(size_);
    for (const Chunk& chunk : chunks_) {
      for (const Piece& piece : chunk.pieces) text += piece.bytes;
    }
    return text;
  }

 private:
  struct Piece {
    std::string bytes;
    bool ends_line;   // the bytes end with their line's end
    int64_t columns;  // of the bytes before the line end
  };
  struct Chunk {
    std::vector<Piece> pieces;
    int64_t line_ends = 0;
  };
  // A piece by its chunk and its index there; {chunks_.size(), 0} is the end.
  struct Spot {
    size_t chunk;
    size_t piece;
    auto operator<=>(const Spot&) const = default;
  };
  // A place in the text: byte `byte` of the piece at `spot` (0 at the end).
  struct Cursor {
    Spot spot;
    size_t byte;
    auto operator<=>(const Cursor&) const = default;
  };

  Spot End() const { return {chunks_.size(), 0}; }
  const Piece& At(Spot spot) const { return chunks_[spot.chunk].pieces[spot.piece]; }
  Spot Next(Spot spot) const {
    if (++spot.piece == chunks_[spot.chunk].pieces.size()) spot = {spot.chunk + 1, 0};
    return spot;
  }
  Spot Previous(Spot spot) const {
    if (spot.piece > 0) return {spot.chunk, spot.piece - 1};
    return {spot.chunk - 1, chunks_[spot.chunk - 1].pieces.size() - 1};
  }

  Piece Made(std::string bytes, bool ends_line) const;
  // `bytes` cut into pieces at its line ends and, in a long line, between characters.
  std::vector<Piece> Pieces(std::string_view bytes) const;
  Spot LineStart(int64_t line) const;
  Cursor Locate(Position position) const;
  // Replaces the pieces from `first` up to `stop` with `pieces`.
  void Splice(Spot first, Spot stop, std::vector<Piece> pieces);
  void Insert(Spot at, std::vector<Piece> pieces) { Splice(at, at, std::move(pieces)); }

  PositionEncoding encoding_;
  size_t piece_bytes_;
  std::vector<Chunk> chunks_;
  size_t size_ = 0;
};

PieceText::Piece PieceText::Made(std::string bytes, bool ends_line) const {
  const std::string_view content = ContentOf(bytes, ends_line);
  int64_t columns = static_cast<int64_t>(content.size());
  if (encoding_ != PositionEncoding::kUtf8) {
    columns = 0;
    for (int64_t at = 0; at < static_cast<int64_t>(content.size());) {
      const int64_t bytes_of = CharacterBytes(content, at);
      columns += ColumnsOf(bytes_of, encoding_);
      at += bytes_of;
    }
  }
  return {std::move(bytes), ends_line, columns};
}

std::vector<PieceText::Piece> PieceText::Pieces(std::string_view bytes) const {
  std::vector<Piece> pieces;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && !IsLineEnd(bytes[end])) ++end;
    // A long line is cut where no character can span the cut: before a byte that
    // continues none, or after three continuation bytes, which no lead byte reaches past.
    size_t from = start;
    for (size_t cut = start + piece_bytes_; cut < end; ++cut) {
      bool free = !IsContinuation(bytes[cut]);
      if (!free && cut >= from + 3) {
        free = IsContinuation(bytes[cut - 1]) && IsContinuation(bytes[cut - 2]) &&
               IsContinuation(bytes[cut - 3]);
      }
      if (!free) continue;
      pieces.push_back(Made(std::string(bytes.substr(from, cut - from)), false));
      from = cut;
      cut = from + piece_bytes_ - 1;
    }
    if (end == bytes.size()) {
      pieces.push_back(Made(std::string(bytes.substr(from)), false));
      break;
    }
    size_t after = end + 1;
    if (bytes[end] == '\r' && after < bytes.size() && bytes[after] == '\n') ++after;
    pieces.push_back(Made(std::string(bytes.substr(from, after - from)), true));
    start = after;
  }
  return pieces;
}

PieceText::Spot PieceText::LineStart(int64_t line) const {
  if (line == 0) return {0, 0};
  int64_t needed = line;  // line ends before the line's first piece
  for (size_t c = 0; c < chunks_.size(); ++c) {
    const Chunk& chunk = chunks_[c];
    if (chunk.line_ends < needed) {
      needed -= chunk.line_ends;
      continue;
    }
    for (size_t p = 0; p < chunk.pieces.size(); ++p) {
      if (chunk.pieces[p].ends_line && --needed == 0) return Next({c, p});
    }
  }
  return End();
}

PieceText::Cursor PieceText::Locate(Position position) const {
  int64_t line_ends = 0;
  for (const Chunk& chunk : chunks_) line_ends += chunk.line_ends;
  if (position.line > line_ends) return {End(), 0};  // past the last line: the end
  int64_t column = position.character;
  for (Spot spot = LineStart(position.line); spot != End(); spot = Next(spot)) {
    const Piece& piece = At(spot);
    const std::string_view content = ContentOf(piece.bytes, piece.ends_line);
    if (column < piece.columns) {
      return {spot, static_cast<size_t>(ByteOfColumn(content, column, encoding_))};
    }
    column -= piece.columns;
    if (piece.ends_line) return {spot, content.size()};  // past the line's end: its end
  }
  return {End(), 0};
}

bool PieceText::Replace(const Range& range, std::string_view with, size_t max_bytes) {
  const Cursor start = Locate(range.start);
  const Cursor end = std::max(start, Locate(range.end));
  size_t removed = 0;
  for (Spot spot = start.spot; spot < end.spot; spot = Next(spot)) removed += At(spot).bytes.size();
  removed = removed + end.byte - start.byte;
  if (size_ - removed + with.size() > max_bytes) return false;
  size_ = size_ - removed + with.size();

  Spot first = start.spot;
  Spot stop = end.spot == End() ? End() : Next(end.spot);
  std::string composed = first == End() ? std::string() : At(first).bytes.substr(0, start.byte);
  composed += with;
  if (end.spot != End()) composed += std::string_view(At(end.spot).bytes).substr(end.byte);
  // Context before: a character of the line may reach into the changed bytes from up to
  // three bytes before them, and a CR before them may become one line end with an LF.
  size_t before = start.byte;
  while (first != Spot{0, 0}) {
    const Piece& previous = At(Previous(first));
    if (!(previous.ends_line ? previous.bytes.back() == '\r' : before < 3)) break;
    first = Previous(first);
    composed.insert(0, At(first).bytes);
    before += At(first).bytes.size();
  }
  // Context after: the bytes that follow must begin a character, and an LF after a CR
  // makes one line end with it.
  size_t after = end.spot == End() ? 0 : At(end.spot).bytes.size() - end.byte;
  while (stop != End()) {
    const bool open = composed.empty() || !IsLineEnd(composed.back());
    const bool cr_lf = !composed.empty() && composed.back() == '\r' && At(stop).bytes[0] == '\n';
    if (!(open ? after < 3 : cr_lf)) break;
    composed += At(stop).bytes;
    after += At(stop).bytes.size();
    stop = Next(stop);
  }
  Splice(first, stop, Pieces(composed));
  return true;
}

void PieceText::Splice(Spot first, Spot stop, std::vector<Piece> pieces) {
  if (chunks_.empty()) chunks_.emplace_back();
  if (first == End()) first = {chunks_.size() - 1, chunks_.back().pieces.size()};
  if (stop == End()) stop = {chunks_.size() - 1, chunks_.back().pieces.size()};
  // Everything from `first` to `stop` comes into the first chunk.
  Chunk& chunk = chunks_[first.chunk];
  std::vector<Piece> rest(std::make_move_iterator(chunks_[stop.chunk].pieces.begin() +
                                                  static_cast<std::ptrdiff_t>(stop.piece)),
                          std::make_move_iterator(chunks_[stop.chunk].pieces.end()));
  chunk.pieces.erase(chunk.pieces.begin() + static_cast<std::ptrdiff_t>(first.piece),
                     chunk.pieces.end());
  chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(first.chunk) + 1,
                chunks_.begin() + static_cast<std::ptrdiff_t>(stop.chunk) + 1);
  Chunk& kept = chunks_[first.chunk];
  for (Piece& piece : pieces) kept.pieces.push_back(std::move(piece));
  for (Piece& piece : rest) kept.pieces.push_back(std::move(piece));
  // A chunk that grew too long is cut into chunks of kChunkPieces.
  std::vector<Chunk> parts(1);
  for (Piece& piece : kept.pieces) {
    if (kept.pieces.size() > 2 * kChunkPieces && parts.back().pieces.size() == kChunkPieces) {
      parts.emplace_back();
    }
    parts.back().line_ends += piece.ends_line ? 1 : 0;
    parts.back().pieces.push_back(std::move(piece));
  }
  const auto at = chunks_.begin() + static_cast<std::ptrdiff_t>(first.chunk);
  *at = std::move(parts[0]);
  chunks_.insert(at + 1, std::make_move_iterator(parts.begin() + 1),
                 std::make_move_iterator(parts.end()));
  std::erase_if(chunks_, [](const Chunk& c) { return c.pieces.empty(); });
}

// The offset of `position` in `text`, as the protocol counts it.
size_t OffsetIn(std::string_view text, const LineTable& lines, Position position,
                PositionEncoding encoding) {
  return static_cast<size_t>(OffsetOf(text, lines, position, encoding));
}

}  // namespace

std::optional<std::string> TextAfterChanges(std::string_view text, const LineTable& lines,
                                            std::span<const TextChange> changes,
                                            PositionEncoding encoding, size_t max_bytes,
                                            size_t piece_bytes) {
  if (changes.size() == 1 && changes[0].range) {
    const TextChange& change = changes[0];
    const size_t begin = OffsetIn(text, lines, change.range->start, encoding);
    const size_t end = std::max(begin, OffsetIn(text, lines, change.range->end, encoding));
    if (text.size() - (end - begin) + change.text.size() > max_bytes) return std::nullopt;
    std::string changed;
    changed.reserve(text.size() - (end - begin) + change.text.size());
    changed.append(text.substr(0, begin)).append(change.text).append(text.substr(end));
    return changed;
  }
  std::optional<PieceText> pieces;
  std::string_view whole = text;  // the text since the last change of the whole text
  for (const TextChange& change : changes) {
    if (!change.range) {
      if (change.text.size() > max_bytes) return std::nullopt;
      pieces.reset();
      whole = change.text;
      continue;
    }
    if (!pieces) pieces.emplace(whole, encoding, piece_bytes);
    if (!pieces->Replace(*change.range, change.text, max_bytes)) return std::nullopt;
  }
  return pieces ? pieces->Text() : std::string(whole);
}

}  // namespace vell::lsp
