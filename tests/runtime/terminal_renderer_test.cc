/*
 * Drives a console with a terminal renderer behind it, captures the bytes the renderer sends to a
 * file descriptor, and judges them. Most tests write through the console, call Flush or Finish,
 * then either inspect the raw bytes or replay them in a terminal emulator and compare its screen
 * with the console's own cells. The bytes must be flushed before they are read, since updates may
 * be held back. The last tests cover the size reported for a descriptor and an output that refuses
 * every write.
 */
#include "runtime/terminal_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <random>
#include <string>

#include "runtime/console.h"
#include "runtime/stop.h"
#include "support/scratch.h"
#include "support/screen_snapshot.h"
#include "support/vterm_screen.h"

namespace vell {
namespace {

using test::Difference;
using test::ScratchFolder;
using test::SnapshotOf;
using test::VtermScreen;

// A terminal renderer whose output goes to a file, read back for a terminal emulator.
class RenderedConsole {
 public:
  RenderedConsole(int width, int height)
      : fd_(::open((folder_ / "terminal.out").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600)),
        renderer_(fd_, width),
        console_(width, height, renderer_) {}
  ~RenderedConsole() { ::close(fd_); }

  Console& console() { return console_; }
  TerminalRenderer& renderer() { return renderer_; }
  std::string Sent() const { return folder_.Read("terminal.out"); }

 private:
  // The order of these members matters, as they are built in it: the folder must exist before the
  // file is opened, the renderer takes the descriptor, and the console takes the renderer.
  ScratchFolder folder_;
  int fd_;
  TerminalRenderer renderer_;
  Console console_;
};

// Replays everything sent since the start in a new emulator of the console's size, so an error in
// any earlier update that is still visible shows up too. Call Finish on the console first; an
// empty result means both screens match.
std::string ShownDifference(RenderedConsole& rendered) {
  VtermScreen terminal(rendered.console().width(), rendered.console().height());
  terminal.Feed(rendered.Sent());
  return Difference(SnapshotOf(rendered.console()), terminal.Snapshot());
}

TEST(TerminalRendererTest, TheTerminalShowsWhatTheModelHolds) {
  RenderedConsole rendered(80, 25);
  Console& console = rendered.console();
  console.TextColor(13);
  console.WriteLine(" \xFE Banner");
  console.TextColor(14);
  console.TextBackground(1);
  // Fills the row with background 1 before the text goes over it, so the comparison also covers
  // blank cells that differ by colour alone.
  console.ClearToEndOfLine();
  console.Write("\xFE Converting:     (X:   )  (Y:   )");
  console.TextColor(13);
  // Column 22 is the first blank after "(X:", which takes columns 19 to 21.
  console.GotoColumn(22);
  console.Write("7");
  console.TextBackground(0);
  console.GotoColumn(1);
  console.Finish();
  EXPECT_EQ(ShownDifference(rendered), "");
}

TEST(TerminalRendererTest, RandomConsoleUseEndsOnTheSameScreen) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // Odd seeds get 80 columns and even ones 33; multiples of three get 7 rows and the others 25.
    // Seed 6 thus runs on 33 by 7.
    RenderedConsole rendered(seed % 2 ? 80 : 33, seed % 3 ? 25 : 7);
    Console& console = rendered.console();
    std::mt19937 random(seed);
    // Gives 0 to n - 1. The plain remainder is used because the standard fixes the output of
    // mt19937 but not that of its distributions, so a seed replays the same steps with every
    // library.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 400; ++step) {
      // Values 7 and 8 both fall to the default, so about two steps in nine write text.
      switch (pick(9)) {
        case 0:
          console.TextColor(static_cast<uint8_t>(pick(256)));
          break;
        case 1:
          console.TextBackground(static_cast<uint8_t>(pick(16)));
          break;
        case 2:
          // At width 80 this gives 0 to 82, so columns beyond the row are asked for as well.
          console.GotoColumn(pick(console.width() + 3));
          break;
        case 3:
          console.ClearToEndOfLine();
          break;
        case 4:
          console.WriteLine();
          break;
        case 5:
          console.WriteNumber(pick(2000) - 1000);
          break;
        case 6:
          // Flushing at random moments makes the renderer continue from many different half-drawn
          // screens.
          rendered.renderer().Flush(console);
          break;
        default: {
          std::string text;
          int length = pick(40);
          for (int i = 0; i < length; ++i) {
            // Mostly letters and blanks, with every other byte now and then.
            int kind = pick(10);
            // Kinds 0 to 5 give a letter, 6 and 7 a blank, 8 and 9 any byte, control bytes
            // included.
            text += static_cast<char>(kind < 6 ? 'a' + pick(26) : kind < 8 ? ' ' : pick(256));
          }
          console.Write(text);
        }
      }
    }
    console.Finish();
    ASSERT_EQ(ShownDifference(rendered), "") << "seed " << seed;
  }
}

