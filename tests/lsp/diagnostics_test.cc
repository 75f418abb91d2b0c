// The problems of the check as the editor gets them: in their places in each encoding,
// at most 1000 of them, published after a change only when they changed.

#include "lsp/diagnostics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "check/map_check.h"
#include "lsp/marked_text.h"
#include "lsp/message_framing.h"
#include "lsp/server_session.h"
#include "runtime/map_source.h"
#include "support/example_level.h"
#include "support/scratch.h"

namespace vell::lsp::test {
namespace {

using nlohmann::json;

const std::string kLevel = "file:///levels/LEV1.MAP";

json InitializeWith(ServerSession& session, PositionEncoding encoding) {
  const char* name = encoding == PositionEncoding::kUtf8    ? "utf-8"
                     : encoding == PositionEncoding::kUtf32 ? "utf-32"
                                                            : "utf-16";
  return session.Initialize({{"general", {{"positionEncodings", {name}}}}});
}

// The problems the check finds in `text`, in the order it finds them.
std::vector<Problem> ProblemsOf(const std::string& text) {
  MapSource source;
  source.OpenText(text);
  return CheckMapSource(source).problems;
}

class DiagnosticsEncodingTest : public testing::TestWithParam<PositionEncoding> {};

TEST_P(DiagnosticsEncodingTest, PutsEachProblemWhereTheMarksAre) {
  // city 1 is placed nowhere; BNK is no city command; three rows of the main area have a
  // character of three bytes (twice), a tab, and a character of four bytes.
  const MarkedText source("⟦DEFCITY 1⟧\r\nNAME\r\nRiverford\r\n⟦BNK⟧\r\nENDDEF\r\n" +
                          Grid("DEFMAP", {"WW⟦≈≈⟧W", "⟦\t⟧G", "G⟦🌊⟧"}));
  ServerSession session;
  InitializeWith(session, GetParam());
  session.Open(kLevel, source.text(), 4);
  const json published = session.Diagnostics(kLevel);
  EXPECT_EQ(published["uri"], kLevel);
  EXPECT_EQ(published["version"], 4);
  const json& diagnostics = published["diagnostics"];
  const std::vector<Problem> problems = ProblemsOf(source.text());
  ASSERT_EQ(diagnostics.size(), source.ranges());
  ASSERT_EQ(problems.size(), source.ranges());
  const std::vector<std::string> codes = {"city-not-placed", "unknown-city-command", "utf8", "tab",
                                          "utf8"};
  for (size_t i = 0; i < diagnostics.size(); ++i) {
    SCOPED_TRACE(diagnostics[i].dump());
    EXPECT_EQ(diagnostics[i]["range"], source.Range(i, GetParam()));
    EXPECT_EQ(diagnostics[i]["code"], codes[i]);
    EXPECT_EQ(diagnostics[i]["severity"], 2);
    EXPECT_EQ(diagnostics[i]["source"], "vellmake");
    EXPECT_EQ(diagnostics[i]["message"], problems[i].message);
    EXPECT_FALSE(diagnostics[i].contains("relatedInformation"));
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, DiagnosticsEncodingTest,
                         testing::Values(PositionEncoding::kUtf8, PositionEncoding::kUtf16,
                                         PositionEncoding::kUtf32),
                         [](const auto& info) {
                           return std::string(info.param == PositionEncoding::kUtf8    ? "Utf8"
                                              : info.param == PositionEncoding::kUtf16 ? "Utf16"
                                                                                       : "Utf32");
                         });

TEST(DiagnosticsTest, NamesTheLinesThatExplainAProblem) {
  // City 2 defined twice: a warning on the second block, the first as related.
  const MarkedText source("⟦⟧DEFCITY 2\r\nENDDEF\r\n⟦DEFCITY 2⟧\r\nENDDEF\r\nHALT\r\n");
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, source.text());
  const json diagnostics = session.Diagnostics(kLevel)["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 2u);  // and HALT before the main area
  const json& twice = diagnostics[0];
  EXPECT_EQ(twice["code"], "duplicate-city");
  EXPECT_EQ(twice["range"], source.Range(1));
  ASSERT_EQ(twice["relatedInformation"].size(), 1u);
  EXPECT_EQ(twice["relatedInformation"][0]["location"],
            (json{{"uri", kLevel}, {"range", source.Range(0)}}));
  EXPECT_EQ(twice["relatedInformation"][0]["message"], "the earlier block");
  EXPECT_EQ(diagnostics[1]["code"], "no-main-area");
  EXPECT_EQ(diagnostics[1]["severity"], 2);
}

TEST(DiagnosticsTest, ShowsAnErrorAsAnError) {
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, "DEFCITY 12\r\n");
  const json diagnostics = session.Diagnostics(kLevel)["diagnostics"];
  ASSERT_FALSE(diagnostics.empty());
  EXPECT_EQ(diagnostics[0]["code"], "invalid-city-number");
  EXPECT_EQ(diagnostics[0]["severity"], 1);
}

TEST(DiagnosticsTest, ShowsAtMost1000AndSaysHowManyMore) {
  // Every block after the first defines city 1 again, and HALT comes before a main area:
  // 1200 problems.
  std::string text;
  for (int i = 0; i < 1200; ++i) text += "DEFCITY 1\r\nENDDEF\r\n";
  text += "HALT\r\n";
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, text);
  const json diagnostics = session.Diagnostics(kLevel)["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 1001u);
  EXPECT_EQ(diagnostics[999]["code"], "duplicate-city");
  EXPECT_EQ(diagnostics[999]["range"]["start"]["line"], 2000);  // the 1001st block
  // The last says how many more the check found, at the last shown.
  const json& more = diagnostics[1000];
  EXPECT_EQ(more, (json{{"range",
                         {{"start", {{"line", 2000}, {"character", 0}}},
                          {"end", {{"line", 2000}, {"character", 9}}}}},
                        {"severity", 2},
                        {"source", "vellmake"},
                        {"message", "200 more problems not shown"}}));
  // 1000 exactly: all shown, nothing more said.
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += "DEFCITY 1\r\nENDDEF\r\n";
  session.Change(kLevel, 2, {{{"text", thousand + "HALT\r\n"}}});
  const json all = session.Diagnostics(kLevel)["diagnostics"];
  ASSERT_EQ(all.size(), 1000u);
  EXPECT_EQ(all[999]["code"], "no-main-area");
}

TEST(DiagnosticsTest, PublishesAfterAChangeOnlyWhatChanged) {
  const MarkedText source("DEFCITY 1\r\nNAME\r\nRiverford\r\nB‸NK\r\nENDDEF\r\n" +
                          Grid("DEFMAP", {"‸W1G"}));
  const auto at = [&](size_t mark) {
    return json{{"start", source.Cursor(mark)}, {"end", source.Cursor(mark)}};
  };
  const auto one_after = [&](size_t mark) {
    json end = source.Cursor(mark);
    end["character"] = end["character"].get<int>() + 1;
    return json{{"start", source.Cursor(mark)}, {"end", end}};
  };
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, source.text());
  ASSERT_EQ(session.Diagnostics(kLevel)["diagnostics"].size(), 1u);

