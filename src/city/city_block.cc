#include "city/city_block.h"

#include <optional>
#include <string>

#include "runtime/stop.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr CheckSite kReadNameSite{2, 4};
constexpr CheckSite kReadBarSite{2, 5};
constexpr CheckSite kStoreEndOfFileSite{2, 6};
constexpr CheckSite kReadStoreLineSite{2, 7};

constexpr size_t kTextCapacity = 255;

// The store whose keyword `command` is, if it is one.
std::optional<StoreKind> StoreOfKeyword(std::string_view command) {
  for (StoreKind store : kStoreKinds) {
    if (StoreKeyword(store) == command) return store;
  }
  return std::nullopt;
}

int32_t NumberWord(std::string_view line, int16_t word) {
  return ParseInt(TrimChar(ExtractWord(line, word), ' '));
}

[[noreturn]] void StopUnexpectedEnd(Console& console, int64_t line_number) {
  console.TextColor(kLightRed);
  console.WriteLine("\xFE Unexpected end of file (line " + std::to_string(line_number) + ")");
  console.TextColor(kLightGrey);
  throw Stop{kExitError};
}

// An item line: "ITEM", the slot (1 to 9), the name with "_" for blanks, and the values.
// Returns the slot as given.
int16_t CompileItemLine(std::string_view line, int64_t line_number, StoreKind store,
                        CityRecord& record, Console& console) {
  const auto slot = static_cast<int16_t>(NumberWord(line, 2));
  if (slot < 1 || slot > static_cast<int16_t>(city_layout::kSlots)) {
    // The record has exactly nine slots: such a line is reported and skipped.
    console.TextColor(kWhite);
    console.WriteLine("\xFE Invalid Item # (1-9): " + std::to_string(slot) + ", line " +
                      std::to_string(line_number) + " skipped");
    return slot;
  }
  record.SetItem(store, slot, UnderscoresToSpaces(TrimChar(ExtractWord(line, 3), ' ')),
                 NumberWord(line, 4), NumberWord(line, 5), NumberWord(line, 6));
  return slot;
}

// A store block: the store's name line, then item lines up to "ENDITEM"; other lines are
// skipped. A second block for the same store merges into the first.
void CompileStoreBlock(MapSource& source, Console& console, StoreKind store, CityRecord& record) {
  record.SetHasStore(store);
  int16_t last_slot = 0;
  std::string line;
  if (AtEndChecked(source, kStoreEndOfFileSite)) StopUnexpectedEnd(console, source.line_number());
  ReadLineChecked(source, line, kReadStoreLineSite);
  record.SetStoreName(store, TrimChar(line, ' '));
  for (;;) {
    if (AtEndChecked(source, kStoreEndOfFileSite)) StopUnexpectedEnd(console, source.line_number());
    ReadLineChecked(source, line, kReadStoreLineSite);
    const std::string word = CommandWord(line);
    if (word == "ENDITEM") break;
    if (word == "ITEM") {
      last_slot = CompileItemLine(line, source.line_number(), store, record, console);
    }
  }
  // The magic and equipment stores show their summary in the colour the output left.
  if (store == StoreKind::kArmor || store == StoreKind::kWeapon) console.TextColor(kLightBlue);
  console.WriteLine("    City Has " + std::string(StoreTitle(store)) + " Store (" +
                    std::to_string(last_slot) + " Items)");
}

}  // namespace

void CompileCityBlock(MapSource& source, Console& console, const BaseName& base_name,
                      uint8_t city_number, CityRecord& record, CitySink& sink) {
  ClearCityRecord(record);
  console.TextColor(kLightRed);
  std::string line;
  line.reserve(MapSource::kLineCapacity);
  for (;;) {
    // At a command line a failed read ends the block like the end of the file.
    bool at_end = source.AtEnd();
    if (!at_end) source.ReadLine(line);
    if (at_end || source.error() != kIoOk) {
      console.TextColor(kLightRed);
      console.WriteLine("\xFE EOF without ENDDEF or DEFMAP");
      throw Stop{kExitError};
    }
    const std::string command = CommandWord(line);
    if (command == "ENDDEF") {
      sink.StoreCity(record, city_number, console);
      console.TextColor(kYellow);
      console.WriteLine("\xFE " + record.CityName() + " Saved: " + base_name.Text(".CTY"));
      return;
    }
    if (command == "NAME") {
      ReadLineChecked(source, line, kReadNameSite);
      record.SetCityName(line);
      console.TextColor(kLightRed);
      console.Write("\xFE Defining City #");
      console.WriteNumber(city_number);
      console.WriteLine(", \"" + line + "\"");
    } else if (const std::optional<StoreKind> store = StoreOfKeyword(command)) {
      CompileStoreBlock(source, console, *store, record);
    } else if (command == "BANK") {
      record.SetHasBank();
      console.TextColor(kLightBlue);
      console.WriteLine("    City Has Bank");
    } else if (command == "BAR") {
      ReadLineChecked(source, line, kReadBarSite);
      record.SetBar(TrimChar(line, ' '));
      console.TextColor(kLightBlue);
      console.WriteLine(("    City Has Bar (" + line + ")").substr(0, kTextCapacity));
    } else {
      console.TextColor(kWhite);
      console.WriteLine("\xFE Unknown Command: \"" + command + "\"");
    }
  }
}

}  // namespace vell
