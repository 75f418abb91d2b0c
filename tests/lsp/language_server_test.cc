// The session of the language server, in this process: its lifecycle, its table of
// methods and its answers to what is wrong, the documents it holds and how their
// changes are made.

#include "lsp/language_server.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/marked_text.h"
#include "lsp/message_framing.h"
#include "lsp/server_session.h"
#include "support/example_level.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

const std::string kLevel = "file:///levels/LEV1.MAP";

// gtest builds the fixture anew for each test, so no test sees the documents or the state of
// another. The session starts before initialize; each test sends that itself.
class LanguageServerTest : public testing::Test {
 protected:
  ServerSession session;
};

// Lifecycle.

TEST_F(LanguageServerTest, ShutdownThenExitEndsWithZero) {
  session.Initialize();
  EXPECT_EQ(session.Result("shutdown", nullptr), nullptr);
  // Shutdown alone does not end the server; it waits for exit, and the shutdown before it is what
  // makes the exit code 0.
  EXPECT_FALSE(session.server().exited());
  session.Notify("exit", nullptr);
  EXPECT_TRUE(session.server().exited());
  EXPECT_EQ(session.server().exit_code(), 0);
}

TEST_F(LanguageServerTest, ExitWithoutShutdownEndsWithOne) {
  session.Initialize();
  session.Notify("exit", nullptr);
  EXPECT_TRUE(session.server().exited());
  // The same exit with no shutdown before it is an abnormal end, told by the code 1.
  EXPECT_EQ(session.server().exit_code(), 1);
}

TEST_F(LanguageServerTest, AnswersNothingButInitializeBeforeIt) {
  // -32002 is the protocol's code for a server that is not initialized.
  EXPECT_EQ(session.Error("textDocument/hover", MarkedText("‸HALT").At(kLevel))["code"], -32002);
  // A method the server does not know gets the same code here, not the -32601 it gets later: the
  // state of the session is looked at before the method.
  EXPECT_EQ(session.Error("textDocument/rename", json::object())["code"], -32002);
  session.Open(kLevel, "HALT\r\n");  // a notification before initialize is dropped
  session.Initialize();
  // Null shows that the didOpen above was dropped for good and not kept until initialize.
  EXPECT_EQ(session.Result("textDocument/hover", MarkedText("‸HALT").At(kLevel)), nullptr);
  // A second initialize is refused as an invalid request, -32600.
  const json again = session.Error("initialize", {{"capabilities", json::object()}});
  EXPECT_EQ(again["code"], -32600);
  EXPECT_EQ(again["message"], "the server is initialized already");
}

TEST_F(LanguageServerTest, AnswersNothingAfterShutdownButExit) {
  session.Initialize();
  session.Result("shutdown", nullptr);
  // After shutdown a request still gets an answer, an error, so that the editor does not wait for
  // one in vain.
  const json late = session.Error("textDocument/hover", MarkedText("‸HALT").At(kLevel));
  EXPECT_EQ(late["code"], -32600);
  EXPECT_EQ(late["message"], "the server is shut down");
  // A notification has no answer to carry an error; that it was dropped shows only in the
  // diagnostics that never come.
  session.Open(kLevel, "HALT\r\n");
  EXPECT_EQ(session.Diagnostics(kLevel), nullptr);
}

// The table of methods, and the errors of the protocol.

struct ErrorCase {
  // Becomes the name of the test, so it must be unique in the suite and hold only letters, digits
  // and underscores.
  const char* name;
  std::string method;
  json params;
  int code;
  std::string message;
};

// One request that the initialized server must refuse, with the exact code and text of its error.
class RequestErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(RequestErrorTest, IsAnsweredWithTheProtocolsError) {
  ServerSession session;
  session.Initialize();
  // The document of the cases is held, so an error comes from the method or the params and not
  // from a missing document.
  session.Open(kLevel, "HALT\r\n");
  const json error = session.Error(GetParam().method, GetParam().params);
  EXPECT_EQ(error["code"], GetParam().code);
  EXPECT_EQ(error["message"], GetParam().message);
  // The session goes on.
  EXPECT_EQ(session.Result("shutdown", nullptr), nullptr);
}

