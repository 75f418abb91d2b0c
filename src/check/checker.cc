#include "check/checker.h"

#include <algorithm>
#include <array>
#include <string>

#include "area/cell_kind.h"
#include "runtime/cp437.h"
#include "text/command_words.h"
#include "text/display_text.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr auto kKeptBytes = static_cast<int64_t>(MapSource::kLineCapacity);

const std::span<const std::string_view> kTopLevelCommands = CommandWordsAt(CommandPlace::kTopLevel);
const std::span<const std::string_view> kCityCommands = CommandWordsAt(CommandPlace::kCity);
const std::span<const std::string_view> kStoreCommands = CommandWordsAt(CommandPlace::kStore);

// A word or name of the source as a message quotes it; a very long one is cut.
std::string Quoted(std::string_view bytes) {
  constexpr size_t kLongest = 40;
  std::string quoted = "'";
  quoted += DisplayText(bytes.substr(0, kLongest));
  quoted += bytes.size() > kLongest ? "...'" : "'";
  return quoted;
}

std::string Plural(int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The edit distance of two short words.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// " (did you mean NAME?)" for a word close to one of `known`, else nothing.
std::string Suggestion(std::string_view word, std::span<const std::string_view> known) {
  if (word.size() < 3 || word.size() > 12) return {};
  for (std::string_view candidate : known) {
    if (Distance(word, candidate) <= 2) return " (did you mean " + std::string(candidate) + "?)";
  }
  return {};
}

SourcePlace PlaceOf(const SourceLine& line, TextSpan span) {
  return {line.number, static_cast<int64_t>(span.begin), static_cast<int64_t>(span.end)};
}

SourcePlace WholeLine(const SourceLine& line) { return {line.number, 0, line.length}; }

std::string_view AreaName(AreaKind kind) {
  return kind == AreaKind::kMainArea ? "the main area" : "a sub-area";
}

// How a line of a city block or the top level that seems to be a comment begins.
bool LooksLikeComment(std::string_view text) {
  const TextSpan trimmed = TrimmedSpan(text);
  const std::string_view rest = text.substr(trimmed.begin);
  return rest.starts_with(";") || rest.starts_with("#") || rest.starts_with("//") ||
         rest.starts_with("--") || UpperCase(ExtractWord(text, 1)) == "REM";
}

bool IsBlank(std::string_view text) { return WordCount(text) == 0; }

// The glyph a designer probably meant by a UTF-8 character: one whose picture the text
// view of vellview draws for a kind ("≈" water ...), as a map-source glyph.
std::string MeantGlyph(std::string_view character) {
  for (const KindInfo& kind : CellKinds()) {
    if (kind.text_glyph == 0 || Cp437Glyph(kind.text_glyph) != character) continue;
    const char glyph = GlyphForCell(MapCell{kind.kind, 0}, AreaKind::kSubArea);
    if (glyph != 0) return " (" + std::string(kind.name) + " is '" + std::string(1, glyph) + "')";
  }
  return {};
}

// Why a byte that gives the default cell was probably not meant to.
std::string DefaultGlyphReason(unsigned char byte, AreaKind kind) {
  const char upper = static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
  const std::string glyph = Quoted(std::string_view(reinterpret_cast<const char*>(&byte), 1));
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
  return glyph + " is no glyph of a grid: it gives grass" + MeantGlyph(Cp437Glyph(byte));
}

std::string_view FieldName(CityText field) {
  switch (field) {
    case CityText::kCityName:
      return "city name";
    case CityText::kStoreName:
      return "store name";
    case CityText::kItemName:
      return "item name";
    case CityText::kBarName:
      break;
  }
  return "bar name";
}

// Whether `number` keeps its value in an entry of `bits` bits, read either as signed or
// as unsigned.
bool Fits(int32_t number, int bits) {
  if (bits >= 32) return true;
  const int64_t low = -(int64_t{1} << (bits - 1));
  const int64_t high = (int64_t{1} << bits) - 1;
  return number >= low && number <= high;
}

// What an entry of `bits` bits holds of `number`: its low bits, read as unsigned.
int32_t StoredValue(int32_t number, int bits) {
  if (bits >= 32) return number;
  const uint32_t mask = (uint32_t{1} << bits) - 1;
  return static_cast<int32_t>(static_cast<uint32_t>(number) & mask);
}

}  // namespace

