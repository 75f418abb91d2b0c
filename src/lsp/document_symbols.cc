#include "lsp/document_symbols.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "area/cell_kind.h"
#include "city/city_record.h"
#include "lsp/outline_lookup.h"
#include "lsp/protocol_places.h"
#include "text/display_text.h"

namespace vell::lsp {
namespace {

// Symbol kinds of the protocol.
constexpr int kNamespace = 3;
constexpr int kProperty = 7;
constexpr int kArray = 18;
constexpr int kKey = 20;
constexpr int kStruct = 23;

nlohmann::json RangeOfLines(const Document& document, int64_t first, int64_t last,
                            PositionEncoding encoding) {
  const Position start = document.PositionOf(first, 0, encoding);
  const Position end = document.PositionOf(
      last, static_cast<int64_t>(document.Line(last - 1).size()), encoding, /*after=*/true);
  return {{"start", PositionJson(start)}, {"end", PositionJson(end)}};
}

}  // namespace

nlohmann::json DocumentSymbolsOf(Document& document, PositionEncoding encoding, bool hierarchical) {
  const LevelOutline& outline = document.Outline();
  const int64_t last_line = document.lines().size();

  // Each symbol as (name, detail, kind, first line, last line, selection line, children).
  struct Node {
    std::string name;
    std::string detail;
    int kind;
    int64_t first;
    int64_t last;
    SourcePlace selection;
    std::vector<Node> children = {};
  };
  std::vector<std::pair<int64_t, Node>> top;  // by first line

  for (const LevelOutline::City& city : outline.cities) {
    Node node{"City " + std::to_string(city.number),
              city.name.empty() ? std::string() : DisplayText(city.name),
              kNamespace,
              city.line,
              city.end_line != 0 ? city.end_line : city.line,
              {city.line, 0, city.length}};
    for (const LevelOutline::Store& store : city.stores) {
      node.children.push_back({StoreLabel(store.kind),
                               DisplayText(store.name),
                               kStruct,
                               store.line,
                               store.end_line != 0 ? store.end_line : store.line,
                               {store.line, 0, store.length}});
    }
    if (city.bank_line != 0) {
      node.children.push_back({"Bank", "", kProperty, city.bank_line, city.bank_line,
                               WholeLineOf(document, city.bank_line)});
    }
    if (city.bar_line != 0) {
      node.children.push_back({"Bar", DisplayText(city.bar_name), kProperty, city.bar_line,
                               std::min(city.bar_line + 1, last_line),
                               WholeLineOf(document, city.bar_line)});
    }
    for (const Node& child : node.children) node.last = std::max(node.last, child.last);
    top.emplace_back(city.line, std::move(node));
  }
  for (size_t i = 0; i < outline.grids.size(); ++i) {
    const GridBlock& grid = outline.grids[i];
    const std::string title = AreaLabel(grid);
    Node node{title,
              std::to_string(grid.row_count()) + " rows",
              kArray,
              grid.line(),
              std::min(grid.line() + grid.row_count(), last_line),
              {grid.line(), 0, grid.header.length}};
    for (const LevelOutline::Placement& placement : outline.placements) {
      if (placement.grid != i) continue;
      const std::string what =
          placement.cell.kind == kCity
              ? "City " + std::to_string(placement.cell.detail)
              : "Entrance to sub-area " + std::to_string(placement.cell.detail);
      node.children.push_back(
          {what,
           "row " + std::to_string(placement.row) + ", column " + std::to_string(placement.column),
           kKey,
           placement.line,
           placement.line,
           {placement.line, placement.column - 1, placement.column}});
    }
    top.emplace_back(grid.line(), std::move(node));
  }
  std::stable_sort(top.begin(), top.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  const auto range_of = [&](const Node& node) {
    return RangeOfLines(document, node.first, node.last, encoding);
  };
  nlohmann::json symbols = nlohmann::json::array();
  if (hierarchical) {
    const std::function<nlohmann::json(const Node&)> tree = [&](const Node& node) {
      nlohmann::json symbol = {{"name", node.name},
                               {"kind", node.kind},
                               {"range", range_of(node)},
                               {"selectionRange", RangeJson(document, node.selection, encoding)}};
      if (!node.detail.empty()) symbol["detail"] = node.detail;
      if (!node.children.empty()) {
        symbol["children"] = nlohmann::json::array();
        for (const Node& child : node.children) symbol["children"].push_back(tree(child));
      }
      return symbol;
    };
    for (const auto& [line, node] : top) symbols.push_back(tree(node));
    return symbols;
  }
  const auto information = [&](const Node& node, const std::string* container) {
    nlohmann::json symbol = {
        {"name", node.detail.empty() ? node.name : node.name + " " + node.detail},
        {"kind", node.kind},
        {"location", {{"uri", document.uri()}, {"range", range_of(node)}}}};
    if (container) symbol["containerName"] = *container;
    return symbol;
  };
  for (const auto& [line, node] : top) {
    symbols.push_back(information(node, nullptr));
    for (const Node& child : node.children) symbols.push_back(information(child, &node.name));
  }
  return symbols;
}

}  // namespace vell::lsp
