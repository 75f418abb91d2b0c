// The code actions: a quick fix for each problem with a certain fix where the editor
// asks, and one action that applies every fix of the document.

#include "lsp/code_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/marked_text.h"
#include "lsp/server_session.h"
#include "lsp/text_changes.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

// ActionsAt opens its document under this URI and Applied looks the edits up under the same one,
// so an edit filed under another name would not be found.
const std::string kLevel = "file:///levels/LEV1.MAP";

// A problem at `place` whose fix replaces it with `text`.
Problem ReplacingProblem(SourcePlace place, std::string text, std::string title) {
  // Places count lines from 1 and bytes from 0, with the end left out: {2, 0, 3} is the first
  // three bytes of the second line. The edit covers exactly the problem's own place.
  return {
      Check::kUnknownCityCommand,
      place,
      "unknown city command",
      {},
      Fix{std::move(title), {{place.line, place.begin, place.line, place.end, std::move(text)}}}};
}

// A problem at line `line` whose fix inserts `text` at the line's start.
Problem InsertingProblem(int64_t line, std::string text, std::string title) {
  // The problem's place is the line's first four bytes, which is BANK in these tests, while the
  // edit's range is empty, so the fix adds text and removes nothing.
  return {Check::kStoreNotClosed,
          {line, 0, 4},
          "the store block has no ENDITEM",
          {},
          Fix{std::move(title), {{line, 0, line, 0, std::move(text)}}}};
}

// The text after the edits of a WorkspaceEdit, all of whose ranges name the text as it was.
std::string Applied(const std::string& text, const json& edit) {
  // The edit must hold "changes" with an entry for kLevel: reading a missing key of a const json
  // object is undefined.
  std::vector<json> edits(edit["changes"][kLevel].begin(), edit["changes"][kLevel].end());
  // The last edit comes first. Its ranges name the original text, so applying from the end
  // backwards keeps the positions of the edits still to come valid, even when an edit adds a line.
  std::sort(edits.begin(), edits.end(), [](const json& a, const json& b) {
    return std::make_pair(a["range"]["start"]["line"], a["range"]["start"]["character"]) >
           std::make_pair(b["range"]["start"]["line"], b["range"]["start"]["character"]);
  });
  std::string changed = text;
  for (const json& one : edits) {
    const Range range{{one["range"]["start"]["line"], one["range"]["start"]["character"]},
                      {one["range"]["end"]["line"], one["range"]["end"]["character"]}};
    // The line table is built anew for each step because the edit before may have changed the line
    // starts. Columns are read as UTF-16, which equals bytes for the ASCII texts passed here.
    changed = *TextAfterChanges(changed, LineTable(changed),
                                std::vector<TextChange>{{range, one["newText"]}},
                                PositionEncoding::kUtf16, 1 << 20);
  }
  return changed;
}

// Calls CodeActionsFor directly with problems written by hand, so a test can choose places, fixes
// and overlaps without depending on what the check finds.
class CodeActionsTest : public testing::Test {
 protected:
  // The actions for the first cursor of `source`, with `problems`.
  json ActionsAt(const MarkedText& source, const std::vector<Problem>& problems,
                 const std::optional<std::vector<std::string>>& only = std::nullopt,
                 PositionEncoding encoding = PositionEncoding::kUtf16) {
    // A test may call this several times: emplace drops the document of the call before and builds
    // one from the new source.
    document.emplace(kLevel, 1, source.text());
    const json cursor = source.Cursor(0, encoding);
    // The cursor is asked for in the same encoding as the answer. Both ends of the range are this
    // position, as when nothing is selected.
    const Position at{cursor["line"], cursor["character"]};
    return CodeActionsFor(*document, problems, {at, at}, only, encoding);
  }
  std::optional<Document> document;
};

class QuickFixTest : public testing::TestWithParam<PositionEncoding> {};

// The problem's place stays in bytes while the answer must be in the editor's units. The tab
// follows 3 + 4 bytes, so it starts at column 7 in UTF-8, at 1 + 2 = 3 in UTF-16 and at 2 in
// UTF-32.
TEST_P(QuickFixTest, ReplacesWhatTheFixNamesInTheEditorsColumns) {
  // A tab in a grid row, after characters of three and four bytes.
  const MarkedText source(Grid("DEFMAP", {"≈🌊⟦‸\t⟧"}));
  Document document(kLevel, 1, source.text());
  Problem problem = ReplacingProblem({2, 7, 8}, "G", "replace the tab with 'G'");
  // The helper sets the check to an unknown city command; the code expected below comes from this
  // field.
  problem.check = Check::kTab;
  const json cursor = source.Cursor(0, GetParam());
  const Position at{cursor["line"], cursor["character"]};
  const json actions =
      CodeActionsFor(document, std::vector<Problem>{problem}, {at, at}, std::nullopt, GetParam());
  ASSERT_EQ(actions.size(), 2u);
  const json& quick = actions[0];
  EXPECT_EQ(quick["title"], "replace the tab with 'G'");
  EXPECT_EQ(quick["kind"], "quickfix");
  EXPECT_EQ(quick["isPreferred"], true);
  ASSERT_EQ(quick["diagnostics"].size(), 1u);
  EXPECT_EQ(quick["diagnostics"][0]["code"], "tab");
  EXPECT_EQ(quick["diagnostics"][0]["range"], source.Range(0, GetParam()));
  // The innermost braces make one edit object of two pairs, and the pair around them makes the
  // array that holds it. Without that pair the value would be an object and the comparison would
  // fail.
  EXPECT_EQ(quick["edit"],
            (json{{"changes",
                   {{kLevel, {{{"range", source.Range(0, GetParam())}, {"newText", "G"}}}}}}}));
  // And the one action for the whole document, the same edit.
  EXPECT_EQ(actions[1]["kind"], "source.fixAll");
  EXPECT_EQ(actions[1]["title"], "apply the one certain fix");
  EXPECT_EQ(actions[1]["edit"], quick["edit"]);
}

