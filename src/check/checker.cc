/*
 * Turns the events of reading a map source, told line by line, into problems with a place, a
 * message and sometimes a fix. The events that open a city, store or grid block record its line,
 * and later ones build their messages, related places and fixes from that record, so an opening
 * has to be told before the lines inside it. Grid rows also collect where cities and entrances
 * stand. Finish judges those once all blocks are known, because a block can follow the grid that
 * refers to it, and TakeResult then hands over the problems and their counts.
 */
#include "check/checker.h"

#include <algorithm>
#include <array>
#include <string>

#include "area/cell_kind.h"
#include "check/check_text.h"
#include "check/fixes.h"
#include "check/grid_row_check.h"
#include "text/command_words.h"
#include "text/display_text.h"
#include "text/recovery.h"
#include "text/text.h"

namespace vell {
namespace {

// The message in CheckLineLength spells this limit out as 255, so the two have to change together.
constexpr auto kKeptBytes = static_cast<int64_t>(MapSource::kLineCapacity);

const std::span<const std::string_view> kTopLevelCommands = CommandWordsAt(CommandPlace::kTopLevel);
const std::span<const std::string_view> kCityCommands = CommandWordsAt(CommandPlace::kCity);
const std::span<const std::string_view> kStoreCommands = CommandWordsAt(CommandPlace::kStore);

// " (did you mean NAME?)" for a word close to one of `known`, else nothing.
std::string Suggestion(std::string_view word, std::span<const std::string_view> known) {
  // Within two edits a very short word resembles almost anything, so words under 3 bytes get no
  // suggestion. The first candidate at distance 2 or less wins, even if a later one is closer, so
  // the order of `known` matters.
  if (word.size() < 3 || word.size() > 12) return {};
  for (std::string_view candidate : known) {
    if (EditDistance(word, candidate) <= 2)
      return " (did you mean " + std::string(candidate) + "?)";
  }
  return {};
}

// Same wording as Suggestion, for a keyword the caller has already settled on, so no distance is
// measured here.
std::string Meant(std::string_view keyword) {
  return " (did you mean " + std::string(keyword) + "?)";
}

// Places count bytes from 0 and exclude the end, while the reports count from 1: the cell in grid
// column 1 has the place 0 to 1.
SourcePlace PlaceOf(const SourceLine& line, TextSpan span) {
  return {line.number, static_cast<int64_t>(span.begin), static_cast<int64_t>(span.end)};
}

// The length is that of the line in the source, which can exceed the bytes kept of it.
SourcePlace WholeLine(const SourceLine& line) { return {line.number, 0, line.length}; }

std::string_view AreaName(AreaKind kind) {
  return kind == AreaKind::kMainArea ? "the main area" : "a sub-area";
}

// How a line of a city block or the top level that seems to be a comment begins.
bool LooksLikeComment(std::string_view text) {
  // The marks match as prefixes after any leading blanks, so ";text" counts as a comment. REM has
  // to be the whole first word, in either case: "REMOVE" does not count.
  const TextSpan trimmed = TrimmedSpan(text);
  const std::string_view rest = text.substr(trimmed.begin);
  return rest.starts_with(";") || rest.starts_with("#") || rest.starts_with("//") ||
         rest.starts_with("--") || UpperCase(ExtractWord(text, 1)) == "REM";
}

// Judged by words and not by length, so a line holding only spaces is blank too.
bool IsBlank(std::string_view text) { return WordCount(text) == 0; }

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
  // For 8 bits the range is -128 to 255: both -1 and 200 fit, 256 does not. The 64-bit arithmetic
  // keeps the shifts from overflowing.
  const int64_t low = -(int64_t{1} << (bits - 1));
  const int64_t high = (int64_t{1} << bits) - 1;
  return number >= low && number <= high;
}

// What an entry of `bits` bits holds of `number`: its low bits, read as unsigned.
int32_t StoredValue(int32_t number, int bits) {
  // A shift by 32 would be undefined for a 32-bit type, and at that width nothing is lost anyway.
  // For 8 bits the mask is 255, so 300 gives 44 and -129 gives 127.
  if (bits >= 32) return number;
  const uint32_t mask = (uint32_t{1} << bits) - 1;
  return static_cast<int32_t>(static_cast<uint32_t>(number) & mask);
}

// Where the UTF-8 characters of `text` stand: from the first one to the end of the last;
// empty when it holds none.
TextSpan Utf8Span(std::string_view text) {
  // Starting at text.size() marks "none found yet" and lets the minimum below settle on the first
  // character. In "Søby" the ø takes bytes 1 and 2, so the span is 1 to 3.
  TextSpan span{text.size(), text.size()};
  for (size_t i = 0; i < text.size();) {
    const size_t sequence =
        static_cast<unsigned char>(text[i]) >= 0x80 ? Utf8SequenceAt(text, i) : 0;
    // ASCII bytes and high bytes that begin no valid sequence are stepped over one at a time.
    // Those lying between two UTF-8 characters still fall inside the span.
    if (sequence == 0) {
      ++i;
      continue;
    }
    span.begin = std::min(span.begin, i);
    span.end = i + sequence;
    i += sequence;
  }
  if (span.begin == text.size()) span = {};
  return span;
}

// "Value3", "Value2 and Value3", "Value1, Value2 and Value3".
std::string ValueNames(int first, int last) {
  std::string names;
  for (int value = first; value <= last; ++value) {
    // For 1 to 3, value 2 is joined with ", " and value 3, the last, with " and ".
    if (value > first) names += value == last ? " and " : ", ";
    names += "Value" + std::to_string(value);
  }
  return names;
}

// The index of the placements of `cell` (a city or an entrance) in Checker::placed_.
size_t PlacedIndex(MapCell cell) {
  // Cities 1 to 9 take the indexes 1 to 9 and entrances to sub-areas 1 to 3 the indexes 10 to 12.
  // An entrance with detail 0 would share the index of city 9, so details of entrances have to
  // start at 1.
  return cell.kind == kEntrance ? 9u + cell.detail : static_cast<size_t>(cell.detail);
}

}  // namespace

