/*
 * Turns one stream of reading events into two by passing each callback, with its arguments
 * unchanged, to one observer and then to the other. The pair keeps nothing of the reading, so
 * whatever order of events an observer depends on is the order the reading sends them in. A
 * callback added to ReadingObserver needs an override here too: observers such as AreaBlockKeeper
 * override just a few, so a forgotten one still compiles, and neither observer would hear of the
 * event.
 */
#ifndef VELL_READING_OBSERVER_PAIR_H_
#define VELL_READING_OBSERVER_PAIR_H_

#include "reading/reading_observer.h"

namespace vell {

// Tells two observers everything a reading tells, `first` first: so one reading serves
// the check and the keeper of the outline together.
class ObserverPair : public ReadingObserver {
 public:
  // Both observers are borrowed and must outlive the pair. Passing the same one twice would tell
  // it everything twice.
  ObserverPair(ReadingObserver& first, ReadingObserver& second) : first_(first), second_(second) {}

  // The second call starts when the first returns, so an exception from the first observer keeps
  // the event from the second.
  void CommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                   std::string_view command) override {
    first_.CommandRead(line, text, word, command);
    second_.CommandRead(line, text, word, command);
  }
  // Observers such as OutlineKeeper add their entry for the block here and fill it from later
  // events, so this must reach both before any row or city command of the block does.
  void BlockOpened(BlockKind kind, int number, const SourceLine& line, std::string_view text,
                   TextSpan number_word) override {
    first_.BlockOpened(kind, number, line, text, number_word);
    second_.BlockOpened(kind, number, line, text, number_word);
  }
  void InvalidBlockNumber(BlockKind kind, int32_t number, const SourceLine& line,
                          std::string_view text, TextSpan number_word) override {
    first_.InvalidBlockNumber(kind, number, line, text, number_word);
    second_.InvalidBlockNumber(kind, number, line, text, number_word);
  }
  void UnknownCommand(const SourceLine& line, std::string_view text, TextSpan word,
                      std::string_view command) override {
    first_.UnknownCommand(line, text, word, command);
    second_.UnknownCommand(line, text, word, command);
  }
  void EndedWithoutMainArea(const SourceLine& last_line) override {
    first_.EndedWithoutMainArea(last_line);
    second_.EndedWithoutMainArea(last_line);
  }
  void Halted(const SourceLine& line) override {
    first_.Halted(line);
    second_.Halted(line);
  }
  void MainAreaStored() override {
    first_.MainAreaStored();
    second_.MainAreaStored();
  }
  void ByteOrderMarkRead(const SourceLine& line) override {
    first_.ByteOrderMarkRead(line);
    second_.ByteOrderMarkRead(line);
  }

  void CityCommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                       CityCommand command, StoreKind store) override {
    first_.CityCommandRead(line, text, word, command, store);
    second_.CityCommandRead(line, text, word, command, store);
  }
  // Both get the same view of the text, not a copy; an observer that needs it after the call must
  // copy it, as OutlineKeeper does.
  void TextStored(const SourceLine& line, CityText field, std::string_view given, size_t capacity,
                  TextSpan span) override {
    first_.TextStored(line, field, given, capacity, span);
    second_.TextStored(line, field, given, capacity, span);
  }
  void StoreLineSkipped(const SourceLine& line, std::string_view text, TextSpan word) override {
    first_.StoreLineSkipped(line, text, word);
    second_.StoreLineSkipped(line, text, word);
  }
  void StoreBlockEnded(const SourceLine& line, std::string_view text, TextSpan word) override {
    first_.StoreBlockEnded(line, text, word);
    second_.StoreBlockEnded(line, text, word);
  }
  void ItemRead(const SourceLine& line, std::string_view text, StoreKind store, int16_t slot,
                TextSpan slot_span, bool stored, int words, int words_used) override {
    first_.ItemRead(line, text, store, slot, slot_span, stored, words, words_used);
    second_.ItemRead(line, text, store, slot, slot_span, stored, words, words_used);
  }
  // The optional is passed by value, so the first observer cannot change what the second receives.
  void ValueStored(const SourceLine& line, int value, TextSpan span, std::string_view word,
                   std::optional<int32_t> number, int bits) override {
    first_.ValueStored(line, value, span, word, number, bits);
    second_.ValueStored(line, value, span, word, number, bits);
  }
  void CityStored(const SourceLine& line) override {
    first_.CityStored(line);
    second_.CityStored(line);
  }
  void CityEndOfFile(bool in_store) override {
    first_.CityEndOfFile(in_store);
    second_.CityEndOfFile(in_store);
  }
  // OutlineKeeper remembers the keyword given here and uses it in CityCommandRead for the same
  // line, so the event is passed on at once and not held back.
  void KeywordMisspelt(const SourceLine& line, std::string_view text, TextSpan word,
                       CommandPlace place, std::string_view keyword) override {
    first_.KeywordMisspelt(line, text, word, place, keyword);
    second_.KeywordMisspelt(line, text, word, place, keyword);
  }
  void StoreBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word,
                          bool city_too) override {
    first_.StoreBlockUnclosed(line, text, word, city_too);
    second_.StoreBlockUnclosed(line, text, word, city_too);
  }
  void CityBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word) override {
    first_.CityBlockUnclosed(line, text, word);
    second_.CityBlockUnclosed(line, text, word);
  }

  // The cells are a read-only view shared by both observers; AddRow in GridBlock copies them to
  // keep them.
  void GridRowConverted(const SourceLine& line, std::string_view text, AreaKind kind, int row,
                        std::span<const MapCell> cells) override {
    first_.GridRowConverted(line, text, kind, row, cells);
    second_.GridRowConverted(line, text, kind, row, cells);
  }
  void GridEndOfFile(AreaKind kind, int row) override {
    first_.GridEndOfFile(kind, row);
    second_.GridEndOfFile(kind, row);
  }
  void GridCutShort(const SourceLine& line, std::string_view text, TextSpan word, AreaKind kind,
                    int rows) override {
    first_.GridCutShort(line, text, word, kind, rows);
    second_.GridCutShort(line, text, word, kind, rows);
  }

 private:
  // References cannot be reseated, so a pair keeps its two observers for life and cannot be
  // assigned to.
  ReadingObserver& first_;
  ReadingObserver& second_;
};

}  // namespace vell

#endif  // VELL_READING_OBSERVER_PAIR_H_
