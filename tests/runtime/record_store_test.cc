#include "runtime/record_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;

constexpr size_t kSize = 4;

ino_t InodeOf(const std::filesystem::path& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

RecordUpdate Update(const ScratchFolder& folder, const std::string& name, uint32_t record,
                    const char* bytes) {
  RecordUpdate update;
  update.path = (folder / name).string();
  update.record_size = kSize;
  update.record = record;
  update.bytes = bytes;
  update.max_records = 3;
  return update;
}

// Each record is in its file as soon as it is stored; the version before each change is the
// spare, which takes the file's place at the next change, and is gone at the end.
TEST(RecordStoreTest, EachRecordIsInItsFileAndTheSpareGoesAtTheEnd) {
  ScratchFolder folder;
  folder.Write("F.DAT", "aaaabbbbcccc");
  const ino_t first = InodeOf(folder / "F.DAT");
  RecordStore store;
  ASSERT_TRUE(store.Store(Update(folder, "F.DAT", 0, "1111")).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "1111bbbbcccc");
  EXPECT_EQ(folder.Read(".F.DAT.spare"), "aaaabbbbcccc");
  ASSERT_TRUE(store.Store(Update(folder, "F.DAT", 2, "3333")).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "1111bbbb3333");
  EXPECT_EQ(InodeOf(folder / "F.DAT"), first);  // the old file, written into again
  ASSERT_TRUE(store.Store(Update(folder, "F.DAT", 1, "2222")).ok());
  EXPECT_EQ(folder.Read("F.DAT"), "111122223333");
  store.Finish();
  EXPECT_EQ(folder.Read("F.DAT"), "111122223333");
  EXPECT_EQ(test::NamesIn(folder.path()), std::set<std::string>{"F.DAT"});
}

// Only the file written last keeps a spare.
TEST(RecordStoreTest, ARecordForAnotherFileRemovesTheSpare) {
  ScratchFolder folder;
  folder.Write("A.DAT", "aaaa");
  folder.Write("B.DAT", "bbbb");
  RecordStore store;
  ASSERT_TRUE(store.Store(Update(folder, "A.DAT", 0, "1111")).ok());
  EXPECT_EQ(test::NamesIn(folder.path()),
            (std::set<std::string>{"A.DAT", ".A.DAT.spare", "B.DAT"}));
  ASSERT_TRUE(store.Store(Update(folder, "B.DAT", 0, "2222")).ok());
  EXPECT_EQ(test::NamesIn(folder.path()),
            (std::set<std::string>{"A.DAT", "B.DAT", ".B.DAT.spare"}));
  ASSERT_TRUE(store.Store(Update(folder, "A.DAT", 1, "3333")).ok());
  EXPECT_EQ(folder.Read("A.DAT"), "11113333");
  EXPECT_EQ(folder.Read("B.DAT"), "2222");
}

// What a run killed before its end left is removed; a file of another name is not.
TEST(RecordStoreTest, RemovesTheSpareAKilledRunLeft) {
  ScratchFolder folder;
  folder.Write("F.DAT", "aaaa");
  folder.Write(".F.DAT.spare", "left");
  folder.Write(".F.DAT.other", "kept");
  RecordStore store;
  store.RemoveLeftSpare((folder / "F.DAT").string());
  store.RemoveLeftSpare((folder / "G.DAT").string());
  EXPECT_EQ(test::NamesIn(folder.path()), (std::set<std::string>{"F.DAT", ".F.DAT.other"}));
}

// A record that would not change is not written; the file's time is brought up to date.
TEST(RecordStoreTest, AnUnchangedRecordLeavesTheFileAsItIs) {
  ScratchFolder folder;
  folder.Write("F.DAT", "aaaabbbb");
  const timespec long_ago[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder / "F.DAT").c_str(), long_ago, 0), 0);
  const ino_t inode = InodeOf(folder / "F.DAT");
  RecordStore store;
  for (int time = 0; time < 3; ++time) {
    ASSERT_TRUE(store.Store(Update(folder, "F.DAT", 1, "bbbb")).ok());
  }
  EXPECT_EQ(InodeOf(folder / "F.DAT"), inode);
  struct stat status = {};
  ASSERT_EQ(stat((folder / "F.DAT").c_str(), &status), 0);
  EXPECT_GT(status.st_mtim.tv_sec, 1000);
  EXPECT_EQ(test::NamesIn(folder.path()), std::set<std::string>{"F.DAT"});
}

}  // namespace
}  // namespace vell