// A well-formed request position at the very start of the document. It is built from kLevel, which
// must stay defined above it: objects of one source file are initialized in the order they stand
// in.
const json kAtStart = {{"textDocument", {{"uri", kLevel}}},
                       {"position", {{"line", 0}, {"character", 0}}}};

// -32601 means an unknown method, -32602 bad params. didSave is a method the server takes as a
// notification; sent as a request it is unknown, so the two kinds are told apart. A "$/" method
// may be ignored as a notification, but as a request it needs its error. The texts about params
// begin with the method, so the editor's log shows which request was wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestErrorTest,
    testing::Values(ErrorCase{"UnknownMethod", "textDocument/rename", kAtStart, -32601,
                              "no method textDocument/rename"},
                    ErrorCase{"UnknownDollarMethod", "$/something", json::object(), -32601,
                              "no method $/something"},
                    ErrorCase{"NotificationAsRequest", "textDocument/didSave", kAtStart, -32601,
                              "no method textDocument/didSave"},
                    ErrorCase{"NoPosition",
                              "textDocument/hover",
                              {{"textDocument", {{"uri", kLevel}}}},
                              -32602,
                              "textDocument/hover: no \"position\""},
                    ErrorCase{"NegativeLine",
                              "textDocument/definition",
                              {{"textDocument", {{"uri", kLevel}}},
                               {"position", {{"line", -1}, {"character", 0}}}},
                              -32602,
                              "textDocument/definition: a negative position"},
                    ErrorCase{"TextDocumentNoObject",
                              "textDocument/completion",
                              {{"textDocument", 7}},
                              -32602,
                              "textDocument/completion: the params are no object"},
                    ErrorCase{"UriNoString",
                              "textDocument/documentSymbol",
                              {{"textDocument", {{"uri", 5}}}},
                              -32602,
                              "textDocument/documentSymbol: \"uri\" is no string"},
                    ErrorCase{"CharacterNoInteger",
                              "textDocument/references",
                              {{"textDocument", {{"uri", kLevel}}},
                               {"position", {{"line", 0}, {"character", "x"}}}},
                              -32602,
                              "textDocument/references: \"character\" is no integer"}),
    [](const auto& info) { return std::string(info.param.name); });

// A notification is never answered, not even with an error, so bad params must leave no trace at
// all.
TEST_F(LanguageServerTest, DropsNotificationsItHasNoUseForOrWhoseParamsAreBad) {
  session.Initialize();
  session.Notify("workspace/didChangeConfiguration", {{"settings", json::object()}});
  session.Notify("textDocument/didOpen", {{"textDocument", {{"uri", kLevel}}}});  // no text
  session.Notify("textDocument/didChange", {{"textDocument", 3}});
  // Neither an error nor diagnostics: the didOpen without a text did not open an empty document
  // either.
  EXPECT_TRUE(session.Take().empty());
  EXPECT_EQ(session.Result("textDocument/hover", kAtStart), nullptr);  // nothing opened
}

// What is no message of the protocol, each answered with an error of no id.
struct BadMessageCase {
  const char* name;
  std::string body;
  int code;
  std::string message;
};

// Holds bodies that the framing passes on but that are no valid message; they are fed as raw text,
// since a request built by the session would be well formed.
class BadMessageTest : public testing::TestWithParam<BadMessageCase> {};

TEST_P(BadMessageTest, IsAnsweredAndTheSessionGoesOn) {
  ServerSession session;
  session.Initialize();
  // The frame itself is right, so the server knows where the bad body ends and can read on behind
  // it.
  session.Feed(FrameMessage(GetParam().body));
  const std::deque<json> sent = session.Take();
  // Exactly one answer to each bad body: not silence, and not a second error for the same fault.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["error"]["code"], GetParam().code);
  EXPECT_EQ(sent[0]["error"]["message"], GetParam().message);
  EXPECT_EQ(session.Result("shutdown", nullptr), nullptr);
}