// A prompt or earlier output on the row where the cursor stands at start stays: the first
// rows drawn (the banner's empty line) erase nothing.
TEST(TerminalRendererTest, LeavesTheStartRowAsTheTerminalShowsIt) {
  RenderedConsole rendered(80, 25);
  Console& console = rendered.console();
  console.TextColor(13);
  console.WriteLine();
  console.WriteLine(" \xFE Banner");
  console.Finish();
  const std::string sent = rendered.Sent();
  // Without a line feed, find returns npos and the whole output counts as the first row.
  const std::string first_row = sent.substr(0, sent.find('\n'));
  EXPECT_EQ(first_row.find('\x1b'), std::string::npos) << first_row;
  VtermScreen terminal(80, 25);
  // Stands for a shell prompt already on the row, with the cursor left after it.
  terminal.Feed("$ ");
  terminal.Feed(sent);
  EXPECT_EQ(terminal.Snapshot().RowText(1), "$");
  EXPECT_EQ(terminal.Snapshot().RowText(2), " \u25A0 Banner");
}

TEST(TerminalRendererTest, AFlushWithNothingChangedSendsNothing) {
  RenderedConsole rendered(80, 25);
  Console& console = rendered.console();
  console.Write("progress");
  console.Flush();
  const size_t sent = rendered.Sent().size();
  // Without this, a renderer that never sends anything would pass the equality below.
  ASSERT_GT(sent, 0u);
  console.Flush();
  console.TextColor(14);  // no cell changes with the colour alone
  console.Flush();
  EXPECT_EQ(rendered.Sent().size(), sent);
  console.Write("!");
  console.Flush();
  EXPECT_GT(rendered.Sent().size(), sent);
}

TEST(TerminalRendererTest, SendsOnlyTheDifferenceSinceTheLastFlush) {
  RenderedConsole rendered(80, 25);
  Console& console = rendered.console();
  console.Write(std::string(60, 'a'));
  console.Flush();
  size_t before = rendered.Sent().size();
  console.GotoColumn(31);
  console.Write("b");
  console.GotoColumn(1);
  console.Flush();
  std::string update = rendered.Sent().substr(before);
  // Twelve bytes leave room for a move, one letter and a move back: ESC[31G, b and ESC[1G take 5 +
  // 1 + 4 = 10. Sending the row again would take over 60.
  EXPECT_LE(update.size(), 12u) << update;
  EXPECT_NE(update.find('b'), std::string::npos);
  EXPECT_EQ(update.find('a'), std::string::npos);
}

TEST(TerminalRendererTest, RapidUpdatesAreNotAllSent) {
  RenderedConsole rendered(80, 25);
  Console& console = rendered.console();
  for (int i = 0; i < 20000; ++i) {
    console.GotoColumn(31);
    console.WriteNumber(i % 100 + 1);
    console.GotoColumn(1);
  }
  // Updates may be skipped, but the last state may not: Finish has to bring the terminal up to
  // date before the screens are compared.
  console.Finish();
  // Drawn on every update this would be some 160 KB.
  EXPECT_LT(rendered.Sent().size(), 20000u);
  EXPECT_EQ(ShownDifference(rendered), "");
}

