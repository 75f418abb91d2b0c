/*
 * Builds the text shown for a position in a map source and wraps it as a JSON answer with the
 * range it speaks of. HoverAt looks for a grid cell first, then an item line, then a keyword, and
 * the first one found gives the answer. The helpers only put text together; the facts come from
 * the outline and, for words quoted as written, from the document's own line.
 */
#include "lsp/hover.h"

#include <string>

#include "area/cell_kind.h"
#include "city/city_record.h"
#include "lsp/keyword_help.h"
#include "lsp/outline_lookup.h"
#include "lsp/protocol_places.h"
#include "text/display_text.h"

namespace vell::lsp {
namespace {

std::string Quoted(std::string_view bytes) { return "\"" + DisplayText(bytes) + "\""; }

// A cell that KindOfCell does not know still shows its two numbers, after the words "no kind".
std::string CellText(MapCell cell) {
  const KindInfo* kind = KindOfCell(cell);
  const std::string name = kind ? kind->name : "no kind";
  return name + " (Kind " + std::to_string(cell.kind) + ", Detail " + std::to_string(cell.detail) +
         ")";
}

std::string CityLine(const LevelOutline& outline, int number) {
  const LevelOutline::City* city = outline.LastCity(number);
  if (!city) return "This map source defines no city " + std::to_string(number) + ".";
  std::string text = "City " + std::to_string(number);
  if (!city->name.empty()) text += " " + Quoted(city->name);
  return text + ", its DEFCITY block at line " + std::to_string(city->line) + ".";
}

std::string EntranceLine(const LevelOutline& outline, int number) {
  const GridBlock* grid = LastSubArea(outline, number);
  if (!grid) return "This map source does not draw sub-area " + std::to_string(number) + ".";
  return "The entrance to sub-area " + std::to_string(number) + ", its DEFSUBMAP block at line " +
         std::to_string(grid->line()) + ".";
}

std::string GridCellHover(const Document& document, const LevelOutline& outline,
                          const GridCellHit& hit) {
  const GridBlock& grid = outline.grids[hit.grid];
  std::string text = AreaLabel(grid) + ", row " + std::to_string(hit.row) + ", ";
  // The first column's cell speaks for the whole stretch when a hit covers several columns.
  const MapCell cell = grid.CellAt(hit.row, hit.first_column);
  if (hit.last_column > hit.first_column) {
    // Places count lines from 1, Document::Line from 0.
    const std::string_view line = document.Line(hit.place.line - 1);
    text += "columns " + std::to_string(hit.first_column) + " to " +
            std::to_string(hit.last_column) + ": " + CellText(cell) + " each, one cell for each " +
            "byte of " +
            Quoted(line.substr(static_cast<size_t>(hit.place.begin),
                               static_cast<size_t>(hit.place.end - hit.place.begin))) +
            ".";
    // Returns before the city and entrance lines, which follow only for a hit of one column.
    return text;
  }
  text += "column " + std::to_string(hit.first_column) + ": " + CellText(cell) + ".";
  // For a city or an entrance, Detail is the number of the city or sub-area, which is what the
  // outline is asked for.
  if (cell.kind == kCity) text += "\n" + CityLine(outline, cell.detail);
  if (cell.kind == kEntrance) text += "\n" + EntranceLine(outline, cell.detail);
  return text;
}

std::string ItemHover(const Document& document, const LevelOutline& outline,
                      const LevelOutline::Item& item) {
  std::string text = StoreLabel(item.store) + ", slot " + std::to_string(item.slot);
  if (const LevelOutline::City* city = outline.CityAt(item.line)) {
    // Lower-cases the label's first letter now that it stands mid-sentence: 'M' is 77, less 65
    // plus 97 is 109, 'm'. This needs a label that begins with a capital A to Z.
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
    text = "City " + std::to_string(city->number) + ", " + text;
  }
  if (!item.stored) {
    return text + ": a slot outside 1 to 9, so this item line writes nothing.";
  }
  text += ", as the city file will hold it:";
  const std::string stored_name = item.name.substr(0, item.name_capacity);
  text += "\n  ItemName  " + Quoted(stored_name);
  // One note at most: a name that is both cut and has blanks is reported as cut. A name of 25
  // characters with a capacity of 20 reads "cut to 20 of its 25 characters".
  if (item.name.size() > item.name_capacity) {
    text += " (cut to " + std::to_string(item.name_capacity) + " of its " +
            std::to_string(item.name.size()) + " characters)";
  } else if (item.name.find(' ') != std::string::npos) {
    text += " (underscores stored as blanks)";
  }
  const std::string_view line = document.Line(item.line - 1);
  for (size_t i = 0; i < item.values.size(); ++i) {
    const LevelOutline::ItemValue& value = item.values[i];
    text += "\n  Value" + std::to_string(i + 1) + "    " + std::to_string(value.Stored());
    const std::string bits = " (" + std::to_string(value.bits) + " bits";
    // An empty stretch means the value was left out. This is tested before `number`, so that a
    // missing word is not quoted as one that is no number.
    if (value.begin == value.end) {
      text += bits + "; not given, so 0)";
    } else if (!value.number) {
      const std::string_view word = line.substr(static_cast<size_t>(value.begin),
                                                static_cast<size_t>(value.end - value.begin));
      text += bits + "; " + Quoted(word) + " is no number, so 0)";
    } else if (value.Stored() != *value.number) {
      // With 8 bits, 300 is shown as stored 44, since 300 - 256 = 44.
      text += bits + "; " + std::to_string(*value.number) + " keeps only its low " +
              std::to_string(value.bits) + " bits)";
    } else {
      text += bits + ")";
    }
  }
  return text;
}

nlohmann::json HoverJson(const Document& document, const std::string& text,
                         const SourcePlace& place, PositionEncoding encoding) {
  return {{"contents", {{"kind", "plaintext"}, {"value", text}}},
          {"range", RangeJson(document, place, encoding)}};
}

}  // namespace

nlohmann::json HoverAt(Document& document, Position position, PositionEncoding encoding) {
  const LevelOutline& outline = document.Outline();
  const SourcePoint point = PointAt(document, position, encoding);
  if (const auto hit = GridCellAt(document, outline, point)) {
    return HoverJson(document, GridCellHover(document, outline, *hit), hit->place, encoding);
  }
  // Answers for the whole line, so on a line with an item the keyword ITEM itself gets this text
  // and not its help.
  if (const LevelOutline::Item* item = outline.ItemAt(point.line)) {
    return HoverJson(document, ItemHover(document, outline, *item),
                     WholeLineOf(document, point.line), encoding);
  }
  if (const LevelOutline::Word* word = WordAt(outline, point);
      word && word->role == LevelOutline::WordRole::kKeyword) {
    const std::string_view help = HelpOf(word->keyword, word->place);
    // A keyword without a line in the table falls through to null instead of an empty hover.
    if (!help.empty()) {
      return HoverJson(document, std::string(help), {word->line, word->begin, word->end}, encoding);
    }
  }
  return nullptr;
}

}  // namespace vell::lsp
