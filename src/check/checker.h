#ifndef VELL_CHECK_CHECKER_H_
#define VELL_CHECK_CHECKER_H_

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "area/area_grid.h"
#include "area/glyph_table.h"
#include "check/problem.h"
#include "reading/reading_observer.h"
#include "reading/source_reading.h"

namespace vell {

// Listens to a reading of the map source and finds its problems: every check of
// checks.h is decided here, from what the reading tells. It keeps only what its checks
// need (the outline of the level is the OutlineKeeper's). A new check is one entry of the check
// table and its test in one of these handlers (or in Finish, for the level as a whole).
class Checker : public ReadingObserver {
 public:
  // The reading has ended: runs the checks of the level as a whole. `lines_after` counts
  // the lines after the main area that hold more than blanks, the first of them at
  // `first_after`.
  void Finish(ReadingEnd end, int64_t first_after = 0, int64_t lines_after = 0);

  // Every problem, in the order of their places (after Finish).
  const std::vector<Problem>& problems() const { return problems_; }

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
  void CityStored(const SourceLine& line, const CityRecord& record) override;
  void CityEndOfFile(bool in_store) override;

  // Grids.
  void GridRowConverted(const SourceLine& line, std::string_view text, AreaKind kind, int row,
                        std::span<const MapCell> cells) override;
  void GridEndOfFile(AreaKind kind, int row) override;

 private:
  void Report(Check check, SourcePlace place, std::string message,
              std::vector<RelatedPlace> related = {});
  void CheckLineLength(const SourceLine& line);
  void CheckGridBytes(const SourceLine& line, std::string_view text, AreaKind kind,
                      std::span<const MapCell> cells);
  RelatedPlace CityOpened() const;
  RelatedPlace StoreOpened() const;
  RelatedPlace GridOpened() const;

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

  std::vector<Problem> problems_;

  Opening city_;  // of the open (or last) city block
  int city_number_ = 0;
  Opening store_;  // of its open (or last) store block
  Opening grid_;   // of the open (or last) grid block
  AreaKind grid_kind_ = AreaKind::kMainArea;
  int grid_number_ = 0;
  bool main_area_ = false;
  std::vector<Placement> placements_;

  bool in_store_ = false;
  bool store_not_closed_reported_ = false;
  bool city_not_closed_reported_ = false;
  std::map<std::pair<StoreKind, int>, int64_t> item_slots_;  // of the open city block
  std::array<int64_t, 10> city_defined_{};                   // first DEFCITY line of each
  std::array<Opening, 10> city_last_{};                      // the block the compile keeps
  std::array<int64_t, 4> sub_area_drawn_{};                  // first DEFSUBMAP line of each
  int64_t halt_line_ = 0;
  int64_t bom_line_ = 0;  // 1 when the first line begins with a byte order mark
};

}  // namespace vell

#endif  // VELL_CHECK_CHECKER_H_
