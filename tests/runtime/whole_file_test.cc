// Reading a whole file within a limit, and replacing a file by rename.

#include "runtime/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

struct stat StatusOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

// The file keeps its owner and group; a file with a second name is written where it stands,
// so that both names show the new content.
TEST(WholeFileTest, KeepsTheOwnerAndEveryName) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "old");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((folder / "LEV1.MAP").c_str(), 65534, 65534), 0);
  }
  std::string error;
  ASSERT_TRUE(ReplaceWholeFile((folder / "LEV1.MAP").string(), "new", error)) << error;
  if (root) {
    EXPECT_EQ(StatusOf(folder / "LEV1.MAP").st_uid, 65534u);
    EXPECT_EQ(StatusOf(folder / "LEV1.MAP").st_gid, 65534u);
  }
  std::filesystem::create_hard_link(folder / "LEV1.MAP", folder / "copy.map");
  ASSERT_TRUE(ReplaceWholeFile((folder / "LEV1.MAP").string(), "newer, and longer", error));
  EXPECT_EQ(folder.Read("copy.map"), "newer, and longer");
  ASSERT_TRUE(ReplaceWholeFile((folder / "LEV1.MAP").string(), "short", error));
  EXPECT_EQ(folder.Read("copy.map"), "short");
  EXPECT_EQ(StatusOf(folder / "LEV1.MAP").st_ino, StatusOf(folder / "copy.map").st_ino);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"LEV1.MAP", "copy.map"}));
}

// A user who may write the file but cannot give a new one its owner (a file of another user
// in a shared folder): the file is written where it stands, and keeps its owner.
TEST(WholeFileTest, AnOwnerThatCannotBeKeptMeansAnUpdateInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  ScratchFolder folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
  folder.Write("LEV1.MAP", "old");
  ASSERT_EQ(chmod((folder / "LEV1.MAP").c_str(), 0666), 0);
  const ino_t inode = StatusOf(folder / "LEV1.MAP").st_ino;
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    std::string error;
    _exit(ReplaceWholeFile((folder / "LEV1.MAP").string(), "new", error) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.Read("LEV1.MAP"), "new");
  EXPECT_EQ(StatusOf(folder / "LEV1.MAP").st_ino, inode);
  EXPECT_EQ(StatusOf(folder / "LEV1.MAP").st_uid, 0u);
  EXPECT_EQ(Names(folder), std::vector<std::string>{"LEV1.MAP"});
}

// A file replaced by another program after it was read is not written over.
TEST(WholeFileTest, AFileThatChangedAfterItWasReadIsLeftAsItIs) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "read");
  const std::string path = (folder / "LEV1.MAP").string();
  std::string bytes, error;
  FileStamp stamp;
  ASSERT_TRUE(ReadWholeFile(path, 100, bytes, error, &stamp));
  EXPECT_TRUE(stamp.known);
  ASSERT_TRUE(ReplaceWholeFile(path, "mine", error, &stamp)) << error;
  ASSERT_TRUE(ReadWholeFile(path, 100, bytes, error, &stamp));
  folder.Write("LEV1.MAP.saving", "theirs");
  ASSERT_EQ(std::rename((folder / "LEV1.MAP.saving").c_str(), path.c_str()), 0);
  EXPECT_FALSE(ReplaceWholeFile(path, "mine again", error, &stamp));
  EXPECT_EQ(error, path + ": it changed after it was read (another program wrote it meanwhile)");
  EXPECT_EQ(folder.Read("LEV1.MAP"), "theirs");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"LEV1.MAP"});
}

// Names up to the system's limit, and a link to a file not made yet.
TEST(WholeFileTest, LongNamesAndLinksToNoFile) {
  ScratchFolder folder;
  const std::string name = std::string(250, 'L') + ".tmx";
  std::string error;
  for (const char* bytes : {"first", "second"}) {
    ASSERT_TRUE(ReplaceWholeFile((folder / name).string(), bytes, error)) << error;
    EXPECT_EQ(folder.Read(name), bytes);
  }
  std::filesystem::create_symlink("made.png", folder / "LEV1.png");
  ASSERT_TRUE(ReplaceWholeFile((folder / "LEV1.png").string(), "picture", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "LEV1.png"));
  EXPECT_EQ(folder.Read("made.png"), "picture");
}

}  // namespace
}  // namespace vell