void Checker::Report(Check check, SourcePlace place, std::string message,
                     std::vector<RelatedPlace> related) {
  problems_.push_back({check, place, std::move(message), std::move(related)});
}

RelatedPlace Checker::CityOpened() const {
  return {{city_.line, 0, city_.length}, "the city block opened here"};
}

RelatedPlace Checker::StoreOpened() const {
  return {{store_.line, 0, store_.length}, "the store block opened here"};
}

RelatedPlace Checker::GridOpened() const {
  return {{grid_.line, 0, grid_.length}, "the grid block opened here"};
}

void Checker::CheckLineLength(const SourceLine& line) {
  if (line.length <= kKeptBytes) return;
  Report(Check::kLongLine, {line.number, kKeptBytes, line.length},
         "the line has " + std::to_string(line.length) + " characters: only its first 255 count");
}

// The top level.

void Checker::CommandRead(const SourceLine& line, std::string_view text, TextSpan,
                          std::string_view) {
  if (line.number == 1 && text.starts_with(kByteOrderMark)) {
    bom_line_ = 1;
    Report(Check::kByteOrderMark, {1, 0, 3},
           "the file begins with a UTF-8 byte order mark: the first command is unknown and the "
           "compile stops at once; save the file without it");
    return;
  }
  CheckLineLength(line);
}

void Checker::BlockOpened(BlockKind kind, int number, const SourceLine& line, std::string_view text,
                          TextSpan number_word) {
  in_store_ = false;
  if (kind == BlockKind::kCity) {
    const std::string word =
        TrimChar(UpperCase(text.substr(number_word.begin, number_word.size())), ' ');
    if (WordCount(text) == 1) {
      Report(Check::kBadNumber, PlaceOf(line, number_word),
             "DEFCITY without a number: this block defines city 0");
    } else if (!ParseNumber(word)) {
      Report(Check::kBadNumber, PlaceOf(line, number_word),
             "the city number is the line's last word, " + Quoted(word) +
                 ", which is no number: this block defines city 0");
    } else if (number == 0) {
      Report(Check::kCityZero, PlaceOf(line, number_word),
             "city 0 can never be placed: only the digits 1 to 9 place cities on a grid");
    }
    if (city_defined_[number] != 0) {
      Report(Check::kDuplicateCity, WholeLine(line),
             "city " + std::to_string(number) +
                 " is defined again: this block replaces the one at line " +
                 std::to_string(city_defined_[number]),
             {{{city_defined_[number], 0, 0}, "the earlier block"}});
    } else {
      city_defined_[number] = line.number;
    }
    city_ = {line.number, line.length};
    city_number_ = number;
    city_last_[number] = city_;
    item_slots_.clear();
    city_not_closed_reported_ = false;
    return;
  }
  if (kind == BlockKind::kSubArea) {
    if (sub_area_drawn_[number] != 0) {
      Report(Check::kDuplicateSubArea, WholeLine(line),
             "sub-area " + std::to_string(number) +
                 " is drawn again: this block replaces the one at line " +
                 std::to_string(sub_area_drawn_[number]),
             {{{sub_area_drawn_[number], 0, 0}, "the earlier block"}});
    } else {
      sub_area_drawn_[number] = line.number;
    }
  }
  grid_ = {line.number, line.length};
  grid_kind_ = kind == BlockKind::kMainArea ? AreaKind::kMainArea : AreaKind::kSubArea;
  grid_number_ = number;
}

void Checker::InvalidBlockNumber(BlockKind kind, int32_t number, const SourceLine& line,
                                 std::string_view text, TextSpan number_word) {
  const bool city = kind == BlockKind::kCity;
  const std::string word =
      TrimChar(UpperCase(text.substr(number_word.begin, number_word.size())), ' ');
  std::string message;
  if (WordCount(text) == 1) {
    message = "DEFSUBMAP without a number: sub-areas are 1 to 3";
  } else if (!ParseNumber(word)) {
    message = "the sub-area number is the line's last word, " + Quoted(word) +
              ", which is no number: sub-areas are 1 to 3";
  } else {
    message = std::string(city ? "city " : "sub-area ") + std::to_string(number) +
              (city ? " is outside 0 to 9" : " is outside 1 to 3");
  }
  Report(city ? Check::kInvalidCityNumber : Check::kInvalidSubAreaNumber,
         PlaceOf(line, number_word), message + ": the compile stops here");
}

