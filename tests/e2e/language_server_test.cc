// vellmake --lsp as an editor meets it: a scripted client on the two pipes of the built
// program, speaking the protocol the way Neovim and VS Code do.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/lsp_client.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell::test {
namespace {

using nlohmann::json;

const std::string kLevel = "file:///levels/LEV1.MAP";
const std::string kBroken = "file:///levels/BROKEN.MAP";

std::string BrokenSource() { return ReadFile(ExamplesFolder() / "BROKEN.MAP"); }

json Range(int64_t line, int64_t start, int64_t end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

// A grid block of `rows` rows, each the first 100 characters of `row` repeated.
std::string Grid(const std::string& header, const std::string& first_row, int rows = 100,
                 char fill = 'G') {
  std::string text = header + "\r\n" + first_row +
                     std::string(100 - std::min<size_t>(100, first_row.size()), fill) + "\r\n";
  for (int row = 2; row <= rows; ++row) text += std::string(100, fill) + "\r\n";
  return text;
}

json Span(int64_t line, int64_t start, int64_t end_line, int64_t end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", end_line}, {"character", end}}}};
}

json ErrorOf(const json& response) { return response.value("error", json()); }

class LanguageServerTest : public testing::Test {
 protected:
  LspClient client{VellmakePath()};
};

// Lifecycle.

TEST_F(LanguageServerTest, AnnouncesWhatItImplementsAndEndsWithZeroAfterShutdown) {
  const json result = client.Initialize();
  const json& capabilities = result["capabilities"];
  std::vector<std::string> announced;
  for (const auto& [name, value] : capabilities.items()) announced.push_back(name);
  EXPECT_EQ(announced, (std::vector<std::string>{"completionProvider", "definitionProvider",
                                                 "documentSymbolProvider", "hoverProvider",
                                                 "positionEncoding", "referencesProvider",
                                                 "semanticTokensProvider", "textDocumentSync"}));
  EXPECT_EQ(capabilities["positionEncoding"], "utf-16");
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);  // incremental
  EXPECT_EQ(result["serverInfo"]["name"], "vellmake");
  EXPECT_EQ(client.Request("shutdown", nullptr)["result"], nullptr);
  client.Notify("exit", nullptr);
  EXPECT_EQ(client.WaitForExit(), 0);
}

TEST_F(LanguageServerTest, UsesUtf8ColumnsWhenTheEditorOffersThem) {
  const json result =
      client.Initialize({{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}});
  EXPECT_EQ(result["capabilities"]["positionEncoding"], "utf-8");
}

TEST_F(LanguageServerTest, ExitWithoutShutdownEndsWithOne) {
  client.Initialize();
  client.Notify("exit", nullptr);
  EXPECT_EQ(client.WaitForExit(), 1);
}

TEST_F(LanguageServerTest, TheEndOfItsInputEndsIt) {
  client.Initialize();
  EXPECT_EQ(client.Finish(), 1);
}

TEST_F(LanguageServerTest, AnswersNothingButInitializeBeforeIt) {
  const json early = client.Request("textDocument/hover", At(kLevel, 0, 0));
  EXPECT_EQ(ErrorOf(early)["code"], -32002);
  client.Open(kLevel, ExampleSource());  // a notification before initialize is dropped
  client.Initialize();
  EXPECT_EQ(client.Request("textDocument/hover", At(kLevel, 0, 0))["result"], nullptr);
  EXPECT_EQ(ErrorOf(client.Request("initialize", {{"capabilities", json::object()}}))["code"],
            -32600);
}

TEST_F(LanguageServerTest, GivesTheProtocolsErrorsForBadInput) {
  client.Initialize();
  EXPECT_EQ(ErrorOf(client.Request("textDocument/rename", At(kLevel, 0, 0)))["code"], -32601);
  EXPECT_EQ(ErrorOf(client.Request("$/something", json::object()))["code"], -32601);
  EXPECT_EQ(
      ErrorOf(client.Request("textDocument/hover", {{"textDocument", {{"uri", kLevel}}}}))["code"],
      -32602);
  EXPECT_EQ(ErrorOf(client.Request("textDocument/hover", At(kLevel, -1, 0)))["code"], -32602);
  EXPECT_EQ(ErrorOf(client.Request("textDocument/hover", {{"textDocument", 7}}))["code"], -32602);
  client.Notify("workspace/didChangeConfiguration", {{"settings", json::object()}});

  const auto raw = [&](const std::string& body) {
    client.SendBytes("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    return client.Next();
  };
  const json not_json = raw("{\"jsonrpc\": \"2.0\", \"id\": 5, ");
  EXPECT_EQ(not_json["id"], nullptr);
  EXPECT_EQ(not_json["error"]["code"], -32700);
  EXPECT_EQ(raw("[1, 2]")["error"]["code"], -32600);
  EXPECT_EQ(raw("{\"jsonrpc\": \"2.0\", \"id\": {}, \"method\": \"shutdown\"}")["error"]["code"],
            -32600);
  EXPECT_EQ(raw(std::string(100, '[') + std::string(100, ']'))["error"]["code"], -32700);
  // After all of these it still answers.
  EXPECT_EQ(client.Request("shutdown", nullptr)["result"], nullptr);
  EXPECT_EQ(ErrorOf(client.Request("textDocument/hover", At(kLevel, 0, 0)))["code"], -32600);
  client.Notify("exit", nullptr);
  EXPECT_EQ(client.WaitForExit(), 0);
}

TEST_F(LanguageServerTest, RefusesAMessageAboveItsLimitAndReadsOnAfterIt) {
  client.Initialize();
  const size_t size = (16 << 20) + 1;
  client.SendBytes("Content-Length: " + std::to_string(size) + "\r\n\r\n");
  const json refused = client.Next();
  EXPECT_EQ(refused["id"], nullptr);
  EXPECT_EQ(refused["error"]["code"], -32600);
  EXPECT_EQ(refused["error"]["message"],
            "refused a message of 16777217 bytes, above the limit of 16777216");
  client.SendBytes(std::string(size, ' '));
  client.SendBytes("garbage without a header\r\n\r\n");
  EXPECT_EQ(client.Next()["error"]["code"], -32700);
  EXPECT_EQ(client.Request("shutdown", nullptr)["result"], nullptr);
}

TEST_F(LanguageServerTest, AnswersACancelledRequestWithTheCancelError) {
  client.Initialize();
  client.Open(kLevel, ExampleSource());
  // The request and its cancellation in one write: the server reads both before it
  // handles the request.
  const int id = client.next_id();
  client.SendBytes(
      LspClient::Framed({{"jsonrpc", "2.0"},
                         {"id", id},
                         {"method", "textDocument/documentSymbol"},
                         {"params", {{"textDocument", {{"uri", kLevel}}}}}}) +
      LspClient::Framed(
          {{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", id}}}}));
  EXPECT_EQ(ErrorOf(client.ResponseTo(id))["code"], -32800);
  // A cancellation of a request that is answered already changes nothing.
  client.Notify("$/cancelRequest", {{"id", id}});
  EXPECT_EQ(client.Request("shutdown", nullptr)["result"], nullptr);
}

// Diagnostics.

TEST_F(LanguageServerTest, PublishesTheProblemsOfTheCheck) {
  client.Initialize({{"general", {{"positionEncodings", {"utf-8"}}}}});
  client.Open(kBroken, BrokenSource(), 3);
  const json published = client.DiagnosticsFor(kBroken);
  EXPECT_EQ(published["version"], 3);

  // The same problems as vellmake --check, with its byte columns as utf-8 columns.
  ScratchFolder folder;
  folder.Write("BROKEN.MAP", BrokenSource());
  const json check =
      json::parse(RunLogged({"--check", "--format=json", "BROKEN"}, folder.path()).output);
  const json& diagnostics = published["diagnostics"];
  ASSERT_EQ(diagnostics.size(), check["problems"].size());
  for (size_t i = 0; i < diagnostics.size(); ++i) {
    const json& problem = check["problems"][i];
    const json& diagnostic = diagnostics[i];
    SCOPED_TRACE(problem.dump());
    EXPECT_EQ(diagnostic["range"]["start"]["line"], problem["line"].get<int>() - 1);
    EXPECT_EQ(diagnostic["range"]["start"]["character"], problem["column"].get<int>() - 1);
    EXPECT_EQ(diagnostic["range"]["end"]["character"], problem["end_column"].get<int>() - 1);
    EXPECT_EQ(diagnostic["code"], problem["check"]);
    EXPECT_EQ(diagnostic["severity"], problem["severity"] == "error" ? 1 : 2);
    EXPECT_EQ(diagnostic["message"], problem["message"]);
    EXPECT_EQ(diagnostic["source"], "vellmake");
    ASSERT_EQ(diagnostic.value("relatedInformation", json::array()).size(),
              problem["related"].size());
    for (size_t j = 0; j < problem["related"].size(); ++j) {
      const json& related = diagnostic["relatedInformation"][j];
      EXPECT_EQ(related["location"]["uri"], kBroken);
      EXPECT_EQ(related["location"]["range"]["start"]["line"],
                problem["related"][j]["line"].get<int>() - 1);
      EXPECT_EQ(related["message"], problem["related"][j]["message"]);
    }
  }
  // The store block left open: an error, with the line where the block was opened.
  const auto open_store = std::find_if(diagnostics.begin(), diagnostics.end(), [](const json& d) {
    return d["code"] == "store-not-closed";
  });
  ASSERT_NE(open_store, diagnostics.end());
  EXPECT_EQ((*open_store)["severity"], 1);
  EXPECT_EQ((*open_store)["range"], Range(8, 0, 4));
  EXPECT_EQ((*open_store)["relatedInformation"][0]["location"]["range"], Range(3, 0, 5));
}

TEST_F(LanguageServerTest, CountsColumnsInUtf16CodeUnits) {
  client.Initialize();
  client.Open(kBroken, BrokenSource());
  const json diagnostics = client.DiagnosticsFor(kBroken)["diagnostics"];
  // Row 20 of sub-area 1 holds "≈≈≈" (three bytes each) at bytes 21 to 29 and has 106
  // bytes: in UTF-16 units the character is one column, the line 100 columns long.
  std::vector<json> row20;
  for (const json& d : diagnostics) {
    if (d["range"]["start"]["line"] == 42) row20.push_back(d);
  }
  ASSERT_EQ(row20.size(), 2u);
  EXPECT_EQ(row20[0]["code"], "utf8");
  EXPECT_EQ(row20[0]["range"], Range(42, 21, 24));
  EXPECT_EQ(row20[1]["code"], "grid-row-length");
  EXPECT_EQ(row20[1]["range"], Range(42, 94, 100));
}

TEST_F(LanguageServerTest, PublishesAfterEveryChangeAndAnEmptyListOnceFixed) {
  client.Initialize();
  const std::string source =
      "DEFCITY 1\r\nNAME\r\nRiverford\r\nBNK\r\nENDDEF\r\n" + Grid("DEFMAP", "W1");
  client.Open(kLevel, source);
  json diagnostics = client.DiagnosticsFor(kLevel)["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["code"], "unknown-city-command");
  EXPECT_EQ(diagnostics[0]["range"], Range(3, 0, 3));

  // "BNK" becomes "BANK": one character typed.
  client.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", kLevel}, {"version", 2}}},
                 {"contentChanges", {{{"range", Range(3, 1, 1)}, {"text", "A"}}}}});
  const json fixed = client.DiagnosticsFor(kLevel);
  EXPECT_EQ(fixed["version"], 2);
  EXPECT_EQ(fixed["diagnostics"], json::array());

  // A whole new text: HALT goes, so the source ends after the block.
  client.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", kLevel}, {"version", 3}}},
                 {"contentChanges", {{{"text", "DEFCITY 1\r\nENDDEF\r\n"}}}}});
  diagnostics = client.DiagnosticsFor(kLevel)["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["code"], "defmap-expected");

  client.Notify("textDocument/didClose", {{"textDocument", {{"uri", kLevel}}}});
  EXPECT_EQ(client.DiagnosticsFor(kLevel)["diagnostics"], json::array());
  EXPECT_EQ(client.Request("textDocument/hover", At(kLevel, 0, 0))["result"], nullptr);
}

TEST_F(LanguageServerTest, AppliesEditsAtUtf16ColumnsPastCharactersOutsideTheBmp) {
  client.Initialize();
  // Row 1 of the main area: "WW", a four-byte character (two UTF-16 units), then grass.
  const std::string row = "WW\xF0\x9F\x8C\x8A";
  client.Open(kLevel, Grid("DEFMAP", row, 100));
  json diagnostics = client.DiagnosticsFor(kLevel)["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["code"], "utf8");
  EXPECT_EQ(diagnostics[0]["range"], Range(1, 2, 4));

  // The character (columns 2 and 3) becomes "W"; an "F" is typed after it, at column
  // 3 of the new text, in place of the grass there.
  client.Notify(
      "textDocument/didChange",
      {{"textDocument", {{"uri", kLevel}, {"version", 2}}},
       {"contentChanges",
        {{{"range", Range(1, 2, 4)}, {"text", "W"}}, {{"range", Range(1, 3, 4)}, {"text", "F"}}}}});
  diagnostics = client.DiagnosticsFor(kLevel)["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1u);
  // 100 bytes of "WWW", "F" and 96 "G" minus the byte the four-byte character had too
  // many: the row is now 99 bytes long.
  EXPECT_EQ(diagnostics[0]["code"], "grid-row-length");
  EXPECT_EQ(client.Request("textDocument/hover", At(kLevel, 1, 2))["result"]["contents"]["value"],
            "Main area, row 1, column 3: water (Kind 1, Detail 0).");
  EXPECT_EQ(client.Request("textDocument/hover", At(kLevel, 1, 3))["result"]["contents"]["value"],
            "Main area, row 1, column 4: forest (Kind 5, Detail 0).");
}

TEST_F(LanguageServerTest, KeepsTheTextWhenAChangeHasBadParams) {
  client.Initialize();
  client.Open(kLevel, "HALT\r\n");
  EXPECT_EQ(client.DiagnosticsFor(kLevel)["diagnostics"].size(), 1u);  // no main area
  // The first change is good, the second has no range end: neither is made.
  client.Notify("textDocument/didChange",
                {{"textDocument", {{"uri", kLevel}, {"version", 2}}},
                 {"contentChanges",
                  {{{"range", Range(0, 0, 4)}, {"text", "DEFCITY"}},
                   {{"range", {{"start", {{"line", 0}, {"character", 0}}}}}, {"text", "x"}}}}});
  // A save publishes the diagnostics again: those of the text as it was.
  client.Notify("textDocument/didSave", {{"textDocument", {{"uri", kLevel}}}});
  const json published = client.DiagnosticsFor(kLevel);
  EXPECT_EQ(published["version"], 1);
  ASSERT_EQ(published["diagnostics"].size(), 1u);
  EXPECT_EQ(published["diagnostics"][0]["code"], "no-main-area");
}

TEST_F(LanguageServerTest, HoldsNoMapSourceAboveItsLimit) {
  client.Initialize();
  client.Open(kLevel, std::string((4 << 20) + 1, 'G'));
  const json message = client.Next();
  EXPECT_EQ(message["method"], "window/showMessage");
  EXPECT_EQ(message["params"]["message"],
            "LEV1.MAP is 4194305 bytes: vellmake --lsp checks map sources of at most 4194304 "
            "bytes");
  EXPECT_EQ(client.Request("textDocument/hover", At(kLevel, 0, 0))["result"], nullptr);

  // One that grows past it while edited is no longer held, and its problems go.
  client.Open(kBroken, BrokenSource());
  EXPECT_FALSE(client.DiagnosticsFor(kBroken)["diagnostics"].empty());
  client.Notify(
      "textDocument/didChange",
      {{"textDocument", {{"uri", kBroken}, {"version", 2}}},
       {"contentChanges", {{{"range", Range(0, 0, 0)}, {"text", std::string(4 << 20, 'W')}}}}});
  EXPECT_EQ(client.DiagnosticsFor(kBroken)["diagnostics"], json::array());
  EXPECT_EQ(client.Next()["method"], "window/showMessage");
}

// Hover.

TEST_F(LanguageServerTest, HoverTellsWhatACellIs) {
  client.Initialize();
  client.Open(kLevel, ExampleSource());
  const auto hover = [&](int64_t line, int64_t character) {
    return client.Request("textDocument/hover", At(kLevel, line, character))["result"];
  };
  const json city = hover(408, 77);  // the "2" at row 35, column 78 of the main area
  EXPECT_EQ(city["contents"]["kind"], "plaintext");
  EXPECT_EQ(city["contents"]["value"],
            "Main area, row 36, column 78: city (Kind 6, Detail 2).\n"
            "City 2 \"Riverford Keep\", its DEFCITY block at line 21.");
  EXPECT_EQ(city["range"], Range(408, 77, 78));
  EXPECT_EQ(hover(393, 60)["contents"]["value"],
            "Main area, row 21, column 61: entrance (Kind 8, Detail 1).\n"
            "The entrance to sub-area 1, its DEFSUBMAP block at line 70.");
  EXPECT_EQ(hover(373, 0)["contents"]["value"],
            "Main area, row 1, column 1: water (Kind 1, Detail 0).");
  EXPECT_EQ(hover(372, 2)["contents"]["value"],
            "DEFMAP: the drawing of the main area follows, 100 lines of 100 characters; the "
            "compile ends after it");
  EXPECT_EQ(hover(372, 7), nullptr);  // past the keyword
}

TEST_F(LanguageServerTest, HoverOnAnItemLineTellsWhatTheRecordWillHold) {
  client.Initialize();
  client.Open(kBroken, BrokenSource());
  const auto hover = [&](int64_t line) {
    return client.Request("textDocument/hover", At(kBroken, line, 3))["result"];
  };
  EXPECT_EQ(hover(6)["contents"]["value"],
            "City 1, armor store, slot 2, as the city file will hold it:\n"
            "  ItemName  \"War\"\n"
            "  Value1    0 (32 bits; \"Axe\" is no number, so 0)\n"
            "  Value2    120 (16 bits)");
  EXPECT_EQ(hover(18)["contents"]["value"],
            "City 2, magic store, slot 1, as the city file will hold it:\n"
            "  ItemName  \"Orb of Light\" (underscores stored as blanks)\n"
            "  Value1    50 (32 bits)\n"
            "  Value2    44 (8 bits; 300 keeps only its low 8 bits)\n"
            "  Value3    1 (16 bits)");
  EXPECT_EQ(hover(6)["range"], Range(6, 0, 20));
}

TEST_F(LanguageServerTest, HoverOnACharacterOfSeveralBytesNamesEachCell) {
  client.Initialize();
  client.Open(kBroken, BrokenSource());
  const json hover = client.Request("textDocument/hover", At(kBroken, 42, 22))["result"];
  EXPECT_EQ(hover["contents"]["value"],
            "Sub-area 1, row 20, columns 25 to 27: grass (Kind 2, Detail 0) each, one cell for "
            "each byte of \"≈\".");
  EXPECT_EQ(hover["range"], Range(42, 22, 23));
}

// Navigation.

TEST_F(LanguageServerTest, GoesFromACityDigitAndAnEntranceToTheirBlocks) {
  client.Initialize();
  client.Open(kLevel, ExampleSource());
  const auto definition = [&](int64_t line, int64_t character) {
    return client.Request("textDocument/definition", At(kLevel, line, character))["result"];
  };
  EXPECT_EQ(definition(408, 77), (json{{"uri", kLevel}, {"range", Range(20, 0, 9)}}));
  EXPECT_EQ(definition(433, 20), (json{{"uri", kLevel}, {"range", Range(170, 0, 11)}}));
  EXPECT_EQ(definition(408, 76), nullptr);  // grass
  EXPECT_EQ(definition(0, 0), nullptr);
}

TEST_F(LanguageServerTest, FindsEveryPlacementOfACity) {
  client.Initialize();
  client.Open(kLevel,
              "DEFCITY 2\r\nENDDEF\r\n" + Grid("DEFSUBMAP 1", "G2") + Grid("DEFMAP", "2GGA"));
  const json references = client.Request("textDocument/references",
                                         {{"textDocument", {{"uri", kLevel}}},
                                          {"position", {{"line", 0}, {"character", 3}}},
                                          {"context", {{"includeDeclaration", true}}}})["result"];
  EXPECT_EQ(references, (json{{{"uri", kLevel}, {"range", Range(0, 0, 9)}},
                              {{"uri", kLevel}, {"range", Range(3, 1, 2)}},
                              {{"uri", kLevel}, {"range", Range(104, 0, 1)}}}));
  // From a placement, without the declaration.
  const json from_cell = client.Request("textDocument/references",
                                        {{"textDocument", {{"uri", kLevel}}},
                                         {"position", {{"line", 104}, {"character", 0}}},
                                         {"context", {{"includeDeclaration", false}}}})["result"];
  EXPECT_EQ(from_cell.size(), 2u);
}

// The outline.

TEST_F(LanguageServerTest, ListsTheLevelsBlocksAsSymbols) {
  client.Initialize(
      {{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}});
  client.Open(kLevel, ExampleSource());
  const json symbols = client.Request("textDocument/documentSymbol",
                                      {{"textDocument", {{"uri", kLevel}}}})["result"];
  std::vector<std::string> names;
  for (const json& symbol : symbols) names.push_back(symbol["name"]);
  EXPECT_EQ(names,
            (std::vector<std::string>{"City 1", "City 2", "City 3", "City 4", "City 5",
                                      "Sub-area 1", "Sub-area 2", "Sub-area 3", "Main area"}));
  const json& harbor = symbols[0];
  EXPECT_EQ(harbor["detail"], "Old Harbor");
  EXPECT_EQ(harbor["range"], Span(0, 0, 19, 6));
  std::vector<std::string> parts;
  for (const json& child : harbor["children"]) {
    parts.push_back(child["name"].get<std::string>() + ": " + child.value("detail", ""));
  }
  EXPECT_EQ(parts, (std::vector<std::string>{"Armor store: The Iron Shield",
                                             "Weapon store: Blades of the Bay",
                                             "Bank: ", "Bar: The Salty Dog"}));
  std::vector<std::string> placed;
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

TEST_F(LanguageServerTest, ListsSymbolsFlatForAnEditorThatTakesNoTree) {
  client.Initialize();
  client.Open(kLevel, "DEFCITY 4\r\nNAME\r\nAshfall\r\nBANK\r\nENDDEF\r\nHALT\r\n");
  const json symbols = client.Request("textDocument/documentSymbol",
                                      {{"textDocument", {{"uri", kLevel}}}})["result"];
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]["name"], "City 4 Ashfall");
  EXPECT_EQ(symbols[0]["location"]["range"], Span(0, 0, 4, 6));
  EXPECT_EQ(symbols[1]["name"], "Bank");
  EXPECT_EQ(symbols[1]["containerName"], "City 4");
}

// Colours.

// The tokens of a semantic tokens answer as (line, start, length, type name).
std::vector<std::tuple<int, int, int, std::string>> Decoded(const json& data, const json& legend) {
  std::vector<std::tuple<int, int, int, std::string>> tokens;
  int line = 0;
  int start = 0;
  for (size_t i = 0; i + 5 <= data.size(); i += 5) {
    line += data[i].get<int>();
    start = data[i].get<int>() == 0 ? start + data[i + 1].get<int>() : data[i + 1].get<int>();
    tokens.emplace_back(line, start, data[i + 2].get<int>(),
                        legend["tokenTypes"][data[i + 3].get<size_t>()].get<std::string>());
  }
  return tokens;
}

TEST_F(LanguageServerTest, ColoursGlyphsByKindAndTheWordsAsTheReadingTookThem) {
  const json legend = client.Initialize()["capabilities"]["semanticTokensProvider"]["legend"];
  EXPECT_EQ(legend["tokenTypes"],
            (json{"keyword", "number", "string", "water", "grass", "mountain", "desert", "forest",
                  "city", "wall", "entrance", "exit", "special", "kind15", "kind16", "treasure"}));
  // The store block left open ends at "ENDDEF", a keyword that ends the city block too;
  // the item line after it stands between the blocks, where nothing of it is read. "$" is
  // treasure in a sub-area, grass in the main area; "A" the other way round.
  const std::string source =
      "DEFCITY 3\r\nNAME\r\nÉtoile\r\nMAGIC\r\nRunes\r\nENDDEF\r\nITEM 1 Orb 5 300\r\nENDITEM\r\n"
      "ENDDEF\r\n" +
      Grid("DEFSUBMAP 2", "WW$A<3") + Grid("DEFMAP", "\xE2\x89\x88$A#");
  client.Open(kLevel, source);
  const json data = client.Request("textDocument/semanticTokens/full",
                                   {{"textDocument", {{"uri", kLevel}}}})["result"]["data"];
  using T = std::tuple<int, int, int, std::string>;
  // The rows of grass between the two first rows: one token each.
  std::vector<T> tokens;
  for (const T& token : Decoded(data, legend)) {
    if ((std::get<0>(token) > 10 && std::get<0>(token) < 110) || std::get<0>(token) > 111) {
      EXPECT_EQ(token, T(std::get<0>(token), 0, 100, "grass"));
    } else {
      tokens.push_back(token);
    }
  }
  const std::vector<T> expected = {
      {0, 0, 7, "keyword"},   {0, 8, 1, "number"},  {1, 0, 4, "keyword"},    {2, 0, 6, "string"},
      {3, 0, 5, "keyword"},   {4, 0, 5, "string"},  {5, 0, 6, "keyword"},    {8, 0, 6, "keyword"},
      {9, 0, 9, "keyword"},   {9, 10, 1, "number"}, {10, 0, 2, "water"},     {10, 2, 1, "treasure"},
      {10, 3, 1, "grass"},    {10, 4, 1, "exit"},   {10, 5, 1, "city"},      {10, 6, 94, "grass"},
      {110, 0, 6, "keyword"}, {111, 0, 2, "grass"}, {111, 2, 1, "entrance"}, {111, 3, 1, "wall"},
      {111, 4, 94, "grass"},
  };
  EXPECT_EQ(tokens, expected);
}

// Completion.

TEST_F(LanguageServerTest, CompletesTheKeywordsOfWhereACommandIsDue) {
  client.Initialize();
  client.Open(kLevel,
              "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nba\r\nARMOR\r\nShields\r\nIT\r\nENDITEM\r\n"
              "ENDDEF\r\nDE\r\n" +
                  Grid("DEFMAP", "", 100));
  const auto labels = [&](int64_t line, int64_t character) {
    std::vector<std::string> found;
    const json items =
        client.Request("textDocument/completion", At(kLevel, line, character))["result"];
    for (const json& item : items) {
      found.push_back(item["label"]);
      EXPECT_EQ(item["kind"], 14);
      EXPECT_FALSE(item["detail"].get<std::string>().empty());
    }
    return found;
  };
  using Labels = std::vector<std::string>;
  EXPECT_EQ(labels(3, 2), (Labels{"bank", "bar"}));
  EXPECT_EQ(labels(3, 0),
            (Labels{"NAME", "MAGIC", "ARMOR", "WEAPON", "EQUIP", "BANK", "BAR", "ENDDEF"}));
  EXPECT_EQ(labels(6, 2), (Labels{"ITEM"}));
  EXPECT_EQ(labels(9, 2), (Labels{"DEFCITY", "DEFSUBMAP", "DEFMAP"}));
  EXPECT_EQ(labels(2, 3), Labels{});   // the city's name
  EXPECT_EQ(labels(5, 0), Labels{});   // the store's name
  EXPECT_EQ(labels(11, 0), Labels{});  // a grid row
  EXPECT_EQ(labels(0, 9), Labels{});   // past the first word
}

}  // namespace
}  // namespace vell::test
