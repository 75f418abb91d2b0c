/*
 * Shows a level on a Console in colour: the selected cities, then the maps of the selected areas,
 * and one legend if a map was shown. The console keeps its colours and its cursor from call to
 * call, so the helpers set the colours they need before they write, and ask for the cursor's
 * column to tell whether a full line has wrapped already. ShowsAnArea, MapLineWidth and
 * NarrowScreenNote write nothing; they tell a caller whether a map will appear and whether its
 * rows fit.
 */
#include "view/text_view.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "area/area_names.h"
#include "area/cell_kind.h"
#include "area/glyph_table.h"

namespace vell {
namespace {

// kScreenColor stands for the screen's own ground and goes through ScreenBackground, not
// TextBackground. Setting both colours together keeps those of the last map cell from reaching the
// text after it.
void Colors(Console& console, uint8_t color, uint8_t background) {
  console.TextColor(color);
  if (background == kScreenColor) {
    console.ScreenBackground();
  } else {
    console.TextBackground(background);
  }
}

void Heading(Console& console, const std::string& text) {
  Colors(console, kYellow, kScreenColor);
  console.WriteLine(text);
}

// A longer text comes back uncut, so a long item name pushes its values to the right and loses
// nothing.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// Writes `line`, cut at the screen's right edge, and ends it.
void WriteCut(Console& console, std::string_view line) {
  // Columns count from 1: at column 1 of an 80-column screen there is room for 80 characters, at
  // column 80 for one.
  console.Write(line.substr(0, static_cast<size_t>(console.width() - console.column() + 1)));
  // A line that fills the screen's width has ended by wrapping.
  if (console.column() != 1) console.WriteLine();
}

void ShowCity(Console& console, const Level::City& city) {
  const CityRecord& record = city.record;
  Colors(console, kLightRed, kScreenColor);
  // The blank after \xFE ends the escape; a hex digit there would be read as part of it.
  console.WriteLine("\xFE City " + std::to_string(city.number) + ": " + record.CityName());
  for (StoreKind store : kStoreKinds) {
    if (!record.HasStore(store)) continue;
    console.TextColor(kLightBlue);
    console.WriteLine("    " + std::string(StoreTitle(store)) +
                      " Store: " + record.StoreName(store));
    const bool value3 = SectionOf(store).has_value3;
    // The column heading waits for the first slot that is listed, so a store without items shows
    // only its title.
    bool headed = false;
    for (int slot = 1; slot <= static_cast<int>(city_layout::kSlots); ++slot) {
      const std::string name = record.ItemName(store, slot);
      if (name.empty() && record.Value1(store, slot) == 0 && record.Value2(store, slot) == 0 &&
          record.Value3(store, slot) == 0) {
        continue;
      }
      if (!headed) {
        console.TextColor(kWhite);
        // These widths match the rows below: 9 characters up to the name, 40 for the name, 11 for
        // Value1 and 7 for each further value. A change to one side needs the same change to the
        // other.
        console.WriteLine("      #  " + Padded("Item", 40) + "     Value1 Value2" +
                          (value3 ? " Value3" : ""));
        headed = true;
      }
      console.TextColor(kLightGrey);
      std::string line = "      " + std::to_string(slot) + "  " + Padded(name, 40);
      char values[64];
      std::snprintf(values, sizeof values, "%11d %6u", record.Value1(store, slot),
                    unsigned{record.Value2(store, slot)});
      line += values;
      if (value3) {
        std::snprintf(values, sizeof values, " %6u", unsigned{record.Value3(store, slot)});
        line += values;
      }
      console.WriteLine(line);
    }
  }
  console.TextColor(kLightBlue);
  if (record.HasBank()) console.WriteLine("    Bank");
  if (record.HasBar()) console.WriteLine("    Bar: " + record.BarName());
}

// The column rulers: numbers every 10 columns, then ticks ("+" every 5, "|" every 10);
// below the map the other way round.
void ShowRulers(Console& console, bool above, ColumnRange columns) {
  // Both lines start with the gutter's blanks, so that a column's tick stands over its cells.
  std::string numbers(kMapGutter, ' ');
  std::string ticks(kMapGutter, ' ');
  size_t numbers_end = 0;  // after the last number
  for (int column = columns.first; column <= columns.last; ++column) {
    // The test for 10 comes first, since every multiple of 10 is one of 5 too.
    ticks += column % 10 == 0 ? '|' : column % 5 == 0 ? '+' : '-';
    if (column % 10 == 0) {
      // The number ends over its column; over the row numbers too, at the first column.
      const std::string number = std::to_string(column);
      // `ticks` ends at the current column, and the number has to end there too. It is dropped
      // where it would run into the number before it or start left of the line, which would also
      // take the subtraction below zero.
      if (ticks.size() < numbers_end + number.size()) continue;
      // With columns from 10 on, `ticks` is one longer than the gutter at column 10, so this
      // shortens `numbers` by one blank and "10" takes the gutter's last place and the column's
      // own.
      numbers.resize(ticks.size() - number.size(), ' ');
      numbers += number;
      numbers_end = numbers.size();
    }
  }
  Colors(console, kLightGrey, kScreenColor);
  WriteCut(console, above ? numbers : ticks);
  WriteCut(console, above ? ticks : numbers);
}

void ShowArea(Console& console, const Level::Area& area, AreaKind kind, ColumnRange shown) {
  std::string heading = "\xFE " + AreaTitle(area.number);
  if (shown.count() != AreaGrid::kColumns) {
    heading += ", columns " + std::to_string(shown.first) + " to " + std::to_string(shown.last);
  }
  Heading(console, heading);
  ShowRulers(console, /*above=*/true, shown);
  // The last column that fits: from column 41 with room for 30 cells it is 70. On a screen no
  // wider than the gutter it lies before the first column, and no cell is drawn.
  const int last = shown.first - 1 + std::min(shown.count(), console.width() - kMapGutter);
  std::string cities;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    char number[8] = "";
    // Rows 1, 10, 20 up to 100 are numbered; the others keep the empty text, which is padded to a
    // blank gutter.
    if (row == 1 || row % 10 == 0) std::snprintf(number, sizeof number, "%3d", row);
    Colors(console, kLightGrey, kScreenColor);
    console.Write(std::string_view(Padded(number, kMapGutter))
                      .substr(0, static_cast<size_t>(std::min(kMapGutter, console.width()))));
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell cell = area.grid.at(row, column);
      // The loop runs over all columns, not just the shown ones, so that the list under the map
      // also names cities outside the range or past the screen's edge. A place is given as row,
      // then column.
      if (cell.kind == kCity) {
        cities += "  City " + std::to_string(cell.detail) + " at " + std::to_string(row) + "," +
                  std::to_string(column) + "\r\n";
      }
      if (column < shown.first || column > last) continue;
      // A decoded level holds only cells that some glyph gives.
      const KindInfo& look = *KindOfCell(cell);
      // A kind's own text glyph comes first; only a kind without one shows its map-source glyph,
      // which depends on the area's kind.
      const unsigned char glyph =
          look.text_glyph ? look.text_glyph : static_cast<unsigned char>(GlyphForCell(cell, kind));
      Colors(console, look.text_color, look.text_background);
      console.Write(std::string_view(reinterpret_cast<const char*>(&glyph), 1));
    }
    // Ends the cell's colours before the line ends.
    Colors(console, kLightGrey, kScreenColor);
    // A row of exactly the screen's width has wrapped already.
    if (console.column() != 1) console.WriteLine();
  }
  ShowRulers(console, /*above=*/false, shown);
  Colors(console, kLightMagenta, kScreenColor);
  console.Write(cities);
}