void Checker::UnknownCommand(const SourceLine& line, std::string_view text, TextSpan word,
                             std::string_view command) {
  if (bom_line_ == line.number) return;  // told already
  if (IsBlank(text)) {
    Report(Check::kBlankLine, WholeLine(line),
           "a blank line between blocks: the compile stops here (there are no blank lines "
           "between blocks)");
    return;
  }
  if (LooksLikeComment(text)) {
    Report(Check::kCommentLine, WholeLine(line),
           "a map source has no comments: the compile stops at this line");
    return;
  }
  std::string message = "unknown command " + Quoted(command) + ": the compile stops here";
  if (IsCommandAt(command, CommandPlace::kCity)) {
    message = Quoted(command) +
              " is a city command, outside any DEFCITY block: the compile "
              "stops here";
  } else if (command == "ITEM" || command == "ENDITEM") {
    message = Quoted(command) +
              " belongs in a store block, not between blocks: the compile "
              "stops here";
  } else {
    message += Suggestion(command, kTopLevelCommands);
  }
  Report(Check::kInvalidCommand, PlaceOf(line, word), message);
}

void Checker::EndedWithoutMainArea(const SourceLine& last_line) {
  Report(Check::kDefmapExpected, WholeLine(last_line),
         "the map source ends after this line without HALT or a DEFMAP block: the compile stops "
         "(\"Error: DEFMAP expected, got EOF\") and the main area is not written");
}

void Checker::Halted(const SourceLine& line) { halt_line_ = line.number; }

void Checker::MainAreaStored() { main_area_ = true; }

// City blocks.

void Checker::CityCommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                              CityCommand command, StoreKind) {
  CheckLineLength(line);
  if (command == CityCommand::kStore) {
    store_ = {line.number, line.length};
    in_store_ = true;
    store_not_closed_reported_ = false;
    return;
  }
  if (command != CityCommand::kUnknown) return;
  const std::string name = CommandWord(text);
  if (name == "DEFCITY" || name == "DEFSUBMAP" || name == "DEFMAP") {
    city_not_closed_reported_ = true;
    const std::string what = name == "DEFCITY"
                                 ? "the two cities become one record"
                                 : "the lines that follow are read as city commands, not as a grid";
    Report(Check::kCityNotClosed, PlaceOf(line, word),
           "the city block opened at line " + std::to_string(city_.line) +
               " has no ENDDEF before this " + name + ": " + what,
           {CityOpened()});
    return;
  }
  // Once the block is known to run on, what it reads is part of that one problem.
  if (city_not_closed_reported_) return;
  std::string message;
  if (IsBlank(text)) {
    message = "a blank line in a city block: the compile reports it as an unknown command";
  } else if (name == "HALT") {
    message = "HALT is no city command: skipped, and the run goes on";
  } else if (name == "ITEM" || name == "ENDITEM") {
    message = Quoted(name) +
              " outside a store block: skipped (a store block begins with MAGIC, "
              "ARMOR, WEAPON or EQUIP)";
  } else {
    message =
        "unknown city command " + Quoted(name) + ": skipped" + Suggestion(name, kCityCommands);
  }
  Report(Check::kUnknownCityCommand, IsBlank(text) ? WholeLine(line) : PlaceOf(line, word),
         message);
}

void Checker::TextStored(const SourceLine& line, CityText field, std::string_view given,
                         size_t capacity, TextSpan span) {
  if (given.size() <= capacity) return;
  const int64_t length =
      field == CityText::kCityName ? line.length : static_cast<int64_t>(given.size());
  Report(Check::kNameCut,
         {line.number, static_cast<int64_t>(span.begin + capacity),
          field == CityText::kCityName ? line.length : static_cast<int64_t>(span.end)},
         "the " + std::string(FieldName(field)) + " has " + std::to_string(length) +
             " characters: only the first " + std::to_string(capacity) + " are stored, " +
             Quoted(given.substr(0, capacity)));
}