void Checker::Report(Check check, SourcePlace place, std::string message,
                     std::vector<RelatedPlace> related, std::optional<Fix> fix) {
  problems_.Add({check, place, std::move(message), std::move(related), std::move(fix)});
}

// Only the number and length of the opening line are kept, so the related place spans the whole
// line. It describes the block opened last, so it is meaningful only while that block is being
// read.
RelatedPlace Checker::CityOpened() const {
  return {{city_.line, 0, city_.length}, "the city block opened here"};
}

RelatedPlace Checker::StoreOpened() const {
  return {{store_.line, 0, store_.length}, "the store block opened here"};
}

RelatedPlace Checker::GridOpened() const {
  return {{grid_.line, 0, grid_.length}, "the grid block opened here"};
}

void Checker::NoteLineEnd(const SourceLine& line) {
  // Keeps the most recent line end seen, for the lines that fixes insert. A last line without one
  // leaves the earlier value in place.
  if (const std::string_view end = LineEndOf(line); !end.empty()) line_end_ = end;
}

void Checker::CheckLineLength(const SourceLine& line) {
  // Comes before the early return so that lines of normal length supply their line end too.
  NoteLineEnd(line);
  if (line.length <= kKeptBytes) return;
  // The place covers just the part that is dropped: with 255 bytes kept, a line of 300 is marked
  // from 255 to 300.
  Report(Check::kLongLine, {line.number, kKeptBytes, line.length},
         "the line has " + std::to_string(line.length) + " characters: only its first 255 count");
}

// The top level.

void Checker::CommandRead(const SourceLine& line, std::string_view text, TextSpan,
                          std::string_view) {
  CheckLineLength(line);
  // While this stays false, TakeResult withdraws the fixes that remove blank lines.
  if (!IsBlank(text)) heard_more_than_blanks_ = true;
}

void Checker::ByteOrderMarkRead(const SourceLine&) {
  Report(Check::kByteOrderMark, {1, 0, 3},
         "the file begins with a UTF-8 byte order mark: the first command is unknown and the "
         "compile stops at once; save the file without it",
         {}, Replace(1, 0, 3, "", "remove the byte order mark"));
}