INSTANTIATE_TEST_SUITE_P(Encodings, QuickFixTest,
                         testing::Values(PositionEncoding::kUtf8, PositionEncoding::kUtf16,
                                         PositionEncoding::kUtf32));

TEST_F(CodeActionsTest, OffersAQuickFixOnlyWhereTheCursorTouchesTheProblem) {
  // BNK must stand on the second line in each text below, since this place is fixed.
  const std::vector<Problem> problems = {ReplacingProblem({2, 0, 3}, "BANK", "replace 'BNK'")};
  const std::string text = "DEFCITY 1\r\n";
  // Columns 0, 2 and 3 against a place from 0 to 3: the cursor right behind the last letter still
  // touches the problem, though the end is not part of the place.
  for (const char* marked : {"‸BNK", "BN‸K", "BNK‸"}) {
    const json actions = ActionsAt(MarkedText(text + marked + "\r\nENDDEF\r\n"), problems);
    ASSERT_EQ(actions.size(), 2u) << marked;
    EXPECT_EQ(actions[0]["kind"], "quickfix") << marked;
  }
  // On the line after or the line before, the quick fix goes but the action for the whole document
  // stays, as it does not depend on the cursor.
  for (const char* marked : {"BNK\r\n‸ENDDEF", "DEF‸CITY"}) {
    // The first letter tells which line the marked piece replaces. Text starting with B goes after
    // the DEFCITY line; the other is the DEFCITY line itself and gets its number and a BNK line
    // added.
    const MarkedText source(marked[0] == 'B' ? text + marked + "\r\n"
                                             : std::string(marked) + " 1\r\nBNK\r\nENDDEF\r\n");
    const json actions = ActionsAt(source, problems);
    ASSERT_EQ(actions.size(), 1u) << marked;
    EXPECT_EQ(actions[0]["kind"], "source.fixAll") << marked;
  }
}

TEST_F(CodeActionsTest, KeepsTheKindsTheEditorAsksFor) {
  const MarkedText source("DEFCITY 1\r\n‸BNK\r\nENDDEF\r\n");
  const std::vector<Problem> problems = {ReplacingProblem({2, 0, 3}, "BANK", "replace 'BNK'")};
  using Kinds = std::vector<std::string>;
  // The cursor is on BNK, so both kinds are on offer before the filter and an empty result can
  // come from the filter alone.
  const auto kinds = [&](const std::optional<Kinds>& only) {
    Kinds found;
    for (const json& action : ActionsAt(source, problems, only)) found.push_back(action["kind"]);
    return found;
  };
  // A kind asked for takes in itself and the kinds below it at a dot: "source" lets
  // "source.fixAll" through, but "quick" is merely a prefix of "quickfix" and matches nothing.
  EXPECT_EQ(kinds(Kinds{"quickfix"}), Kinds{"quickfix"});
  EXPECT_EQ(kinds(Kinds{"source"}), Kinds{"source.fixAll"});
  EXPECT_EQ(kinds(Kinds{"source.fixAll"}), Kinds{"source.fixAll"});
  EXPECT_EQ(kinds(Kinds{"source.organizeImports", "refactor"}), Kinds{});
  EXPECT_EQ(kinds(Kinds{"quick"}), Kinds{});
}

TEST_F(CodeActionsTest, FixesAllThatDoNotOverlapInOneEdit) {
  const std::string text = "DEFCITY 1\r\nNAME\r\nX\r\nWEAPN\r\nArms\r\nBANK\r\nBNK\r\nENDDEF\r\n";
  const MarkedText source("‸" + text);
  const std::vector<Problem> problems = {
      ReplacingProblem({4, 0, 5}, "WEAPON", "replace 'WEAPN' with WEAPON"),
      InsertingProblem(6, "ENDITEM\r\n", "insert ENDITEM"),
      ReplacingProblem({6, 0, 0}, "BAR\r\n", "an insertion at the same place: left out"),
      ReplacingProblem({7, 0, 3}, "BAR", "replace 'BNK' with BAR"),
      {Check::kBadNumber, {1, 8, 9}, "no fix", {}}};
  const json actions = ActionsAt(source, problems);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]["title"], "apply the 3 certain fixes");
  EXPECT_EQ(Applied(text, actions[0]["edit"]),
            "DEFCITY 1\r\nNAME\r\nX\r\nWEAPON\r\nArms\r\nENDITEM\r\nBANK\r\nBAR\r\nENDDEF\r\n");
}

