/*
 * Turns a list of level changes into a report, either as plain text with one line for each change
 * or as one JSON document. DiffText and DiffJson both keep the order of the list and switch on the
 * kind of change, which decides which fields of a LevelChange are read. The small helpers come in
 * pairs, one for each form, so that values and cells are worded alike throughout a report. Nothing
 * is compared here: an empty list is what counts as no difference.
 */
#include "view/diff_view.h"

#include "area/area_names.h"
#include "area/cell_kind.h"
#include "area/glyph_table.h"
#include "runtime/cp437.h"
#include "view/json_view.h"

namespace vell {
namespace {

using Kind = LevelChange::Kind;

// No dot is added between the two parts, so the extension has to bring its own. The JSON form
// escapes the joined name afterwards.
std::string FileName(const LevelChange& change, const std::string& stem) {
  return stem + std::string(ExtensionOf(change.file));
}

// The field's place in the record: "City 1 ArmorStore item 2 Value1".
std::string FieldName(const LevelChange& change) {
  // Store and slot are named only where they are set, and slot 0 means none. A field of the city
  // itself thus comes out as the city number and the field name alone.
  std::string name = "City " + std::to_string(change.number);
  if (change.store) name += std::string(" ") + SectionName(*change.store);
  if (change.slot) name += " item " + std::to_string(change.slot);
  return name + " " + change.field;
}

// Text is quoted and converted to UTF-8, which keeps the text "1" apart from the number 1.
// Whatever is neither text nor a flag must be an int64_t, or std::get throws.
std::string ValueText(const LevelChange::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    std::string shown = "\"";
    AppendUtf8(shown, *text);
    return shown + "\"";
  }
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return std::to_string(std::get<int64_t>(value));
}

// The glyph depends on the kind of area as well as on the cell, hence the area number. The raw
// kind and detail follow the name, so two cells that are both "unknown" can still be told apart.
std::string CellText(MapCell cell, int area) {
  const KindInfo* kind = KindOfCell(cell);
  return std::string(1, GlyphForCell(cell, KindOfArea(area))) + " " +
         (kind ? kind->name : "unknown") + " (" + std::to_string(cell.kind) + ", " +
         std::to_string(cell.detail) + ")";
}

// The JSON counterpart of ValueText: text is escaped by JsonText, while flags and numbers stay
// bare so that readers get real JSON types.
std::string ValueJson(const LevelChange::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return "\"" + JsonText(*text) + "\"";
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return std::to_string(std::get<int64_t>(value));
}

// The glyph is escaped because it may be a quote or a backslash. The kind's name goes in as it is,
// so names in the kind table must not need escaping.
std::string CellJson(MapCell cell, int area) {
  const KindInfo* kind = KindOfCell(cell);
  return std::string("{\"Glyph\": \"") +
         JsonText(std::string(1, GlyphForCell(cell, KindOfArea(area)))) +
         "\", \"Kind\": " + std::to_string(cell.kind) +
         ", \"Detail\": " + std::to_string(cell.detail) + ", \"Name\": \"" +
         (kind ? kind->name : "unknown") + "\"}";
}

// Gives members without braces, to be spliced into a larger object. Area 0 is the main area and
// has no number; area 2 gives "SubArea" with SubAreaNumber 2.
std::string AreaJson(int number) {
  return number == 0 ? "\"Area\": \"MainArea\""
                     : "\"Area\": \"SubArea\", \"SubAreaNumber\": " + std::to_string(number);
}

// Both fragments are built before the switch, whatever the kind, so change.file must suit
// ExtensionOf even for a city or cell change. change.number is a city number or an area number
// depending on the kind; the city fragment is simply not used for areas.
std::string ChangeJson(const LevelChange& change, const std::string& stem) {
  const std::string file = "\"File\": \"" + JsonText(FileName(change, stem)) + "\"";
  const std::string city = "\"City\": " + std::to_string(change.number);
  switch (change.kind) {
    case Kind::kFileAdded:
      return "{\"Change\": \"FileAdded\", " + file + "}";
    case Kind::kFileRemoved:
      return "{\"Change\": \"FileRemoved\", " + file + "}";
    case Kind::kFileLength:
      return "{\"Change\": \"FileLength\", " + file + ", \"Old\": " + ValueJson(change.old_value) +
             ", \"New\": " + ValueJson(change.new_value) + "}";
    case Kind::kCityAdded:
      return "{\"Change\": \"CityAdded\", " + city +
             ", \"CityName\": " + ValueJson(change.new_value) + "}";
    case Kind::kCityRemoved:
      return "{\"Change\": \"CityRemoved\", " + city +
             ", \"CityName\": " + ValueJson(change.old_value) + "}";
    case Kind::kCityField: {
      std::string out = "{\"Change\": \"CityField\", " + city;
      if (change.store) out += std::string(", \"Store\": \"") + SectionName(*change.store) + "\"";
      if (change.slot) out += ", \"Slot\": " + std::to_string(change.slot);
      return out + ", \"Field\": \"" + change.field +
             "\", \"Old\": " + ValueJson(change.old_value) +
             ", \"New\": " + ValueJson(change.new_value) + "}";
    }
    case Kind::kCityBytes:
      return "{\"Change\": \"CityBytes\", " + city + "}";
    case Kind::kAreaAdded:
      return "{\"Change\": \"AreaAdded\", " + AreaJson(change.number) + "}";
    case Kind::kAreaRemoved:
      return "{\"Change\": \"AreaRemoved\", " + AreaJson(change.number) + "}";
    case Kind::kCell:
      return "{\"Change\": \"Cell\", " + AreaJson(change.number) +
             ", \"Row\": " + std::to_string(change.row) +
             ", \"Column\": " + std::to_string(change.column) +
             ", \"Old\": " + CellJson(change.old_cell, change.number) +
             ", \"New\": " + CellJson(change.new_cell, change.number) + "}";
  }
  // Reached only by a value outside the enumeration; an empty object keeps the list around it
  // valid JSON.
  return "{}";
}

}  // namespace

