#include "view/text_view.h"

#include <cstdio>
#include <string>

#include "area/cell_kind.h"
#include "area/glyph_table.h"

namespace vell {
namespace {

void Heading(Console& console, const std::string& text) {
  console.TextColor(kYellow);
  console.TextBackground(kBlack);
  console.WriteLine(text);
}

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

void ShowCity(Console& console, const Level::City& city) {
  const CityRecord& record = city.record;
  console.TextColor(kLightRed);
  console.WriteLine("\xFE City " + std::to_string(city.number) + ": " + record.CityName());
  for (StoreKind store : kStoreKinds) {
    if (!record.HasStore(store)) continue;
    console.TextColor(kLightBlue);
    console.WriteLine("    " + std::string(StoreTitle(store)) +
                      " Store: " + record.StoreName(store));
    console.TextColor(kLightGrey);
    const bool value3 = SectionOf(store).has_value3;
    for (int slot = 1; slot <= static_cast<int>(city_layout::kSlots); ++slot) {
      const std::string name = record.ItemName(store, slot);
      if (name.empty() && record.Value1(store, slot) == 0 && record.Value2(store, slot) == 0 &&
          record.Value3(store, slot) == 0) {
        continue;
      }
      char values[64];
      std::snprintf(values, sizeof values, "%11d %6u", record.Value1(store, slot),
                    unsigned{record.Value2(store, slot)});
      std::string line = "      " + std::to_string(slot) + "  " + Padded(name, 40) + values;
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

void ShowArea(Console& console, const Level::Area& area, AreaKind kind) {
  Heading(console,
          area.number == 0 ? "\xFE Main-Area" : "\xFE Sub-Area " + std::to_string(area.number));
  std::string cities;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell cell = area.grid.at(row, column);
      // A decoded level holds only cells that some glyph gives.
      const KindInfo& look = *KindOfCell(cell);
      const unsigned char glyph =
          look.text_glyph ? look.text_glyph : static_cast<unsigned char>(GlyphForCell(cell, kind));
      console.TextColor(look.text_color);
      console.TextBackground(look.text_background);
      console.Write(std::string_view(reinterpret_cast<const char*>(&glyph), 1));
      if (cell.kind == kCity) {
        cities += "  City " + std::to_string(cell.detail) + " at " + std::to_string(row) + "," +
                  std::to_string(column) + "\r\n";
      }
    }
    console.TextBackground(kBlack);
    // A row of exactly the screen's width has wrapped already.
    if (console.column() != 1) console.WriteLine();
  }
  console.TextColor(kLightMagenta);
  console.Write(cities);
}

// One legend entry: a sample cell and its name, on a new line when the row is too full.
void LegendEntry(Console& console, const std::string& name, char sample, uint8_t color,
                 uint8_t background) {
  const int length = 3 + static_cast<int>(name.size());
  if (console.column() > 1 && console.column() + length > console.width()) console.WriteLine();
  console.TextColor(kLightGrey);
  console.TextBackground(kBlack);
  console.Write("  ");
  console.TextColor(color);
  console.TextBackground(background);
  console.Write(std::string_view(&sample, 1));
  console.TextColor(kLightGrey);
  console.TextBackground(kBlack);
  console.Write(" " + name);
}

void ShowLegend(Console& console) {
  console.TextColor(kLightGrey);
  console.Write("Legend:");
  for (const KindInfo& look : CellKinds()) {
    LegendEntry(console, std::string(look.name) + " (" + std::to_string(look.kind) + ")",
                static_cast<char>(look.legend_glyph), look.text_color, look.text_background);
  }
  const KindInfo& treasure = TreasureInfo();
  LegendEntry(console,
              std::string(treasure.name) + " (" + std::to_string(kTreasureCell.kind) + ", " +
                  std::to_string(kTreasureCell.detail) + ")",
              static_cast<char>(treasure.legend_glyph), treasure.text_color,
              treasure.text_background);
  console.WriteLine();
}

}  // namespace

void ShowLevel(Console& console, const Level& level, const Selection& selection) {
  if (selection.Everything() || selection.city) {
    if (!level.has_city_file) {
      Heading(console, level.name + ".CTY: none");
    } else {
      Heading(console, level.name + ".CTY: " + std::to_string(level.cities.size()) + " cities");
      for (const Level::City& city : level.cities) {
        if (selection.ShowsCity(city.number)) ShowCity(console, city);
      }
    }
  }
  bool any_area = false;
  if (selection.Everything() || (selection.area && *selection.area != 0)) {
    Heading(console,
            level.name + ".SUB: " +
                (level.has_sub_area_file ? std::to_string(level.sub_areas.size()) + " sub-areas"
                                         : "none"));
    for (const Level::Area& area : level.sub_areas) {
      if (!selection.ShowsArea(area.number)) continue;
      ShowArea(console, area, AreaKind::kSubArea);
      any_area = true;
    }
  }
  if (selection.Everything() || selection.area == 0) {
    Heading(console, level.name + ".MOD: " + (level.main_area ? "the main area" : "none"));
    if (level.main_area) {
      ShowArea(console, *level.main_area, AreaKind::kMainArea);
      any_area = true;
    }
  }
  if (any_area) ShowLegend(console);
  console.TextColor(kLightGrey);
}

}  // namespace vell