TEST_F(CodeActionsTest, WritesTheLineEndsOfTheDocument) {
  const std::vector<Problem> crlf = {InsertingProblem(2, "ENDITEM\r\n", "insert ENDITEM")};
  const std::vector<Problem> lf = {InsertingProblem(2, "ENDITEM\n", "insert ENDITEM")};
  const auto inserted = [&](const std::string& text, const std::vector<Problem>& problems) {
    return ActionsAt(MarkedText("‸" + text), problems)[0]["edit"]["changes"][kLevel][0]["newText"];
  };
  EXPECT_EQ(inserted("ARMOR\r\nBANK\r\n", crlf), "ENDITEM\r\n");
  EXPECT_EQ(inserted("ARMOR\nBANK\n", lf), "ENDITEM\n");
  // The fix brings LF but the document ends its lines with a lone CR, so the action has to rewrite
  // the line end of the inserted text.
  EXPECT_EQ(inserted("ARMOR\rBANK\r", lf), "ENDITEM\r");
  // An insertion at a line's start: an empty range there.
  const json edit =
      ActionsAt(MarkedText("‸ARMOR\r\nBANK\r\n"), crlf)[0]["edit"]["changes"][kLevel][0];
  EXPECT_EQ(edit["range"], MarkedText("ARMOR\r\n⟦⟧BANK").Range());
}

TEST(CodeActionServerTest, FixesWhatTheCheckFound) {
  // A store keyword one edit away, and a store block without ENDITEM before BANK.
  const std::string text =
      "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nWEAPN\r\nArms\r\nITEM 1 Axe 5 5\r\nBANK\r\nENDDEF\r\n"
      "HALT\r\n";
  // Without its marks this must be the same text as above, or the ranges taken from it would not
  // fit the opened document.
  const MarkedText source(
      "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nWEAPN\r\nArms\r\nITEM 1 Axe 5 5\r\n⟦BA‸NK⟧\r\nENDDEF\r\n"
      "HALT\r\n");
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, text);
  json params = source.At(kLevel);
  // A code action request takes a range where At gives a position, so the position serves as both
  // ends.
  params["range"] = {{"start", params["position"]}, {"end", params["position"]}};
  const json actions = session.Result("textDocument/codeAction", params);
  // The cursor is on BANK, so the fix for WEAPN has no quick fix here and shows up just in the
  // count of the second action.
  ASSERT_EQ(actions.size(), 2u) << actions.dump();
  EXPECT_EQ(actions[0]["title"], "insert ENDITEM");
  EXPECT_EQ(actions[0]["kind"], "quickfix");
  EXPECT_EQ(actions[0]["isPreferred"], true);
  EXPECT_EQ(actions[0]["diagnostics"][0]["code"], "store-not-closed");
  EXPECT_EQ(actions[0]["diagnostics"][0]["range"], source.Range());
  EXPECT_EQ(
      Applied(text, actions[0]["edit"]),
      "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nWEAPN\r\nArms\r\nITEM 1 Axe 5 5\r\nENDITEM\r\nBANK\r\n"
      "ENDDEF\r\nHALT\r\n");
  // All the fixes: applied, they leave the one problem that has none.
  EXPECT_EQ(actions[1]["title"], "apply the 2 certain fixes");
  const std::string fixed = Applied(text, actions[1]["edit"]);
  EXPECT_EQ(
      fixed,
      "DEFCITY 1\r\nNAME\r\nOld Harbor\r\nWEAPON\r\nArms\r\nITEM 1 Axe 5 5\r\nENDITEM\r\nBANK\r\n"
      "ENDDEF\r\nHALT\r\n");
  // A change without a range replaces the whole text, so the check runs on the fixed level.
  session.Change(kLevel, 2, {{{"text", fixed}}});
  const json left = session.Diagnostics(kLevel)["diagnostics"];
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["code"], "no-main-area");
}

TEST(CodeActionServerTest, AnswersFromTheCheckOfTheDocument) {
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, "HALT\r\n");
  json params = MarkedText("‸HALT").At(kLevel);
  params["range"] = {{"start", params["position"]}, {"end", params["position"]}};
  // The editor's list of problems is empty and the result is an empty array, not null.
  params["context"] = {{"diagnostics", json::array()}};
  // HALT before a main area has no fix.
  EXPECT_EQ(session.Result("textDocument/codeAction", params), json::array());
  // A request without a range is answered with JSON-RPC's code for invalid parameters.
  params.erase("range");
  EXPECT_EQ(session.Error("textDocument/codeAction", params)["code"], -32602);
}

}  // namespace
}  // namespace vell::lsp::test
