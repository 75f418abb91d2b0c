// The keywords offered where a command is due.

#include "lsp/completion.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/marked_text.h"
#include "lsp/server_session.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;
using Labels = std::vector<std::string>;

const std::string kLevel = "file:///levels/LEV1.MAP";

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
struct CompletionCase {
  const char* name;
  std::string source;  // with the cursor mark
  Labels labels;
};

class CompletionTest : public testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTest, OffersTheKeywordsThatFitWhereTheCursorIs) {
  const MarkedText source(GetParam().source);
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, source.text());
  Labels labels;
  // The labels are gathered in the order sent and compared as a list, so a change of order fails
  // the test too. Kind 14 is a keyword in the protocol.
  for (const json& item : session.Result("textDocument/completion", source.At(kLevel))) {
    labels.push_back(item["label"]);
    EXPECT_EQ(item["kind"], 14);
    EXPECT_FALSE(item["detail"].get<std::string>().empty());
  }
  EXPECT_EQ(labels, GetParam().labels);
}

// Leaves the city block open after its name, so that a case can go on inside it.
const std::string kCity = "DEFCITY 1\r\nNAME\r\nOld Harbor\r\n";
// Closes the city block and adds a grid. A case that closes the block itself appends a grid alone.
const std::string kRest = "ENDDEF\r\n" + Grid("DEFMAP");

// What stands before the cursor narrows the list and sets its case: "ba" gives bank and bar in
// small letters. With the cursor in front of "ba" nothing is typed yet, so all the city commands
// come. Names, grid rows and places past the first word give an empty list. In AGridRow, ENDDEF
// and DEFMAP with their line ends are 8 bytes each, so 16 puts the cursor at the start of the
// first row.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionTest,
    testing::Values(
        CompletionCase{"CityCommandInLowerCase", kCity + "ba‸\r\n" + kRest, {"bank", "bar"}},
        CompletionCase{"AnyCityCommand",
                       kCity + "‸ba\r\n" + kRest,
                       {"NAME", "MAGIC", "ARMOR", "WEAPON", "EQUIP", "BANK", "BAR", "ENDDEF"}},
        CompletionCase{
            "InAStoreBlock", kCity + "ARMOR\r\nShields\r\nIT‸\r\nENDITEM\r\n" + kRest, {"ITEM"}},
        CompletionCase{"BetweenBlocks",
                       kCity + "ENDDEF\r\nDE‸\r\n" + Grid("DEFMAP"),
                       {"DEFCITY", "DEFSUBMAP", "DEFMAP"}},
        CompletionCase{"TheCitysName", "DEFCITY 1\r\nNAME\r\nOld‸ Harbor\r\n" + kRest, {}},
        CompletionCase{"TheStoresName", kCity + "ARMOR\r\n‸Shields\r\nENDITEM\r\n" + kRest, {}},
        CompletionCase{"AGridRow", kCity + kRest.substr(0, 16) + "‸" + kRest.substr(16), {}},
        CompletionCase{"PastTheFirstWord", "DEFCITY 1‸\r\n" + kRest, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vell::lsp::test