void Checker::StoreLineSkipped(const SourceLine& line, std::string_view text, TextSpan word) {
  CheckLineLength(line);
  if (IsBlank(text)) return;
  const std::string name = CommandWord(text);
  if (IsCommandAt(name, CommandPlace::kCity) || IsCommandAt(name, CommandPlace::kTopLevel)) {
    if (store_not_closed_reported_) return;
    store_not_closed_reported_ = true;
    Report(Check::kStoreNotClosed, PlaceOf(line, word),
           "the store block opened at line " + std::to_string(store_.line) +
               " has no ENDITEM before this " + name +
               ": it is skipped, with every line up to the next ENDITEM",
           {StoreOpened()});
    return;
  }
  // Once the block is known to run on, what it skips is part of that one problem.
  if (store_not_closed_reported_) return;
  Report(
      Check::kStoreLineSkipped, PlaceOf(line, word),
      "a line in a store block that is no ITEM line: skipped" + Suggestion(name, kStoreCommands));
}

void Checker::StoreBlockEnded(const SourceLine&, std::string_view, TextSpan) { in_store_ = false; }

void Checker::ItemRead(const SourceLine& line, std::string_view text, StoreKind store, int16_t slot,
                       TextSpan slot_span, bool stored, int words, int words_used) {
  CheckLineLength(line);
  if (!stored) {
    const std::string word = text.substr(slot_span.begin, slot_span.size()).empty()
                                 ? std::string()
                                 : std::string(text.substr(slot_span.begin, slot_span.size()));
    const std::string what = word.empty() ? "the item line has no slot"
                             : !ParseNumber(TrimChar(word, ' '))
                                 ? Quoted(word) + " is no slot number"
                                 : "item slot " + std::to_string(slot) + " is outside 1 to 9";
    Report(Check::kItemSlot, word.empty() ? WholeLine(line) : PlaceOf(line, slot_span),
           what + ": this item line writes nothing");
    return;
  }
  const auto key = std::make_pair(store, static_cast<int>(slot));
  if (const auto earlier = item_slots_.find(key); earlier != item_slots_.end()) {
    Report(Check::kDuplicateItemSlot, PlaceOf(line, slot_span),
           "slot " + std::to_string(slot) + " of the " + std::string(StoreNoun(store)) +
               " store is given again: this item replaces the one at line " +
               std::to_string(earlier->second),
           {{{earlier->second, 0, 0}, "the earlier item"}});
  } else {
    item_slots_[key] = line.number;
  }
  if (words <= words_used) return;
  const TextSpan first_extra = WordSpan(text, static_cast<int16_t>(words_used + 1));
  const TextSpan last = WordSpan(text, static_cast<int16_t>(words));
  std::string message =
      "the " + std::string(StoreNoun(store)) + " store reads " + std::to_string(words_used) +
      " words of an item line (ITEM, slot, name, " + (words_used == 6 ? "3 values" : "2 values") +
      "): " +
      (words - words_used == 1
           ? "the last word, " + Quoted(text.substr(first_extra.begin, first_extra.size())) +
                 ", is ignored"
           : "the " + std::to_string(words - words_used) + " words from " +
                 Quoted(text.substr(first_extra.begin, first_extra.size())) + " on are ignored");
  // A name written with blanks pushes the values right: the words between the name's
  // first word and the values are the rest of the name.
  const int extra = words - words_used;
  bool values_follow = true;
  for (int word = 4 + extra; word <= words; ++word)
    values_follow &= ParseNumber(ExtractWord(text, static_cast<int16_t>(word))).has_value();
  if (values_follow && !ParseNumber(ExtractWord(text, 4))) {
    std::string name = ExtractWord(text, 3);
    for (int word = 4; word < 4 + extra; ++word)
      name += "_" + ExtractWord(text, static_cast<int16_t>(word));
    message += "; a name with blanks writes them as underscores: " + Quoted(name);
  }
  Report(Check::kItemWords,
         {line.number, static_cast<int64_t>(first_extra.begin), static_cast<int64_t>(last.end)},
         message);
}

