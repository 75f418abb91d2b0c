#ifndef VELL_READING_OUTLINE_KEEPER_H_
#define VELL_READING_OUTLINE_KEEPER_H_

#include <string>
#include <string_view>

#include "reading/level_outline.h"
#include "reading/reading_observer.h"

namespace vell {

// Listens to a reading and keeps its outline: every block with its lines, the words the
// reading took as keywords, numbers and names, what each item line stores, and the cells
// of every grid row.
class OutlineKeeper : public ReadingObserver {
 public:
  const LevelOutline& outline() const { return outline_; }
  LevelOutline& outline() { return outline_; }

  void CommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                   std::string_view command) override;
  void BlockOpened(BlockKind kind, int number, const SourceLine& line, std::string_view text,
                   TextSpan number_word) override;
  void MainAreaStored() override;

  void CityCommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                       CityCommand command, StoreKind store) override;
  void TextStored(const SourceLine& line, CityText field, std::string_view given, size_t capacity,
                  TextSpan span) override;
  void StoreBlockEnded(const SourceLine& line, std::string_view text, TextSpan word) override;
  void ItemRead(const SourceLine& line, std::string_view text, StoreKind store, int16_t slot,
                TextSpan slot_span, bool stored, int words, int words_used) override;
  void ValueStored(const SourceLine& line, int value, TextSpan span, std::string_view word,
                   std::optional<int32_t> number, int bits) override;
  void CityStored(const SourceLine& line) override;
  void KeywordMisspelt(const SourceLine& line, std::string_view text, TextSpan word,
                       CommandPlace place, std::string_view keyword) override;
  void StoreBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word,
                          bool city_too) override;
  void CityBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word) override;

  void GridRowConverted(const SourceLine& line, std::string_view text, AreaKind kind, int row,
                        std::span<const MapCell> cells) override;

 private:
  void KeepWord(const SourceLine& line, TextSpan span, LevelOutline::WordRole role,
                LevelOutline::KeywordPlace place = LevelOutline::KeywordPlace::kTopLevel,
                std::string_view keyword = {});

  LevelOutline outline_;
  // A city or store command word that the reading took as this keyword, misspelt.
  int64_t misspelt_line_ = 0;
  std::string misspelt_as_;
};

// The outline of the map source `bytes`, read as a check reads it: on after every stop.
LevelOutline ReadOutline(std::string_view bytes);

}  // namespace vell

#endif  // VELL_READING_OUTLINE_KEEPER_H_