// One legend entry: a sample cell and its name, on a new line when the row is too full.
void LegendEntry(Console& console, const std::string& name, char sample, uint8_t color,
                 uint8_t background) {
  // An entry takes 4 characters and its name, and `length` is one less, so column + length is the
  // last column it fills. From column 60 a name of 17 letters ends at column 80 and still fits a
  // screen of 80.
  const int length = 3 + static_cast<int>(name.size());
  if (console.column() > 1 && console.column() + length > console.width()) console.WriteLine();
  Colors(console, kLightGrey, kScreenColor);
  console.Write("  ");
  Colors(console, color, background);
  console.Write(std::string_view(&sample, 1));
  Colors(console, kLightGrey, kScreenColor);
  console.Write(" " + name);
}

void ShowLegend(Console& console) {
  Colors(console, kLightGrey, kScreenColor);
  console.Write("Legend:");
  for (const KindInfo& look : CellKinds()) {
    LegendEntry(console, std::string(look.name) + " (" + std::to_string(look.kind) + ")",
                static_cast<char>(look.legend_glyph), look.text_color, look.text_background);
  }
  // The treasure is described apart from CellKinds, so it gets its entry here, with both its kind
  // and its detail.
  const KindInfo& treasure = TreasureInfo();
  LegendEntry(console,
              std::string(treasure.name) + " (" + std::to_string(kTreasureCell.kind) + ", " +
                  std::to_string(kTreasureCell.detail) + ")",
              static_cast<char>(treasure.legend_glyph), treasure.text_color,
              treasure.text_background);
  console.WriteLine();
}