void Checker::ValueStored(const SourceLine& line, int value, TextSpan span, std::string_view word,
                          std::optional<int32_t> number, int bits) {
  const std::string field = "Value" + std::to_string(value);
  if (span.empty()) return;  // a missing value is 0, as intended
  if (!number) {
    Report(Check::kBadNumber, PlaceOf(line, span),
           Quoted(word) + " is no number (decimal, or $ and hexadecimal, within 32 bits): " +
               field + " is stored as 0");
    return;
  }
  if (!Fits(*number, bits)) {
    Report(Check::kNumberNarrowed, PlaceOf(line, span),
           std::to_string(*number) + " does not fit the " + std::to_string(bits) + " bits of " +
               field + ": " + std::to_string(StoredValue(*number, bits)) + " is stored");
  }
}

void Checker::CityStored(const SourceLine&, const CityRecord&) {}

void Checker::CityEndOfFile(bool in_store) {
  if (in_store) {
    Report(Check::kStoreNotClosed, {store_.line, 0, store_.length},
           "the store block has no ENDITEM before the end of the map source: the compile stops, "
           "and city " +
               std::to_string(city_number_) + " is not stored",
           {CityOpened()});
    return;
  }
  Report(Check::kCityNotClosed, {city_.line, 0, city_.length},
         "the city block has no ENDDEF before the end of the map source: the compile stops, and "
         "city " +
             std::to_string(city_number_) + " is not stored");
}

// Grids.

void Checker::GridRowConverted(const SourceLine& line, std::string_view text, AreaKind kind,
                               int row, std::span<const MapCell> cells) {
  const std::string command = CommandWord(text);
  if (IsCommandAt(command, CommandPlace::kTopLevel)) {
    Report(Check::kGridEndsEarly, PlaceOf(line, WordSpan(text, 1)),
           "the grid block opened at line " + std::to_string(grid_.line) + " has only " +
               Plural(row - 1, "row", "rows") + " before this " + command +
               ": the compile takes it as row " + std::to_string(row),
           {GridOpened()});
    return;
  }
  // Columns are bytes: a character of several bytes takes several.
  const std::string row_name = "row " + std::to_string(row) + " of the grid";
  if (line.length == 0) {
    Report(Check::kGridRowLength, {line.number, 0, 0},
           row_name + " is empty: all its cells are grass");
  } else if (line.length < 100) {
    Report(Check::kGridRowLength, {line.number, line.length, line.length},
           row_name + " is " + std::to_string(line.length) + " bytes long: " +
               (line.length == 99 ? "column 100 is"
                                  : "columns " + std::to_string(line.length + 1) + " to 100 are") +
               " grass");
  } else if (line.length > 100) {
    Report(Check::kGridRowLength, {line.number, 100, line.length},
           row_name + " is " + std::to_string(line.length) + " bytes long: the " +
               std::to_string(line.length - 100) + " after column 100 are ignored");
  }
  CheckGridBytes(line, text, kind, cells);
  for (int column = 1; column <= AreaGrid::kColumns; ++column) {
    const MapCell cell = cells[static_cast<size_t>(column - 1)];
    if (cell.kind == kCity || cell.kind == kEntrance) {
      placements_.push_back({cell, grid_kind_, grid_number_, row, column, line.number});
    }
  }
}

