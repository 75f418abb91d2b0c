#ifndef VELL_LSP_EVENT_LOG_H_
#define VELL_LSP_EVENT_LOG_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "area/area_grid.h"
#include "city/city_record.h"
#include "reading/reading_observer.h"
#include "text/text.h"

namespace vell::lsp {

// What a reading of part of a map source told its observer, kept so that it can be told
// again: the language server reads again only the blocks an edit touched, and tells the
// check what the others told before. Every event of ReadingObserver is kept, in order,
// with copies of its texts and cells. (An event added to the observers gets a
// line here too, as in ObserverPair.)
class EventLog : public ReadingObserver {
 public:
  // A place in the log, between two events: where a block's events begin and end.
  struct Mark {
    size_t events = 0;
    size_t cells = 0;
  };
  // The place after the events kept so far.
  Mark End() const { return {events_.size(), cells_.size()}; }

  // How the lines of a block's events stand now: `lines` further down and `bytes`
  // further on than when they were heard, the block then beginning at offset `begin`. A
  // line before the block is the last line of the whole block before it (where the end
  // of the source is reported), which is `after_block` now.
  struct Shift {
    int64_t lines = 0;
    int64_t bytes = 0;
    int64_t begin = 0;
    SourceLine after_block = {};
  };

  // Tells `to` the events from `from` to `to_mark`, in order, their lines as `shift` says.
  void Replay(ReadingObserver& to, Mark from, Mark to_mark, const Shift& shift) const;

  void CommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                   std::string_view command) override;
  void BlockOpened(BlockKind kind, int number, const SourceLine& line, std::string_view text,
                   TextSpan number_word) override;
  void InvalidBlockNumber(BlockKind kind, int32_t number, const SourceLine& line,
                          std::string_view text, TextSpan number_word) override;
  void UnknownCommand(const SourceLine& line, std::string_view text, TextSpan word,
                      std::string_view command) override;
  void EndedWithoutMainArea(const SourceLine& last_line) override;
  void Halted(const SourceLine& line) override;
  void MainAreaStored() override;
  void ByteOrderMarkRead(const SourceLine& line) override;

  void CityCommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                       CityCommand command, StoreKind store) override;
  void TextStored(const SourceLine& line, CityText field, std::string_view given, size_t capacity,
                  TextSpan span) override;
  void StoreLineSkipped(const SourceLine& line, std::string_view text, TextSpan word) override;
  void StoreBlockEnded(const SourceLine& line, std::string_view text, TextSpan word) override;
  void ItemRead(const SourceLine& line, std::string_view text, StoreKind store, int16_t slot,
                TextSpan slot_span, bool stored, int words, int words_used) override;
  void ValueStored(const SourceLine& line, int value, TextSpan span, std::string_view word,
                   std::optional<int32_t> number, int bits) override;
  void CityStored(const SourceLine& line) override;
  void CityEndOfFile(bool in_store) override;
  void KeywordMisspelt(const SourceLine& line, std::string_view text, TextSpan word,
                       CommandPlace place, std::string_view keyword) override;
  void StoreBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word,
                          bool city_too) override;
  void CityBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word) override;

  void GridRowConverted(const SourceLine& line, std::string_view text, AreaKind kind, int row,
                        std::span<const MapCell> cells) override;
  void GridEndOfFile(AreaKind kind, int row) override;
  void GridCutShort(const SourceLine& line, std::string_view text, TextSpan word, AreaKind kind,
                    int rows) override;

 private:
  enum class Kind : uint8_t {
    kCommandRead,
    kBlockOpened,
    kInvalidBlockNumber,
    kUnknownCommand,
    kEndedWithoutMainArea,
    kHalted,
    kMainAreaStored,
    kByteOrderMarkRead,
    kCityCommandRead,
    kTextStored,
    kStoreLineSkipped,
    kStoreBlockEnded,
    kItemRead,
    kValueStored,
    kCityStored,
    kCityEndOfFile,
    kKeywordMisspelt,
    kStoreBlockUnclosed,
    kCityBlockUnclosed,
    kGridRowConverted,
    kGridEndOfFile,
    kGridCutShort,
  };
  // A stretch of bytes_.
  struct Text {
    uint32_t begin = 0;
    uint32_t size = 0;
  };
  // One event and its arguments: `line`, `span`, the texts, and its numbers in `a` to `d`
  // (an enumerator, a count, a flag), as its kind needs them.
  struct Event {
    Kind kind;
    SourceLine line = {};
    TextSpan span = {};
    Text text = {};
    Text word = {};  // the event's second text: a command, a given name, a keyword
    int64_t a = 0;
    int64_t b = 0;
    int64_t c = 0;
    int64_t d = 0;
    std::optional<int32_t> number = std::nullopt;
  };

  Event& Add(Kind kind, const SourceLine& line = {});
  Text Keep(std::string_view bytes);
  std::string_view Bytes(Text text) const {
    return std::string_view(bytes_).substr(text.begin, text.size);
  }

  std::vector<Event> events_;
  std::string bytes_;
  std::vector<MapCell> cells_;  // 100 for each grid row, in order
};

}  // namespace vell::lsp

#endif  // VELL_LSP_EVENT_LOG_H_
