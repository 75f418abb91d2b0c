#include "reading/source_reading.h"

#include <new>
#include <string>

#include "area/main_area.h"
#include "area/sub_area.h"
#include "city/city_block.h"
#include "runtime/null_renderer.h"
#include "runtime/stop.h"
#include "text/command_words.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr CheckSite kReserveSite{1, 0};
constexpr CheckSite kReadCommandSite{1, 1};
constexpr CheckSite kEndOfFileTestSite{1, 2};

[[noreturn]] void StopWith(Console& console, std::string_view message, int64_t line) {
  console.WriteLine(message);
  throw Stop{kExitError, line};
}

// The number of a "DEFCITY" or "DEFSUBMAP" line: its last word, 0 when that is no
// number. A number outside `low` to `high` stops the run with `message`; the range is
// tested on the whole number, before it is narrowed.
int OpenBlock(const Reading& reading, BlockKind kind, const SourceLine& where,
              std::string_view line, int low, int high, std::string_view message) {
  const TextSpan word = WordSpan(line, WordCount(line));
  const int32_t number = BlockNumber(line);
  if (number < low || number > high) {
    reading.observer.InvalidBlockNumber(kind, number, where, line, word);
    StopWith(reading.console, message, where.number);
  }
  reading.observer.BlockOpened(kind, number, where, line, word);
  return number;
}

// The sinks of a reading that keeps no record.
class KeepNothing : public CitySink, public AreaSink {
 public:
  void StoreCity(const CityRecord&, uint8_t, Console&) override {}
  std::string CityFileName() const override { return {}; }
  void StoreSubArea(const AreaGrid&, int16_t, Console&) override {}
  bool StoreMainArea(const AreaGrid&) override { return true; }
  std::string MainAreaFileName() const override { return {}; }
};

// Shown before every grid block; the first clear removes the progress line that the
// previous conversion left on the screen.
void AreaHeader(Console& console, std::string_view title) {
  static const std::string separator(78, '\xC4');
  console.GotoColumn(1);
  console.ClearToEndOfLine();
  console.TextColor(kLightBlue);
  console.WriteLine(separator);
  console.TextColor(kLightCyan);
  console.WriteLine(title);
  console.TextColor(kLightBlue);
  console.WriteLine(separator);
}

// Reads on to the next line whose command word is a top-level command; false at the end.
bool SkipToCommand(MapSource& source, std::string& line) {
  while (!AtEndChecked(source, kEndOfFileTestSite)) {
    ReadLineChecked(source, line, kReadCommandSite);
    if (IsTopLevelCommand(CommandWord(line))) return true;
  }
  return false;
}

// Handles the top-level line in `line`. Returns true when the reading has ended (HALT or
// the main area), with `end` set.
bool DispatchCommand(const Reading& reading, ReadingState& state, const std::string& line,
                     ReadingEnd& end) {
  MapSource& source = reading.source;
  Console& console = reading.console;
  ReadingObserver& observer = reading.observer;
  const SourceLine where = source.last_line();
  const TextSpan word = WordSpan(line, 1);
  const std::string command = CommandWord(line);
  observer.CommandRead(where, line, word, command);
  if (command == "HALT") {
    observer.Halted(where);
    end = ReadingEnd::kHalt;
    return true;
  }
  if (command == "DEFCITY") {
    const int number =
        OpenBlock(reading, BlockKind::kCity, where, line, 0, 9, "\xFE Invalid City # (0-9)");
    CompileCityBlock(source, console, static_cast<uint8_t>(number), *state.city_record,
                     reading.cities, observer);
  } else if (command == "DEFSUBMAP") {
    const int number =
        OpenBlock(reading, BlockKind::kSubArea, where, line, 1, 3, "\xFE Invalid SubArea # (1-3)");
    AreaHeader(console, "\xFE Defining Sub-Area #" + std::to_string(number));
    ConvertSubArea(source, console, static_cast<int16_t>(number), *state.sub_grid, reading.areas,
                   observer);
  } else if (command == "DEFMAP") {
    observer.BlockOpened(BlockKind::kMainArea, 0, where, line, word);
    AreaHeader(console, "\xFE Defining Main-Area");
    ConvertMainArea(source, console, *state.main_grid, reading.areas, observer);
    observer.MainAreaStored();
    end = ReadingEnd::kMainArea;
    return true;
  } else if (command != "ENDDEF") {
    observer.UnknownCommand(where, line, word, command);
    StopWith(console, "Invalid Command: " + command, where.number);
  }
  if (AtEndChecked(source, kEndOfFileTestSite)) {
    observer.EndedWithoutMainArea(source.last_line());
    StopWith(console, "Error: DEFMAP expected, got EOF", source.line_number());
  }
  return false;
}

}  // namespace

int32_t BlockNumber(std::string_view line) {
  const TextSpan word = WordSpan(line, WordCount(line));
  return ParseInt(TrimChar(UpperCase(line.substr(word.begin, word.size())), ' '));
}

bool IsTopLevelCommand(std::string_view command) {
  return IsCommandAt(command, CommandPlace::kTopLevel);
}

ReadingState ReserveReadingState() {
  try {
    ReadingState state;
    state.main_grid = std::make_unique<AreaGrid>();
    state.sub_grid = std::make_unique<AreaGrid>();
    state.city_record = std::make_unique<CityRecord>();
    return state;
  } catch (const std::bad_alloc&) {
    throw FatalError{kIoOutOfMemory, kReserveSite};
  }
}

ReadingEnd ReadQuietly(MapSource& source, ReadingObserver& observer) {
  ReadingState state = ReserveReadingState();
  NullRenderer nowhere;
  Console console(80, 25, nowhere);
  KeepNothing nothing;
  return ReadMapSource({source, console, nothing, nothing, observer, /*recover=*/true}, state);
}

ReadingEnd ReadMapSource(const Reading& reading, ReadingState& state) {
  std::string line;
  line.reserve(MapSource::kLineCapacity);
  ReadLineChecked(reading.source, line, kReadCommandSite);
  for (;;) {
    ReadingEnd end;
    try {
      if (DispatchCommand(reading, state, line, end)) return end;
    } catch (const Stop&) {
      if (!reading.recover) throw;
      if (!SkipToCommand(reading.source, line)) return ReadingEnd::kEndOfSource;
      continue;
    }
    ReadLineChecked(reading.source, line, kReadCommandSite);
  }
}

}  // namespace vell
