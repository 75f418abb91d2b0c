// vellmake --merge: the files it reads and writes, what it says, and its exit codes.

#include "driver/merge_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include "runtime/level_lock.h"
#include "support/map_text.h"
#include "support/scratch.h"
#include "text/level_name.h"

namespace vell {
namespace {

using test::GridWith;

std::string Level(const std::string& item, char glyph) {
  return "DEFCITY 1\r\nNAME\r\nOne\r\nARMOR\r\nShop\r\n" + item +
         "\r\nENDITEM\r\nENDDEF\r\nDEFMAP\r\n" + GridWith(2, 3, glyph);
}

// The common ancestor of both sides. A side that still has 250 and 'G' has changed nothing.
const std::string kBase = Level("ITEM 1 Mail 250 5", 'G');

struct MergeRun {
  int exit_code;
  std::string errors;  // standard error
};

// Runs the merge in this process with a temporary file in place of standard error, then reads back
// what was written. The rewind is needed because the position stands at the end after writing.
MergeRun Merge(const test::ScratchFolder& folder, const MergeFiles& files) {
  std::FILE* err = std::tmpfile();
  const int exit_code = RunMergeCommand(files, folder.path(), err);
  std::rewind(err);
  std::string errors;
  // c is an int so that EOF stays distinct from a byte of value 0xFF.
  for (int c; (c = std::fgetc(err)) != EOF;) errors += static_cast<char>(c);
  std::fclose(err);
  return {exit_code, errors};
}

// Each test starts in a folder with the base and with an "ours" that has raised the item from 250
// to 275. The test adds "theirs", and writes LEV1.MAP anew where it needs another "ours".
class MergeCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("base.MAP", kBase);
    folder_.Write("LEV1.MAP", Level("ITEM 1 Mail 275 5", 'G'));
  }
  test::ScratchFolder folder_;
};

