/*
 * Tests how a level argument becomes file names and how its map source is found on disk.
 * BaseNameFromArgument upper-cases the file name but leaves the folder alone; OpenMapSource tries
 * that name, then a single file differing only in case.
 */
#include "text/level_name.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;

TEST(BaseNameTest, UpperCasesOnlyTheFileNamePart) {
  EXPECT_EQ(BaseNameFromArgument("lev1", ".").Text(".MAP"), "LEV1.MAP");
  // The extension is added even where the argument already has one.
  EXPECT_EQ(BaseNameFromArgument("LEV1.MAP", ".").Text(".MAP"), "LEV1.MAP.MAP");
  EXPECT_EQ(BaseNameFromArgument("levels/lev1", ".").Text(".CTY"), "levels/LEV1.CTY");
  EXPECT_EQ(BaseNameFromArgument("/srv/Game/lev2", ".").Text(".SUB"), "/srv/Game/LEV2.SUB");
}

TEST(BaseNameTest, NamesFilesInTheWorkingFolder) {
  EXPECT_EQ(BaseNameFromArgument("lev1", "/tmp/w").Path(".MOD"), "/tmp/w/LEV1.MOD");
  // An absolute argument does not take the working folder.
  EXPECT_EQ(BaseNameFromArgument("/abs/lev1", "/tmp/w").Path(".MOD"), "/abs/LEV1.MOD");
}

TEST(OpenMapSourceTest, OpensTheUpperCasedName) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "HALT");
  MapSource source;
  EXPECT_EQ(OpenMapSource(source, BaseNameFromArgument("lev1", folder.path())), kIoOk);
}

TEST(OpenMapSourceTest, FallsBackToTheOneFileThatMatchesApartFromCase) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "Levels");
  folder.Write("Levels/lev1.map", "one\r\n");
  MapSource source;
  ASSERT_EQ(OpenMapSource(source, BaseNameFromArgument("Levels/Lev1", folder.path())), kIoOk);
  std::string line;
  source.ReadLine(line);
  EXPECT_EQ(line, "one");
}

TEST(OpenMapSourceTest, FolderNamesStayCaseSensitive) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "Levels");
  folder.Write("Levels/LEV1.MAP", "");
  MapSource source;
  // LEV1.MAP itself matches exactly; only "levels" against "Levels" fails.
  EXPECT_EQ(OpenMapSource(source, BaseNameFromArgument("levels/lev1", folder.path())),
            kIoFileNotFound);
}

TEST(OpenMapSourceTest, SeveralCaseMatchesAreNoMatch) {
  ScratchFolder folder;
  // Neither name is LEV1.MAP, so no exact match settles it. The test needs a file system that
  // tells case apart, or both writes reach one file.
  folder.Write("lev1.map", "");
  folder.Write("Lev1.Map", "");
  MapSource source;
  EXPECT_EQ(OpenMapSource(source, BaseNameFromArgument("lev1", folder.path())), kIoFileNotFound);
}

}  // namespace
}  // namespace vell
