/*
 * Runs console output through a LogRenderer into a file and compares the bytes that arrive there.
 * A line becomes log text when the console moves on to the next one, so text overwritten in place
 * before that does not appear. Finish sends what is still open or held. In the held mode lines
 * gather until BlockDone, Finish or 64 KiB, and the log must end up the same as when each line is
 * sent at once.
 */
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
    // Finish must come before the read: a line without its end reaches the file only then.
    console_.Finish();
    return folder_.Read("log.out");
  }

  // Members are built in this order: the folder before the file opened in it, the descriptor
  // before the renderer that writes to it, the renderer before the console that drives it.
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
  // Moving the cursor to the last column adds no blanks to the log, and the two after "Banner" are
  // dropped as well.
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
  // 17 + 100 + 4 characters make 121, more than the 80 columns, so the message takes two rows on
  // the console.
  std::string message = "Invalid Command: " + std::string(100, 'W') + " end";
  console_.WriteLine(message);
  console_.WriteLine("next");
  EXPECT_EQ(Finished(), message + "\nnext\n");
}

TEST_F(LogRendererTest, EscapeBytesBecomeGlyphs) {
  // Byte 0x1B comes out as an arrow, so text from a message cannot start a terminal colour
  // sequence.
  console_.WriteLine("a\x1b[31mb");
  EXPECT_EQ(Finished(), "a\u2190[31mb\n");
}

TEST_F(LogRendererTest, FinishEndsAnUnfinishedLineThatShowsSomething) {
  console_.WriteLine("done");
  // Blanks alone show nothing, so Finish must not add an empty line for them.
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
  // The failure was already thrown once; finishing afterwards must not throw again.
  EXPECT_NO_THROW(console.Finish());
  ::close(fd);
}

// The same console work, its log sent line by line and held until a block is done.
TEST(LogRendererHeldTest, HoldsTheLinesUntilABlockIsDoneAndWritesTheSameBytes) {
  ScratchFolder folder;
  std::string logs[2];
  std::string before_flush;  // the log sent line by line, where the held one is flushed
  // The order matters: the first pass fills before_flush, which the held pass compares with.
  for (LogLines lines : {LogLines::kSentAtOnce, LogLines::kHeldForEachBlock}) {
    const std::string name = lines == LogLines::kSentAtOnce ? "at-once.out" : "held.out";
    const int fd = ::open((folder / name).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    LogRenderer renderer(fd, /*colors=*/true, lines);
    Console console(80, 25, renderer);
    console.TextColor(13);
    console.WriteLine(" \xFE Banner");
    console.Write("progress");
    console.GotoColumn(1);
    console.ClearToEndOfLine();
    console.WriteLine("\xFE City 4 located at 12,57.");
    if (lines == LogLines::kHeldForEachBlock) {
      EXPECT_EQ(folder.Read(name), "");
      console.BlockDone();
      EXPECT_EQ(folder.Read(name), before_flush);
    } else {
      before_flush = folder.Read(name);
    }
    console.Write(std::string(100, 'x'));
    console.WriteLine();
    console.Finish();
    ::close(fd);
    logs[lines == LogLines::kSentAtOnce ? 0 : 1] = folder.Read(name);
  }
  EXPECT_FALSE(logs[0].empty());
  EXPECT_EQ(logs[1], logs[0]);
}

// However long no block ends, the lines held stay within 64 KiB.
TEST(LogRendererHeldTest, SendsWhatItHoldsAtSixtyFourKibibytes) {
  ScratchFolder folder;
  const int fd = ::open((folder / "log.out").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  LogRenderer renderer(fd, /*colors=*/false, LogLines::kHeldForEachBlock);
  Console console(80, 25, renderer);
  const std::string line(63, 'x');  // 64 bytes with its line end
  // 1023 lines of 64 bytes are 65472, just under the limit; the next one makes 65536 and sends
  // them all.
  for (int i = 0; i < 1023; ++i) console.WriteLine(line);
  EXPECT_EQ(folder.Read("log.out"), "");
  console.WriteLine(line);
  EXPECT_EQ(folder.Read("log.out").size(), 65536u);
  console.Finish();
  ::close(fd);
}

}  // namespace
}  // namespace vell
