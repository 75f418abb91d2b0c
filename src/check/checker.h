#ifndef VELL_CHECK_CHECKER_H_
#define VELL_CHECK_CHECKER_H_

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "area/area_grid.h"
#include "area/glyph_table.h"
#include "check/map_check.h"
#include "check/problem.h"
#include "check/problem_list.h"
#include "reading/reading_observer.h"
#include "reading/source_reading.h"

namespace vell {

// Listens to a check's reading of the map source (one that reads on after a mistake) and
// finds its problems: every check of checks.h is decided here, from what the reading
// tells, with the fix of each problem whose intended edit is certain. It keeps only what
// its checks need, in memory that does not grow with the source: the problems it keeps
// are the first ProblemList::kKept by place, the rest counted (the outline of the level
// is the OutlineKeeper's). A new check is one entry of the check table and its test in one
// of these handlers (or in Finish, for the level as a whole).
class Checker : public ReadingObserver {
 public:
  // `keep_every_fix`: see ProblemList.
  explicit Checker(bool keep_every_fix = false) : problems_(keep_every_fix) {}

  // The reading has ended: runs the checks of the level as a whole. `lines_after` counts
  // the lines after the main area that hold more than blanks, the first of them at
  // `first_after`.
  void Finish(ReadingEnd end, int64_t first_after = 0, int64_t lines_after = 0);

  // What the check found (after Finish); the checker keeps nothing of it.
  CheckResult TakeResult();

  // The top level.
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
  void KeywordMisspelt(const SourceLine& line, std::string_view text, TextSpan word,
                       CommandPlace place, std::string_view keyword) override;

  // City blocks.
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
  void CityEndOfFile(bool in_store) override;
  void StoreBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word,
                          bool city_too) override;
  void CityBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word) override;

  // Grids.
  void GridRowConverted(const SourceLine& line, std::string_view text, AreaKind kind, int row,
                        std::span<const MapCell> cells) override;
  void GridEndOfFile(AreaKind kind, int row) override;
  void GridCutShort(const SourceLine& line, std::string_view text, TextSpan word, AreaKind kind,
                    int rows) override;

 private:
  void Report(Check check, SourcePlace place, std::string message,
              std::vector<RelatedPlace> related = {}, std::optional<Fix> fix = std::nullopt);
  // The line end of a line the checker hears of, for the lines its fixes insert.
  void NoteLineEnd(const SourceLine& line);
  // The same, and the length of a line read as a command line.
  void CheckLineLength(const SourceLine& line);
  RelatedPlace CityOpened() const;
  RelatedPlace StoreOpened() const;
  RelatedPlace GridOpened() const;

  // The checks of an item line.
  void ReportUnstoredSlot(const SourceLine& line, std::string_view text, int16_t slot,
                          TextSpan slot_span);
  void CheckSlotGivenTwice(const SourceLine& line, StoreKind store, int16_t slot,
                           TextSpan slot_span);
  void CheckExtraWords(const SourceLine& line, std::string_view text, StoreKind store, int words,
                       int words_used);
  void CheckMissingValues(const SourceLine& line, std::string_view text, StoreKind store, int words,
                          int words_used);
  // The checks of the level as a whole.
  void CheckPlacements();
  void CheckCitiesPlaced();

  // A line that opened a block: "DEFCITY n", a store keyword, "DEFSUBMAP n" or "DEFMAP".
  struct Opening {
    int64_t line = 0;
    int64_t length = 0;
  };
  // A city or an entrance cell on a grid, for the checks of the level as a whole.
  struct Placement {
    MapCell cell;
    AreaKind area;
    int area_number;  // 1 to 3, 0 for the main area
    int row;
    int column;
    int64_t line;
  };
  // The placements of one city digit (0 to 9) or entrance (10 to 12), for the checks of
  // the level as a whole: the first ProblemList::kKept + 1 of them, the rest counted.
  struct Placed {
    std::vector<Placement> first;
    int64_t more = 0;
  };

  ProblemList problems_;
  std::string_view line_end_ = "\r\n";  // of the lines heard last
  bool heard_more_than_blanks_ = false;

  Opening city_;  // of the open (or last) city block
  int city_number_ = 0;
  Opening store_;  // of its open (or last) store block
  Opening grid_;   // of the open (or last) grid block
  AreaKind grid_kind_ = AreaKind::kMainArea;
  int grid_number_ = 0;
  bool main_area_opened_ = false;
  bool main_area_ = false;
  std::array<Placed, 13> placed_;

  int64_t unclosed_line_ = 0;  // the line where the store block just ended unclosed
  int64_t name_due_ = 0;       // the line after the last NAME or BAR
  std::map<std::pair<StoreKind, int>, int64_t> item_slots_;  // of the open city block
  std::array<int64_t, 10> city_defined_{};                   // first DEFCITY line of each
  std::array<Opening, 10> city_last_{};                      // the block the compile keeps
  std::array<int64_t, 4> sub_area_drawn_{};                  // first DEFSUBMAP line of each
  int64_t halt_line_ = 0;
};

}  // namespace vell

#endif  // VELL_CHECK_CHECKER_H_
