// vellmake --lsp as an editor meets it: a scripted client on the two pipes of the built
// program, speaking the protocol the way Neovim and VS Code do. What the server answers
// is tested in tests/lsp/, in-process; here the program itself: how it starts and ends,
// what it reads and writes, and that it finds what `vellmake --check` finds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/example_level.h"
#include "support/lsp_client.h"
#include "support/readme_runs.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell::test {
namespace {

using nlohmann::json;

const std::string kBroken = "file:///levels/BROKEN.MAP";

std::string BrokenSource() { return ReadFile(ExamplesFolder() / "BROKEN.MAP"); }

class LanguageServerTest : public testing::Test {
 protected:
  LspClient client{VellmakePath()};
};

// Lifecycle.

TEST_F(LanguageServerTest, AnswersInitializeAndEndsWithZeroAfterShutdown) {
  const json result = client.Initialize();
  EXPECT_EQ(result["capabilities"]["positionEncoding"], "utf-16");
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

// A message above the limit is not waited for: the next one is read at once.
TEST(LanguageServerLimitTest, RefusesAMessageAboveItsLimitAndReadsOnAtTheNextHeader) {
  LspClient client(VellmakePath(), /*errors=*/true);
  client.Initialize();
  client.SendBytes("Content-Length: 999999999999\r\n\r\n{\"jsonrpc\": \"2.0\", \"method\": ");
  const json refused = client.Next();
  EXPECT_EQ(refused["id"], nullptr);
  EXPECT_EQ(refused["error"]["code"], -32600);
  EXPECT_EQ(refused["error"]["message"],
            "refused a message of 999999999999 bytes, above the limit of 16777216");
  const std::string said =
      "vellmake --lsp: refused a message of 999999999999 bytes, above the limit of 16777216: "
      "read on at the next Content-Length header\n";
  EXPECT_EQ(client.ErrorsUntil(said), said);
  EXPECT_EQ(client.Request("shutdown", nullptr)["result"], nullptr);
  client.Notify("exit", nullptr);
  EXPECT_EQ(client.WaitForExit(), 0);
}

// Typed into a terminal, it says what it is and how to leave.
TEST(LanguageServerTerminalTest, SaysWhatItIsAndHowToLeave) {
  ScratchFolder folder;
  const TerminalRun run =
      RunInTerminal({"--lsp"}, folder.path(), 80, 25, [](int master, const std::string&) {
        const char end_of_input = 4;  // Ctrl-D
        ASSERT_EQ(write(master, &end_of_input, 1), 1);
      });
  EXPECT_EQ(run.screen.RowText(1),
            "vellmake --lsp is the language server for map sources. An editor starts it and");
  EXPECT_EQ(run.screen.RowText(2),
            "speaks the Language Server Protocol with it on standard input and output: there");
  EXPECT_EQ(run.screen.RowText(3), "is nothing to type here. Ctrl-D (or Ctrl-C) leaves.");
  EXPECT_EQ(run.exit_code, 1);  // the end of its input, without shutdown
  // The README shows the same.
  std::vector<std::string> shown;
  for (const auto& block : ShownRuns(ReadFile(ExamplesFolder().parent_path() / "README.md"))) {
    if (block.front().command == "vellmake --lsp") shown = block.front().shown;
  }
  EXPECT_EQ(Mismatch(shown, run.screen.RowText(1) + "\n" + run.screen.RowText(2) + "\n" +
                                run.screen.RowText(3) + "\n"),
            "");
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
}

}  // namespace
}  // namespace vell::test
