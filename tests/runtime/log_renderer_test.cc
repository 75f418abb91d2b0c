#include "runtime/log_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "runtime/stop.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::ScratchFolder;

class LogRendererTest : public testing::Test {
 protected:
  LogRendererTest()
      : fd_(::open((folder_ / "log.out").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600)),
        renderer_(fd_),
        console_(80, 25, renderer_) {}
  ~LogRendererTest() override { ::close(fd_); }

  std::string Finished() {
    console_.Finish();
    return folder_.Read("log.out");
  }

  ScratchFolder folder_;
  int fd_;
  LogRenderer renderer_;
  Console console_;
};

TEST_F(LogRendererTest, WritesEachLineAsPlainTextWithoutColours) {
  console_.TextColor(13);
  console_.WriteLine();
  console_.WriteLine(" \xFE Banner  ");
  console_.TextColor(14);
  console_.TextBackground(1);
  console_.ClearToEndOfLine();
  console_.Write("\xFE Completed");
  console_.GotoColumn(80);
  console_.WriteLine();
  EXPECT_EQ(Finished(), "\n \u25A0 Banner\n\u25A0 Completed\n");
}

TEST_F(LogRendererTest, DoesNotDrawLiveLines) { EXPECT_FALSE(console_.ShowsLiveLines()); }

TEST_F(LogRendererTest, ShowsALineAsItStandsWhenTheCursorLeavesIt) {
  console_.Write("progress 1");
  console_.GotoColumn(1);
  console_.ClearToEndOfLine();
  console_.WriteLine("\xFE City 4 located at 12,57.");
  EXPECT_EQ(Finished(), "\u25A0 City 4 located at 12,57.\n");
}

TEST_F(LogRendererTest, JoinsWrappedRowsIntoOneLine) {
  std::string message = "Invalid Command: " + std::string(100, 'W') + " end";
  console_.WriteLine(message);
  console_.WriteLine("next");
  EXPECT_EQ(Finished(), message + "\nnext\n");
}

TEST_F(LogRendererTest, EscapeBytesBecomeGlyphs) {
  console_.WriteLine("a\x1b[31mb");
  EXPECT_EQ(Finished(), "a\u2190[31mb\n");
}

TEST_F(LogRendererTest, FinishEndsAnUnfinishedLineThatShowsSomething) {
  console_.WriteLine("done");
  console_.Write(std::string(64, ' '));
  console_.GotoColumn(1);
  EXPECT_EQ(Finished(), "done\n");
}

TEST_F(LogRendererTest, WritesEachLineWhenItIsComplete) {
  console_.WriteLine("first");
  EXPECT_EQ(folder_.Read("log.out"), "first\n");
  console_.Write("second, ");
  console_.Write(std::string(100, 'x'));  // wraps: still one line, not yet complete
  EXPECT_EQ(folder_.Read("log.out"), "first\n");
  console_.WriteLine();
  EXPECT_EQ(folder_.Read("log.out"), "first\nsecond, " + std::string(100, 'x') + "\n");
}

TEST_F(LogRendererTest, FinishShowsTheLastLineWithoutItsEnd) {
  console_.Write("half");
  EXPECT_EQ(Finished(), "half\n");
}

// The line's own write fails, so the run stops at that line, not later.
TEST(LogRendererFailureTest, AFailedWriteIsAFatalConsoleErrorAtItsLine) {
  int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  LogRenderer renderer(fd);
  Console console(80, 25, renderer);
  console.Write("not yet a line");
  EXPECT_THROW(console.WriteLine(), FatalError);
  EXPECT_NO_THROW(console.Finish());
  ::close(fd);
}

}  // namespace
}  // namespace vell
