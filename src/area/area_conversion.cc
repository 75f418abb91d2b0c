/*
 * Turns the text rows of a map block into grid cells, one table lookup per character, while
 * keeping a progress line on a live console. The helpers share the console's cursor and colours:
 * the line is drawn once a row, its column number is rewritten for each cell, and the cursor then
 * returns to column 1, where a glyph's message or clearing takes the line's place. A conversion
 * ends with a full grid, with a command line handed to the recovery, or with a thrown Stop.
 */
#include "area/area_conversion.h"

#include "runtime/stop.h"

namespace vell {
namespace {

// Where the progress line shows the row (X) and the column (Y) within its caption.
constexpr int kRowField = 22;
constexpr int kColumnField = 31;

void DrawProgressLine(Console& console, std::string_view caption, int64_t line_number, int row) {
  console.GotoColumn(1);
  console.TextColor(kYellow);
  console.TextBackground(kBlue);
  console.ClearToEndOfLine();
  console.Write(caption);
  console.WriteNumber(line_number);
  console.TextColor(kLightMagenta);
  console.GotoColumn(kRowField);
  console.WriteNumber(row);
}

// Leaves a black background and the cursor at column 1, so that a clear that follows wipes the
// whole progress line in black.
void ShowColumn(Console& console, int column) {
  console.GotoColumn(kColumnField);
  console.TextColor(kLightMagenta);
  console.TextBackground(kBlue);
  console.WriteNumber(column);
  console.TextBackground(kBlack);
  console.GotoColumn(1);
}

void ShowCity(Console& console, unsigned char digit, int row, int column) {
  console.ClearToEndOfLine();
  console.Write("\xFE City ");
  console.Write(std::string_view(reinterpret_cast<const char*>(&digit), 1));
  console.Write(" located at ");
  console.WriteNumber(row);
  console.Write(",");
  console.WriteNumber(column);
  console.WriteLine(".");
}

// The message can name the missing line, but the Stop carries the line that opened the block.
[[noreturn]] void StopAtEnd(Console& console, const std::string& message, int64_t first_line) {
  console.GotoColumn(1);
  console.ClearToEndOfLine();
  console.TextColor(kLightRed);
  console.WriteLine(message);
  throw Stop{kExitError, first_line};
}

}  // namespace

void ConvertArea(MapSource& source, Console& console, AreaGrid& grid, const AreaStyle& style,
                 AreaObserver& observer, Recovery* recovery) {
  // Has to be taken before the first ReadLine moves the source on.
  const int64_t first_line = source.line_number();  // the "DEFSUBMAP" or "DEFMAP" line
  const bool live = console.ShowsLiveLines();
  std::string line;
  line.reserve(MapSource::kLineCapacity);
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    // Asked before the read, because reading the last line can itself bring the source to its end,
    // and that line is still a row.
    const bool had_line = !source.AtEnd();
    source.ReadLine(line);
    if (!had_line || source.error() != kIoOk) {
      observer.GridEndOfFile(style.kind, row);
      StopAtEnd(console, style.end_of_file_message(source.line_number()), first_line);
    }
    // A check reads a command line that the designer left no room for as the command.
    if (recovery && LineEndsEveryBlock(line)) {
      // A command found in place of row 41 reports 40 converted rows; the grid's later rows keep
      // what the caller had in them.
      observer.GridCutShort(source.last_line(), line, WordSpan(line, 1), style.kind, row - 1);
      recovery->ended_early = true;
      recovery->line = line;
      return;
    }
    if (live) DrawProgressLine(console, style.caption, source.line_number(), row);
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      if (live) ShowColumn(console, column);
      const size_t index = static_cast<size_t>(column - 1);
      // A short line is filled up with byte 0, looked up like any other. The cast keeps bytes
      // above 127 from becoming negative.
      const unsigned char byte = index < line.size() ? static_cast<unsigned char>(line[index]) : 0;
      const Glyph& glyph = LookUpGlyph(byte, style.kind);
      switch (glyph.action) {
        case GlyphAction::kNone:
          break;
        case GlyphAction::kCityMessage:
          // Shown on a console without live lines too.
          ShowCity(console, byte, row, column);
          break;
        case GlyphAction::kClearProgress:
          console.ClearToEndOfLine();
          break;
        case GlyphAction::kClearProgressGreen:
          console.ClearToEndOfLine();
          console.TextColor(kLightGreen);
          break;
      }
      grid.at(row, column) = glyph.cell;
    }
    observer.GridRowConverted(source.last_line(), line, style.kind, row, grid.Row(row));
  }
}

}  // namespace vell
