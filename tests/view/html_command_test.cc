// vellview --html and --check-report as a user runs them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/run_binary.h"
#include "support/scratch.h"
#include "view/view_options.h"

namespace vell {
namespace {

using test::LoggedRun;

class HtmlCommandTest : public testing::Test {
 protected:
  // The level is compiled here and not in a constructor because ASSERT_EQ returns from its
  // function, which a constructor does not allow. If it fails, gtest skips the test's body, so
  // vellview is not run on a level that was not built.
  void SetUp() override {
    folder_.Write("LEV1.MAP", test::ExampleSource());
    ASSERT_EQ(test::RunLogged({"lev1"}, folder_.path()).exit_code, 0);
  }
  // Runs in the scratch folder, so the paths in arguments, output and messages stay relative and
  // can be compared as fixed text.
  LoggedRun View(const std::vector<std::string>& arguments) {
    return test::RunLogged(test::VellviewPath(), arguments, folder_.path());
  }
  test::ScratchFolder folder_;
};

TEST_F(HtmlCommandTest, WritesThePageAndNamesIt) {
  // The target lies in the scratch folder itself, but the way to it leads through "pages", which
  // does not exist yet, so the write fails.
  const LoggedRun run = View({"--html", "pages/../LEV1.html", "lev1"});
  EXPECT_EQ(run.exit_code, 1) << "no folder pages";
  std::filesystem::create_directory(folder_ / "pages");
  const LoggedRun written = View({"--html", "pages/LEV1.html", "lev1"});
  EXPECT_EQ(written.exit_code, 0) << written.errors;
  EXPECT_EQ(written.output, "pages/LEV1.html\n");
  EXPECT_EQ(written.errors, "");
  EXPECT_TRUE(folder_.Read("pages/LEV1.html").starts_with("<!DOCTYPE html>\n"));
  // With the pictures too.
  const LoggedRun both = View({"--png", "images", "--html", "LEV1.html", "lev1"});
  EXPECT_EQ(both.exit_code, 0);
  // The page is named after the last picture. Only the end is compared, so the pictures listed
  // before the overview do not matter here.
  EXPECT_TRUE(both.output.ends_with("images/LEV1-OVERVIEW.png\nLEV1.html\n")) << both.output;
}

TEST_F(HtmlCommandTest, APageThatCannotBeWrittenIsNamedAndLeavesNothing) {
  // A folder under the page's own name makes the write fail whatever the user's rights are. That
  // it is still empty at the end shows that no partial page was left inside it.
  std::filesystem::create_directory(folder_ / "LEV1.html");
  const LoggedRun run = View({"--html", "LEV1.html", "lev1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "vellview: LEV1.html: is a folder, not a file\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "LEV1.html"));
}

TEST_F(HtmlCommandTest, TheProblemsOfACheckReport) {
  folder_.Write("BROKEN.MAP", test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP"));
  const LoggedRun check = test::RunLogged({"--check", "--format=json", "broken"}, folder_.path());
  // The checker exits with 1 because the example has an error; the report on its standard output
  // is complete all the same.
  ASSERT_EQ(check.exit_code, 1);
  folder_.Write("report.json", check.output);
  // The report is about BROKEN.MAP while the page shows LEV1. The source is looked up by the name
  // in the report, and its problems are marked on the areas of the level that is shown.
  const LoggedRun run = View({"--html", "LEV1.html", "--check-report", "report.json", "lev1"});
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::string page = folder_.Read("LEV1.html");
  EXPECT_NE(page.find("\"check\":\"store-not-closed\""), std::string::npos);
  EXPECT_NE(page.find("\"cells\":[{\"area\":\"sub1\",\"row\":10,\"column\":32}]"),
            std::string::npos);
  // A map source that is gone: the problems are listed, on no cell, and vellview says so.
  std::filesystem::remove(folder_ / "BROKEN.MAP");
  // Losing the source costs only the marks on the cells, so the exit code stays 0 and the reason
  // goes to standard error.
  const LoggedRun unplaced = View({"--html", "LEV1.html", "--check-report", "report.json", "lev1"});
  EXPECT_EQ(unplaced.exit_code, 0);
  EXPECT_EQ(unplaced.errors,
            "vellview: BROKEN.MAP: No such file or directory: the problems of report.json are "
            "listed, not marked on cells\n");
  // The search includes the opening brace, so an empty list of cells does not match. The page read
  // here is the one the second run wrote over the first.
  EXPECT_EQ(folder_.Read("LEV1.html").find("\"cells\":[{"), std::string::npos);
  // A report that is not there, or is no report.
  const LoggedRun missing = View({"--html", "x.html", "--check-report", "none.json", "lev1"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.errors, "vellview: none.json: No such file or directory\n");
  folder_.Write("text.json", "LEV1.MAP:3:1: warning: ...\n");
  const LoggedRun text = View({"--html", "x.html", "--check-report", "text.json", "lev1"});
  EXPECT_EQ(text.exit_code, 1);
  // Only the start is compared; after it come the JSON parser's own words.
  EXPECT_TRUE(text.errors.starts_with(
      "vellview: text.json: no report of vellmake --check --format=json: parse error"))
      << text.errors;
  // Neither failed run may leave a page: a bad report has to stop vellview before it writes one.
  EXPECT_FALSE(folder_.Exists("x.html"));
}

TEST_F(HtmlCommandTest, TheChangesPageExitsAsDiffDoes) {
  // With --diff the exit code tells the result: 0 for no changes, 1 for changes, 2 for a failure.
  // The page is written in both of the first two cases.
  const LoggedRun same = View({"--diff", "lev1", "lev1", "--html", "same.html"});
  EXPECT_EQ(same.exit_code, 0);
  EXPECT_EQ(same.output, "same.html\n");
  std::filesystem::create_directory(folder_ / "old");
  // The old version gets the cities and the sub-areas but no main area, which the page then
  // reports as added.
  for (const char* file : {"LEV1.CTY", "LEV1.SUB"})
    std::filesystem::copy(folder_ / file, folder_ / "old" / file);
  const LoggedRun changed = View({"--diff", "old/lev1", "lev1", "--html", "changed.html"});
  EXPECT_EQ(changed.exit_code, 1);
  EXPECT_EQ(changed.output, "changed.html\n");
  EXPECT_NE(folder_.Read("changed.html").find("\"otherChanges\":[\"Main-Area: added\"]"),
            std::string::npos);
  std::filesystem::create_directory(folder_ / "taken.html");
  const LoggedRun failed = View({"--diff", "old/lev1", "lev1", "--html", "taken.html"});
  // A page that cannot be written gives 2 here, not the 1 of a single level, since 1 already means
  // that the versions differ.
  EXPECT_EQ(failed.exit_code, 2);
  EXPECT_EQ(failed.errors, "vellview: taken.html: is a folder, not a file\n");
}

struct OptionsCase {
  std::vector<std::string> arguments;
  // Empty when the arguments are accepted.
  std::string problem;
};

class HtmlOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(HtmlOptionsTest, NamesWhatIsWrong) {
  ViewOptions options;
  EXPECT_EQ(ParseViewOptions(GetParam().arguments, options), GetParam().problem);
}

// Both spellings of a value are accepted, as the next argument or after "=". A check report is
// refused without --html and also with --diff, in the same words, because it belongs to one level.
INSTANTIATE_TEST_SUITE_P(
    Arguments, HtmlOptionsTest,
    testing::Values(
        OptionsCase{{"--html", "p.html", "a"}, ""},
        OptionsCase{{"a", "--html=p.html", "--check-report=r.json"}, ""},
        OptionsCase{{"--diff", "a", "b", "--html", "p.html"}, ""},
        OptionsCase{{"a", "--html"}, "--html wants a value"},
        OptionsCase{{"--html", "p.html", "--json", "a"}, "--html and --json exclude each other"},
        OptionsCase{{"--html", "p.html", "--map", "a"}, "--html and --map exclude each other"},
        OptionsCase{{"--check-report", "r.json", "a"},
                    "--check-report goes with --html, for one level"},
        OptionsCase{{"--diff", "a", "b", "--html", "p", "--check-report", "r"},
                    "--check-report goes with --html, for one level"}));

}  // namespace
}  // namespace vell