void Checker::BlockOpened(BlockKind kind, int number, const SourceLine& line, std::string_view text,
                          TextSpan number_word) {
  if (kind == BlockKind::kCity) {
    const std::string word =
        TrimChar(UpperCase(text.substr(number_word.begin, number_word.size())), ' ');
    // The three cases all end up as city 0, and their order tells them apart. With one word on the
    // line, that word is DEFCITY itself, so this has to be tested before the word is parsed; the
    // last case is reached only by a zero actually written.
    if (WordCount(text) == 1) {
      Report(Check::kBadNumber, PlaceOf(line, number_word),
             "DEFCITY without a number: this block defines city 0");
    } else if (!ParseNumber(word)) {
      Report(Check::kBadNumber, PlaceOf(line, number_word),
             "the city number is the line's last word, " + InQuotes(word) +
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
      // Line numbers start at 1, so 0 in this table means that the city has no block yet.
      city_defined_[number] = line.number;
    }
    city_ = {line.number, line.length};
    city_number_ = number;
    // Replaced at each block for the same number, so the checks in Finish point at the last one,
    // the block that takes effect.
    city_last_[number] = city_;
    // Slots are compared within one city only: the same slot in the next city's store is no
    // duplicate.
    item_slots_.clear();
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
  } else {
    // Set when the block opens, whether or not its rows are complete; main_area_ is set only once
    // the area is stored. Finish asks about the first and CheckCitiesPlaced about the second.
    main_area_opened_ = true;
  }
  // Both kinds of grid arrive here. Each placement later copies the kind and number, so that a
  // repeated city can name the area where it first stood.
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
  // The first two messages speak of sub-areas only: a DEFCITY with a missing or unreadable number
  // counts as city 0, which is in range, whereas 0 is outside the 1 to 3 of sub-areas.
  if (WordCount(text) == 1) {
    message = "DEFSUBMAP without a number: sub-areas are 1 to 3";
  } else if (!ParseNumber(word)) {
    message = "the sub-area number is the line's last word, " + InQuotes(word) +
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
  // A blank line has no word to quote or compare, so it is dealt with before everything else.
  if (IsBlank(text)) {
    Report(Check::kBlankLine, WholeLine(line),
           "a blank line between blocks: the compile stops here (there are no blank lines "
           "between blocks)",
           {}, RemoveLine(line, "remove the blank line"));
    return;
  }
  if (LooksLikeComment(text)) {
    Report(Check::kCommentLine, WholeLine(line),
           "a map source has no comments: the compile stops at this line");
    return;
  }
  std::string message = "unknown command " + InQuotes(command) + ": the compile stops here";
  // A correctly spelled command in the wrong place gets an explanation of where it belongs. Only a
  // word known nowhere goes on to the search for a similar keyword.
  if (IsCommandAt(command, CommandPlace::kCity)) {
    message = InQuotes(command) +
              " is a city command, outside any DEFCITY block: the compile "
              "stops here";
  } else if (command == "ITEM" || command == "ENDITEM") {
    message = InQuotes(command) +
              " belongs in a store block, not between blocks: the compile "
              "stops here";
  } else {
    message += Suggestion(command, kTopLevelCommands);
  }
  Report(Check::kInvalidCommand, PlaceOf(line, word), message);
}

void Checker::KeywordMisspelt(const SourceLine& line, std::string_view text, TextSpan word,
                              CommandPlace place, std::string_view keyword) {
  NoteLineEnd(line);
  const std::string given = CommandWord(text);
  // Built once here and moved into exactly one of the three reports below, each of which ends the
  // method.
  Fix fix = KeywordFix(line.number, text, word, keyword);
  switch (place) {
    case CommandPlace::kTopLevel:
      Report(Check::kInvalidCommand, PlaceOf(line, word),
             "unknown command " + InQuotes(given) + ": the compile stops here" + Meant(keyword), {},
             std::move(fix));
      return;
    case CommandPlace::kCity:
      Report(Check::kUnknownCityCommand, PlaceOf(line, word),
             "unknown city command " + InQuotes(given) + ": skipped" + Meant(keyword), {},
             std::move(fix));
      return;
    case CommandPlace::kStore:
      // Leaves the switch for the report after it, so the store case is also the path for a value
      // that matches no label.
      break;
  }
  Report(Check::kStoreLineSkipped, PlaceOf(line, word),
         "a line in a store block that is no ITEM line: skipped" + Meant(keyword), {},
         std::move(fix));
}

void Checker::EndedWithoutMainArea(const SourceLine& last_line) {
  Report(Check::kDefmapExpected, WholeLine(last_line),
         "the map source ends after this line without HALT or a DEFMAP block: the compile stops "
         "(\"Error: DEFMAP expected, got EOF\") and the main area is not written");
}

// Stays 0 when no HALT was read, which Finish tests.
void Checker::Halted(const SourceLine& line) { halt_line_ = line.number; }

void Checker::MainAreaStored() { main_area_ = true; }

// City blocks.

void Checker::CityCommandRead(const SourceLine& line, std::string_view text, TextSpan word,
                              CityCommand command, StoreKind) {
  CheckLineLength(line);
  if (command == CityCommand::kName || command == CityCommand::kBar) name_due_ = line.number + 1;
  if (command == CityCommand::kStore) {
    // Recorded before any line of the store is told, since StoreBlockUnclosed and CityEndOfFile
    // take the store's position from here.
    store_ = {line.number, line.length};
    return;
  }
  if (command != CityCommand::kUnknown) return;
  const std::string name = CommandWord(text);
  if (IsBlank(text)) {
    Report(Check::kUnknownCityCommand, WholeLine(line),
           "a blank line in a city block: the compile reports it as an unknown command", {},
           RemoveLine(line, "remove the blank line"));
    return;
  }
  std::string message;
  // HALT, ITEM and ENDITEM are real commands that have no meaning at this spot, so they are
  // explained instead of being matched against the city commands.
  if (name == "HALT") {
    message = "HALT is no city command: skipped, and the run goes on";
  } else if (name == "ITEM" || name == "ENDITEM") {
    message = InQuotes(name) +
              " outside a store block: skipped (a store block begins with MAGIC, "
              "ARMOR, WEAPON or EQUIP)";
  } else {
    message =
        "unknown city command " + InQuotes(name) + ": skipped" + Suggestion(name, kCityCommands);
  }
  Report(Check::kUnknownCityCommand, PlaceOf(line, word), message);
}

void Checker::TextStored(const SourceLine& line, CityText field, std::string_view given,
                         size_t capacity, TextSpan span) {
  // UTF-8 is looked for in the stored part only, since bytes past the capacity never reach the
  // game. Turning "_" into a blank swaps one byte for one, so an index in `given` plus the start
  // of the span is still the right column.
  const std::string_view stored = given.substr(0, capacity);
  // A name line is not always given whole: an item name is word 3 with its "_" made blanks.
  const int64_t offset = static_cast<int64_t>(span.begin);
  if (const TextSpan utf8 = Utf8Span(stored); !utf8.empty()) {
    Report(Check::kUtf8Name,
           {line.number, offset + static_cast<int64_t>(utf8.begin),
            offset + static_cast<int64_t>(utf8.end)},
           "the " + std::string(FieldName(field)) + " " + InQuotes(stored) +
               " holds UTF-8, but the game draws every byte as a character of code page 437: '" +
               AsTheGameShows(stored) + "'");
  }
  if (given.size() <= capacity) return;
  // A city name is measured by its source line, which can run past the bytes kept in `given`; the
  // other names are measured by `given` itself. With a capacity of 20, a city name of 26 bytes
  // starting at 0 is marked from 20 to 26.
  const int64_t length =
      field == CityText::kCityName ? line.length : static_cast<int64_t>(given.size());
  Report(Check::kNameCut,
         {line.number, static_cast<int64_t>(span.begin + capacity),
          field == CityText::kCityName ? line.length : static_cast<int64_t>(span.end)},
         "the " + std::string(FieldName(field)) + " has " + std::to_string(length) +
             " characters: only the first " + std::to_string(capacity) + " are stored, " +
             InQuotes(stored));
}

void Checker::StoreLineSkipped(const SourceLine& line, std::string_view text, TextSpan word) {
  CheckLineLength(line);
  // Blank lines inside a store block pass without a problem, unlike those in a city block or
  // between blocks.
  if (IsBlank(text)) return;
  Report(Check::kStoreLineSkipped, PlaceOf(line, word),
         "a line in a store block that is no ITEM line: skipped" +
             Suggestion(CommandWord(text), kStoreCommands));
}

void Checker::StoreBlockEnded(const SourceLine& line, std::string_view, TextSpan) {
  // An ENDITEM has nothing to report, but its line end can still serve a later fix.
  NoteLineEnd(line);
}

void Checker::StoreBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word,
                                 bool city_too) {
  NoteLineEnd(line);
  const std::string name = CommandWord(text);
  // The store comes first because it is the innermost open block. The city is added only if the
  // line that was met ends both.
  std::vector<RelatedPlace> related = {StoreOpened()};
  if (city_too) related.push_back(CityOpened());
  std::optional<Fix> fix;
  // Where the store's name was due, its name is missing too: what to insert is not certain.
  if (line.number != store_.line + 1) {
    // ENDITEM has to precede ENDDEF, since the store lies inside the city. Both go in front of the
    // line that revealed the missing end, using the line end last seen in the source.
    fix = city_too ? InsertLines(line.number, {"ENDITEM", "ENDDEF"}, line_end_,
                                 "insert ENDITEM and ENDDEF")
                   : InsertLines(line.number, {"ENDITEM"}, line_end_, "insert ENDITEM");
  }
  const std::string city_left_open =
      city_too ? ", and the city block opened at line " + std::to_string(city_.line) + " no ENDDEF,"
               : "";
  Report(Check::kStoreNotClosed, PlaceOf(line, word),
         "the store block opened at line " + std::to_string(store_.line) + " has no ENDITEM" +
             city_left_open + " before this " + name +
             ": it is skipped, with every line up to the next ENDITEM",
         std::move(related), std::move(fix));
  // Remembered so that CityBlockUnclosed stays silent about the same line. This works only if the
  // store's event is told before the city's.
  unclosed_line_ = line.number;
}

void Checker::CityBlockUnclosed(const SourceLine& line, std::string_view text, TextSpan word) {
  if (line.number == unclosed_line_) return;  // the store's error tells of both
  NoteLineEnd(line);
  const std::string name = CommandWord(text);
  // A second DEFCITY continues the open city, while a grid command has its rows read as city
  // commands, so the damage described depends on the word met.
  const std::string what = name == "DEFCITY"
                               ? "the two cities become one record"
                               : "the lines that follow are read as city commands, not as a grid";
  std::optional<Fix> fix;
  // Where a name was due (after NAME or BAR), it is missing too: no fix is certain.
  if (line.number != name_due_)
    fix = InsertLines(line.number, {"ENDDEF"}, line_end_, "insert ENDDEF");
  Report(Check::kCityNotClosed, PlaceOf(line, word),
         "the city block opened at line " + std::to_string(city_.line) +
             " has no ENDDEF before this " + name + ": " + what,
         {CityOpened()}, std::move(fix));
}

void Checker::ItemRead(const SourceLine& line, std::string_view text, StoreKind store, int16_t slot,
                       TextSpan slot_span, bool stored, int words, int words_used) {
  CheckLineLength(line);
  // A line that writes nothing is not examined further. Its slot is not recorded either, so it
  // cannot make a later item look like a duplicate.
  if (!stored) {
    ReportUnstoredSlot(line, text, slot, slot_span);
    return;
  }
  CheckSlotGivenTwice(line, store, slot, slot_span);
  // At most one of these two applies: a line has either too many words or too few, and with the
  // exact number neither speaks.
  if (words > words_used) CheckExtraWords(line, text, store, words, words_used);
  if (words < words_used) CheckMissingValues(line, text, store, words, words_used);
}

void Checker::ReportUnstoredSlot(const SourceLine& line, std::string_view text, int16_t slot,
                                 TextSpan slot_span) {
  const std::string word(text.substr(slot_span.begin, slot_span.size()));
  // An empty word means the slot is absent, and the whole line is marked since there is no span to
  // point at. A word that parses can only have been refused for its range.
  const std::string what = word.empty() ? "the item line has no slot"
                           : !ParseNumber(TrimChar(word, ' '))
                               ? InQuotes(word) + " is no slot number"
                               : "item slot " + std::to_string(slot) + " is outside 1 to 9";
  Report(Check::kItemSlot, word.empty() ? WholeLine(line) : PlaceOf(line, slot_span),
         what + ": this item line writes nothing");
}

void Checker::CheckSlotGivenTwice(const SourceLine& line, StoreKind store, int16_t slot,
                                  TextSpan slot_span) {
  // The store kind is part of the key, so slot 3 of the weapon store and slot 3 of the armor store
  // do not clash, while two stores of the same kind in one city share their slots.
  const auto key = std::make_pair(store, static_cast<int>(slot));
  const auto earlier = item_slots_.find(key);
  if (earlier == item_slots_.end()) {
    item_slots_[key] = line.number;
    return;
  }
  Report(Check::kDuplicateItemSlot, PlaceOf(line, slot_span),
         "slot " + std::to_string(slot) + " of the " + std::string(StoreNoun(store)) +
             " store is given again: this item replaces the one at line " +
             std::to_string(earlier->second),
         {{{earlier->second, 0, 0}, "the earlier item"}});
}

void Checker::CheckExtraWords(const SourceLine& line, std::string_view text, StoreKind store,
                              int words, int words_used) {
  // Take "ITEM 2 Long Iron Sword 10 20 30" in a store that reads 6 words: there are 8 words, so 2
  // are extra. The ignored ones are words 7 and 8, "20" and "30", although the real mistake is the
  // blanks in the name.
  const int extra = words - words_used;
  const TextSpan first_extra = WordSpan(text, static_cast<int16_t>(words_used + 1));
  const TextSpan last = WordSpan(text, static_cast<int16_t>(words));
  std::string message =
      "the " + std::string(StoreNoun(store)) + " store reads " + std::to_string(words_used) +
      " words of an item line (ITEM, slot, name, " + (words_used == 6 ? "3 values" : "2 values") +
      "): " +
      (extra == 1
           ? "the last word, " + InQuotes(text.substr(first_extra.begin, first_extra.size())) +
                 ", is ignored"
           : "the " + std::to_string(extra) + " words from " +
                 InQuotes(text.substr(first_extra.begin, first_extra.size())) + " on are ignored");
  // A name written with blanks pushes the values right: the words between the name's
  // first word and the values are the rest of the name.
  bool values_follow = true;
  // If the extra words belong to the name, the values begin 2 words later than usual in the
  // example, at word 6. Every word from there to the end has to be a number for that reading to
  // hold.
  for (int word = 4 + extra; word <= words; ++word)
    values_follow &= ParseNumber(ExtractWord(text, static_cast<int16_t>(word))).has_value();
  std::optional<Fix> fix;
  // A number as word 4 means the values already follow a one-word name, so the surplus is at the
  // end of the line and no joined name is proposed.
  if (values_follow && !ParseNumber(ExtractWord(text, 4))) {
    std::string name = ExtractWord(text, 3);
    // The blanks between the name's words become "_": where a word keeps a ";" before it,
    // what the designer meant is not certain.
    Fix joined;
    bool certain = true;
    // Runs over the words that belong to the name after its first: words 4 and 5 in the example,
    // which gives "Long_Iron_Sword".
    for (int word = 4; word < 4 + extra; ++word) {
      name += "_" + ExtractWord(text, static_cast<int16_t>(word));
      const TextSpan before = WordSpan(text, static_cast<int16_t>(word - 1));
      const TextSpan after = WordSpan(text, static_cast<int16_t>(word));
      certain &= text[after.begin] != ';';
      // Each edit replaces the whole gap between two words, so several blanks become a single
      // underscore. The positions all refer to the line as it stands, and the gaps do not overlap.
      joined.edits.push_back({line.number, static_cast<int64_t>(before.end), line.number,
                              static_cast<int64_t>(after.begin), "_"});
    }
    // The advice goes into the message even when the edits are too uncertain to be offered as a
    // fix.
    message += "; a name with blanks writes them as underscores: " + InQuotes(name);
    joined.title = "write the name as " + InQuotes(name);
    if (certain) fix = std::move(joined);
  }
  Report(Check::kItemWords,
         {line.number, static_cast<int64_t>(first_extra.begin), static_cast<int64_t>(last.end)},
         message, {}, std::move(fix));
}

void Checker::CheckMissingValues(const SourceLine& line, std::string_view text, StoreKind store,
                                 int words, int words_used) {
  const int values = words_used - 3;
  // The first three words are ITEM, slot and name. With 4 words where 6 are read, one value is
  // given, so Value2 and Value3 are stored as 0. A line without a name would give a negative
  // count, hence the lower bound of 0.
  const int given = std::max(words - 3, 0);
  const int64_t end = static_cast<int64_t>(WordSpan(text, static_cast<int16_t>(words)).end);
  const std::string gives = words < 3    ? "no name and no value"
                            : given == 0 ? "none"
                                         : std::to_string(given);
  // The place is empty and sits at the end of the last word, where the missing values would go.
  Report(Check::kItemValues, {line.number, end, end},
         "the " + std::string(StoreNoun(store)) + " store reads " +
             Plural(values, "value", "values") + " of an item line: this one gives " + gives +
             ", so " + ValueNames(given + 1, values) + (values - given == 1 ? " is" : " are") +
             " stored as 0");
}

void Checker::ValueStored(const SourceLine& line, int value, TextSpan span, std::string_view word,
                          std::optional<int32_t> number, int bits) {
  const std::string field = "Value" + std::to_string(value);
  if (span.empty()) return;  // told by item-values
  if (!number) {
    Report(Check::kBadNumber, PlaceOf(line, span),
           InQuotes(word) + " is no number (decimal, or $ and hexadecimal, within 32 bits): " +
               field + " is stored as 0");
    return;
  }
  // Signed and unsigned readings are both accepted, so -1 in 8 bits passes without a warning even
  // though its low bits read as 255. 300 is reported, with 44 as the stored value.
  if (!Fits(*number, bits)) {
    Report(Check::kNumberNarrowed, PlaceOf(line, span),
           std::to_string(*number) + " does not fit the " + std::to_string(bits) + " bits of " +
               field + ": " + std::to_string(StoredValue(*number, bits)) + " is stored");
  }
}

void Checker::CityEndOfFile(bool in_store) {
  // At the end of the source there is no line left to point at, so the block's opening line is
  // marked. One problem is enough when both blocks are open: the store's is reported and refers to
  // the city.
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
  NoteLineEnd(line);
  // ENDDEF: a check reads on at the other top-level commands.
  const TextSpan first = WordSpan(text, 1);
  // DEFSUBMAP, with nine letters, still passes the limit; a longer first word is not examined as a
  // command. Only the first word is handed on, not the rest of the row.
  const std::string command =
      first.size() <= 9 ? CommandWord(text.substr(0, first.end)) : std::string();
  if (IsCommandAt(command, CommandPlace::kTopLevel)) {
    Report(Check::kGridEndsEarly, PlaceOf(line, WordSpan(text, 1)),
           "the grid block opened at line " + std::to_string(grid_.line) + " has only " +
               Plural(row - 1, "row", "rows") + " before this " + command +
               ": the compile takes it as row " + std::to_string(row),
           {GridOpened()});
    // The cells made from a command's letters are neither checked nor counted as placements, as
    // the early end is the one real mistake.
    return;
  }
  for (Problem& problem : GridRowProblems(line, text, kind, row, cells)) {
    problems_.Add(std::move(problem));
  }
  // Columns count from 1 and the cells from 0.
  for (int column = 1; column <= AreaGrid::kColumns; ++column) {
    const MapCell cell = cells[static_cast<size_t>(column - 1)];
    if (cell.kind != kCity && cell.kind != kEntrance) continue;
    Placed& placed = placed_[PlacedIndex(cell)];
    // The list grows to kKept + 1 entries, because the first placement of a defined city is no
    // problem in itself and one more is needed to yield kKept repeated ones. Later placements are
    // only counted, which bounds the memory used.
    if (placed.first.size() > ProblemList::kKept) {
      ++placed.more;
    } else {
      placed.first.push_back({cell, grid_kind_, grid_number_, row, column, line.number});
    }
  }
}

void Checker::GridCutShort(const SourceLine& line, std::string_view text, TextSpan word, AreaKind,
                           int rows) {
  NoteLineEnd(line);
  // Here `rows` counts the rows before the command, so the command stands as row rows + 1. In
  // GridRowConverted the row number already includes the command's own line.
  Report(Check::kGridEndsEarly, PlaceOf(line, word),
         "the grid block opened at line " + std::to_string(grid_.line) + " has only " +
             Plural(rows, "row", "rows") + " before this " + CommandWord(text) +
             ": the compile takes it as row " + std::to_string(rows + 1),
         {GridOpened()});
}

void Checker::GridEndOfFile(AreaKind kind, int row) {
  // `row` is the row that was due, so with row 41 the grid has 40 rows.
  Report(Check::kGridEndsEarly, {grid_.line, 0, grid_.length},
         "the grid block of " + std::string(AreaName(kind)) + " has only " +
             Plural(row - 1, "row", "rows") +
             " before the end of the map source: the compile stops, and the area is not written");
}

// The level as a whole.

void Checker::CheckPlacements() {
  // Each index holds the placements of one city or one entrance, in the order they were read, so
  // the front entry is the first placement.
  for (size_t index = 0; index < placed_.size(); ++index) {
    const Placed& placed = placed_[index];
    if (placed.first.empty()) continue;
    const Placement& first = placed.first.front();
    const int number = first.cell.detail;
    const bool entrance = first.cell.kind == kEntrance;
    // A line of 0 means that no block with this number was read anywhere in the source, before or
    // after the grid.
    const bool undefined = entrance ? sub_area_drawn_[number] == 0 : city_last_[number].line == 0;
    // The loop has to go by reference: the first placement is recognised by its address.
    for (const Placement& placement : placed.first) {
      const SourcePlace place{placement.line, placement.column - 1, placement.column};
      // This has to equal the number of reports made below for the same placement. An undefined
      // city placed three times gives 1 + 2 + 2 = 5 problems: it is undefined each time, and
      // repeated twice.
      const int problems =
          entrance ? (undefined ? 1 : 0) : (undefined ? 1 : 0) + (&placement != &first ? 1 : 0);
      // Messages are not built for problems the list would drop; these are only counted. They are
      // counted as warnings, so giving one of the checks below another severity means changing the
      // count here and after the loop too.
      if (!problems_.WouldKeep(place)) {
        problems_.CountUnkept(Severity::kWarning, problems);
        continue;
      }
      if (entrance) {
        if (undefined) {
          Report(Check::kUndefinedSubArea, place,
                 "an entrance to sub-area " + std::to_string(number) +
                     ", which this map source does not draw");
        }
        // Several entrances to the same sub-area are accepted, so there is no test for repeats.
        continue;
      }
      if (undefined) {
        Report(Check::kUndefinedCity, place,
               "city " + std::to_string(number) +
                   " is placed here, but this map source defines no city " +
                   std::to_string(number));
      }
      if (&placement != &first) {
        Report(Check::kCityPlacedTwice, place,
               "city " + std::to_string(number) + " is placed again: first in " +
                   (first.area == AreaKind::kMainArea
                        ? std::string("the main area")
                        : "sub-area " + std::to_string(first.area_number)) +
                   " at row " + std::to_string(first.row) + ", column " +
                   std::to_string(first.column),
               {{{first.line, first.column - 1, first.column}, "the first placement"}});
      }
    }
    // The placements past those kept lie after every problem the list keeps.
    problems_.CountUnkept(Severity::kWarning,
                          placed.more * ((entrance ? 0 : 1) + (undefined ? 1 : 0)));
  }
}

void Checker::CheckCitiesPlaced() {
  // Without a stored main area the grids are incomplete, and a city absent from them may simply
  // have had no chance to appear.
  if (!main_area_) return;
  // City 0 is left out, since BlockOpened already reports that it can never be placed.
  for (int number = 1; number <= 9; ++number) {
    const Opening& city = city_last_[number];
    if (city.line != 0 && placed_[static_cast<size_t>(number)].first.empty()) {
      Report(Check::kCityNotPlaced, {city.line, 0, city.length},
             "city " + std::to_string(number) + " is on none of the grids of this map source");
    }
  }
}

void Checker::Finish(ReadingEnd end, int64_t first_after, int64_t lines_after) {
  // Asks whether a DEFMAP was opened, not whether its area was stored: a block that was opened but
  // cut short has its own report. The place covers the first four bytes of the HALT line.
  if (end == ReadingEnd::kHalt && !main_area_opened_ && halt_line_ != 0) {
    Report(Check::kNoMainArea, {halt_line_, 0, 4},
           "HALT before any DEFMAP block: the main area is not written");
  }
  if (lines_after > 0) {
    // The empty place marks the start of the first unread line; the count in the message stands
    // for the rest.
    Report(Check::kTextAfterMainArea, {first_after, 0, 0},
           Plural(lines_after, "line", "lines") + " after the main area's 100 rows " +
               (lines_after == 1 ? "is" : "are") + " never read");
  }
  // Both checks need the complete tables of blocks and placements, so they run after the last
  // event.
  CheckPlacements();
  CheckCitiesPlaced();
}

CheckResult Checker::TakeResult() {
  // Finish has to have run before this, or the problems of the level as a whole are absent from
  // the list and the counts.
  CheckResult result;
  result.problems = problems_.TakeInOrder();
  result.errors = problems_.errors();
  result.warnings = problems_.warnings();
  result.unlisted = problems_.unlisted();
  result.unlisted_fixes = problems_.TakeUnlistedFixes();
  // A file of nothing but blank lines stays one without them: it is empty.
  if (!heard_more_than_blanks_) {
    for (Problem& problem : result.problems) {
      if (problem.check == Check::kBlankLine) problem.fix.reset();
    }
    // Fixes of problems left off the list are held separately, so clearing only those of the
    // listed problems would still let blank lines be removed.
    result.unlisted_fixes.clear();
  }
  return result;
}

}  // namespace vell
