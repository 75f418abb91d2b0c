#include "city/city_block.h"

#include <optional>
#include <string>

#include "runtime/stop.h"
#include "text/command_words.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr CheckSite kReadNameSite{2, 4};
constexpr CheckSite kReadBarSite{2, 5};
constexpr CheckSite kStoreEndOfFileSite{2, 6};
constexpr CheckSite kReadStoreLineSite{2, 7};

// The store whose keyword `command` is, if it is one.
std::optional<StoreKind> StoreOfKeyword(std::string_view command) {
  for (StoreKind store : kStoreKinds) {
    if (StoreKeyword(store) == command) return store;
  }
  return std::nullopt;
}

// What a city block's command word `command` asks for; `store` is set for a store keyword.
CityCommand KindOf(std::string_view command, std::optional<StoreKind>& store) {
  store = StoreOfKeyword(command);
  return command == "ENDDEF" ? CityCommand::kEnddef
         : command == "NAME" ? CityCommand::kName
         : store             ? CityCommand::kStore
         : command == "BANK" ? CityCommand::kBank
         : command == "BAR"  ? CityCommand::kBar
                             : CityCommand::kUnknown;
}

// DEFCITY, DEFSUBMAP and DEFMAP: a line that a city block left open runs into. HALT is not
// one of them: in a city block the compile skips it and reads on, and so does the check.
bool EndsCityBlock(std::string_view command) {
  return command != "HALT" && EndsEveryBlock(command);
}

// In a check's reading: whether the city block ends before `line`, the line read last, a
// DEFCITY, DEFSUBMAP or DEFMAP; if so, the observer is told and the line left for the
// reading.
bool CityEndsBefore(const std::string& line, MapSource& source, CityObserver& observer,
                    Recovery* recovery) {
  if (!recovery || !EndsCityBlock(CommandWord(line))) return false;
  observer.CityBlockUnclosed(source.last_line(), line, WordSpan(line, 1));
  recovery->ended_early = true;
  recovery->line = line;
  return true;
}

// Everything one store block needs to know.
struct StoreBlock {
  MapSource& source;
  Console& console;
  CityRecord& record;
  CityObserver& observer;
  StoreKind store;
  int64_t first_line;  // the line of its store keyword
  Recovery* recovery;  // a check's reading; nullptr for the compile
};

// In a check's reading: whether the store block ends before `line`, a command of the city
// block or the top level; if so, the observer is told and the line left for the city block.
bool EndsBeforeCommand(const StoreBlock& block, const std::string& line, const std::string& word) {
  if (!block.recovery || !(IsCommandAt(word, CommandPlace::kCity) || EndsEveryBlock(word))) {
    return false;
  }
  block.observer.StoreBlockUnclosed(block.source.last_line(), line, WordSpan(line, 1),
                                    EndsCityBlock(word));
  block.recovery->ended_early = true;
  block.recovery->line = line;
  return true;
}

[[noreturn]] void StopUnexpectedEnd(const StoreBlock& block) {
  block.observer.CityEndOfFile(/*in_store=*/true);
  block.console.TextColor(kLightRed);
  block.console.WriteLine("\xFE Unexpected end of file (line " +
                          std::to_string(block.source.line_number()) + ")");
  block.console.TextColor(kLightGrey);
  throw Stop{kExitError, block.first_line};
}

// Value `value` (1 to 3) of an item line, word `value` + 3, stored in `bits` bits.
int32_t ItemValue(const StoreBlock& block, std::string_view line, int value, int bits) {
  const TextSpan span = WordSpan(line, static_cast<int16_t>(value + 3));
  const std::string_view word = line.substr(span.begin, span.size());
  const std::optional<int32_t> number = ParseNumber(word);
  block.observer.ValueStored(block.source.last_line(), value, span, word, number, bits);
  return number.value_or(0);
}

