// Memory that runs out while the server works on a large map source: the request is
// answered with an error, a document that cannot be changed or checked is let go and
// the editor told, and the session goes on.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "lsp/allocation_budget.h"
#include "lsp/marked_text.h"
#include "lsp/message_framing.h"
#include "lsp/server_session.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

const std::string kLevel = "file:///levels/LEV1.MAP";
const std::string kOther = "file:///levels/LEV2.MAP";
constexpr size_t kLarge = 1 << 20;

// Three megabytes of sub-areas: a large text, a large outline, many tokens.
std::string LargeSource() {
  std::string text;
  while (text.size() < (3 << 20)) text += Grid("DEFSUBMAP 1", {"W1"});
  return text + "HALT\r\n";
}

// What a session told of a document it let go: its problems taken back, then why.
void ExpectLetGo(std::deque<json> sent, const std::string& uri, const std::string& name) {
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(sent[0]["params"]["uri"], uri);
  EXPECT_EQ(sent[0]["params"]["diagnostics"], json::array());
  EXPECT_EQ(sent[1]["method"], "window/showMessage");
  EXPECT_EQ(sent[1]["params"]["message"],
            "vellmake --lsp ran out of memory: it no longer checks " + name);
}

class AllocationFailureTest : public testing::Test {
 protected:
  void SetUp() override {
    session.Initialize();
    session.Open(kOther, "HALT\r\n");
    session.Diagnostics(kOther);
  }
  // Whether the session still checks the other document.
  bool ChecksTheOther() {
    session.Change(kOther, 9, {{{"text", "DEFCITY 1\r\nENDDEF\r\nHALT\r\n"}}});
    const json published = session.Diagnostics(kOther);
    return !published.is_null() && published["version"] == 9;
  }
  ServerSession session;
};

TEST_F(AllocationFailureTest, ARequestThatRunsOutIsAnsweredWithAnError) {
  session.Open(kLevel, LargeSource());
  session.Diagnostics(kLevel);
  FailLargeAllocation(kLarge);
  const json error =
      session.Error("textDocument/semanticTokens/full", {{"textDocument", {{"uri", kLevel}}}});
  EXPECT_TRUE(LargeAllocationFailed());
  EXPECT_EQ(error, (json{{"code", -32603},
                         {"message", "textDocument/semanticTokens/full: out of memory"}}));
  // Asked again, it is answered.
  EXPECT_FALSE(
      session.Result("textDocument/semanticTokens/full", {{"textDocument", {{"uri", kLevel}}}})
          .is_null());
  EXPECT_TRUE(ChecksTheOther());
}

TEST_F(AllocationFailureTest, ADocumentWhoseCheckRunsOutIsLetGo) {
  session.Open(kLevel, LargeSource());
  FailLargeAllocation(kLarge);
  session.server().PublishPendingDiagnostics();
  EXPECT_TRUE(LargeAllocationFailed());
  ExpectLetGo(session.Take(), kLevel, "LEV1.MAP");
  EXPECT_EQ(session.Result("textDocument/hover", MarkedText("‸DEFSUBMAP").At(kLevel)), nullptr);
  EXPECT_TRUE(ChecksTheOther());
}

TEST_F(AllocationFailureTest, ADocumentWhoseChangeRunsOutIsLetGo) {
  session.Open(kLevel, LargeSource());
  session.Diagnostics(kLevel);
  FailLargeAllocation(kLarge);
  const MarkedText place("DEFSUB‸MAP");
  session.Change(kLevel, 2,
                 {ChangeOf({{"start", place.Cursor()}, {"end", place.Cursor()}}, "x"),
                  ChangeOf({{"start", place.Cursor()}, {"end", place.Cursor()}}, "y")});
  EXPECT_TRUE(LargeAllocationFailed());
  ExpectLetGo(session.Take(), kLevel, "LEV1.MAP");
  // Opened again, it is checked again.
  session.Open(kLevel, "HALT\r\n", 3);
  EXPECT_EQ(session.Diagnostics(kLevel)["version"], 3);
  EXPECT_TRUE(ChecksTheOther());
}

// A message lost before the server knew what it was may have changed any document: it
// lets go of them all.
TEST_F(AllocationFailureTest, AMessageThatCannotBeReadLetsGoOfEveryDocument) {
  const json open = {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didOpen"},
      {"params",
       {{"textDocument",
         {{"uri", kLevel}, {"languageId", "vellmap"}, {"version", 1}, {"text", LargeSource()}}}}}};
  const std::string bytes = FrameMessage(open.dump());
  FailLargeAllocation(kLarge);
  session.Feed(bytes);
  EXPECT_TRUE(LargeAllocationFailed());
  const std::deque<json> sent = session.Take();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]["error"],
            (json{{"code", -32603}, {"message", "out of memory: a message is dropped"}}));
  EXPECT_EQ(sent[1]["params"], (json{{"uri", kOther}, {"diagnostics", json::array()}}));
  EXPECT_EQ(sent[2]["params"]["message"],
            "vellmake --lsp ran out of memory: it no longer checks the map sources open");
  EXPECT_EQ(session.Result("textDocument/hover", MarkedText("‸DEFSUBMAP").At(kLevel)), nullptr);
  EXPECT_FALSE(ChecksTheOther());
  // The next message is read.
  session.Open(kLevel, "HALT\r\n", 3);
  EXPECT_EQ(session.Diagnostics(kLevel)["version"], 3);
}

}  // namespace
}  // namespace vell::lsp::test
