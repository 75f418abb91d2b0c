/*
 * Builds one UTF-8 string by appending to it, first the city file, then the sub-area file, then
 * the main area. LevelListing writes a heading for each part the level has and leaves its lines to
 * ListCity and ListArea. An absent part adds nothing, while a file with no cities still gets its
 * heading and "0 cities".
 */
#include "view/listing_view.h"

#include <cstdio>

#include "area/area_names.h"
#include "area/glyph_table.h"
#include "runtime/cp437.h"

namespace vell {
namespace {

std::string Quoted(std::string_view cp437) {
  std::string out = "\"";
  AppendUtf8(out, cp437);
  return out + "\"";
}

// Only 1 takes the singular, so 0 gives "0 records".
std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void ListCity(std::string& out, const Level::City& city) {
  const CityRecord& record = city.record;
  const std::string city_name = "City " + std::to_string(city.number);
  out += city_name + " CityName: " + Quoted(record.CityName()) + "\n";
  for (StoreKind store : kStoreKinds) {
    if (!record.HasStore(store)) continue;
    const std::string store_name = city_name + " " + SectionName(store);
    out += store_name + " StoreName: " + Quoted(record.StoreName(store)) + "\n";
    for (int slot = 1; slot <= static_cast<int>(city_layout::kSlots); ++slot) {
      const std::string name = record.ItemName(store, slot);
      const int32_t value1 = record.Value1(store, slot);
      const uint16_t value2 = record.Value2(store, slot);
      const uint16_t value3 = record.Value3(store, slot);
      // One non-zero value is enough to keep a slot: an item without a name but with Value1 250 is
      // listed with "" as its name.
      if (name.empty() && value1 == 0 && value2 == 0 && value3 == 0) continue;
      out += store_name + " item " + std::to_string(slot) + ": " + Quoted(name) + ", Value1 " +
             std::to_string(value1) + ", Value2 " + std::to_string(value2);
      if (SectionOf(store).has_value3) out += ", Value3 " + std::to_string(value3);
      out += "\n";
    }
  }
  if (record.HasBank()) out += city_name + " HasBank\n";
  if (record.HasBar()) out += city_name + " BarName: " + Quoted(record.BarName()) + "\n";
}

void ListArea(std::string& out, const Level::Area& area) {
  // The kind goes to GlyphForCell with each cell, as the main area and the sub-areas have their
  // own map-source glyphs.
  const AreaKind kind = area.number == 0 ? AreaKind::kMainArea : AreaKind::kSubArea;
  const std::string area_name = AreaTitle(area.number);
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    char number[8];
    // Padding to three places keeps rows 1 to 100 aligned.
    std::snprintf(number, sizeof number, "%3d", row);
    out += area_name + " row " + number + ":";
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      // True for columns 1, 11, 21 up to 91, so the first blank also parts the cells from the
      // colon.
      if (column % 10 == 1) out += ' ';
      out += GlyphForCell(area.grid.at(row, column), kind);
    }
    out += "\n";
  }
}

}  // namespace

std::string LevelListing(const Level& level) {
  std::string out;
  if (level.has_city_file) {
    out += "City file: " + Count(static_cast<size_t>(level.city_records), "record", "records") +
           ", " + Count(level.cities.size(), "city", "cities") + "\n";
    for (const Level::City& city : level.cities) ListCity(out, city);
  }
  if (level.has_sub_area_file) {
    out += "Sub-area file: " +
           Count(static_cast<size_t>(level.sub_area_records), "record", "records") + ", " +
           Count(level.sub_areas.size(), "sub-area", "sub-areas") + "\n";
    for (const Level::Area& area : level.sub_areas) ListArea(out, area);
  }
  if (level.main_area) {
    out += "Main-area file: the main area\n";
    ListArea(out, *level.main_area);
  }
  return out;
}

}  // namespace vell
