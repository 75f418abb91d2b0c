// What the server announces in "initialize", and the columns it agrees on.

#include "lsp/capabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/server_session.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

// Checks what a session replies to "initialize" and how the reply follows from what the editor
// offers. Two tests send the request through a fresh ServerSession and compare members of the
// result; one of them runs once for each row of a table of offered encodings. The last test calls
// ClientOptionsOf directly on request parameters, with no session between.
TEST(CapabilitiesTest, AnnouncesWhatTheServerAnswers) {
  ServerSession session;
  const json result = session.Initialize();
  std::vector<std::string> announced;
  for (const auto& [name, value] : result["capabilities"].items()) announced.push_back(name);
  // The whole list is compared, so a capability added or dropped fails here. The JSON object
  // yields its keys sorted, hence the alphabetical order.
  EXPECT_EQ(announced, (std::vector<std::string>{
                           "codeActionProvider", "completionProvider", "definitionProvider",
                           "documentSymbolProvider", "hoverProvider", "positionEncoding",
                           "referencesProvider", "semanticTokensProvider", "textDocumentSync"}));
  EXPECT_EQ(result["capabilities"]["codeActionProvider"],
            (json{{"codeActionKinds", {"quickfix", "source.fixAll"}}}));
  EXPECT_EQ(result["capabilities"]["textDocumentSync"],
            (json{{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}));
  EXPECT_EQ(result["serverInfo"], (json{{"name", "vellmake"}, {"version", "1.00"}}));
}

struct EncodingCase {
  const char* name;
  json offered;  // general.positionEncodings
  std::string agreed;
};

class PositionEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(PositionEncodingTest, IsTheMapSourcesBytesWhereTheEditorOffersThem) {
  ServerSession session;
  // A null offer leaves "general" out altogether, which differs from sending an empty list.
  const json capabilities = GetParam().offered.is_null()
                                ? json::object()
                                : json{{"general", {{"positionEncodings", GetParam().offered}}}};
  EXPECT_EQ(session.Initialize(capabilities)["capabilities"]["positionEncoding"],
            GetParam().agreed);
}

// The order of the offer does not decide: utf-8 wins even when listed after utf-16, and utf-32
// wins over utf-16. "Unknown" mixes in a number, and "NoList" offers a bare string instead of a
// list; both fall back to utf-16.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionEncodingTest,
    testing::Values(EncodingCase{"NoneOffered", nullptr, "utf-16"},
                    EncodingCase{"Utf16Only", {"utf-16"}, "utf-16"},
                    EncodingCase{"Utf8AfterUtf16", {"utf-16", "utf-8"}, "utf-8"},
                    EncodingCase{"Utf8BeforeUtf32", {"utf-8", "utf-32"}, "utf-8"},
                    EncodingCase{"Utf32AfterUtf16", {"utf-16", "utf-32"}, "utf-32"},
                    EncodingCase{"Unknown", {"utf-7", 8}, "utf-16"},
                    EncodingCase{"NoList", "utf-8", "utf-16"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CapabilitiesTest, ReadsWhetherTheEditorTakesATreeOfSymbols) {
  EXPECT_FALSE(ClientOptionsOf(json::object()).hierarchical_symbols);
  EXPECT_TRUE(
      ClientOptionsOf({{"capabilities",
                        {{"textDocument",
                          {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}}}})
          .hierarchical_symbols);
  // A number where an object belongs has to read as "not supported", without an exception.
  EXPECT_FALSE(ClientOptionsOf({{"capabilities", 3}}).hierarchical_symbols);
}

}  // namespace
}  // namespace vell::lsp::test
