#include "runtime/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;

constexpr size_t kSize = 4;

struct stat StatusOf(const std::filesystem::path& path) {
  struct stat status = {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

// Record `record` ("rrrr") into the record file F.DAT of `folder`, of at most three records.
FileOutcome Store(const ScratchFolder& folder, uint32_t record, const char* bytes = "rrrr",
                  bool whole_file = false, FileIdentity map_source = {}) {
  RecordUpdate update;
  update.path = (folder / "F.DAT").string();
  update.record_size = kSize;
  update.record = record;
  update.bytes = bytes;
  update.whole_file = whole_file;
  update.max_records = 3;
  update.map_source = map_source;
  return ReplaceRecord(update);
}

TEST(ReplaceFileTest, ReplacesTheFileWithTheRecordChangedAndTheRestKept) {
  ScratchFolder folder;
  folder.Write("F.DAT", "aaaabbbbcccc");
  const ino_t before = StatusOf(folder / "F.DAT").st_ino;
  EXPECT_TRUE(Store(folder, 1).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "aaaarrrrcccc");
  EXPECT_NE(StatusOf(folder / "F.DAT").st_ino, before);
  EXPECT_EQ(test::NamesIn(folder.path()), std::set<std::string>{"F.DAT"});
}

TEST(ReplaceFileTest, ARecordPastTheEndLengthensTheFileWithZeroBytes) {
  ScratchFolder folder;
  folder.Write("F.DAT", "aaaa");
  EXPECT_TRUE(Store(folder, 2).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "aaaa" + std::string(4, '\0') + "rrrr");
  EXPECT_TRUE(Store(folder, 0, "nnnn", /*whole_file=*/false).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "nnnn" + std::string(4, '\0') + "rrrr");
}

TEST(ReplaceFileTest, ANewFileHasTheModeTheUmaskGives) {
  ScratchFolder folder;
  const mode_t old_mask = umask(027);
  EXPECT_TRUE(Store(folder, 1).ok());
  umask(old_mask);
  EXPECT_EQ(folder.Read("F.DAT"), std::string(4, '\0') + "rrrr");
  EXPECT_EQ(StatusOf(folder / "F.DAT").st_mode & 07777, 0640u);
  EXPECT_EQ(test::NamesIn(folder.path()), std::set<std::string>{"F.DAT"});
}

TEST(ReplaceFileTest, KeepsTheModeAndTheOwner) {
  ScratchFolder folder;
  folder.Write("F.DAT", "aaaa");
  ASSERT_EQ(chmod((folder / "F.DAT").c_str(), 0604), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((folder / "F.DAT").c_str(), 65534, 65534), 0);
  }
  EXPECT_TRUE(Store(folder, 0).ok());
  const struct stat after = StatusOf(folder / "F.DAT");
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
  }
}

TEST(ReplaceFileTest, FollowsASymbolicLinkAndKeepsIt) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "real");
  folder.Write("real/F.DAT", "aaaabbbb");
  std::filesystem::create_symlink("real/F.DAT", folder / "F.DAT");
  EXPECT_TRUE(Store(folder, 1).ok());
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "F.DAT"));
  EXPECT_EQ(folder.Read("real/F.DAT"), "aaaarrrr");
  EXPECT_EQ(test::NamesIn(folder.path()), (std::set<std::string>{"F.DAT", "real"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "real"),
                          std::filesystem::directory_iterator()),
            1);
}

// Updated in place: every name of a file with several keeps showing the same file, a file
// longer than its kind allows keeps its extra bytes, a device is written as it is.
TEST(ReplaceFileTest, UpdatesInPlaceWhatReplacingWouldChange) {
  ScratchFolder folder;
  folder.Write("F.DAT", "aaaabbbb");
  std::filesystem::create_hard_link(folder / "F.DAT", folder / "OTHER.DAT");
  EXPECT_TRUE(Store(folder, 1).ok());
  EXPECT_EQ(folder.Read("OTHER.DAT"), "aaaarrrr");
  EXPECT_EQ(StatusOf(folder / "F.DAT").st_ino, StatusOf(folder / "OTHER.DAT").st_ino);
  std::filesystem::remove(folder / "OTHER.DAT");

  folder.Write("F.DAT", "aaaabbbbccccdddd");  // four records, where three at most belong
  const ino_t inode = StatusOf(folder / "F.DAT").st_ino;
  EXPECT_TRUE(Store(folder, 0).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "rrrrbbbbccccdddd");
  EXPECT_EQ(StatusOf(folder / "F.DAT").st_ino, inode);

  std::filesystem::remove(folder / "F.DAT");
  std::filesystem::create_symlink("/dev/full", folder / "F.DAT");
  const FileOutcome full = Store(folder, 0);
  EXPECT_EQ(full.failed, FileStep::kWrite);
  EXPECT_EQ(full.code, kIoWriteError);
}