// An item line: "ITEM", the slot (1 to 9), the name with "_" for blanks, and the values.
// Returns the slot as given.
int16_t CompileItemLine(const StoreBlock& block, std::string_view line) {
  const TextSpan slot_span = WordSpan(line, 2);
  const auto slot = static_cast<int16_t>(ParseInt(line.substr(slot_span.begin, slot_span.size())));
  const bool stored = slot >= 1 && slot <= static_cast<int16_t>(city_layout::kSlots);
  const city_layout::StoreSection& section = SectionOf(block.store);
  block.observer.ItemRead(block.source.last_line(), line, block.store, slot, slot_span, stored,
                          WordCount(line), section.has_value3 ? 6 : 5);
  if (!stored) {
    // The record has exactly nine slots: such a line is reported and skipped.
    block.console.TextColor(kWhite);
    block.console.WriteLine("\xFE Invalid Item # (1-9): " + std::to_string(slot) + ", line " +
                            std::to_string(block.source.line_number()) + " skipped");
    return slot;
  }
  const TextSpan name_span = WordSpan(line, 3);
  const std::string name =
      UnderscoresToSpaces(TrimChar(line.substr(name_span.begin, name_span.size()), ' '));
  block.observer.TextStored(block.source.last_line(), CityText::kItemName, name,
                            city_layout::kItemNameCapacity, name_span);
  const int32_t value1 = ItemValue(block, line, 1, 32);
  const int32_t value2 = ItemValue(block, line, 2, static_cast<int>(section.value2_size) * 8);
  const int32_t value3 = section.has_value3 ? ItemValue(block, line, 3, 16) : 0;
  block.record.SetItem(block.store, slot, name, value1, value2, value3);
  return slot;
}

// A store block: the store's name line, then item lines up to "ENDITEM"; other lines are
// skipped. A second block for the same store merges into the first.
void CompileStoreBlock(const StoreBlock& block) {
  MapSource& source = block.source;
  block.record.SetHasStore(block.store);
  int16_t last_slot = 0;
  std::string line;
  if (AtEndChecked(source, kStoreEndOfFileSite)) StopUnexpectedEnd(block);
  ReadLineChecked(source, line, kReadStoreLineSite);
  // The name line is the name whatever it holds (a store may be called "Bar"), unless a
  // check finds a block beginning there.
  if (block.recovery && EndsEveryBlock(CommandWord(line)) &&
      EndsBeforeCommand(block, line, CommandWord(line))) {
    return;
  }
  const std::string name = TrimChar(line, ' ');
  block.observer.TextStored(source.last_line(), CityText::kStoreName, name,
                            city_layout::kStoreNameCapacity, TrimmedSpan(line));
  block.record.SetStoreName(block.store, name);
  for (;;) {
    if (AtEndChecked(source, kStoreEndOfFileSite)) StopUnexpectedEnd(block);
    ReadLineChecked(source, line, kReadStoreLineSite);
    std::string word = CommandWord(line);
    if (block.recovery && word != "ENDITEM" && word != "ITEM") {
      if (EndsBeforeCommand(block, line, word)) break;
      if (const auto meant = KeywordMeant(word, CommandPlace::kStore)) {
        block.observer.KeywordMisspelt(source.last_line(), line, WordSpan(line, 1),
                                       CommandPlace::kStore, *meant);
        word = *meant;
      }
    }
    if (word == "ENDITEM") {
      block.observer.StoreBlockEnded(source.last_line(), line, WordSpan(line, 1));
      break;
    }
    if (word == "ITEM") {
      last_slot = CompileItemLine(block, line);
    } else {
      block.observer.StoreLineSkipped(source.last_line(), line, WordSpan(line, 1));
    }
  }
  // The magic and equipment stores show their summary in the colour the output left.
  if (block.store == StoreKind::kArmor || block.store == StoreKind::kWeapon) {
    block.console.TextColor(kLightBlue);
  }
  block.console.WriteLine("    City Has " + std::string(StoreTitle(block.store)) + " Store (" +
                          std::to_string(last_slot) + " Items)");
}

}  // namespace

