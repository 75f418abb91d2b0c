// Colours: the words as the reading took them, every glyph of a grid by the kind of cell
// it gives there.

#include "lsp/semantic_tokens.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/marked_text.h"
#include "lsp/server_session.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

const std::string kLevel = "file:///levels/LEV1.MAP";

// The tokens of a semantic tokens answer, as ranges of one line, and their type names.
struct Decoded {
  json ranges = json::array();
  std::vector<std::string> types;
};

Decoded DecodedOf(const json& data, const json& legend) {
  Decoded decoded;
  int64_t line = 0;
  int64_t start = 0;
  for (size_t i = 0; i + 5 <= data.size(); i += 5) {
    line += data[i].get<int64_t>();
    start = data[i].get<int64_t>() == 0 ? start + data[i + 1].get<int64_t>()
                                        : data[i + 1].get<int64_t>();
    decoded.ranges.push_back(
        {{"start", {{"line", line}, {"character", start}}},
         {"end", {{"line", line}, {"character", start + data[i + 2].get<int64_t>()}}}});
    decoded.types.push_back(legend["tokenTypes"][data[i + 3].get<size_t>()]);
    EXPECT_EQ(data[i + 4], 0);  // no modifiers
  }
  return decoded;
}

TEST(SemanticTokensTest, TheLegendNamesTheWordsThenEachKind) {
  ServerSession session;
  const json legend = session.Initialize()["capabilities"]["semanticTokensProvider"]["legend"];
  EXPECT_EQ(legend["tokenTypes"],
            (json{"keyword", "number", "string", "water", "grass", "mountain", "desert", "forest",
                  "city", "wall", "entrance", "exit", "special", "kind15", "kind16", "treasure"}));
  EXPECT_EQ(legend["tokenModifiers"], json::array());
}

class SemanticTokensTest : public testing::TestWithParam<PositionEncoding> {};

TEST_P(SemanticTokensTest, ColoursWordsAndGlyphs) {
  // In the store block the line "Sold out" is skipped: no word of it is coloured. "$"
  // is treasure in a sub-area, grass in the main area; "A" the other way round. A line
  // of only grass is one token.
  const std::string grass = "⟦" + std::string(100, 'G') + "⟧\r\n";
  std::string sub_rows;
  for (int row = 2; row <= 100; ++row) sub_rows += grass;
  const MarkedText source(
      "⟦DEFCITY⟧ ⟦3⟧\r\n⟦NAME⟧\r\n⟦Étoile⟧\r\n⟦MAGIC⟧\r\n⟦Runes⟧\r\nSold out\r\n"
      "⟦ITEM⟧ ⟦1⟧ ⟦Orb⟧ ⟦5⟧ ⟦300⟧\r\n⟦ENDITEM⟧\r\n⟦ENDDEF⟧\r\n"
      "⟦DEFSUBMAP⟧ ⟦2⟧\r\n⟦WW⟧⟦$⟧⟦A⟧⟦<⟧⟦3⟧⟦" +
      std::string(94, 'G') + "⟧\r\n" + sub_rows + "⟦DEFMAP⟧\r\n⟦≈$⟧⟦A⟧⟦#⟧⟦🌊" +
      std::string(90, 'G') + "⟧\r\n" + sub_rows);
  const std::vector<std::string> types = {
      "keyword", "number", "keyword",  "string", "keyword", "string",  "keyword",
      "number",  "string", "number",   "number", "keyword", "keyword", "keyword",
      "number",  "water",  "treasure", "grass",  "exit",    "city",    "grass"};
  ServerSession session;
  const char* name = GetParam() == PositionEncoding::kUtf8    ? "utf-8"
                     : GetParam() == PositionEncoding::kUtf32 ? "utf-32"
                                                              : "utf-16";
  const json legend = session.Initialize(
      {{"general",
        {{"positionEncodings", {name}}}}})["capabilities"]["semanticTokensProvider"]["legend"];
  session.Open(kLevel, source.text());
  const Decoded tokens = DecodedOf(session.Result("textDocument/semanticTokens/full",
                                                  {{"textDocument", {{"uri", kLevel}}}})["data"],
                                   legend);
  std::vector<std::string> expected_types = types;
  for (int row = 2; row <= 100; ++row) expected_types.push_back("grass");
  expected_types.insert(expected_types.end(), {"keyword", "grass", "entrance", "wall", "grass"});
  for (int row = 2; row <= 100; ++row) expected_types.push_back("grass");
  json expected = json::array();
  for (size_t i = 0; i < source.ranges(); ++i) expected.push_back(source.Range(i, GetParam()));
  EXPECT_EQ(tokens.types, expected_types);
  EXPECT_EQ(tokens.ranges, expected);
}

INSTANTIATE_TEST_SUITE_P(Encodings, SemanticTokensTest,
                         testing::Values(PositionEncoding::kUtf8, PositionEncoding::kUtf16,
                                         PositionEncoding::kUtf32));

}  // namespace
}  // namespace vell::lsp::test