  // Water becomes forest: the same problems, nothing sent.
  session.Change(kLevel, 2, {ChangeOf(one_after(1), "F")});
  EXPECT_EQ(session.Diagnostics(kLevel), nullptr);
  // "BNK" becomes "BANK": the problem goes.
  session.Change(kLevel, 3, {ChangeOf(at(0), "A")});
  const json fixed = session.Diagnostics(kLevel);
  EXPECT_EQ(fixed["version"], 3);
  EXPECT_EQ(fixed["diagnostics"], json::array());
  // Nothing again, and still nothing after a change there and back.
  session.Change(kLevel, 4, {ChangeOf(at(0), "x"), ChangeOf(one_after(0), "")});
  EXPECT_EQ(session.Diagnostics(kLevel), nullptr);
  // A save sends them again, as they are.
  session.Notify("textDocument/didSave", {{"textDocument", {{"uri", kLevel}}}});
  const json saved = session.Diagnostics(kLevel);
  EXPECT_EQ(saved["version"], 4);
  EXPECT_EQ(saved["diagnostics"], json::array());
}

TEST(DiagnosticsTest, PublishesAProblemAgainWhoseColumnsMoved) {
  // "é" becomes "GG": the same bytes before the tab, one UTF-16 unit more.
  const MarkedText before(Grid("DEFMAP", {"⟦é⟧⟦\t⟧"}));
  const MarkedText after(Grid("DEFMAP", {"GG⟦\t⟧"}));
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, before.text());
  const json first = session.Diagnostics(kLevel)["diagnostics"];
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1]["range"], before.Range(1));
  session.Change(kLevel, 2, {ChangeOf(before.Range(0), "GG")});
  const json moved = session.Diagnostics(kLevel)["diagnostics"];
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0]["code"], "tab");
  EXPECT_EQ(moved[0]["range"], after.Range(0));
}

