/*
 * Drives a console through an in-memory screen and checks the cursor, the cells and the text of
 * rows after each step. Positions count from 1, and At takes the column before the row. Colours
 * set on the console apply to what is drawn or blanked afterwards, so the order of colour calls
 * and writes matters in these tests. Each test makes its own screen, but a Ctrl-Break request is
 * made outside any console and has to be used up by the test that makes it.
 */
#include "runtime/console.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/ctrl_break.h"
#include "runtime/stop.h"
#include "runtime/virtual_screen.h"

namespace vell {
namespace {

// The far corner is checked because nothing has been drawn there: an untouched cell is a blank
// with the screen colour as both text and background.
TEST(ConsoleTest, StartsBlankInTheScreenColoursAtTheTopLeft) {
  VirtualScreen screen;
  const Console& console = screen.console();
  EXPECT_EQ(console.width(), 80);
  EXPECT_EQ(console.height(), 25);
  EXPECT_EQ(console.column(), 1);
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.At(80, 25), (Cell{' ', Attr{kScreenColor, kScreenColor, false}}));
}

// 143 is 8 * 16 + 15, so it gives colour 15 with blink; 16 gives colour 0 with blink. Going back
// to 13 turns blink off. Background 9 becomes 1 and leaves the text colour alone.
TEST(ConsoleTest, TextColourIsModSixteenWithBlinkAboveFifteenAndBackgroundModEight) {
  VirtualScreen screen;
  Console& console = screen.console();
  console.TextBackground(2);
  console.TextColor(16);
  EXPECT_EQ(console.attr(), (Attr{0, 2, true}));
  console.TextColor(143);
  EXPECT_EQ(console.attr(), (Attr{15, 2, true}));
  console.TextColor(13);
  EXPECT_EQ(console.attr(), (Attr{13, 2, false}));
  console.TextBackground(9);
  EXPECT_EQ(console.attr(), (Attr{13, 1, false}));
  console.TextColor(255);
  EXPECT_EQ(console.attr(), (Attr{15, 1, true}));
}

TEST(ConsoleTest, DrawsInTheCurrentAttribute) {
  VirtualScreen screen;
  Console& console = screen.console();
  console.TextColor(14);
  console.TextBackground(1);
  console.Write("Hi");
  EXPECT_EQ(console.At(1, 1), (Cell{'H', Attr{14, 1, false}}));
  EXPECT_EQ(console.At(2, 1), (Cell{'i', Attr{14, 1, false}}));
  EXPECT_EQ(console.column(), 3);
}

// The 80th character wraps the cursor at once to row 2, so the line end that follows closes an
// empty row 2 and "next" lands on row 3. RowText leaves off the blanks at the end of a row.
TEST(ConsoleTest, EightyCharactersAndALineEndLeaveAnEmptyLine) {
  VirtualScreen screen;
  Console& console = screen.console();
  console.Write(std::string(80, 'x'));
  EXPECT_EQ(console.column(), 1);
  EXPECT_EQ(console.row(), 2);
  console.WriteLine("");
  console.Write("next");
  EXPECT_EQ(screen.RowText(1), std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(2), "");
  EXPECT_EQ(screen.RowText(3), "next");
}

// After X the cursor is in column 2, and the line feed keeps it there. The first backspace reaches
// column 1, the other two do nothing, and Y moves the cursor back to 2.
TEST(ConsoleTest, ControlBytesMoveTheCursor) {
  VirtualScreen screen;
  Console& console = screen.console();
  console.Write("abc\rX");  // CR: to column 1
  EXPECT_EQ(screen.RowText(1), "Xbc");
  console.Write("\n");  // LF: down one row, column kept
  EXPECT_EQ(console.row(), 2);
  EXPECT_EQ(console.column(), 2);
  console.Write("\b\b\bY");  // backspace stops at column 1
  EXPECT_EQ(screen.RowText(2), "Y");
  console.Write("\a");  // the bell draws nothing
  EXPECT_EQ(console.column(), 2);
  EXPECT_EQ(screen.RowText(2), "Y");
}

// An escape sequence in the text is drawn glyph by glyph and has no effect as a colour command.
TEST(ConsoleTest, OtherControlBytesAreDrawnAsGlyphs) {
  VirtualScreen screen;
  screen.console().Write("\x1b[31m\x01");
  EXPECT_EQ(screen.RowText(1), "\xE2\x86\x90[31m\xE2\x98\xBA");  // "←[31m☺"
}

// The background changes after "three" is drawn, so only the row that scrolls in gets it. The
// cursor stays on row 3, now blank, while the old row 3 moves up with its colours.
TEST(ConsoleTest, WritingOnTheBottomRowScrollsAndBlanksTheNewRowInTheCurrentAttribute) {
  VirtualScreen screen(10, 3);
  Console& console = screen.console();
  console.WriteLine("one");
  console.WriteLine("two");
  console.Write("three");
  console.TextBackground(4);
  console.WriteLine();
  EXPECT_EQ(screen.RowText(1), "two");
  EXPECT_EQ(screen.RowText(2), "three");
  EXPECT_EQ(screen.RowText(3), "");
  EXPECT_EQ(console.row(), 3);
  EXPECT_EQ(console.At(10, 3).attr.background, 4);
  EXPECT_EQ(console.At(10, 2).attr.background, kScreenColor);
}

// "abcd" and "efgh" fill both rows; the wrap after h scrolls "abcd" away, and "ij" leaves the
// cursor in column 3.
TEST(ConsoleTest, WrappingOnTheBottomRowScrolls) {
  VirtualScreen screen(4, 2);
  Console& console = screen.console();
  console.Write("abcdefghij");
  EXPECT_EQ(screen.RowText(1), "efgh");
  EXPECT_EQ(screen.RowText(2), "ij");
  EXPECT_EQ(console.column(), 3);
}

// The cell under the cursor is cleared too: columns 3 to 80 turn blank on background 1, while
// column 2 keeps its letter and colours.
TEST(ConsoleTest, ClearToEndOfLineUsesTheCurrentAttributeAndKeepsTheCursor) {
  VirtualScreen screen;
  Console& console = screen.console();
  console.Write("abcdef");
  console.GotoColumn(3);
  console.TextBackground(1);
  console.ClearToEndOfLine();
  EXPECT_EQ(screen.RowText(1), "ab");
  EXPECT_EQ(console.column(), 3);
  EXPECT_EQ(console.At(2, 1).attr.background, kScreenColor);
  EXPECT_EQ(console.At(3, 1), (Cell{' ', Attr{kScreenColor, 1, false}}));
  EXPECT_EQ(console.At(80, 1), (Cell{' ', Attr{kScreenColor, 1, false}}));
}

// A column outside 1 to 80 leaves the cursor where it was; it is not moved to the nearest edge.
TEST(ConsoleTest, GotoColumnIgnoresZeroAndColumnsOffTheScreen) {
  VirtualScreen screen;
  Console& console = screen.console();
  console.GotoColumn(31);
  EXPECT_EQ(console.column(), 31);
  console.GotoColumn(0);
  EXPECT_EQ(console.column(), 31);
  console.GotoColumn(81);
  EXPECT_EQ(console.column(), 31);
  console.GotoColumn(-1);
  EXPECT_EQ(console.column(), 31);
  console.GotoColumn(80);
  EXPECT_EQ(console.column(), 80);
}

TEST(ConsoleTest, WritesNumbersInDecimalWithoutPadding) {
  VirtualScreen screen;
  Console& console = screen.console();
  console.WriteNumber(0);
  console.Write(" ");
  console.WriteNumber(-42);
  console.Write(" ");
  console.WriteNumber(100);
  EXPECT_EQ(screen.RowText(1), "0 -42 100");
}

// The write throws before it draws, so no part of "after" appears. Throwing also clears the
// request, which lets the next write through.
TEST(ConsoleTest, ACtrlBreakRequestStopsTheNextWrite) {
  VirtualScreen screen;
  Console& console = screen.console();
  console.Write("before");
  RequestCtrlBreak();
  console.TextColor(3);  // not a write
  EXPECT_THROW(console.Write("after"), BreakStop);
  EXPECT_EQ(screen.RowText(1), "before");
  EXPECT_NO_THROW(console.Write("!"));  // the request was taken
}

}  // namespace
}  // namespace vell
