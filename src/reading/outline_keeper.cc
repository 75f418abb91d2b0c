/*
 * Builds a LevelOutline from the events of one reading. An event that opens something, such as a
 * block, a store or an item line, appends an entry, and later events fill in the newest entry, so
 * the results depend on the events arriving in source order. Words are collected beside this in a
 * flat list, and a misspelt keyword is remembered until the city command on its line is reported.
 * ReadOutline runs the reading and moves the finished outline out.
 */
#include "reading/outline_keeper.h"

#include <string>

#include "area/cell_kind.h"
#include "reading/source_reading.h"
#include "text/text.h"

namespace vell {

void OutlineKeeper::KeepWord(const SourceLine& line, TextSpan span, LevelOutline::WordRole role,
                             LevelOutline::KeywordPlace place, std::string_view keyword) {
  // A word the line does not have comes as an empty span and is not listed.
  if (span.empty()) return;
  outline_.words.push_back({line.number, static_cast<int64_t>(span.begin),
                            static_cast<int64_t>(span.end), role, place, std::string(keyword)});
}

void OutlineKeeper::CommandRead(const SourceLine& line, std::string_view, TextSpan word,
                                std::string_view command) {
  // Words of other commands are left to CityCommandRead, StoreBlockEnded and ItemRead, which know
  // their place; listing them here too would give them twice.
  if (IsTopLevelCommand(command)) {
    KeepWord(line, word, LevelOutline::WordRole::kKeyword, LevelOutline::KeywordPlace::kTopLevel,
             command);
  }
}

void OutlineKeeper::BlockOpened(BlockKind kind, int number, const SourceLine& line,
                                std::string_view text, TextSpan number_word) {
  // The word count is tested before the text is cut at number_word, so a header without a second
  // word never reaches substr. A word that is no number is not listed, though the block is still
  // kept.
  if (kind != BlockKind::kMainArea && WordCount(text) > 1 &&
      ParseNumber(TrimChar(text.substr(number_word.begin, number_word.size()), ' '))) {
    KeepWord(line, number_word, LevelOutline::WordRole::kNumber);
  }
  if (kind == BlockKind::kCity) {
    outline_.cities.push_back({number, line.number, line.length});
    return;
  }
  outline_.grids.push_back(
      {kind == BlockKind::kMainArea ? AreaKind::kMainArea : AreaKind::kSubArea, number, line, {}});
}

void OutlineKeeper::MainAreaStored() { outline_.main_area = true; }

void OutlineKeeper::CityCommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                                    CityCommand command, StoreKind store) {
  // Needs an earlier BlockOpened for a city, since back() on an empty vector is undefined.
  LevelOutline::City& open = outline_.cities.back();
  if (command != CityCommand::kUnknown) {
    KeepWord(line, word, LevelOutline::WordRole::kKeyword, LevelOutline::KeywordPlace::kCity,
             misspelt_line_ == line.number ? misspelt_as_ : CommandWord(text));
  }
  switch (command) {
    case CityCommand::kName:
      open.name_line = line.number + 1;
      break;
    case CityCommand::kStore:
      open.stores.push_back({store, line.number, line.length});
      break;
    case CityCommand::kBank:
      open.bank_line = line.number;
      break;
    case CityCommand::kBar:
      open.bar_line = line.number;
      break;
    case CityCommand::kEnddef:
    case CityCommand::kUnknown:
      break;
  }
}

void OutlineKeeper::TextStored(const SourceLine& line, CityText field, std::string_view given,
                               size_t capacity, TextSpan span) {
  LevelOutline::City& open = outline_.cities.back();
  KeepWord(line, span, LevelOutline::WordRole::kName);
  // Cuts by bytes: 25 bytes given with a capacity of 20 keep the first 20.
  const std::string stored(given.substr(0, capacity));
  switch (field) {
    case CityText::kCityName:
      open.name = stored;
      break;
    case CityText::kStoreName:
      if (!open.stores.empty()) open.stores.back().name = stored;
      break;
    case CityText::kBarName:
      open.bar_name = stored;
      break;
    case CityText::kItemName:
      if (!outline_.items.empty()) {
        // Unlike the other names, an item's stays whole with its capacity beside it, so a name
        // that is too long can still be recognised.
        outline_.items.back().name = std::string(given);
        outline_.items.back().name_capacity = capacity;
      }
      break;
  }
}