void CompileCityBlock(MapSource& source, Console& console, uint8_t city_number, CityRecord& record,
                      CitySink& sink, CityObserver& observer, Recovery* recovery) {
  const int64_t first_line = source.line_number();  // the "DEFCITY" line
  ClearCityRecord(record);
  console.TextColor(kLightRed);
  std::string line;
  line.reserve(MapSource::kLineCapacity);
  bool line_in_hand = false;  // in a check: a store block ended before the line it read
  for (;;) {
    // At a command line a failed read ends the block like the end of the file.
    bool at_end = !line_in_hand && source.AtEnd();
    if (!at_end && !line_in_hand) source.ReadLine(line);
    if (at_end || source.error() != kIoOk) {
      observer.CityEndOfFile(/*in_store=*/false);
      console.TextColor(kLightRed);
      console.WriteLine("\xFE EOF without ENDDEF or DEFMAP");
      throw Stop{kExitError, first_line};
    }
    line_in_hand = false;
    const TextSpan word = WordSpan(line, 1);
    const std::string command = CommandWord(line);
    std::optional<StoreKind> store;
    CityCommand kind = KindOf(command, store);
    if (recovery && kind == CityCommand::kUnknown) {
      if (CityEndsBefore(line, source, observer, recovery)) return;
      if (const auto meant = KeywordMeant(command, CommandPlace::kCity)) {
        observer.KeywordMisspelt(source.last_line(), line, word, CommandPlace::kCity, *meant);
        kind = KindOf(*meant, store);
      }
    }
    observer.CityCommandRead(source.last_line(), line, word, kind,
                             store.value_or(StoreKind::kMagic));
    switch (kind) {
      case CityCommand::kEnddef:
        sink.StoreCity(record, city_number, console);
        observer.CityStored(source.last_line());
        console.TextColor(kYellow);
        console.WriteLine("\xFE " + record.CityName() + " Saved: " + sink.CityFileName());
        return;
      case CityCommand::kName:
        ReadLineChecked(source, line, kReadNameSite);
        // The name line is the name whatever it holds, unless a check finds a block there.
        if (CityEndsBefore(line, source, observer, recovery)) return;
        observer.TextStored(source.last_line(), CityText::kCityName, line,
                            city_layout::kCityNameCapacity, TextSpan{0, line.size()});
        record.SetCityName(line);
        console.TextColor(kLightRed);
        console.Write("\xFE Defining City #");
        console.WriteNumber(city_number);
        console.WriteLine(", \"" + line + "\"");
        break;
      case CityCommand::kStore:
        CompileStoreBlock(
            {source, console, record, observer, *store, source.line_number(), recovery});
        if (recovery && recovery->ended_early) {
          // The line that ended the store block is a command of this block, or ends it too.
          recovery->ended_early = false;
          line = recovery->line;
          if (CityEndsBefore(line, source, observer, recovery)) return;
          line_in_hand = true;
        }
        break;
      case CityCommand::kBank:
        record.SetHasBank();
        console.TextColor(kLightBlue);
        console.WriteLine("    City Has Bank");
        break;
      case CityCommand::kBar: {
        ReadLineChecked(source, line, kReadBarSite);
        if (CityEndsBefore(line, source, observer, recovery)) return;
        const std::string name = TrimChar(line, ' ');
        observer.TextStored(source.last_line(), CityText::kBarName, name,
                            city_layout::kBarNameCapacity, TrimmedSpan(line));
        record.SetBar(name);
        console.TextColor(kLightBlue);
        console.WriteLine(("    City Has Bar (" + line + ")").substr(0, MapSource::kLineCapacity));
        break;
      }
      case CityCommand::kUnknown:
        console.TextColor(kWhite);
        console.WriteLine("\xFE Unknown Command: \"" + command + "\"");
        break;
    }
  }
}

}  // namespace vell