// A user who may write the file, but not its folder: no temporary file can be made there.
TEST(ReplaceFileTest, AFolderThatCannotBeWrittenMeansAnUpdateInPlace) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "locked");
  folder.Write("locked/F.DAT", "aaaabbbb");
  ASSERT_EQ(chmod((folder / "locked/F.DAT").c_str(), 0666), 0);
  ASSERT_EQ(chmod((folder / "locked").c_str(), 0555), 0);
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  const ino_t inode = StatusOf(folder / "locked/F.DAT").st_ino;
  const pid_t pid = fork();
  if (pid == 0) {
    // As root, become a user whom the folder's mode applies to.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    RecordUpdate update;
    update.path = (folder / "locked/F.DAT").string();
    update.record_size = kSize;
    update.record = 1;
    update.bytes = "rrrr";
    update.max_records = 3;
    _exit(ReplaceRecord(update).ok() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  chmod((folder / "locked").c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.Read("locked/F.DAT"), "aaaarrrr");
  EXPECT_EQ(StatusOf(folder / "locked/F.DAT").st_ino, inode);
}

// Rewriting the same bytes would change nothing: the file stays the same file, only its time
// is brought up to date.
TEST(ReplaceFileTest, AnUnchangedRecordIsNotRewritten) {
  ScratchFolder folder;
  folder.Write("F.DAT", "aaaarrrr");
  const timespec long_ago[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder / "F.DAT").c_str(), long_ago, 0), 0);
  const ino_t inode = StatusOf(folder / "F.DAT").st_ino;
  EXPECT_TRUE(Store(folder, 1).ok());
  const struct stat after = StatusOf(folder / "F.DAT");
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_GT(after.st_mtim.tv_sec, 1000);
}

TEST(ReplaceFileTest, AWholeFileIsExactlyItsRecord) {
  ScratchFolder folder;
  folder.Write("F.DAT", std::string(100, 'o'));
  EXPECT_TRUE(Store(folder, 0, "wwww", /*whole_file=*/true).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "wwww");
  EXPECT_EQ(test::NamesIn(folder.path()), std::set<std::string>{"F.DAT"});
}

// A link that leads to no file yet: the file is made where it leads, whatever its kind, and
// the link stays.
TEST(ReplaceFileTest, ALinkToNothing) {
  ScratchFolder folder;
  std::filesystem::create_symlink("made.dat", folder / "F.DAT");
  EXPECT_TRUE(Store(folder, 1).ok());
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "F.DAT"));
  EXPECT_EQ(folder.Read("made.dat"), std::string(4, '\0') + "rrrr");
  std::filesystem::remove(folder / "made.dat");
  EXPECT_TRUE(Store(folder, 0, "wwww", /*whole_file=*/true).ok());
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "F.DAT"));
  EXPECT_EQ(folder.Read("made.dat"), "wwww");
  EXPECT_EQ(test::NamesIn(folder.path()), (std::set<std::string>{"F.DAT", "made.dat"}));
}

// A whole file with a second name is written where it stands, and cut only after its new
// content: both names show it.
TEST(ReplaceFileTest, AWholeFileInPlaceIsCutAfterItIsWritten) {
  ScratchFolder folder;
  folder.Write("F.DAT", std::string(10, 'o'));
  std::filesystem::create_hard_link(folder / "F.DAT", folder / "OTHER.DAT");
  EXPECT_TRUE(Store(folder, 0, "wwww", /*whole_file=*/true).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "wwww");
  EXPECT_EQ(folder.Read("OTHER.DAT"), "wwww");
}

TEST(ReplaceFileTest, NeverWritesTheMapSource) {
  ScratchFolder folder;
  folder.Write("F.DAT", "DEFMAP\r\n");
  const int fd = open((folder / "F.DAT").c_str(), O_RDONLY);
  const FileIdentity map_source = IdentityOf(fd);
  close(fd);
  for (bool whole_file : {false, true}) {
    const FileOutcome outcome = Store(folder, 0, "wwww", whole_file, map_source);
    EXPECT_EQ(outcome.failed, FileStep::kOpen);
    EXPECT_EQ(outcome.code, kIoAccessDenied);
    EXPECT_EQ(folder.Read("F.DAT"), "DEFMAP\r\n");
  }
}

TEST(ReplaceFileTest, AFileThatCannotBeOpenedIsAFailedOpen) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "F.DAT");
  EXPECT_EQ(Store(folder, 0).failed, FileStep::kOpen);
  EXPECT_EQ(Store(folder, 0, "wwww", /*whole_file=*/true).failed, FileStep::kOpen);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "F.DAT"));
}

}  // namespace
}  // namespace vell