// The sides changed different places, ours the item and theirs the cell, so the result holds both
// changes.
TEST_F(MergeCommandTest, ACleanMergeReplacesOursAndRemovesAnOldReport) {
  folder_.Write("theirs.MAP", Level("ITEM 1 Mail 250 5", 'W'));
  // A report left by an earlier merge would name conflicts that no longer exist, so a merge
  // without conflicts has to delete it.
  folder_.Write("LEV1.MAP.conflicts", "LEV1.MAP:7:1: conflict: an old one\n");
  const MergeRun run = Merge(folder_, {"base.MAP", "LEV1.MAP", "theirs.MAP"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(folder_.Read("LEV1.MAP") == Level("ITEM 1 Mail 275 5", 'W'));
  EXPECT_FALSE(folder_.Exists("LEV1.MAP.conflicts"));
}

// Here both sides changed both places, and differently. Ours stays in each, and the exit code 1 is
// what tells a caller that something is left to settle.
TEST_F(MergeCommandTest, ConflictsAreListedOnStandardErrorAndInTheReport) {
  folder_.Write("theirs.MAP", Level("ITEM 1 Mail 300 5", 'W'));
  folder_.Write("LEV1.MAP", Level("ITEM 1 Mail 275 5", 'F'));
  const MergeRun run = Merge(folder_, {"base.MAP", "LEV1.MAP", "theirs.MAP"});
  EXPECT_EQ(run.exit_code, 1);
  const std::string conflicts =
      "LEV1.MAP:6:1: conflict: city 1, ARMOR item 1: base 'ITEM 1 Mail 250 5', ours 'ITEM 1 "
      "Mail 275 5', theirs 'ITEM 1 Mail 300 5'\n"
      "LEV1.MAP:11:3: conflict: the main area, row 2, column 3: base 'G', ours 'F', theirs 'W'\n";
  EXPECT_EQ(run.errors, conflicts +
                            "vellmake: LEV1.MAP: 2 conflicts, ours standing in each place; listed "
                            "in LEV1.MAP.conflicts until you remove it\n");
  EXPECT_EQ(folder_.Read("LEV1.MAP.conflicts"), conflicts);
  EXPECT_TRUE(folder_.Read("LEV1.MAP") == Level("ITEM 1 Mail 275 5", 'F'));
}

// As a git merge driver: the merge goes into a temporary file (-o), and the messages and
// the report take the map source's own path (--path).
TEST_F(MergeCommandTest, OutAndPathNameTheFilesAsGitGivesThem) {
  // The report is placed beside the path given for messages, not beside the output, so this folder
  // has to exist.
  std::filesystem::create_directory(folder_ / "levels");
  folder_.Write("theirs.MAP", Level("ITEM 1 Mail 300 5", 'G'));
  const MergeRun run =
      Merge(folder_, {"base.MAP", "LEV1.MAP", "theirs.MAP", ".merge_file_a", "levels/LEV1.MAP"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.errors.starts_with("levels/LEV1.MAP:6:1: conflict: city 1, ARMOR item 1:"))
      << run.errors;
  EXPECT_TRUE(folder_.Read(".merge_file_a") == Level("ITEM 1 Mail 275 5", 'G'));
  EXPECT_TRUE(folder_.Read("levels/LEV1.MAP.conflicts").starts_with("levels/LEV1.MAP:6:1: "));
  // With a separate output, the file of our side is read and left as it was.
  EXPECT_TRUE(folder_.Read("LEV1.MAP") == Level("ITEM 1 Mail 275 5", 'G'));
}

// Theirs has dropped ENDITEM, so its city cannot be compared store by store. The merge by lines
// still takes both changes, the name Uno from ours and the missing ENDITEM from theirs. That is no
// conflict: the exit code is 0 and the reason is given as a note.
TEST_F(MergeCommandTest, SaysWhyABlockWasMergedLineByLine) {
  const std::string grid = "DEFMAP\r\n" + GridWith(2, 3, 'G');
  folder_.Write(
      "theirs.MAP",
      "DEFCITY 1\r\nNAME\r\nOne\r\nARMOR\r\nShop\r\nITEM 1 Mail 250 5\r\nENDDEF\r\n" + grid);
  folder_.Write("LEV1.MAP",
                "DEFCITY 1\r\nNAME\r\nUno\r\nARMOR\r\nShop\r\nITEM 1 Mail 250 5\r\nENDITEM\r\n"
                "ENDDEF\r\n" +
                    grid);
  const MergeRun run = Merge(folder_, {"base.MAP", "LEV1.MAP", "theirs.MAP"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors,
            "LEV1.MAP:1:1: note: city 1 is not well formed in theirs (its ARMOR store at line 4 "
            "has no ENDITEM before the ENDDEF at line 7): merged line by line\n");
  EXPECT_TRUE(folder_.Read("LEV1.MAP") ==
              "DEFCITY 1\r\nNAME\r\nUno\r\nARMOR\r\nShop\r\nITEM 1 Mail 250 5\r\nENDDEF\r\n" +
                  grid);
}

// A merge into a level's map source is one of the level's writers: it waits while another
// run holds the level, says so, and reads the map source only when it has the lock.
TEST_F(MergeCommandTest, WaitsForTheLevelsLockWhenItWritesAMapSource) {
  folder_.Write("theirs.MAP", Level("ITEM 1 Mail 250 5", 'W'));
  LevelLock other;
  // The lock is taken under the name made from the argument "lev1", while the merge is given
  // LEV1.MAP. Both must lead to the same lock, or the merge would not wait.
  other.Take(BaseNameFromArgument("lev1", folder_.path()), [] {});
  ASSERT_TRUE(other.held());
  // The launch policy forces a thread of its own. A deferred call would not start before get(),
  // and the wait below would then report deferred instead of timeout.
  std::future<MergeRun> merge = std::async(std::launch::async, [&] {
    return Merge(folder_, {"base.MAP", "LEV1.MAP", "theirs.MAP"});
  });
  ASSERT_EQ(merge.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  // The other run changes the map source meanwhile: the merge reads what it left.
  folder_.Write("LEV1.MAP", Level("ITEM 1 Mail 260 5", 'G'));
  // Released after the map source is rewritten. The 260 in the result shows that the merge read
  // the file afterwards; reading it before the lock would have given 275.
  other.Release();
  const MergeRun run = merge.get();
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors, "Waiting: another run is compiling LEV1.MAP\n");
  EXPECT_TRUE(folder_.Read("LEV1.MAP") == Level("ITEM 1 Mail 260 5", 'W'));
}

TEST_F(MergeCommandTest, AFileThatCannotBeReadOrWrittenIsNamed) {
  folder_.Write("theirs.MAP", Level("ITEM 1 Mail 250 5", 'W'));
  MergeRun run = Merge(folder_, {"missing.MAP", "LEV1.MAP", "theirs.MAP"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.errors, "vellmake: cannot merge: " + (folder_ / "missing.MAP").string() +
                            ": No such file or directory\n");
  // An input that cannot be read ends the merge before anything is written.
  EXPECT_TRUE(folder_.Read("LEV1.MAP") == Level("ITEM 1 Mail 275 5", 'G'));

  // A folder standing at the output's name makes the write fail after the inputs were read and
  // merged.
  std::filesystem::create_directory(folder_ / "out");
  run = Merge(folder_, {"base.MAP", "LEV1.MAP", "theirs.MAP", "out"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.errors.starts_with("vellmake: cannot write the merge: ")) << run.errors;
}

}  // namespace
}  // namespace vell