bool ShowsSubAreas(const Selection& selection) {
  return selection.Everything() || (selection.area && *selection.area != 0);
}

bool ShowsMainArea(const Selection& selection) {
  // An empty optional is not equal to 0, so asking for a city alone does not bring up the main
  // area.
  return selection.Everything() || selection.area == 0;
}

}  // namespace

// Makes the same choices as ShowLevel, so it is true exactly when that would draw a map and the
// legend. Keep the two in step.
bool ShowsAnArea(const Level& level, const Selection& selection) {
  for (const Level::Area& area : level.sub_areas) {
    if (ShowsSubAreas(selection) && selection.ShowsArea(area.number)) return true;
  }
  return level.main_area && ShowsMainArea(selection);
}

int MapLineWidth(ColumnRange columns) { return kMapGutter + columns.count(); }

std::string NarrowScreenNote(int width, ColumnRange columns) {
  const int needed = MapLineWidth(columns);
  if (width >= needed) return {};
  std::string note = "map rows need " + std::to_string(needed) + " columns; they are cut at " +
                     std::to_string(width);
  // The same sum as `last` in ShowArea. For columns 21 to 100 with room for 70 cells it gives 90,
  // and the note proposes --columns 91-100. With no room for a cell it is first - 1, so "after
  // column" is left out and the whole range is proposed again.
  const int after = columns.first - 1 + std::max(0, width - kMapGutter);
  if (after >= columns.first) note += ", after column " + std::to_string(after);
  return note + ": --columns " + std::to_string(after + 1) + "-" + std::to_string(columns.last) +
         " shows the rest";
}

void ShowLevel(Console& console, const Level& level, const Selection& selection,
               ColumnRange columns) {
  if (selection.Everything() || selection.city) {
    if (!level.has_city_file) {
      Heading(console, level.name + ".CTY: none");
    } else {
      // Counts the cities of the file, also when the selection shows only one of them.
      Heading(console, level.name + ".CTY: " + std::to_string(level.cities.size()) + " cities");
      for (const Level::City& city : level.cities) {
        if (selection.ShowsCity(city.number)) ShowCity(console, city);
      }
    }
  }
  bool any_area = false;
  // The heading comes before the search for the area, so a sub-area that the file does not have
  // leaves the heading alone, without map or legend.
  if (ShowsSubAreas(selection)) {
    Heading(console,
            level.name + ".SUB: " +
                (level.has_sub_area_file ? std::to_string(level.sub_areas.size()) + " sub-areas"
                                         : "none"));
    for (const Level::Area& area : level.sub_areas) {
      if (!selection.ShowsArea(area.number)) continue;
      ShowArea(console, area, AreaKind::kSubArea, columns);
      any_area = true;
    }
  }
  if (ShowsMainArea(selection)) {
    Heading(console, level.name + ".MOD: " + (level.main_area ? "the main area" : "none"));
    if (level.main_area) {
      ShowArea(console, *level.main_area, AreaKind::kMainArea, columns);
      any_area = true;
    }
  }
  if (any_area) ShowLegend(console);
  // Leaves the console in light grey for whatever is written next.
  console.TextColor(kLightGrey);
}

}  // namespace vell
