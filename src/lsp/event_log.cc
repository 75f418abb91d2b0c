/*
 * Turns observer calls into records that can be played back later. Each handler adds one Event and
 * packs its arguments into that event's general fields, while texts go into one shared string and
 * grid cells into one shared vector. Replay walks a stretch of the records, moves their lines and
 * calls the matching handler on another observer. A handler and its case in Replay form a pair: a
 * change to what goes into which field has to be made in both.
 */
#include "lsp/event_log.h"

namespace vell::lsp {

// The reference points into `events_` and holds only until the next Add, which may move the
// vector's storage. The handlers fill the event in at once; Keep, called in between, grows
// `bytes_` alone and leaves the reference good.
EventLog::Event& EventLog::Add(Kind kind, const SourceLine& line) {
  events_.push_back({kind, line});
  return events_.back();
}

// Copies the bytes, as the caller's view need not outlive the call, and gives back an offset and a
// size instead of a view, since growing `bytes_` may move them. With 10 bytes kept already, the
// word NAME gives {10, 4}. Both numbers are 32 bits wide, so the kept bytes have to stay below 4
// GiB.
EventLog::Text EventLog::Keep(std::string_view bytes) {
  const Text text{static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(bytes.size())};
  bytes_.append(bytes);
  return text;
}

void EventLog::CommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                           std::string_view command) {
  Event& event = Add(Kind::kCommandRead, line);
  event.text = Keep(text);
  event.span = word;
  event.word = Keep(command);
}

void EventLog::BlockOpened(BlockKind kind, int number, const SourceLine& line,
                           std::string_view text, TextSpan number_word) {
  Event& event = Add(Kind::kBlockOpened, line);
  event.a = static_cast<int64_t>(kind);
  event.b = number;
  event.text = Keep(text);
  event.span = number_word;
}

void EventLog::InvalidBlockNumber(BlockKind kind, int32_t number, const SourceLine& line,
                                  std::string_view text, TextSpan number_word) {
  Event& event = Add(Kind::kInvalidBlockNumber, line);
  event.a = static_cast<int64_t>(kind);
  event.b = number;
  event.text = Keep(text);
  event.span = number_word;
}

void EventLog::UnknownCommand(const SourceLine& line, std::string_view text, TextSpan word,
                              std::string_view command) {
  Event& event = Add(Kind::kUnknownCommand, line);
  event.text = Keep(text);
  event.span = word;
  event.word = Keep(command);
}

void EventLog::EndedWithoutMainArea(const SourceLine& last_line) {
  Add(Kind::kEndedWithoutMainArea, last_line);
}

void EventLog::Halted(const SourceLine& line) { Add(Kind::kHalted, line); }

void EventLog::MainAreaStored() { Add(Kind::kMainAreaStored); }

void EventLog::ByteOrderMarkRead(const SourceLine& line) { Add(Kind::kByteOrderMarkRead, line); }

void EventLog::CityCommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                               CityCommand command, StoreKind store) {
  Event& event = Add(Kind::kCityCommandRead, line);
  event.text = Keep(text);
  event.span = word;
  event.a = static_cast<int64_t>(command);
  event.b = static_cast<int64_t>(store);
}

void EventLog::TextStored(const SourceLine& line, CityText field, std::string_view given,
                          size_t capacity, TextSpan span) {
  Event& event = Add(Kind::kTextStored, line);
  event.a = static_cast<int64_t>(field);
  event.word = Keep(given);
  event.b = static_cast<int64_t>(capacity);
  event.span = span;
}

void EventLog::StoreLineSkipped(const SourceLine& line, std::string_view text, TextSpan word) {
  Event& event = Add(Kind::kStoreLineSkipped, line);
  event.text = Keep(text);
  event.span = word;
}

void EventLog::StoreBlockEnded(const SourceLine& line, std::string_view text, TextSpan word) {
  Event& event = Add(Kind::kStoreBlockEnded, line);
  event.text = Keep(text);
  event.span = word;
}