// -32700 is a parse error, -32600 JSON that is no valid request. TooDeep is well-formed JSON, 100
// arrays one inside the other, but above the 64 levels allowed it is answered like text that does
// not parse. In NotJsonRpc2 the id and the method are good and the version alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMessageTest,
    testing::Values(BadMessageCase{"NoJson", R"({"jsonrpc": "2.0", "id": 5, )", -32700,
                                   "the message is no JSON"},
                    BadMessageCase{"NoObject", "[1, 2]", -32600, "a message must be a JSON object"},
                    BadMessageCase{"IdAnObject",
                                   R"({"jsonrpc": "2.0", "id": {}, "method": "shutdown"})", -32600,
                                   "an id must be a number or a string"},
                    BadMessageCase{"NoMethod", R"({"jsonrpc": "2.0", "id": 4})", -32600,
                                   "a message without a method"},
                    BadMessageCase{"NotJsonRpc2",
                                   R"({"jsonrpc": "1.0", "id": 4, "method": "shutdown"})", -32600,
                                   "no JSON-RPC 2.0 request"},
                    BadMessageCase{"TooDeep", std::string(100, '[') + std::string(100, ']'), -32700,
                                   "the message nests deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageServerTest, SaysOnStandardErrorThatItRefusedAMessage) {
  session.Initialize();
  // Only the header of the big message is sent, with no body: 16777217 is one byte above 16 MiB.
  // The request follows at once, and the server must find it by its own Content-Length header
  // instead of waiting for the bytes announced or skipping them.
  session.Feed("Content-Length: 16777217\r\n\r\n" +
               FrameMessage(R"({"jsonrpc": "2.0", "id": 3, "method": "shutdown"})"));
  const std::deque<json> sent = session.Take();
  // The refusal first, then the answer to the request behind it.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["error"], (json{{"code", -32600},
                                    {"message",
                                     "refused a message of 16777217 bytes, above the limit of "
                                     "16777216"}}));
  // The id shows that the second message answers the request, which was read whole.
  EXPECT_EQ(sent[1]["id"], 3);
  // The same refusal also goes to the log, with the point where reading goes on.
  EXPECT_EQ(session.TakeLogged(),
            std::vector<std::string>{"vellmake --lsp: refused a message of 16777217 bytes, above "
                                     "the limit of 16777216: read on at the next Content-Length "
                                     "header"});
}

TEST_F(LanguageServerTest, TakesAReplyOfTheEditorAsNothingToAnswer) {
  session.Initialize();
  // No method, as in the NoMethod case, which is an error; here "result" marks the message as a
  // reply to a request, so it is accepted in silence.
  session.Feed(FrameMessage(R"({"jsonrpc": "2.0", "id": 9, "result": null})"));
  EXPECT_TRUE(session.Take().empty());
}