void Checker::CheckGridBytes(const SourceLine& line, std::string_view text, AreaKind kind,
                             std::span<const MapCell> cells) {
  const size_t columns = std::min<size_t>(text.size(), AreaGrid::kColumns);
  for (size_t i = 0; i < columns;) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    size_t run = i + 1;
    while (run < columns && text[run] == text[i]) ++run;
    const int64_t count = static_cast<int64_t>(run - i);
    const SourcePlace place{line.number, static_cast<int64_t>(i), static_cast<int64_t>(run)};
    if (byte == '\t') {
      Report(
          Check::kTab, place,
          (count == 1 ? std::string("a tab is one cell")
                      : Plural(count, "tab", "tabs") + " are " + std::to_string(count) + " cells") +
              " of grass: an editor shows a tab wider, so the cells after it look shifted");
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", unsigned{byte});
      Report(Check::kControlByte, place,
             "the control character " + std::string(hex) +
                 (count == 1 ? " gives a cell of grass"
                             : " gives " + std::to_string(count) + " cells of grass"));
    } else if (const size_t sequence = byte >= 0x80 ? Utf8SequenceAt(text, i) : 0; sequence > 0) {
      const std::string_view character = text.substr(i, sequence);
      size_t end = i + sequence;
      while (text.substr(end, sequence) == character) end += sequence;
      const int64_t bytes = static_cast<int64_t>(end - i);
      Report(Check::kUtf8, {line.number, static_cast<int64_t>(i), static_cast<int64_t>(end)},
             Quoted(text.substr(i, end - i)) + " is " + std::to_string(bytes) +
                 " bytes in the file, " + std::to_string(bytes) +
                 " cells of grass: a grid takes one byte a cell" + MeantGlyph(character));
      i = end;
      continue;
    } else if (cells[i] == kDefaultCell && byte != ' ' && byte != 'G' && byte != 'g') {
      Report(Check::kDefaultGlyph, place,
             DefaultGlyphReason(byte, kind) +
                 (count == 1 ? "" : " (" + std::to_string(count) + " cells)"));
    }
    i = run;
  }
}

void Checker::GridEndOfFile(AreaKind kind, int row) {
  Report(Check::kGridEndsEarly, {grid_.line, 0, grid_.length},
         "the grid block of " + std::string(AreaName(kind)) + " has only " +
             Plural(row - 1, "row", "rows") +
             " before the end of the map source: the compile stops, and the area is not written");
}

// The level as a whole.

void Checker::Finish(ReadingEnd end, int64_t first_after, int64_t lines_after) {
  if (end == ReadingEnd::kHalt && !main_area_ && halt_line_ != 0) {
    Report(Check::kNoMainArea, {halt_line_, 0, 4},
           "HALT before any DEFMAP block: the main area is not written");
  }
  if (lines_after > 0) {
    Report(Check::kTextAfterMainArea, {first_after, 0, 0},
           Plural(lines_after, "line", "lines") + " after the main area's 100 rows " +
               (lines_after == 1 ? "is" : "are") + " never read");
  }
  std::array<const Placement*, 10> first_placed{};
  for (const Placement& placement : placements_) {
    const SourcePlace place{placement.line, placement.column - 1, placement.column};
    const int number = placement.cell.detail;
    if (placement.cell.kind == kEntrance) {
      if (sub_area_drawn_[number] == 0) {
        Report(Check::kUndefinedSubArea, place,
               "an entrance to sub-area " + std::to_string(number) +
                   ", which this map source does not draw");
      }
      continue;
    }
    if (city_last_[number].line == 0) {
      Report(Check::kUndefinedCity, place,
             "city " + std::to_string(number) +
                 " is placed here, but this map source defines no city " + std::to_string(number));
    }
    if (const Placement* first = first_placed[number]) {
      Report(Check::kCityPlacedTwice, place,
             "city " + std::to_string(number) + " is placed again: first in " +
                 (first->area == AreaKind::kMainArea
                      ? std::string("the main area")
                      : "sub-area " + std::to_string(first->area_number)) +
                 " at row " + std::to_string(first->row) + ", column " +
                 std::to_string(first->column),
             {{{first->line, first->column - 1, first->column}, "the first placement"}});
    } else {
      first_placed[number] = &placement;
    }
  }
  if (main_area_) {
    for (int number = 1; number <= 9; ++number) {
      const Opening& city = city_last_[number];
      if (city.line != 0 && !first_placed[number]) {
        Report(Check::kCityNotPlaced, {city.line, 0, city.length},
               "city " + std::to_string(number) + " is on none of the grids of this map source");
      }
    }
  }
  std::stable_sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
    return std::tie(a.place.line, a.place.begin) < std::tie(b.place.line, b.place.begin);
  });
}

}  // namespace vell
