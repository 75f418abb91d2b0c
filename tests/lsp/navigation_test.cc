// Go to definition and find references: from the cells of a grid to their blocks, from a
// city's block to its placements.

#include "lsp/navigation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "lsp/marked_text.h"
#include "lsp/server_session.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

const std::string kLevel = "file:///levels/LEV1.MAP";

struct DefinitionCase {
  const char* name;
  // The marked text carries both input and expectation: MarkedText strips the marks and hands back
  // the cursor and the range, so no positions are written by hand.
  std::string source;  // a cursor mark, and the range of the definition where there is one
};

class DefinitionTest : public testing::TestWithParam<DefinitionCase> {};

TEST_P(DefinitionTest, GoesToTheBlockOfTheCellUnderTheCursor) {
  const MarkedText source(GetParam().source);
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, source.text());
  const json found = session.Result("textDocument/definition", source.At(kLevel));
  // Without a marked range the answer must be a JSON null, neither an error nor an empty list.
  if (source.ranges() == 0) {
    EXPECT_EQ(found, nullptr);
  } else {
    EXPECT_EQ(found, (json{{"uri", kLevel}, {"range", source.Range()}}));
  }
}

// The cell meant is the one right after the cursor: in "≈W‸2" it is the city 2. Where two blocks
// define the same city the later one is the target, whatever its letter case and spacing. A
// sub-area that is not drawn, grass and a command inside a city block lead nowhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionTest,
    testing::Values(
        DefinitionCase{"City", "⟦DEFCITY 2⟧\r\nENDDEF\r\n" + Grid("DEFMAP", {"≈W‸2"})},
        DefinitionCase{"TheLastBlockOfACity", "DEFCITY 2\r\nENDDEF\r\n⟦defcity  2⟧\r\nENDDEF\r\n" +
                                                  Grid("DEFMAP", {"‸2"})},
        DefinitionCase{"Entrance",
                       "DEFCITY 2\r\nENDDEF\r\n" + Grid("⟦DEFSUBMAP 1⟧") + Grid("DEFMAP", {"2‸A"})},
        DefinitionCase{"UndefinedCity", Grid("DEFMAP", {"‸3"})},
        DefinitionCase{"SubAreaNotDrawn", Grid("DEFMAP", {"‸C"})},
        DefinitionCase{"Grass", "DEFCITY 2\r\nENDDEF\r\n" + Grid("DEFMAP", {"2‸G"})},
        DefinitionCase{"ACityCommand", "DEFCITY 2\r\nNA‸ME\r\nX\r\nENDDEF\r\nHALT\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReferencesTest, FindsEveryPlacementOfACity) {
  // Cursor 0 stands in the block's header and cursor 1 at the placement in the sub-area. The three
  // ranges are the header and one placement in each grid.
  const MarkedText source("⟦DEF‸CITY 2⟧\r\nENDDEF\r\n" + Grid("DEFSUBMAP 1", {"G⟦‸2⟧"}) +
                          Grid("DEFMAP", {"", "≈≈⟦2⟧GGA"}));
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, source.text());
  const auto references = [&](size_t cursor, bool declaration) {
    json params = source.At(kLevel, cursor);
    params["context"] = {{"includeDeclaration", declaration}};
    return session.Result("textDocument/references", params);
  };
  // Ranges are added in the order of the text, header first. JSON arrays compare element by
  // element, so the answer must come in this order too.
  json all = json::array();
  for (size_t i = 0; i < source.ranges(); ++i) {
    all.push_back({{"uri", kLevel}, {"range", source.Range(i)}});
  }
  EXPECT_EQ(references(0, true), all);
  // From a placement, without the declaration.
  all.erase(all.begin());
  EXPECT_EQ(references(1, false), all);
}

TEST(ReferencesTest, FindsNothingFromWhatIsNoCity) {
  // Cursor 0 is on a command within the city's block, cursor 1 on a cell that is no city. Being
  // inside the block does not count as naming the city.
  const MarkedText source("DEFCITY 2\r\nNA‸ME\r\nX\r\nENDDEF\r\n" + Grid("DEFMAP", {"‸A2"}));
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, source.text());
  EXPECT_EQ(session.Result("textDocument/references", source.At(kLevel, 0)), nullptr);
  EXPECT_EQ(session.Result("textDocument/references", source.At(kLevel, 1)), nullptr);
}

}  // namespace
}  // namespace vell::lsp::test
