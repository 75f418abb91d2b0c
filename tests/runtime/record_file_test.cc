/*
 * Exercises RecordFile, which reads positions as record numbers of a fixed size and returns an I/O
 * code from each step. The tests open a file in one of four ways, seek, write and close, then
 * compare the bytes on disk. One object can be opened again after Close.
 */
#include "runtime/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;

TEST(RecordFileTest, WritesRecordsInPlaceAndZeroFillsAGap) {
  ScratchFolder folder;
  const std::string path = (folder / "F.DAT").string();
  RecordFile file(4);
  ASSERT_EQ(file.CreateNew(path), kIoOk);
  // Record 2 of 4 bytes starts at byte 8; the two records skipped read as zero bytes.
  ASSERT_EQ(file.Seek(2), kIoOk);
  ASSERT_EQ(file.Write("cccc"), kIoOk);
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(folder.Read("F.DAT"), std::string(8, '\0') + "cccc");

  ASSERT_EQ(file.OpenForUpdate(path), kIoOk);
  ASSERT_EQ(file.Seek(0), kIoOk);
  ASSERT_EQ(file.Write("aaaa"), kIoOk);
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(folder.Read("F.DAT"), "aaaa" + std::string(4, '\0') + "cccc");
}

TEST(RecordFileTest, OpenOrCreateKeepsAnExistingFileAndCreatesAMissingOne) {
  ScratchFolder folder;
  folder.Write("OLD.DAT", "12345678");
  RecordFile file(2);
  ASSERT_EQ(file.OpenOrCreate((folder / "OLD.DAT").string()), kIoOk);
  // With records of 2 bytes, record 1 covers bytes 2 and 3, the only ones that change.
  ASSERT_EQ(file.Seek(1), kIoOk);
  ASSERT_EQ(file.Write("xx"), kIoOk);
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(folder.Read("OLD.DAT"), "12xx5678");

  ASSERT_EQ(file.OpenOrCreate((folder / "NEW.DAT").string()), kIoOk);
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(folder.Read("NEW.DAT"), "");
}

TEST(RecordFileTest, AnExistingFileThatCannotBeOpenedIsNotReplaced) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "DIR.DAT");
  RecordFile file(2);
  EXPECT_NE(file.OpenOrCreate((folder / "DIR.DAT").string()), kIoOk);
  // Creating is meant for a missing name only; a failed open must leave what is there.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "DIR.DAT"));
  EXPECT_NE(file.CreateNew((folder / "NOFOLDER" / "X.DAT").string()), kIoOk);
}

TEST(RecordFileTest, CreateOrTruncateEmptiesAnExistingFile) {
  ScratchFolder folder;
  folder.Write("M.DAT", "old content");
  RecordFile file(3);
  ASSERT_EQ(file.CreateOrTruncate((folder / "M.DAT").string()), kIoOk);
  // Without a Seek, the first write after opening goes to record 0.
  ASSERT_EQ(file.Write("new"), kIoOk);
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(folder.Read("M.DAT"), "new");
}

TEST(RecordFileTest, OperationsOnAClosedFileGive103) {
  RecordFile file(2);
  EXPECT_EQ(file.Seek(0), kIoFileNotOpen);
  EXPECT_EQ(file.Write("ab"), kIoFileNotOpen);
  EXPECT_EQ(file.Close(), kIoFileNotOpen);
}

TEST(RecordFileTest, AWriteThatCannotBeStoredGives101) {
  RecordFile file(16);
  ASSERT_EQ(file.OpenForUpdate("/dev/full"), kIoOk);
  ASSERT_EQ(file.Seek(1), kIoOk);
  // The error must come from Write itself, not wait in a buffer until Close.
  EXPECT_EQ(file.Write("0123456789abcdef"), kIoWriteError);
}

}  // namespace
}  // namespace vell
