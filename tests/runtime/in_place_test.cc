#include "runtime/in_place.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/small_disk.h"

namespace vell {
namespace {

using test::ScratchFolder;
using test::SmallDisk;

class InPlaceTest : public testing::Test {
 protected:
  int Open(const ScratchFolder& folder, const std::string& bytes) {
    folder.Write("F.DAT", bytes);
    fd_ = ::open((folder / "F.DAT").c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd_, 0);
    return fd_;
  }
  ~InPlaceTest() override {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd_ = -1;
};

TEST_F(InPlaceTest, WritesOverTheOldBytesAndCutsOnlyWhenAsked) {
  ScratchFolder folder;
  const int fd = Open(folder, "aaaabbbbcccc");
  EXPECT_EQ(RewriteInPlace(fd, 4, "BBBB", 12, /*cut_after=*/false), 0);
  EXPECT_EQ(folder.Read("F.DAT"), "aaaaBBBBcccc");
  EXPECT_EQ(RewriteInPlace(fd, 12, "dddd", 12, /*cut_after=*/false), 0);
  EXPECT_EQ(folder.Read("F.DAT"), "aaaaBBBBccccdddd");
  EXPECT_EQ(RewriteInPlace(fd, 0, "new", 16, /*cut_after=*/true), 0);
  EXPECT_EQ(folder.Read("F.DAT"), "new");
}

// A disk that runs full in the middle of the new bytes: the old content and length come back.
TEST_F(InPlaceTest, AWriteThatRunsOutOfRoomPutsTheOldContentBack) {
  SmallDisk disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
  const std::string old(6000, 'o');
  const int fd = Open(disk.folder(), old);
  disk.Fill();
  // Its last page has room for 2192 more bytes; the rest finds none.
  EXPECT_EQ(RewriteInPlace(fd, 2000, std::string(20000, 'n'), old.size(), /*cut_after=*/true),
            ENOSPC);
  EXPECT_EQ(disk.folder().Read("F.DAT"), old);
}

}  // namespace
}  // namespace vell
