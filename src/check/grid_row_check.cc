#include "check/grid_row_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "area/cell_kind.h"
#include "check/check_text.h"
#include "check/fixes.h"
#include "runtime/cp437.h"
#include "text/display_text.h"

namespace vell {
namespace {

constexpr auto kColumns = static_cast<int64_t>(AreaGrid::kColumns);

// The glyph a designer probably meant by `picture` (a UTF-8 character, or the code page
// 437 glyph of a byte): one whose picture the text view of vellview draws for a kind ("≈"
// water ...), as a glyph of an area of `kind`; 0 for none.
char MeantGlyph(std::string_view picture, AreaKind kind, const KindInfo** meant = nullptr) {
  for (const KindInfo& info : CellKinds()) {
    if (info.text_glyph == 0 || Cp437Glyph(info.text_glyph) != picture) continue;
    const char glyph = GlyphForCell(MapCell{info.kind, 0}, kind);
    if (glyph == 0) continue;
    if (meant) *meant = &info;
    return glyph;
  }
  return 0;
}

std::string MeantText(std::string_view picture, AreaKind kind) {
  const KindInfo* info = nullptr;
  const char glyph = MeantGlyph(picture, kind, &info);
  if (glyph == 0) return {};
  return " (" + std::string(info->name) + " is '" + std::string(1, glyph) + "')";
}

// Why a byte that gives the default cell was probably not meant to.
std::string DefaultGlyphReason(unsigned char byte, AreaKind kind) {
  const char upper = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
  const std::string glyph = InQuotes(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  if (kind == AreaKind::kSubArea && (upper == 'A' || upper == 'B' || upper == 'C')) {
    return glyph + " is an entrance only in the main area: in a sub-area it gives grass";
  }
  if (kind == AreaKind::kMainArea && upper == '$') {
    return glyph + " is treasure only in a sub-area: in the main area it gives grass";
  }
  if (kind == AreaKind::kMainArea && upper == '<') {
    return glyph + " is an exit only in a sub-area: in the main area it gives grass";
  }
  if (upper == '0') return glyph + " gives grass: the digits 1 to 9 place cities";
  // A code page 437 picture of a kind, as vellview draws it, stands for that kind.
  return glyph + " is no glyph of a grid: it gives grass" + MeantText(Cp437Glyph(byte), kind);
}

// A problem of the row's bytes, and what its fix would write over them.
struct ByteProblem {
  Problem problem;
  std::optional<std::string> replacement;  // of the bytes of problem.place
  std::string title;
};

bool IsPlainGlyph(char c) { return c >= 0x20 && c < 0x7F; }

// The problems of the first 100 bytes of the row (a run of equal bytes, or of one UTF-8
// character, is one problem).
std::vector<ByteProblem> BytesOf(const SourceLine& line, std::string_view text, AreaKind kind,
                                 std::span<const MapCell> cells) {
  std::vector<ByteProblem> found;
  const size_t columns = std::min<size_t>(text.size(), AreaGrid::kColumns);
  for (size_t i = 0; i < columns;) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    size_t run = i + 1;
    while (run < columns && text[run] == text[i]) ++run;
    const int64_t count = static_cast<int64_t>(run - i);
    const SourcePlace place{line.number, static_cast<int64_t>(i), static_cast<int64_t>(run)};
    const std::string grass(static_cast<size_t>(count), 'G');
    if (byte == '\t') {
      found.push_back(
          {{Check::kTab, place,
            (count == 1
                 ? std::string("a tab is one cell")
                 : Plural(count, "tab", "tabs") + " are " + std::to_string(count) + " cells") +
                " of grass: an editor shows a tab wider, so the cells after it look shifted"},
           grass,
           count == 1 ? "replace the tab with 'G'" : "replace the tabs with '" + grass + "'"});
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", unsigned{byte});
      found.push_back(
          {{Check::kControlByte, place,
            "the control character " + std::string(hex) +
                (count == 1 ? " gives a cell of grass"
                            : " gives " + std::to_string(count) + " cells of grass")},
           grass,
           "replace the control character " + std::string(hex) + " with '" + grass + "'"});
    } else if (const size_t sequence = byte >= 0x80 ? Utf8SequenceAt(text, i) : 0; sequence > 0) {
      const std::string_view character = text.substr(i, sequence);
      size_t end = i + sequence;
      while (text.substr(end, sequence) == character) end += sequence;
      const int64_t bytes = static_cast<int64_t>(end - i);
      const char meant = MeantGlyph(character, kind);
      const std::string glyphs((end - i) / sequence, meant != 0 ? meant : 'G');
      found.push_back(
          {{Check::kUtf8,
            {line.number, static_cast<int64_t>(i), static_cast<int64_t>(end)},
            InQuotes(text.substr(i, end - i)) + " is " + std::to_string(bytes) +
                " bytes in the file, " + std::to_string(bytes) +
                " cells of grass: a grid takes one byte a cell" + MeantText(character, kind)},
           glyphs,
           "replace " + InQuotes(text.substr(i, end - i)) + " with '" + glyphs + "'"});
      i = end;
      continue;
    } else if (cells[i] == kDefaultCell && byte != ' ' && byte != 'G' && byte != 'g') {
      const char meant = byte >= 0x80 ? MeantGlyph(Cp437Glyph(byte), kind) : 0;
      const std::string glyphs(static_cast<size_t>(count), meant);
      ByteProblem problem{{Check::kDefaultGlyph, place,
                           DefaultGlyphReason(byte, kind) +
                               (count == 1 ? "" : " (" + std::to_string(count) + " cells)")},
                          std::nullopt,
                          {}};
      if (meant != 0) {
        problem.replacement = glyphs;
        problem.title = "replace " + InQuotes(text.substr(i, run - i)) + " with '" + glyphs + "'";
      }
      found.push_back(std::move(problem));
    }
    i = run;
  }
  return found;
}

// How many bytes shorter the fixes of `found` make the row.
int64_t Shrink(const std::vector<ByteProblem>& found) {
  int64_t shrink = 0;
  for (const ByteProblem& byte : found) {
    if (!byte.replacement) continue;
    shrink += byte.problem.place.end - byte.problem.place.begin -
              static_cast<int64_t>(byte.replacement->size());
  }
  return shrink;
}

// Whether the row can lose `shrink` bytes to its fixes: the bytes past column 100 that
// move into the grid are plain glyphs that the check has seen, and no fixed character
// ends past column 100.
bool CanShrink(const SourceLine& line, std::string_view text, const std::vector<ByteProblem>& found,
               int64_t shrink) {
  int64_t last_end = 0;
  for (const ByteProblem& byte : found) {
    if (byte.replacement) last_end = byte.problem.place.end;
  }
  if (last_end - shrink > kColumns) return false;
  const int64_t from = std::max(kColumns, last_end);
  const int64_t to = std::min(line.length, kColumns + shrink);
  if (to > static_cast<int64_t>(text.size())) return false;
  for (int64_t i = from; i < to; ++i) {
    if (!IsPlainGlyph(text[static_cast<size_t>(i)])) return false;
  }
  return true;
}

// The edit that makes the row, once its other fixes are applied, 100 columns long:
// filled with "G", which gives the cell that the columns past a short row have, or cut
// where the compile stops reading; nullopt when it is 100 long already.
std::optional<Fix> LengthFix(const SourceLine& line, int64_t shrink) {
  const int64_t fixed = line.length - shrink;
  if (fixed < kColumns) {
    const std::string fill(static_cast<size_t>(kColumns - fixed), 'G');
    return Replace(line.number, line.length, line.length, fill,
                   "fill the row to 100 columns with 'G'");
  }
  if (fixed > kColumns) {
    return Replace(line.number, kColumns + shrink, line.length, "", "cut the row at 100 columns");
  }
  return std::nullopt;
}

std::optional<Problem> LengthProblem(const SourceLine& line, int row) {
  const std::string row_name = "row " + std::to_string(row) + " of the grid";
  if (line.length == 0) {
    return Problem{Check::kGridRowLength,
                   {line.number, 0, 0},
                   row_name + " is empty: all its cells are grass"};
  }
  if (line.length < kColumns) {
    return Problem{
        Check::kGridRowLength,
        {line.number, line.length, line.length},
        row_name + " is " + std::to_string(line.length) + " bytes long: " +
            (line.length == 99 ? "column 100 is"
                               : "columns " + std::to_string(line.length + 1) + " to 100 are") +
            " grass"};
  }
  if (line.length > kColumns) {
    return Problem{
        Check::kGridRowLength,
        {line.number, kColumns, line.length},
        row_name + " is " + std::to_string(line.length) + " bytes long: " +
            (line.length == kColumns + 1 ? std::string("the byte after column 100 is ignored")
                                         : "the " + std::to_string(line.length - kColumns) +
                                               " after column 100 are ignored")};
  }
  return std::nullopt;
}

}  // namespace

std::vector<Problem> GridRowProblems(const SourceLine& line, std::string_view text, AreaKind kind,
                                     int row, std::span<const MapCell> cells) {
  // Columns are bytes: a character of several bytes takes several.
  std::vector<ByteProblem> found = BytesOf(line, text, kind, cells);
  const int64_t shrink = Shrink(found);
  // Where the designer's intent for the bytes past column 100 is not plain, neither the
  // characters nor the row's length are fixed: a second fix would find them otherwise.
  const bool certain = shrink == 0 || CanShrink(line, text, found, shrink);
  if (!certain) {
    for (ByteProblem& byte : found) {
      if (byte.problem.check == Check::kUtf8) byte.replacement.reset();
    }
  }
  std::vector<Problem> problems;
  Problem* last_shrinking = nullptr;
  for (ByteProblem& byte : found) {
    if (byte.replacement) {
      byte.problem.fix = Replace(line.number, byte.problem.place.begin, byte.problem.place.end,
                                 *byte.replacement, byte.title);
    }
    problems.push_back(std::move(byte.problem));
  }
  for (Problem& problem : problems) {
    if (problem.check == Check::kUtf8 && problem.fix) last_shrinking = &problem;
  }
  std::optional<Fix> length_fix = certain ? LengthFix(line, shrink) : std::nullopt;
  if (std::optional<Problem> length = LengthProblem(line, row)) {
    length->fix = std::move(length_fix);
    problems.push_back(std::move(*length));
  } else if (length_fix && last_shrinking) {
    // A row of 100 bytes that its characters make shorter.
    last_shrinking->fix->title += ", and " + length_fix->title;
    last_shrinking->fix->edits.push_back(length_fix->edits.front());
  }
  return problems;
}

}  // namespace vell