void EventLog::ItemRead(const SourceLine& line, std::string_view text, StoreKind store,
                        int16_t slot, TextSpan slot_span, bool stored, int words, int words_used) {
  Event& event = Add(Kind::kItemRead, line);
  event.text = Keep(text);
  event.a = static_cast<int64_t>(store);
  event.b = slot;
  event.span = slot_span;
  event.c = stored ? 1 : 0;
  // `words` takes the high 32 bits and `words_used` the low ones: 7 and 5 give 7 * 4294967296 + 5
  // = 30064771077. The cast to uint32_t keeps a negative low half from spreading its sign bits
  // over the high half.
  event.d = static_cast<int64_t>(words) << 32 | static_cast<uint32_t>(words_used);
}

void EventLog::ValueStored(const SourceLine& line, int value, TextSpan span, std::string_view word,
                           std::optional<int32_t> number, int bits) {
  Event& event = Add(Kind::kValueStored, line);
  event.a = value;
  event.span = span;
  event.word = Keep(word);
  // Kept as an optional, so that a word that gave no number stays apart from one that gave 0.
  event.number = number;
  event.b = bits;
}

void EventLog::CityStored(const SourceLine& line) { Add(Kind::kCityStored, line); }

void EventLog::CityEndOfFile(bool in_store) { Add(Kind::kCityEndOfFile).a = in_store ? 1 : 0; }

void EventLog::KeywordMisspelt(const SourceLine& line, std::string_view text, TextSpan word,
                               CommandPlace place, std::string_view keyword) {
  Event& event = Add(Kind::kKeywordMisspelt, line);
  event.text = Keep(text);
  event.span = word;
  event.a = static_cast<int64_t>(place);
  event.word = Keep(keyword);
}

void EventLog::StoreBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word,
                                  bool city_too) {
  Event& event = Add(Kind::kStoreBlockUnclosed, line);
  event.text = Keep(text);
  event.span = word;
  event.a = city_too ? 1 : 0;
}

void EventLog::CityBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word) {
  Event& event = Add(Kind::kCityBlockUnclosed, line);
  event.text = Keep(text);
  event.span = word;
}

void EventLog::GridRowConverted(const SourceLine& line, std::string_view text, AreaKind kind,
                                int row, std::span<const MapCell> cells) {
  Event& event = Add(Kind::kGridRowConverted, line);
  event.text = Keep(text);
  event.a = static_cast<int64_t>(kind);
  event.b = row;
  // Only the count is kept here. Where the row's cells begin in `cells_` is found in Replay by
  // adding up the counts of the rows before it, so cells must be appended in the order of their
  // events.
  event.c = static_cast<int64_t>(cells.size());
  cells_.insert(cells_.end(), cells.begin(), cells.end());
}

void EventLog::GridEndOfFile(AreaKind kind, int row) {
  Event& event = Add(Kind::kGridEndOfFile);
  event.a = static_cast<int64_t>(kind);
  event.b = row;
}

void EventLog::GridCutShort(const SourceLine& line, std::string_view text, TextSpan word,
                            AreaKind kind, int rows) {
  Event& event = Add(Kind::kGridCutShort, line);
  event.text = Keep(text);
  event.span = word;
  event.a = static_cast<int64_t>(kind);
  event.b = rows;
}