// An empty list gives an empty string, with no line saying that nothing changed.
std::string DiffText(const std::vector<LevelChange>& changes, const std::string& stem) {
  std::string out;
  for (const LevelChange& change : changes) {
    switch (change.kind) {
      case Kind::kFileAdded:
        out += FileName(change, stem) + ": added";
        break;
      case Kind::kFileRemoved:
        out += FileName(change, stem) + ": removed";
        break;
      case Kind::kFileLength:
        out += FileName(change, stem) + ": " + ValueText(change.old_value) + " bytes -> " +
               ValueText(change.new_value) + " bytes";
        break;
      case Kind::kCityAdded:
        out += "City " + std::to_string(change.number) + ": added " + ValueText(change.new_value);
        break;
      case Kind::kCityRemoved:
        out += "City " + std::to_string(change.number) + ": removed " + ValueText(change.old_value);
        break;
      case Kind::kCityField:
        out += FieldName(change) + ": " + ValueText(change.old_value) + " -> " +
               ValueText(change.new_value);
        break;
      case Kind::kCityBytes:
        out += "City " + std::to_string(change.number) + ": only bytes no field shows differ";
        break;
      case Kind::kAreaAdded:
        out += AreaTitle(change.number) + ": added";
        break;
      case Kind::kAreaRemoved:
        out += AreaTitle(change.number) + ": removed";
        break;
      case Kind::kCell:
        // The row comes before the column: "3,7" is row 3, column 7.
        out += AreaTitle(change.number) + " " + std::to_string(change.row) + "," +
               std::to_string(change.column) + ": " + CellText(change.old_cell, change.number) +
               " -> " + CellText(change.new_cell, change.number);
        break;
    }
    out += '\n';
  }
  return out;
}

std::string DiffJson(const std::vector<LevelChange>& changes, const std::string& stem,
                     const std::string& old_name, const std::string& new_name) {
  std::string out =
      "{\n  \"Old\": \"" + JsonText(old_name) + "\",\n  \"New\": \"" + JsonText(new_name) +
      "\",\n  \"Same\": " + (changes.empty() ? "true" : "false") + ",\n  \"Changes\": [";
  // The comma goes in front of every entry but the first, so none trails after the last one, which
  // JSON forbids.
  for (size_t i = 0; i < changes.size(); ++i)
    out += (i == 0 ? "\n    " : ",\n    ") + ChangeJson(changes[i], stem);
  // Without changes the bracket closes on the same line, giving "Changes": [].
  out += changes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace vell
