#include "reading/source_reading.h"

#include <new>
#include <string>
#include <utility>

#include "area/main_area.h"
#include "area/sub_area.h"
#include "city/city_block.h"
#include "runtime/null_renderer.h"
#include "runtime/stop.h"
#include "text/command_words.h"
#include "text/recovery.h"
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

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view line) { return WordCount(line) == 0; }

// The top level of one reading: the line in hand, and for a check what it needs to read on
// after a mistake.
class TopLevel {
 public:
  TopLevel(const Reading& reading, ReadingState& state)
      : reading_(reading),
        state_(state),
        recovery_(reading.recovering == Recovering::kAsMeant ? &read_on_ : nullptr) {
    line_.reserve(MapSource::kLineCapacity);
  }

  ReadingEnd Read() {
    if (reading_.resume) after_block_ = reading_.resume->after_block;
    ReadLineChecked(reading_.source, line_, kReadCommandSite);
    for (;;) {
      if (reading_.at_block && !reading_.at_block({reading_.source.last_line(), after_block_})) {
        return ReadingEnd::kStopped;
      }
      Next next;
      try {
        next = Dispatch();
      } catch (const Stop&) {
        if (reading_.recovering == Recovering::kNo) throw;
        if (!SkipToCommand()) return ReadingEnd::kEndOfSource;
        continue;
      }
      if (next == Next::kEnded) return end_;
      if (next == Next::kReadLine) ReadLineChecked(reading_.source, line_, kReadCommandSite);
    }
  }

 private:
  enum class Next { kReadLine, kLineInHand, kEnded };

  // Handles the top-level line in hand.
  Next Dispatch() {
    MapSource& source = reading_.source;
    Console& console = reading_.console;
    ReadingObserver& observer = reading_.observer;
    const SourceLine where = source.last_line();
    if (recovery_ && where.number == 1 && line_.starts_with(kByteOrderMark)) {
      observer.ByteOrderMarkRead(where);
      line_.replace(0, kByteOrderMark.size(), kByteOrderMark.size(), ' ');
    }
    const TextSpan word = WordSpan(line_, 1);
    std::string command = CommandWord(line_);
    observer.CommandRead(where, line_, word, command);
    if (recovery_ && !IsTopLevelCommand(command)) {
      if (const auto meant = KeywordMeant(command, CommandPlace::kTopLevel)) {
        observer.KeywordMisspelt(where, line_, word, CommandPlace::kTopLevel, *meant);
        command = *meant;
      }
    }
    if (command == "HALT") {
      observer.Halted(where);
      end_ = ReadingEnd::kHalt;
      return Next::kEnded;
    }
    if (command == "DEFCITY") {
      const int number =
          OpenBlock(reading_, BlockKind::kCity, where, line_, 0, 9, "\xFE Invalid City # (0-9)");
      CompileCityBlock(source, console, static_cast<uint8_t>(number), *state_.city_record,
                       reading_.cities, observer, recovery_);
    } else if (command == "DEFSUBMAP") {
      const int number = OpenBlock(reading_, BlockKind::kSubArea, where, line_, 1, 3,
                                   "\xFE Invalid SubArea # (1-3)");
      AreaHeader(console, "\xFE Defining Sub-Area #" + std::to_string(number));
      ConvertSubArea(source, console, static_cast<int16_t>(number), *state_.sub_grid,
                     reading_.areas, observer, recovery_);
    } else if (command == "DEFMAP") {
      observer.BlockOpened(BlockKind::kMainArea, 0, where, line_, word);
      AreaHeader(console, "\xFE Defining Main-Area");
      ConvertMainArea(source, console, *state_.main_grid, reading_.areas, observer, recovery_);
      if (TookLineInHand()) return Next::kLineInHand;
      observer.MainAreaStored();
      end_ = ReadingEnd::kMainArea;
      return Next::kEnded;
    } else if (command != "ENDDEF") {
      observer.UnknownCommand(where, line_, word, command);
      // A check reads on as if a blank line were not there.
      if (!recovery_ || !IsBlank(line_)) {
        StopWith(console, "Invalid Command: " + command, where.number);
      }
      return EndTest(after_block_);
    }
    if (TookLineInHand()) return Next::kLineInHand;
    after_block_ = source.last_line();
    return EndTest(after_block_);
  }

  // The end-of-file test after a block, or after "ENDDEF"; `last` is the line it follows
  // (none for blank lines at the start, before which the compile tests nothing).
  Next EndTest(const SourceLine& last) {
    MapSource& source = reading_.source;
    if (!AtEndChecked(source, kEndOfFileTestSite)) return Next::kReadLine;
    if (last.number == 0) throw Stop{kExitError, source.line_number()};
    reading_.observer.EndedWithoutMainArea(last);
    StopWith(reading_.console, "Error: DEFMAP expected, got EOF", source.line_number());
  }

  // In a check: whether the block just read ended early, before the line it left; that
  // line is then in hand.
  bool TookLineInHand() {
    if (!recovery_ || !recovery_->ended_early) return false;
    recovery_->ended_early = false;
    line_.swap(recovery_->line);
    return true;
  }

  // After a stop, the reading goes on at the next line that a command begins (as meant, a
  // keyword one edit away too); false at the end of the source.
  bool SkipToCommand() {
    MapSource& source = reading_.source;
    while (!AtEndChecked(source, kEndOfFileTestSite)) {
      ReadLineChecked(source, line_, kReadCommandSite);
      const std::string command = CommandWord(line_);
      if (IsTopLevelCommand(command) ||
          (recovery_ && KeywordMeant(command, CommandPlace::kTopLevel))) {
        return true;
      }
    }
    return false;
  }

  const Reading& reading_;
  ReadingState& state_;
  Recovery read_on_;
  Recovery* recovery_;  // &read_on_ where the reading reads on as meant, else nullptr
  std::string line_;
  SourceLine after_block_;  // the last line after which the end test found data left
  ReadingEnd end_ = ReadingEnd::kEndOfSource;
};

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

ReadingEnd ReadQuietlyInBlocks(MapSource& source, ReadingObserver& observer,
                               std::function<bool(const BlockStart&)> at_block,
                               const BlockStart* resume, Recovering recovering) {
  ReadingState state = ReserveReadingState();
  NullRenderer nowhere;
  Console console(80, 25, nowhere);
  KeepNothing nothing;
  return ReadMapSource(
      {source, console, nothing, nothing, observer, recovering, std::move(at_block), resume},
      state);
}

ReadingEnd ReadQuietly(MapSource& source, ReadingObserver& observer, Recovering recovering) {
  return ReadQuietlyInBlocks(source, observer, nullptr, nullptr, recovering);
}

ReadingEnd ReadQuietly(std::string_view bytes, ReadingObserver& observer, Recovering recovering) {
  MapSource source;
  source.OpenText(std::string(bytes));
  return ReadQuietly(source, observer, recovering);
}

ReadingEnd ReadMapSource(const Reading& reading, ReadingState& state) {
  return TopLevel(reading, state).Read();
}

}  // namespace vell
