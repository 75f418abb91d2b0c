// The outline of a level: its blocks as symbols, as a tree or as a flat list.

#include "lsp/document_symbols.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/marked_text.h"
#include "lsp/server_session.h"
#include "support/example_level.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

const std::string kLevel = "file:///levels/LEV1.MAP";

// Runs a new session for each call, because the shape of the answer depends on what the editor
// declares when it initializes.
json SymbolsOf(const std::string& text, bool tree) {
  ServerSession session;
  // Without the hierarchical capability the server must fall back to the flat list, so the other
  // case declares nothing at all.
  session.Initialize(
      tree ? json{{"textDocument",
                   {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}}
           : json::object());
  session.Open(kLevel, text);
  return session.Result("textDocument/documentSymbol", {{"textDocument", {{"uri", kLevel}}}});
}

TEST(DocumentSymbolsTest, ListsTheExampleLevelsBlocks) {
  const json symbols = SymbolsOf(vell::test::ExampleSource(), true);
  std::vector<std::string> names;
  for (const json& symbol : symbols) names.push_back(symbol["name"]);
  EXPECT_EQ(names,
            (std::vector<std::string>{"City 1", "City 2", "City 3", "City 4", "City 5",
                                      "Sub-area 1", "Sub-area 2", "Sub-area 3", "Main area"}));
  const json& harbor = symbols[0];
  EXPECT_EQ(harbor["detail"], "Old Harbor");
  std::vector<std::string> parts;
  for (const json& child : harbor["children"]) {
    // The bank has no name of its own, so its detail may be absent; an empty default keeps the
    // lookup from throwing.
    parts.push_back(child["name"].get<std::string>() + ": " + child.value("detail", ""));
  }
  EXPECT_EQ(parts, (std::vector<std::string>{"Armor store: The Iron Shield",
                                             "Weapon store: Blades of the Bay",
                                             "Bank: ", "Bar: The Salty Dog"}));
  std::vector<std::string> placed;
  // The main area is the last of the nine symbols. What is placed on it comes in the order of the
  // rows, not of the numbers: City 2 in row 36 stands before City 1 in row 51.
  for (const json& child : symbols[8]["children"]) {
    placed.push_back(child["name"].get<std::string>() + " at " +
                     child["detail"].get<std::string>());
  }
  EXPECT_EQ(placed,
            (std::vector<std::string>{
                "Entrance to sub-area 1 at row 21, column 61", "City 2 at row 36, column 78",
                "City 1 at row 51, column 31", "Entrance to sub-area 2 at row 61, column 21",
                "City 3 at row 86, column 86", "Entrance to sub-area 3 at row 91, column 61"}));
}

TEST(DocumentSymbolsTest, GivesEachSymbolItsLinesAndWhatToSelect) {
  // Each symbol's lines, then (inside them) what the editor selects: the city from its
  // DEFCITY line to ENDDEF, its store to ENDITEM, its bar with the bar's name; the grid
  // through its last row, and the city placed on it, its row and its cell.
  std::string rows;
  // Rows 2 to 99 are 98 rows; with the marked first row and the last one added below they make the
  // 100 that the grid's detail names. The last row is apart so that the closing mark can stand
  // before its line end.
  for (int row = 2; row <= 99; ++row) rows += std::string(100, 'G') + "\r\n";
  const MarkedText source(
      "⟦⟦DEFCITY 4⟧\r\nNAME\r\nAshfall\r\n⟦⟦WEAPON⟧\r\nBone Works\r\nENDITEM⟧\r\n"
      "⟦⟦BAR⟧\r\nThe Last Ember⟧\r\nENDDEF⟧\r\n"
      "⟦⟦DEFMAP⟧\r\n⟦" +
      Row("≈⟦4⟧") + "⟧\r\n" + rows + std::string(100, 'G') + "⟧\r\n");
  const json symbols = SymbolsOf(source.text(), true);
  ASSERT_EQ(symbols.size(), 2u);
  // Ranges are numbered in the order their marks open, and each symbol's selection opens right
  // after its lines. So the city is 0 and 1, the store 2 and 3, the bar 4 and 5, the grid 6 and 7,
  // the placed city 8 and 9.
  const auto expect = [&](const json& symbol, const char* name, int kind, size_t range) {
    SCOPED_TRACE(name);
    EXPECT_EQ(symbol["name"], name);
    EXPECT_EQ(symbol["kind"], kind);
    EXPECT_EQ(symbol["range"], source.Range(range));
    EXPECT_EQ(symbol["selectionRange"], source.Range(range + 1));
  };
  const json& city = symbols[0];
  // The kinds are the protocol's numbers: 3 is a namespace, 23 a struct, 7 a property, 18 an array
  // and 20 a key.
  expect(city, "City 4", 3, 0);
  EXPECT_EQ(city["detail"], "Ashfall");
  ASSERT_EQ(city["children"].size(), 2u);
  expect(city["children"][0], "Weapon store", 23, 2);
  EXPECT_EQ(city["children"][0]["detail"], "Bone Works");
  expect(city["children"][1], "Bar", 7, 4);
  EXPECT_EQ(city["children"][1]["detail"], "The Last Ember");
  const json& grid = symbols[1];
  expect(grid, "Main area", 18, 6);
  EXPECT_EQ(grid["detail"], "100 rows");
  ASSERT_EQ(grid["children"].size(), 1u);
  expect(grid["children"][0], "City 4", 20, 8);
  // The column in the detail counts bytes from 1: the character before the 4 takes three bytes, so
  // the cell is column 4, while its range starts at UTF-16 column 1.
  EXPECT_EQ(grid["children"][0]["detail"], "row 1, column 4");
}

TEST(DocumentSymbolsTest, ListsSymbolsFlatForAnEditorThatTakesNoTree) {
  const MarkedText source("⟦DEFCITY 4\r\nNAME\r\nAshfall\r\n⟦BANK⟧\r\nENDDEF⟧\r\nHALT\r\n");
  const json symbols = SymbolsOf(source.text(), false);
  ASSERT_EQ(symbols.size(), 2u);
  // A flat symbol has no detail and no selection, so the city's own name joins its title and the
  // location covers the whole block.
  EXPECT_EQ(symbols[0], (json{{"name", "City 4 Ashfall"},
                              {"kind", 3},
                              {"location", {{"uri", kLevel}, {"range", source.Range(0)}}}}));
  // The container is given as "City 4", without the name Ashfall that the city's own entry
  // carries. The bank follows its city in the list, and HALT yields no symbol.
  EXPECT_EQ(symbols[1], (json{{"name", "Bank"},
                              {"kind", 7},
                              {"containerName", "City 4"},
                              {"location", {{"uri", kLevel}, {"range", source.Range(1)}}}}));
}

}  // namespace
}  // namespace vell::lsp::test