TEST_F(LanguageServerTest, AnswersACancelledRequestWithTheCancelError) {
  session.Initialize();
  // A whole level, so that the document symbols asked for below have something to list.
  session.Open(kLevel, vell::test::ExampleSource());
  // The request and its cancellation in one stretch of input: the server reads both
  // before it handles the request.
  const json request = {{"jsonrpc", "2.0"},
                        {"id", 41},
                        {"method", "textDocument/documentSymbol"},
                        {"params", {{"textDocument", {{"uri", kLevel}}}}}};
  const json cancel = {{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", 41}}}};
  // Two frames in one Feed. Fed one after the other, the request would be answered before its
  // cancellation was read, as the second half of this test shows.
  session.Feed(FrameMessage(request.dump()) + FrameMessage(cancel.dump()));
  std::deque<json> sent = session.Take();
  // A cancelled request still gets one answer and no more; -32800 is the protocol's code for it.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["id"], 41);
  EXPECT_EQ(sent[0]["error"]["code"], -32800);
  // Cancelled after it was answered: answered, and the cancellation changes nothing.
  session.Feed(FrameMessage(request.dump()));
  // Fed on its own, after the request above was handled.
  session.Feed(FrameMessage(cancel.dump()));
  sent = session.Take();
  ASSERT_FALSE(sent.empty());
  // The result is the last message sent, so the late cancellation brought no answer of its own.
  // Other messages may come before it.
  EXPECT_TRUE(sent.back().contains("result"));
}

// The documents it holds.

TEST_F(LanguageServerTest, HoldsAtMost64MapSources) {
  session.Initialize();
  // LEV1 to LEV64, a single byte each, so that the limit on their number is met and not one on
  // their bytes.
  for (int i = 1; i <= 64; ++i) session.Open("file:///m/LEV" + std::to_string(i) + ".MAP", "X");
  // "%20" is a blank in a URI; the message below must show the decoded file name, "LEV 65.MAP".
  session.Open("file:///m/LEV%2065.MAP", "X");
  std::deque<json> sent = session.Take();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back()["method"], "window/showMessage");
  // Type 2 is a warning in the protocol.
  EXPECT_EQ(sent.back()["params"]["type"], 2);
  EXPECT_EQ(sent.back()["params"]["message"],
            "vellmake --lsp holds 64 map sources at most: close one to check LEV 65.MAP");
  // The 65th is not checked, and the 64th goes on as before: the server refuses the new document
  // and does not drop an old one to make room.
  EXPECT_EQ(session.Diagnostics("file:///m/LEV%2065.MAP"), nullptr);
  EXPECT_FALSE(session.Diagnostics("file:///m/LEV64.MAP").is_null());
  // Opened again, one it holds is no new one; closed, one makes room.
  session.Open("file:///m/LEV1.MAP", "HALT\r\n", 2);
  // At the limit, a didOpen for a URI already held replaces its text, so it must not be counted as
  // one more.
  EXPECT_EQ(session.Diagnostics("file:///m/LEV1.MAP")["version"], 2);
  // Closing one leaves 63, and the document refused before is now taken as the 64th.
  session.Notify("textDocument/didClose", {{"textDocument", {{"uri", "file:///m/LEV2.MAP"}}}});
  session.Open("file:///m/LEV%2065.MAP", "X");
  EXPECT_FALSE(session.Diagnostics("file:///m/LEV%2065.MAP").is_null());
}

TEST_F(LanguageServerTest, HoldsNoMapSourceAboveFourMegabytes) {
  session.Initialize();
  // 4 << 20 is 4194304, the limit itself; one byte more must be refused.
  session.Open(kLevel, std::string((4 << 20) + 1, 'G'));
  std::deque<json> sent = session.Take();
  // The message alone, with no diagnostics, since a refused document is not compiled.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["method"], "window/showMessage");
  EXPECT_EQ(sent[0]["params"]["message"],
            "LEV1.MAP is 4194305 bytes: vellmake --lsp checks map sources of at most 4194304 "
            "bytes");
  // The document is not held in part either: a hover at its first cell finds nothing.
  EXPECT_EQ(session.Result("textDocument/hover", kAtStart), nullptr);
  // Exactly four megabytes is held.
  session.Open(kLevel, std::string(4 << 20, 'G'));
  EXPECT_FALSE(session.Diagnostics(kLevel).is_null());
}

TEST_F(LanguageServerTest, LetsGoOfAMapSourceThatGrowsPastFourMegabytes) {
  session.Initialize();
  session.Open(kLevel, "DEFCITY 1\r\nBNK\r\nENDDEF\r\nHALT\r\n");
  // Two problems to begin with, so that there is something in the editor to take back when the
  // document is let go.
  ASSERT_EQ(session.Diagnostics(kLevel)["diagnostics"].size(), 2u);
  const MarkedText place("‸DEFCITY 1");
  // A range whose ends are equal replaces nothing, so the change inserts its text at the start.
  // The document has 11 + 5 + 8 + 6 = 30 bytes, and with 4194304 - 30 more it has exactly 4194304.
  const json at_start = {{"start", place.Cursor()}, {"end", place.Cursor()}};
  // To exactly the limit: still held.
  session.Change(kLevel, 2, {ChangeOf(at_start, std::string((4 << 20) - 30, 'W'))});
  EXPECT_FALSE(session.Diagnostics(kLevel).is_null());
  // One byte above the limit.
  session.Change(kLevel, 3, {ChangeOf(at_start, "W")});
  std::deque<json> sent = session.Take();
  // Two messages, in this order: an empty list of diagnostics, then the reason. Without the first,
  // the editor would go on showing the problems of a document that is no longer checked.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(sent[0]["params"]["diagnostics"], json::array());
  EXPECT_EQ(sent[1]["params"]["message"],
            "LEV1.MAP grew past 4194304 bytes: vellmake --lsp no longer checks it");
  EXPECT_EQ(session.Result("textDocument/hover", kAtStart), nullptr);
}

// Four map sources of four megabytes are all the bytes the server holds: a fifth is not
// held, and a change that would take a document past what the others leave lets it go.
TEST_F(LanguageServerTest, HoldsSixteenMegabytesOfMapSourcesInAll) {
  // The sums below depend on the exact sizes. 4 MiB is 4194304 bytes, and four times that is
  // 16777216, the limit for all documents together.
  session.Initialize();
  const std::string full(4 << 20, 'G');
  for (const char* name : {"A", "B", "C"})
    session.Open(std::string("file:///levels/") + name + ".MAP", full);
  // One byte short of full: 3 * 4194304 + 4194303 = 16777215, so one byte is left.
  session.Open(kLevel, std::string((4 << 20) - 1, 'G'));
  EXPECT_FALSE(session.Diagnostics(kLevel).is_null());
  // Clears away what was sent so far, so that the count below sees the answer to the next didOpen
  // alone.
  session.Take();

  // Six bytes where one is left. Neither the number of documents nor the size of this one is at
  // its limit, so the text must name the total.
  session.Open("file:///levels/LEV2.MAP", "HALT\r\n");
  std::deque<json> sent = session.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["params"]["message"],
            "vellmake --lsp holds 16777216 bytes of map sources at most: close one to check "
            "LEV2.MAP");

  // Only the position at the start is used; the text of this source is never sent.
  const MarkedText place("‸G");
  const json at_start = {{"start", place.Cursor()}, {"end", place.Cursor()}};
  session.Change(kLevel, 2, {ChangeOf(at_start, "G")});  // to exactly all there is room for
  EXPECT_FALSE(session.Diagnostics(kLevel).is_null());
  // Now the document itself would have 4194305 bytes. That breaks its own limit as well as the
  // total, and the message names its own limit.
  session.Change(kLevel, 3, {ChangeOf(at_start, "G")});
  sent = session.Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["params"]["diagnostics"], json::array());
  EXPECT_EQ(sent[1]["params"]["message"],
            "LEV1.MAP grew past 4194304 bytes: vellmake --lsp no longer checks it");

  // A small document fits beside the three; a document that then grows past what the
  // others leave it is told so.
  session.Open("file:///levels/LEV2.MAP", "HALT\r\n");
  // Letting LEV1 go gave its bytes back: the other three hold 12582912, so six more fit easily.
  EXPECT_FALSE(session.Diagnostics("file:///levels/LEV2.MAP").is_null());
  // 4194304 - 6 = 4194298 bytes fill the rest exactly: 12582912 + 6 + 4194298 = 16777216.
  session.Open(kLevel, std::string((4 << 20) - 6, 'G'));
  EXPECT_FALSE(session.Diagnostics(kLevel).is_null());
  session.Take();
  // At 4194299 bytes the document is still below its own limit; only the total is exceeded. The
  // message therefore gives the 4194298 bytes that the others leave, not the 4194304 of the other
  // message.
  session.Change(kLevel, 2, {ChangeOf(at_start, "G")});
  sent = session.Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1]["params"]["message"],
            "LEV1.MAP grew past 4194298 bytes, all that the other map sources leave of the "
            "16777216 bytes it holds: vellmake --lsp no longer checks it");
}