// Walks the events from `from` up to but not including `to_mark`. Both marks have to come from
// this log, as End gave them, so that the event and cell positions belong together. `to` must not
// be this log itself: adding events during the walk could move the storage that `event`, `text`
// and `word` point into.
void EventLog::Replay(ReadingObserver& to, Mark from, Mark to_mark, const Shift& shift) const {
  // Runs along `cells_` beside the event index; only grid rows move it on.
  size_t cells = from.cells;
  for (size_t i = from.events; i < to_mark.events; ++i) {
    const Event& event = events_[i];
    SourceLine line = event.line;
    if (line.number != 0 && line.start < shift.begin) {
      line = shift.after_block;
    } else if (line.number != 0) {
      line = {line.number + shift.lines, line.start + shift.bytes, line.length,
              line.end + shift.bytes};
    }
    // An event without a text has offset and size 0 and gives an empty view. The views point into
    // `bytes_`, so an observer has to copy what it wants to keep beyond the log's next change.
    const std::string_view text = Bytes(event.text);
    const std::string_view word = Bytes(event.word);
    switch (event.kind) {
      case Kind::kCommandRead:
        to.CommandRead(line, text, event.span, word);
        break;
      case Kind::kBlockOpened:
        to.BlockOpened(static_cast<BlockKind>(event.a), static_cast<int>(event.b), line, text,
                       event.span);
        break;
      case Kind::kInvalidBlockNumber:
        to.InvalidBlockNumber(static_cast<BlockKind>(event.a), static_cast<int32_t>(event.b), line,
                              text, event.span);
        break;
      case Kind::kUnknownCommand:
        to.UnknownCommand(line, text, event.span, word);
        break;
      case Kind::kEndedWithoutMainArea:
        to.EndedWithoutMainArea(line);
        break;
      case Kind::kHalted:
        to.Halted(line);
        break;
      case Kind::kMainAreaStored:
        to.MainAreaStored();
        break;
      case Kind::kByteOrderMarkRead:
        to.ByteOrderMarkRead(line);
        break;
      case Kind::kCityCommandRead:
        to.CityCommandRead(line, text, event.span, static_cast<CityCommand>(event.a),
                           static_cast<StoreKind>(event.b));
        break;
      case Kind::kTextStored:
        to.TextStored(line, static_cast<CityText>(event.a), word, static_cast<size_t>(event.b),
                      event.span);
        break;
      case Kind::kStoreLineSkipped:
        to.StoreLineSkipped(line, text, event.span);
        break;
      case Kind::kStoreBlockEnded:
        to.StoreBlockEnded(line, text, event.span);
        break;
      case Kind::kItemRead:
        // Undoes the packing of ItemRead: 30064771077 shifted right by 32 is 7, and its low 32
        // bits are 5.
        to.ItemRead(line, text, static_cast<StoreKind>(event.a), static_cast<int16_t>(event.b),
                    event.span, event.c != 0, static_cast<int>(event.d >> 32),
                    static_cast<int>(static_cast<uint32_t>(event.d)));
        break;
      case Kind::kValueStored:
        to.ValueStored(line, static_cast<int>(event.a), event.span, word, event.number,
                       static_cast<int>(event.b));
        break;
      case Kind::kCityStored:
        to.CityStored(line);
        break;
      case Kind::kCityEndOfFile:
        to.CityEndOfFile(event.a != 0);
        break;
      case Kind::kKeywordMisspelt:
        to.KeywordMisspelt(line, text, event.span, static_cast<CommandPlace>(event.a), word);
        break;
      case Kind::kStoreBlockUnclosed:
        to.StoreBlockUnclosed(line, text, event.span, event.a != 0);
        break;
      case Kind::kCityBlockUnclosed:
        to.CityBlockUnclosed(line, text, event.span);
        break;
      case Kind::kGridRowConverted: {
        const auto count = static_cast<size_t>(event.c);
        // The span looks straight into `cells_`, without a copy; `cells` then steps over the row,
        // so that the next row event starts at its own cells.
        to.GridRowConverted(line, text, static_cast<AreaKind>(event.a), static_cast<int>(event.b),
                            std::span<const MapCell>(cells_).subspan(cells, count));
        cells += count;
        break;
      }
      case Kind::kGridEndOfFile:
        to.GridEndOfFile(static_cast<AreaKind>(event.a), static_cast<int>(event.b));
        break;
      case Kind::kGridCutShort:
        to.GridCutShort(line, text, event.span, static_cast<AreaKind>(event.a),
                        static_cast<int>(event.b));
        break;
    }
  }
}

}  // namespace vell::lsp
