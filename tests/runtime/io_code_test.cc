/*
 * Checks how I/O results travel through the runtime: errno values become codes, PendingIo holds a
 * failure until it is asked for, and CheckIo throws a FatalError that FatalReport can put into
 * words.
 */
#include "runtime/io_code.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "runtime/stop.h"

namespace vell {
namespace {

TEST(FatalReportTest, ShowsTheCodeInThreeDigitsAndTheSiteInHex) {
  EXPECT_EQ(FatalReport(FatalError{2, CheckSite{1, 1}}), "Runtime error 002 at 0001:0001.");
  EXPECT_EQ(FatalReport(FatalError{101, CheckSite{0x3, 0xAB}}), "Runtime error 101 at 0003:00AB.");
}

TEST(IoCheckTest, OnlyANonZeroCodeIsFatal) {
  EXPECT_NO_THROW(CheckIo(kIoOk, CheckSite{1, 1}));
  try {
    CheckIo(101, CheckSite{2, 3});
    FAIL() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code, 101);
    EXPECT_EQ(error.site.segment, 2);
    EXPECT_EQ(error.site.offset, 3);
  }
}

TEST(PendingIoTest, KeepsTheLastFailureUntilTheResultIsTaken) {
  PendingIo pending;
  pending.Note(kIoOk);
  pending.Note(kIoAccessDenied);
  pending.Note(kIoOk);
  pending.Note(kIoFileNotOpen);
  pending.Note(kIoOk);
  // The second failure replaced the first, and the successes around them erased nothing; taking
  // the result resets it to kIoOk.
  EXPECT_EQ(pending.Result(), kIoFileNotOpen);
  EXPECT_EQ(pending.Result(), kIoOk);
}

TEST(IoCodeTest, MapsSystemErrors) {
  EXPECT_EQ(IoCodeFromErrno(ENOENT, kIoReadError), kIoFileNotFound);
  EXPECT_EQ(IoCodeFromErrno(ENOTDIR, kIoReadError), kIoPathNotFound);
  EXPECT_EQ(IoCodeFromErrno(EACCES, kIoReadError), kIoAccessDenied);
  // EIO and ENOSPC come back as the fallback the caller passed in.
  EXPECT_EQ(IoCodeFromErrno(EIO, kIoReadError), kIoReadError);
  EXPECT_EQ(IoCodeFromErrno(ENOSPC, kIoWriteError), kIoWriteError);
}

}  // namespace
}  // namespace vell