TEST(DiagnosticsTest, PublishesBeforeItAnswersARequestOnTheChangedDocument) {
  ServerSession session;
  session.Initialize();
  session.Open(kLevel, "HALT\r\n");
  json hover = {{"jsonrpc", "2.0"}, {"id", 5}, {"method", "textDocument/hover"}};
  hover["params"] = MarkedText("‸HALT").At(kLevel);
  session.Feed(FrameMessage(hover.dump()));
  // The diagnostics of the open first, then the answer; nothing is left to publish.
  const std::deque<json> sent = session.Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(sent[1]["id"], 5);
  EXPECT_FALSE(session.server().HasPendingDiagnostics());
}

// The bytes of `text` after putting `with` in place of `length` bytes at `at`.
std::string Edited(std::string text, size_t at, size_t length, const std::string& with) {
  return text.replace(at, length, with);
}

// Keystrokes at random places of the broken example (in UTF-16 columns) and of the
// example level (in bytes), the diagnostics after each the same as those of a server
// that opens the text anew.
TEST(DiagnosticsTest, AfterEveryChangeAreThoseOfTheTextOpenedAnew) {
  const std::vector<std::string> typed = {
      "G", "W", "\t", "≈", "1", "A", "\r\n", "DEFCITY 2\r\n", "ENDITEM\r\n", "DEFMAP\r\n", "x", ""};
  const std::pair<std::string, PositionEncoding> examples[] = {
      {vell::test::ReadFile(vell::test::ExamplesFolder() / "BROKEN.MAP"), PositionEncoding::kUtf16},
      {vell::test::ExampleSource(), PositionEncoding::kUtf8}};
  for (const auto& [example, encoding] : examples) {
    std::mt19937 random(7);
    ServerSession session;
    InitializeWith(session, encoding);
    std::string text = example;
    session.Open(kLevel, text);
    json shown = session.Diagnostics(kLevel)["diagnostics"];
    for (int version = 2; version < 50; ++version) {
      // A place at the start of a character of some line.
      const LineTable lines(text);
      const int64_t line = static_cast<int64_t>(random() % static_cast<unsigned>(lines.size()));
      const std::string_view bytes = lines.Line(text, line);
      int64_t byte = bytes.empty() ? 0 : static_cast<int64_t>(random() % (bytes.size() + 1));
      while (byte > 0 && byte < static_cast<int64_t>(bytes.size()) &&
             (static_cast<unsigned char>(bytes[static_cast<size_t>(byte)]) & 0xC0) == 0x80) {
        --byte;
      }
      size_t removed = std::min<size_t>(random() % 3, bytes.size() - static_cast<size_t>(byte));
      while (static_cast<size_t>(byte) + removed < bytes.size() &&
             (static_cast<unsigned char>(bytes[static_cast<size_t>(byte) + removed]) & 0xC0) ==
                 0x80) {
        ++removed;  // to the end of a character
      }
      const std::string with = typed[random() % typed.size()];
      const json start = {
          {"line", line},
          {"character", ColumnsIn(bytes.substr(0, static_cast<size_t>(byte)), encoding)}};
      const json end = {
          {"line", line},
          {"character", ColumnsIn(bytes.substr(0, static_cast<size_t>(byte) + removed), encoding)}};
      session.Change(kLevel, version, {ChangeOf({{"start", start}, {"end", end}}, with)});
      text = Edited(text, static_cast<size_t>(lines.Start(line) + byte), removed, with);

      const json published = session.Diagnostics(kLevel);
      if (!published.is_null()) shown = published["diagnostics"];
      ServerSession fresh;
      InitializeWith(fresh, encoding);
      fresh.Open(kLevel, text);
      ASSERT_EQ(shown, fresh.Diagnostics(kLevel)["diagnostics"]) << "after version " << version;
    }
  }
}

}  // namespace
}  // namespace vell::lsp::test
