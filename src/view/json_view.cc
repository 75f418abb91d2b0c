/*
 * Builds a level's JSON by appending to one string, with no document tree. LevelJson walks the
 * cities, the sub-areas and the main area in that order, and the Append functions write their part
 * at the indent they are given. Array elements put their comma in front, so nothing has to be
 * taken back after the last one. Texts pass through Quoted to JsonText, which turns code page 437
 * bytes into the content of a JSON string.
 */
#include "view/json_view.h"

#include <cstdio>

#include "area/glyph_table.h"
#include "runtime/cp437.h"

namespace vell {
namespace {

std::string Quoted(std::string_view cp437) {
  std::string quoted = "\"";
  quoted += JsonText(cp437);
  quoted += '"';
  return quoted;
}

std::string Bool(bool value) { return value ? "true" : "false"; }

void AppendStore(std::string& out, const CityRecord& record, StoreKind store, const char* indent) {
  const bool value3 = SectionOf(store).has_value3;
  out += std::string(indent) + "\"" + SectionName(store) +
         "\": {\"HasStore\": " + Bool(record.HasStore(store)) +
         ", \"StoreName\": " + Quoted(record.StoreName(store)) +
         ", \"Reserved\": " + std::to_string(record.Reserved(store)) + ", \"Items\": [";
  // Slots are written whether used or not, so an item's index in the array is its slot number less
  // one.
  for (int slot = 1; slot <= static_cast<int>(city_layout::kSlots); ++slot) {
    out += slot == 1 ? "\n" : ",\n";
    out += std::string(indent) + "  {\"Slot\": " + std::to_string(slot) +
           ", \"ItemName\": " + Quoted(record.ItemName(store, slot)) +
           ", \"Value1\": " + std::to_string(record.Value1(store, slot)) +
           ", \"Value2\": " + std::to_string(record.Value2(store, slot));
    if (value3) out += ", \"Value3\": " + std::to_string(record.Value3(store, slot));
    out += "}";
  }
  out += "]}";
}

void AppendCity(std::string& out, const Level::City& city) {
  const CityRecord& record = city.record;
  out += "    {\n      \"CityNumber\": " + std::to_string(city.number) +
         ",\n      \"CityName\": " + Quoted(record.CityName()) + ",\n";
  for (StoreKind store : kStoreKinds) {
    AppendStore(out, record, store, "      ");
    out += ",\n";
  }
  out += "      \"HasBank\": " + Bool(record.HasBank()) +
         ",\n      \"HasBar\": " + Bool(record.HasBar()) +
         ",\n      \"BarName\": " + Quoted(record.BarName()) + "\n    }";
}

// Writes the members without the surrounding braces, which LevelJson adds. Number 0 is the main
// area, which gets no SubAreaNumber.
void AppendArea(std::string& out, const Level::Area& area, AreaKind kind, const char* indent) {
  const std::string in(indent);
  if (area.number != 0) out += in + "\"SubAreaNumber\": " + std::to_string(area.number) + ",\n";
  out += in + "\"Rows\": [";
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    std::string glyphs;
    for (int column = 1; column <= AreaGrid::kColumns; ++column)
      glyphs += GlyphForCell(area.grid.at(row, column), kind);
    out += (row == 1 ? "\n" : ",\n") + in + "  " + Quoted(glyphs);
  }
  for (const char* field : {"Kind", "Detail"}) {
    // The leading bracket closes the array before this one: Rows on the first pass, Kind on the
    // second. The bracket after the loop closes Detail.
    out += "],\n" + in + "\"" + field + "\": [";
    for (int row = 1; row <= AreaGrid::kRows; ++row) {
      out += (row == 1 ? "\n" : ",\n") + in + "  [";
      for (int column = 1; column <= AreaGrid::kColumns; ++column) {
        const MapCell cell = area.grid.at(row, column);
        if (column > 1) out += ",";
        out += std::to_string(field[0] == 'K' ? cell.kind : cell.detail);
      }
      out += "]";
    }
  }
  out += "]";
}

}  // namespace

std::string JsonText(std::string_view cp437) {
  std::string out;
  // Taken as unsigned char, bytes from 0x80 up stay positive and reach Cp437Glyph instead of
  // passing the test for control bytes.
  for (unsigned char byte : cp437) {
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", unsigned{byte});
      out += escape;
    } else {
      out += Cp437Glyph(byte);
    }
  }
  return out;
}

std::string LevelJson(const Level& level, const Selection& selection) {
  std::string out = "{\n  \"Level\": " + Quoted(level.name) + ",\n  \"Cities\": [";
  bool first = true;
  for (const Level::City& city : level.cities) {
    if (!selection.ShowsCity(city.number)) continue;
    out += first ? "\n" : ",\n";
    first = false;
    AppendCity(out, city);
  }
  // If first is still true, no city was written and the bracket closes at once, giving an empty
  // array.
  out += first ? "],\n  \"SubAreas\": [" : "\n  ],\n  \"SubAreas\": [";
  first = true;
  for (const Level::Area& area : level.sub_areas) {
    if (!selection.ShowsArea(area.number)) continue;
    out += first ? "\n    {\n" : ",\n    {\n";
    first = false;
    AppendArea(out, area, AreaKind::kSubArea, "      ");
    out += "\n    }";
  }
  out += first ? "],\n  \"MainArea\": " : "\n  ],\n  \"MainArea\": ";
  // A main area that is absent or not selected is written as null, so the member is there in
  // either case.
  if (level.main_area && (selection.Everything() || selection.area == 0)) {
    out += "{\n";
    AppendArea(out, *level.main_area, AreaKind::kMainArea, "    ");
    out += "\n  }\n}\n";
  } else {
    out += "null\n}\n";
  }
  return out;
}

}  // namespace vell
