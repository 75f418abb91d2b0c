// vellmake --merge's command line, as a user types it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

// Runs the built vellmake with right and wrong uses of --merge and compares its exit code, output
// and errors. A WrongLine holds only the middle of the expected message; the first test adds the
// "vellmake: " prefix and the help hint around it. The second test runs a real merge and reads the
// files it leaves.
struct WrongLine {
  std::vector<std::string> arguments;
  std::string message;
};

TEST(MergeOptionsTest, AWrongCommandLineSaysWhatIsWrong) {
  const WrongLine lines[] = {
      {{"--merge", "a", "b"}, "--merge wants three files: BASE OURS THEIRS"},
      {{"--merge", "a", "b", "c", "d"}, "--merge wants three files: BASE OURS THEIRS"},
      {{"-o", "out", "lev1"}, "-o and --path go with --merge"},
      {{"--path=levels/LEV1.MAP", "lev1"}, "-o and --path go with --merge"},
      {{"--merge", "a", "b", "c", "-o"}, "-o and --path want a file"},
      {{"--merge", "--check", "a", "b", "c"}, "--merge goes with neither --check nor --lsp"},
  };
  // No case creates its files here, so the refusal has to come from the arguments alone.
  test::ScratchFolder folder;
  for (const WrongLine& line : lines) {
    // The trace reads two arguments, so a new case needs at least that many.
    SCOPED_TRACE(line.arguments[0] + " " + line.arguments[1]);
    const test::LoggedRun run = test::RunLogged(line.arguments, folder.path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.errors,
              "vellmake: " + line.message + "\nTry 'vellmake --help' for more information.\n");
    EXPECT_EQ(run.output, "");
  }
}

// A value that begins with "-" is the option's value, as git's %P may be.
TEST(MergeOptionsTest, OutAndPathTakeTheNextArgumentWhateverItIs) {
  test::ScratchFolder folder;
  const std::string source = "DEFCITY 1\nNAME\nOne\nENDDEF\nHALT\n";
  for (const char* name : {"base", "ours", "theirs"}) folder.Write(name, source);
  // Theirs alone now differs from the base, so the merge takes "Uno" without a conflict.
  folder.Write("theirs", "DEFCITY 1\nNAME\nUno\nENDDEF\nHALT\n");
  const test::LoggedRun run = test::RunLogged(
      {"--merge", "base", "ours", "theirs", "-o", "-merged", "--path", "-LEV1.MAP"}, folder.path());
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(folder.Read("-merged"), "DEFCITY 1\nNAME\nUno\nENDDEF\nHALT\n");
  // With -o the result goes to the named file and ours stays as it was.
  EXPECT_EQ(folder.Read("ours"), source);
}

}  // namespace
}  // namespace vell
