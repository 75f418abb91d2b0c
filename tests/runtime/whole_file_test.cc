// Reading a whole file within a limit, and replacing a file by rename.

#include "runtime/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;

// Every name in `folder`, so that a leftover temporary file shows.
std::vector<std::string> Names(const ScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WholeFileTest, ReadsWithinItsLimit) {
  ScratchFolder folder;
  folder.Write("a", "12345");
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile((folder / "a").string(), 5, bytes, error));
  EXPECT_EQ(bytes, "12345");
  EXPECT_FALSE(ReadWholeFile((folder / "a").string(), 4, bytes, error));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(ReadWholeFile((folder / "none").string(), 4, bytes, error));
  EXPECT_EQ(error, (folder / "none").string() + ": No such file or directory");
  EXPECT_FALSE(ReadWholeFile(folder.path().string(), 4, bytes, error));
  EXPECT_EQ(error, folder.path().string() + ": is a folder, not a file");
  // A device has no end: it is not read at all.
  EXPECT_FALSE(ReadWholeFile("/dev/zero", SIZE_MAX, bytes, error));
  EXPECT_EQ(error, "/dev/zero: is not a plain file");
}

TEST(WholeFileTest, ReplacesAFileAndKeepsItsMode) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "old");
  ASSERT_EQ(chmod((folder / "LEV1.MAP").c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(ReplaceWholeFile((folder / "LEV1.MAP").string(), "new bytes", error)) << error;
  EXPECT_EQ(folder.Read("LEV1.MAP"), "new bytes");
  struct stat status {};
  ASSERT_EQ(stat((folder / "LEV1.MAP").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"LEV1.MAP"});
}

TEST(WholeFileTest, ANewFileGetsTheModeOfTheUmask) {
  ScratchFolder folder;
  const mode_t old_mask = umask(027);
  std::string error;
  const bool written = ReplaceWholeFile((folder / "new.tmx").string(), "x", error);
  umask(old_mask);
  ASSERT_TRUE(written) << error;
  struct stat status {};
  ASSERT_EQ(stat((folder / "new.tmx").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(WholeFileTest, ALinkIsFollowed) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "levels");
  folder.Write("levels/LEV1.MAP", "old");
  std::filesystem::create_symlink("levels/LEV1.MAP", folder / "LEV1.MAP");
  std::string error;
  ASSERT_TRUE(ReplaceWholeFile((folder / "LEV1.MAP").string(), "new", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "LEV1.MAP"));
  EXPECT_EQ(folder.Read("levels/LEV1.MAP"), "new");
}

TEST(WholeFileTest, AFailureLeavesEverythingAsItWas) {
  ScratchFolder folder;
  // A folder where the file should be: it is not replaced, and nothing is left behind.
  std::filesystem::create_directory(folder / "LEV1.MAP");
  folder.Write("LEV1.MAP/inside", "kept");
  std::string error;
  EXPECT_FALSE(ReplaceWholeFile((folder / "LEV1.MAP").string(), "new", error));
  EXPECT_EQ(error, (folder / "LEV1.MAP").string() + ": is a folder, not a file");
  EXPECT_EQ(folder.Read("LEV1.MAP/inside"), "kept");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"LEV1.MAP"});
  // No folder to put the new file in.
  EXPECT_FALSE(ReplaceWholeFile((folder / "none/LEV1.MAP").string(), "new", error));
  EXPECT_EQ(error, (folder / "none/LEV1.MAP").string() +
                       ": no new file can be made beside it (No such file or directory)");
}

}  // namespace
}  // namespace vell
