#ifndef VELL_READING_LEVEL_OUTLINE_H_
#define VELL_READING_LEVEL_OUTLINE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "area/area_grid.h"
#include "area/glyph_table.h"
#include "city/city_record.h"
#include "runtime/map_source.h"
#include "text/command_words.h"

namespace vell {

// A grid block of a map source as the reading converted it: where its lines stand and the
// cells they gave.
struct GridBlock {
  AreaKind kind;
  int number;                    // 1 to 3 for a sub-area, 0 for the main area
  SourceLine header;             // its "DEFSUBMAP n" or "DEFMAP" line
  std::vector<SourceLine> rows;  // its grid lines, row 1 first; 100 unless the source ended first
  // The cells each row gives, as the conversion made them: 100 a row, row 1 first.
  std::vector<MapCell> cells = {};

  int64_t line() const { return header.number; }
  int row_count() const { return static_cast<int>(rows.size()); }
  bool complete() const { return rows.size() == AreaGrid::kRows; }
  MapCell CellAt(int row, int column) const {
    return cells[static_cast<size_t>(row - 1) * AreaGrid::kColumns +
                 static_cast<size_t>(column - 1)];
  }
  // Keeps the next row the reading converted: its line and its 100 cells.
  void AddRow(const SourceLine& line, std::span<const MapCell> row_cells) {
    rows.push_back(line);
    cells.insert(cells.end(), row_cells.begin(), row_cells.end());
  }
};

// What a reading of a map source found where: its blocks and the lines they span, what
// each item line stores, and where each city and entrance is placed. The language server
// answers from it; the check's level-wide checks work on it. Line numbers count from 1;
// columns are bytes of the line, from 0.
struct LevelOutline {
  struct Store {
    StoreKind kind;
    int64_t line;    // the store keyword
    int64_t length;  // of that line
    // Its ENDITEM; for a block left open, the line before the command that ended it; 0
    // when the source ended inside it.
    int64_t end_line = 0;
    std::string name = {};  // as stored (at most 30 characters)
  };
  struct City {
    int number;
    int64_t line;    // "DEFCITY n"
    int64_t length;  // of that line
    // Its ENDDEF; for a block left open, the line before the DEFCITY, DEFSUBMAP or DEFMAP
    // that ended it; 0 when the source ended inside it.
    int64_t end_line = 0;
    std::string name = {};  // as stored (at most 20 characters)
    int64_t name_line = 0;
    std::vector<Store> stores = {};
    int64_t bank_line = 0;
    int64_t bar_line = 0;
    std::string bar_name = {};  // as stored
  };
  // A city or an entrance cell on a grid.
  struct Placement {
    MapCell cell;  // Kind 6 (city, Detail its number) or Kind 8 (entrance)
    size_t grid;   // index into grids
    int row;       // 1 to 100
    int column;    // 1 to 100
    int64_t line;  // the row's line; the cell is byte column - 1
  };
  // A value of an item line as given and as stored.
  struct ItemValue {
    int64_t begin = 0;
    int64_t end = 0;                // the word; empty when the line has none
    std::optional<int32_t> number;  // nullopt: no number
    int bits = 32;
    int32_t Stored() const;  // what the entry holds: the low `bits` bits, read as unsigned
  };
  struct Item {
    int64_t line;
    StoreKind store;
    int16_t slot;
    bool stored;           // false: a slot outside 1 to 9, nothing written
    std::string name;      // as the line gives it, blanks for underscores
    size_t name_capacity;  // 40
    std::vector<ItemValue> values;
  };

  // How the reading took a word of a line outside the grids: a command keyword, a number
  // it read, or a text it stored as a name. Words the reading skips are not listed.
  enum class WordRole : uint8_t { kKeyword, kNumber, kName };
  // Where a keyword stands: between the blocks, as a command of a city block, or in a
  // store block (ITEM, ENDITEM).
  using KeywordPlace = CommandPlace;
  struct Word {
    int64_t line;
    int64_t begin;  // bytes of the line, `end` excluded
    int64_t end;
    WordRole role;
    KeywordPlace place = KeywordPlace::kTopLevel;  // for a keyword
    std::string keyword = {};                      // for a keyword: upper-cased, "DEFCITY"
  };

  std::vector<City> cities;  // in the order of their blocks
  std::vector<GridBlock> grids;
  std::vector<Placement> placements;
  std::vector<Item> items;
  std::vector<Word> words;  // in the order the reading met them
  bool main_area = false;   // its block was read to the end

  // The grid whose row `line` is, with the row; nullopt for a line of no grid.
  std::optional<std::pair<size_t, int>> GridRowAt(int64_t line) const;
  // The city block that holds `line`; nullptr when none does.
  const City* CityAt(int64_t line) const;
  // The last city block of `number`, the one the compile stores; nullptr for none.
  const City* LastCity(int number) const;
  const Item* ItemAt(int64_t line) const;
};

}  // namespace vell

#endif  // VELL_READING_LEVEL_OUTLINE_H_