TEST(TerminalRendererTest, NeverSendsAControlByteOfTheText) {
  RenderedConsole rendered(80, 25);
  Console& console = rendered.console();
  std::string every_byte;
  for (int b = 0; b < 256; ++b) {
    // The bell, backspace, line feed and carriage return are left out. The 252 bytes that remain
    // are longer than three rows of 80.
    if (b != 7 && b != 8 && b != 10 && b != 13) every_byte += static_cast<char>(b);
  }
  console.WriteLine(every_byte);
  console.Finish();
  std::string sent = rendered.Sent();
  for (size_t i = 0; i < sent.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(sent[i]);
    if (c == 0x1B) {
      // Only the renderer's own sequences: CSI, parameters, one final letter.
      ASSERT_LT(i + 1, sent.size());
      EXPECT_EQ(sent[i + 1], '[');
      size_t j = i + 2;
      while (j < sent.size() && (isdigit(static_cast<unsigned char>(sent[j])) || sent[j] == ';'))
        ++j;
      ASSERT_LT(j, sent.size());
      // The final letters allowed are m for colours, G for a column and K for erasing in the row.
      EXPECT_NE(std::string("mGK").find(sent[j]), std::string::npos) << sent.substr(i, j - i + 1);
      // Continues at the final letter, which the loop's own step then passes.
      i = j;
    } else {
      EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << "byte " << int{c} << " at " << i;
    }
  }
  EXPECT_EQ(ShownDifference(rendered), "");
}

TEST(TerminalRendererTest, SendsTheAnsiColourOfEachConsoleColour) {
  // Console colours count blue, green, red; ANSI colours red, green, blue.
  const int ansi_foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int ansi_background[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int color = 0; color < 16; ++color) {
    // A new console for each colour, so that no colour set earlier affects what is sent.
    RenderedConsole rendered(80, 25);
    rendered.console().TextColor(static_cast<uint8_t>(color));
    rendered.console().TextBackground(static_cast<uint8_t>(color % 8));
    rendered.console().Write("x");
    rendered.console().Flush();
    // Colour 9 expects ESC[0;94;44m and then x: a reset, bright blue, and background 9 % 8 = 1,
    // which is blue.
    std::string expected = "\x1b[0;" + std::to_string(ansi_foreground[color]) + ";" +
                           std::to_string(ansi_background[color % 8]) + "mx";
    EXPECT_NE(rendered.Sent().find(expected), std::string::npos) << "colour " << color;
  }
}

TEST(TerminalRendererTest, FinishRestoresTheDefaultColours) {
  RenderedConsole rendered(80, 25);
  rendered.console().TextColor(14);
  rendered.console().TextBackground(1);
  rendered.console().Write("x");
  rendered.console().Finish();
  std::string sent = rendered.Sent();
  EXPECT_EQ(sent.substr(sent.size() - 4), "\x1b[0m");
}

TEST(TerminalSizeTest, ATerminalThatReportsNoSizeIsEightyByTwentyFive) {
  int master = -1;
  int terminal = -1;
  winsize none = {};  // a pseudo-terminal whose size was never set reports 0 by 0
  ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, &none), 0);
  EXPECT_EQ(TerminalWidth(terminal), 80);
  EXPECT_EQ(TerminalHeight(terminal), 25);
  winsize size = {};
  size.ws_col = 132;
  size.ws_row = 43;
  // The same descriptor now has to give the new size, so a size remembered from the first call
  // would fail here.
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
  EXPECT_EQ(TerminalWidth(terminal), 132);
  EXPECT_EQ(TerminalHeight(terminal), 43);
  close(master);
  close(terminal);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);  // no terminal at all
  EXPECT_EQ(TerminalWidth(pipe_ends[1]), 80);
  EXPECT_EQ(TerminalHeight(pipe_ends[1]), 25);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

TEST(TerminalRendererTest, AWriteThatFailsIsAFatalConsoleError) {
  // Every write to this device fails with "no space left", which gives a write error without
  // filling a disk.
  int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  TerminalRenderer renderer(fd, 80);
  Console console(80, 25, renderer);
  try {
    console.WriteLine("lost");
    FAIL() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code, kIoWriteError);
    EXPECT_EQ(error.site.segment, 4);
  }
  // Once failed, the output stays quiet: a report of the failure cannot fail again.
  EXPECT_NO_THROW(console.WriteLine("also lost"));
  EXPECT_NO_THROW(console.Finish());
  ::close(fd);
}

}  // namespace
}  // namespace vell
