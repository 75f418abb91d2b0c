// The log renderer in colour: --color=always into a pipe.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "runtime/log_renderer.h"
#include "support/scratch.h"

namespace vell {
namespace {

// What the renderer writes for what `draw` does on a console of 20 columns.
template <typename Draw>
std::string Rendered(Draw draw) {
  // Declared first so that the folder outlasts the descriptor and the file is still there to read.
  test::ScratchFolder folder;
  const int fd = ::open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  {
    // The inner scope ends the console and then the renderer while fd is still open, and before
    // the output is read back.
    LogRenderer renderer(fd, /*colors=*/true);
    Console console(20, 5, renderer);
    draw(console);
    console.Finish();
  }
  ::close(fd);
  return folder.Read("out");
}

// Each change of colour starts from a reset, so the blue background ends at the green dot without
// a code of its own. The two grey blanks at the end of the row are dropped, and code 37 first
// appears at "plain?".
TEST(ColorLogTest, LinesInAnsiColoursWithoutCursorMoves) {
  EXPECT_EQ(Rendered([](Console& console) {
              console.TextColor(kYellow);
              console.WriteLine("Heading");
              console.TextColor(kLightCyan);
              console.TextBackground(kBlue);
              console.Write("\xF7\xF7");
              console.ScreenBackground();
              console.TextColor(kGreen);
              console.Write("\xFA");
              console.TextColor(kLightGrey);
              console.WriteLine("  ");
              console.WriteLine("plain?");
            }),
            "\x1b[0;93mHeading\x1b[0m\n"
            "\x1b[0;96;44m\u2248\u2248\x1b[0;32m\u00B7\x1b[0m\n"
            "\x1b[0;37mplain?\x1b[0m\n");
}

// The red blanks show, so they stay, while the three after them are dropped. The 25 x's fill one
// row of 20 and 5 cells of the next, yet come out unbroken, with a line end that the drawing never
// wrote.
TEST(ColorLogTest, BlanksOnABackgroundAreKeptAndWrappedRowsMakeOneLine) {
  EXPECT_EQ(Rendered([](Console& console) {
              console.TextBackground(kRed);
              console.Write("  ");
              console.ScreenBackground();
              console.WriteLine("   ");
              console.Write(std::string(25, 'x'));
            }),
            "\x1b[0;41m  \x1b[0m\n" + std::string(25, 'x') + "\n");
}

}  // namespace
}  // namespace vell