void OutlineKeeper::StoreBlockEnded(const SourceLine& line, std::string_view, TextSpan word) {
  KeepWord(line, word, LevelOutline::WordRole::kKeyword, LevelOutline::KeywordPlace::kStore,
           "ENDITEM");
  outline_.cities.back().stores.back().end_line = line.number;
}

void OutlineKeeper::KeywordMisspelt(const SourceLine& line, std::string_view, TextSpan word,
                                    CommandPlace place, std::string_view keyword) {
  // A city command is kept when the block tells of it; a top-level word is kept here.
  if (place == CommandPlace::kTopLevel) {
    KeepWord(line, word, LevelOutline::WordRole::kKeyword, place, keyword);
  }
  // Set for a top-level word as well, but only CityCommandRead uses it.
  misspelt_line_ = line.number;
  misspelt_as_ = keyword;
}

void OutlineKeeper::StoreBlockUnclosed(const SourceLine& line, std::string_view, TextSpan, bool) {
  LevelOutline::City& open = outline_.cities.back();
  if (!open.stores.empty()) open.stores.back().end_line = line.number - 1;
}

void OutlineKeeper::CityBlockUnclosed(const SourceLine& line, std::string_view, TextSpan) {
  outline_.cities.back().end_line = line.number - 1;
}

void OutlineKeeper::ItemRead(const SourceLine& line, std::string_view text, StoreKind store,
                             int16_t slot, TextSpan slot_span, bool stored, int, int) {
  KeepWord(line, WordSpan(text, 1), LevelOutline::WordRole::kKeyword,
           LevelOutline::KeywordPlace::kStore, "ITEM");
  if (ParseNumber(text.substr(slot_span.begin, slot_span.size()))) {
    KeepWord(line, slot_span, LevelOutline::WordRole::kNumber);
  }
  // The item must be added before its name and values arrive, as TextStored and ValueStored write
  // to the last item. It is added even when the slot is no number or nothing was stored.
  outline_.items.push_back({line.number, store, slot, stored, {}, 40, {}});
}

void OutlineKeeper::ValueStored(const SourceLine& line, int, TextSpan span, std::string_view,
                                std::optional<int32_t> number, int bits) {
  if (!outline_.items.empty()) {
    // A value without a number is still added, which keeps the later values at their positions.
    outline_.items.back().values.push_back(
        {static_cast<int64_t>(span.begin), static_cast<int64_t>(span.end), number, bits});
  }
  if (number && !span.empty()) KeepWord(line, span, LevelOutline::WordRole::kNumber);
}

void OutlineKeeper::CityStored(const SourceLine& line) {
  outline_.cities.back().end_line = line.number;
}

void OutlineKeeper::GridRowConverted(const SourceLine& line, std::string_view, AreaKind, int row,
                                     std::span<const MapCell> cells) {
  // The row joins the grid opened last, so its block must have been opened first.
  outline_.grids.back().AddRow(line, cells);
  for (int column = 1; column <= AreaGrid::kColumns; ++column) {
    const MapCell cell = cells[static_cast<size_t>(column - 1)];
    if (cell.kind == kCity || cell.kind == kEntrance) {
      // Keeps the grid as an index because a pointer would dangle once the vector of grids grows.
      outline_.placements.push_back({cell, outline_.grids.size() - 1, row, column, line.number});
    }
  }
}

LevelOutline ReadOutline(std::string_view bytes) {
  OutlineKeeper keeper;
  ReadQuietly(bytes, keeper);
  return std::move(keeper.outline());
}

}  // namespace vell