TEST_F(LanguageServerTest, MakesAllChangesOfADidChangeOrNone) {
  session.Initialize();
  session.Open(kLevel, "HALT\r\n");
  // Reads the diagnostics of the first text, so that those read later come from what follows.
  EXPECT_EQ(session.Diagnostics(kLevel)["diagnostics"][0]["code"], "no-main-area");
  // The first change is good, the second has no range end: neither is made.
  const json whole_line = MarkedText("⟦HALT⟧").Range();
  // The good change stands first on purpose: if the changes were made as they are read, "DEFCITY"
  // would already be in the text when the second one fails.
  session.Change(kLevel, 2,
                 {ChangeOf(whole_line, "DEFCITY"),
                  {{"range", {{"start", {{"line", 0}, {"character", 0}}}}}, {"text", "x"}}});
  // Nothing was published for a refused change.
  EXPECT_EQ(session.Diagnostics(kLevel), nullptr);
  // A save publishes the diagnostics again: those of the text as it was.
  session.Notify("textDocument/didSave", {{"textDocument", {{"uri", kLevel}}}});
  const json published = session.Diagnostics(kLevel);
  // The version stays 1 along with the text; the 2 of the refused change is not taken over.
  EXPECT_EQ(published["version"], 1);
  ASSERT_EQ(published["diagnostics"].size(), 1u);
  EXPECT_EQ(published["diagnostics"][0]["code"], "no-main-area");
}

