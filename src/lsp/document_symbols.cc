/*
 * Makes the outline the editor shows, as a tree or as a flat list. SymbolsOf builds a Symbol for
 * each city and grid of the reading, with stores, bank, bar or drawn cells as children, and sorts
 * them by line. DocumentSymbolsOf then writes the same symbols through TreeJson or FlatJson, as
 * the caller asks. Lines count from 1 in a Symbol and turn into the editor's positions only when
 * the JSON is written.
 */
#include "lsp/document_symbols.h"

#include <algorithm>
#include <string>
#include <vector>

#include "area/cell_kind.h"
#include "city/city_record.h"
#include "lsp/outline_lookup.h"
#include "lsp/protocol.h"
#include "lsp/protocol_places.h"
#include "text/display_text.h"

namespace vell::lsp {
namespace {

// A symbol of the outline: its lines, the part the editor selects, its children.
struct Symbol {
  std::string name;
  std::string detail;
  int kind;
  int64_t first;  // lines from 1
  int64_t last;
  // Has to lie within the lines from first to last, as the protocol wants the selected part inside
  // the whole.
  SourcePlace selection;
  std::vector<Symbol> children = {};
};

nlohmann::json RangeOfLines(const Document& document, int64_t first, int64_t last,
                            PositionEncoding encoding) {
  const Position start = document.PositionOf(first, 0, encoding);
  // Line counts from 0, hence last - 1; the range stops at the end of that line's text, and last
  // must be a line of the document.
  const Position end = document.PositionOf(
      last, static_cast<int64_t>(document.Line(last - 1).size()), encoding, /*after=*/true);
  return {{"start", PositionJson(start)}, {"end", PositionJson(end)}};
}

// A city with its stores, bank and bar.
Symbol CitySymbol(const Document& document, const LevelOutline::City& city) {
  const int64_t last_line = document.lines().size();
  // An end_line of 0 stands for a block without its closing line; the symbol then starts out one
  // line long.
  Symbol symbol{"City " + std::to_string(city.number),
                city.name.empty() ? std::string() : DisplayText(city.name),
                protocol::kSymbolNamespace,
                city.line,
                city.end_line != 0 ? city.end_line : city.line,
                {city.line, 0, city.length}};
  for (const LevelOutline::Store& store : city.stores) {
    symbol.children.push_back({StoreLabel(store.kind),
                               DisplayText(store.name),
                               protocol::kSymbolStruct,
                               store.line,
                               store.end_line != 0 ? store.end_line : store.line,
                               {store.line, 0, store.length}});
  }
  if (city.bank_line != 0) {
    symbol.children.push_back({"Bank", "", protocol::kSymbolProperty, city.bank_line,
                               city.bank_line, WholeLineOf(document, city.bank_line)});
  }
  if (city.bar_line != 0) {
    // The bar's name is on the line after it, which is missing when the bar is on the last line.
    symbol.children.push_back({"Bar", DisplayText(city.bar_name), protocol::kSymbolProperty,
                               city.bar_line, std::min(city.bar_line + 1, last_line),
                               WholeLineOf(document, city.bar_line)});
  }
  for (const Symbol& child : symbol.children) symbol.last = std::max(symbol.last, child.last);
  return symbol;
}

// A grid with the cities and entrances drawn on it.
Symbol GridSymbol(const Document& document, const LevelOutline& outline, size_t index) {
  const GridBlock& grid = outline.grids[index];
  Symbol symbol{AreaLabel(grid),
                std::to_string(grid.row_count()) + " rows",
                protocol::kSymbolArray,
                grid.line(),
                std::min(grid.line() + grid.row_count(), document.lines().size()),
                {grid.line(), 0, grid.header.length}};
  for (const LevelOutline::Placement& placement : outline.placements) {
    if (placement.grid != index) continue;
    // Whatever is not kCity is named an entrance, so the outline's placements have to be of these
    // two kinds.
    const std::string what = placement.cell.kind == kCity
                                 ? "City " + std::to_string(placement.cell.detail)
                                 : "Entrance to sub-area " + std::to_string(placement.cell.detail);
    // A cell is one byte wide and columns count from 1: column 7 begins at byte 6 and ends at 7.
    symbol.children.push_back(
        {what,
         "row " + std::to_string(placement.row) + ", column " + std::to_string(placement.column),
         protocol::kSymbolKey,
         placement.line,
         placement.line,
         {placement.line, placement.column - 1, placement.column}});
  }
  return symbol;
}

// Every block of the level, in the order of their lines.
std::vector<Symbol> SymbolsOf(const Document& document, const LevelOutline& outline) {
  std::vector<Symbol> symbols;
  for (const LevelOutline::City& city : outline.cities) {
    symbols.push_back(CitySymbol(document, city));
  }
  for (size_t i = 0; i < outline.grids.size(); ++i) {
    symbols.push_back(GridSymbol(document, outline, i));
  }
  // Cities and grids were added apart and are merged here; on the same line the city stays first.
  // Children keep the order in which they were added.
  std::stable_sort(symbols.begin(), symbols.end(),
                   [](const Symbol& a, const Symbol& b) { return a.first < b.first; });
  return symbols;
}

// A DocumentSymbol, with its children.
nlohmann::json TreeJson(const Document& document, const Symbol& symbol, PositionEncoding encoding) {
  nlohmann::json json = {{"name", symbol.name},
                         {"kind", symbol.kind},
                         {"range", RangeOfLines(document, symbol.first, symbol.last, encoding)},
                         {"selectionRange", RangeJson(document, symbol.selection, encoding)}};
  if (!symbol.detail.empty()) json["detail"] = symbol.detail;
  if (!symbol.children.empty()) {
    json["children"] = nlohmann::json::array();
    for (const Symbol& child : symbol.children) {
      json["children"].push_back(TreeJson(document, child, encoding));
    }
  }
  return json;
}

// A SymbolInformation: the detail in the name, the parent as its container.
nlohmann::json FlatJson(const Document& document, const Symbol& symbol,
                        const std::string* container, PositionEncoding encoding) {
  nlohmann::json json = {
      {"name", symbol.detail.empty() ? symbol.name : symbol.name + " " + symbol.detail},
      {"kind", symbol.kind},
      {"location",
       {{"uri", document.uri()},
        {"range", RangeOfLines(document, symbol.first, symbol.last, encoding)}}}};
  if (container) json["containerName"] = *container;
  return json;
}

}  // namespace

nlohmann::json DocumentSymbolsOf(Document& document, PositionEncoding encoding, bool hierarchical) {
  const std::vector<Symbol> symbols = SymbolsOf(document, document.Outline());
  nlohmann::json answer = nlohmann::json::array();
  for (const Symbol& symbol : symbols) {
    if (hierarchical) {
      answer.push_back(TreeJson(document, symbol, encoding));
      continue;
    }
    answer.push_back(FlatJson(document, symbol, nullptr, encoding));
    // One loop is enough, as the children made above have none of their own. The container is the
    // bare name, such as "City 3", without the detail.
    for (const Symbol& child : symbol.children) {
      answer.push_back(FlatJson(document, child, &symbol.name, encoding));
    }
  }
  return answer;
}

}  // namespace vell::lsp