TEST_F(LanguageServerTest, MakesEachChangeInTheTextThatTheOnesBeforeItLeft) {
  session.Initialize();
  session.Open(kLevel, "DEFCITY 1\r\nNAME\r\nRiverford\r\nBNK\r\nENDDEF\r\nHALT\r\n");
  ASSERT_EQ(session.Diagnostics(kLevel)["diagnostics"].size(), 2u);
  // Three changes: "BNK" becomes "BANK", a bar goes before it, and the bar is renamed;
  // each range names the text as the changes before it left it.
  const MarkedText bnk("DEFCITY 1\r\nNAME\r\nRiverford\r\nB‸NK");
  const MarkedText before_bank("DEFCITY 1\r\nNAME\r\nRiverford\r\n‸BANK");
  const MarkedText bar_name("DEFCITY 1\r\nNAME\r\nRiverford\r\nBAR\r\nThe ⟦Salty⟧ Dog");
  session.Change(kLevel, 2,
                 {ChangeOf({{"start", bnk.Cursor()}, {"end", bnk.Cursor()}}, "A"),
                  ChangeOf({{"start", before_bank.Cursor()}, {"end", before_bank.Cursor()}},
                           "BAR\r\nThe Salty Dog\r\n"),
                  ChangeOf(bar_name.Range(), "Rusty")});
  const json published = session.Diagnostics(kLevel);
  EXPECT_EQ(published["version"], 2);
  // The problem of "BNK" is gone; what is left is the missing main area, which no change touched.
  ASSERT_EQ(published["diagnostics"].size(), 1u);
  EXPECT_EQ(published["diagnostics"][0]["code"], "no-main-area");
  std::vector<std::string> names;
  for (const json& symbol :
       session.Result("textDocument/documentSymbol", {{"textDocument", {{"uri", kLevel}}}})) {
    names.push_back(symbol["name"]);
  }
  // "Rusty" proves that the third change met the text of the second. The bank is listed before the
  // bar although BAR now stands above it, so the list does not follow the order of the source.
  EXPECT_EQ(names, (std::vector<std::string>{"City 1 Riverford", "Bank", "Bar The Rusty Dog"}));
}

TEST_F(LanguageServerTest, ReplacesTheWholeTextOnAChangeWithoutRange) {
  session.Initialize();
  session.Open(kLevel, "HALT\r\n");
  // Takes the diagnostics of the first text, so that those read below belong to the change.
  session.Diagnostics(kLevel);
  // Without a range the text is the whole new document. The version jumps from 1 to 3, since
  // versions must grow but need not be consecutive.
  session.Change(kLevel, 3, {{{"text", "DEFCITY 1\r\nENDDEF\r\n"}}});
  const json published = session.Diagnostics(kLevel);
  EXPECT_EQ(published["version"], 3);
  ASSERT_EQ(published["diagnostics"].size(), 1u);
  // Another code than the "no-main-area" that "HALT" alone gives: the old line is gone and was not
  // kept behind the new text.
  EXPECT_EQ(published["diagnostics"][0]["code"], "defmap-expected");
}

TEST_F(LanguageServerTest, TakesProblemsBackWhenADocumentCloses) {
  session.Initialize();
  session.Open(kLevel, "HALT\r\n");
  EXPECT_EQ(session.Diagnostics(kLevel)["diagnostics"].size(), 1u);
  session.Notify("textDocument/didClose", {{"textDocument", {{"uri", kLevel}}}});
  // An empty list, not silence: the editor shows the last list it was sent until another one
  // replaces it.
  EXPECT_EQ(session.Diagnostics(kLevel)["diagnostics"], json::array());
  EXPECT_EQ(session.Result("textDocument/hover", kAtStart), nullptr);
  // Closed again, or never opened: nothing to take back.
  session.Notify("textDocument/didClose", {{"textDocument", {{"uri", kLevel}}}});
  // A second didClose must publish nothing, not even another empty list.
  EXPECT_TRUE(session.Take().empty());
}

}  // namespace
}  // namespace vell::lsp::test
