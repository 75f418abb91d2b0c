#include "driver/command_driver.h"

#include <memory>
#include <new>
#include <string>

#include "area/area_grid.h"
#include "area/main_area.h"
#include "area/sub_area.h"
#include "city/city_block.h"
#include "city/city_record.h"
#include "driver/level_file_sink.h"
#include "runtime/map_source.h"
#include "runtime/stop.h"
#include "text/level_name.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr CheckSite kReserveSite{1, 0};
constexpr CheckSite kReadCommandSite{1, 1};
constexpr CheckSite kEndOfFileTestSite{1, 2};

constexpr std::string_view kBannerTitle = " \xFE Vellmarch - MAP Compiler; Version 1.00 (beta)";
constexpr std::string_view kBannerNotice = " \xFE Copyright (C) 2026 The vellmake developers";
constexpr std::string_view kUsage = " \xFE USAGE: VELLMAKE LEVx[.MAP]";

// The state the driver owns for the whole run.
struct RunState {
  std::unique_ptr<AreaGrid> main_grid;
  std::unique_ptr<AreaGrid> sub_grid;
  std::unique_ptr<CityRecord> city_record;
};

[[noreturn]] void StopWith(Console& console, std::string_view message) {
  console.WriteLine(message);
  throw Stop{kExitError};
}

// The number of a "DEFCITY" or "DEFSUBMAP" line is its last word; 0 when that is no number.
int32_t BlockNumber(std::string_view line) {
  return ParseInt(TrimChar(UpperCase(ExtractWord(line, WordCount(line))), ' '));
}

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

RunState Reserve() {
  try {
    RunState state;
    state.main_grid = std::make_unique<AreaGrid>();
    state.sub_grid = std::make_unique<AreaGrid>();
    state.city_record = std::make_unique<CityRecord>();
    return state;
  } catch (const std::bad_alloc&) {
    throw FatalError{kIoOutOfMemory, kReserveSite};
  }
}

int Compile(std::span<const std::string> arguments, Console& console,
            const std::filesystem::path& work_folder) {
  RunState state = Reserve();

  console.TextColor(kLightMagenta);
  console.WriteLine();
  console.WriteLine(kBannerTitle);
  console.WriteLine(kBannerNotice);
  console.WriteLine();

  if (arguments.empty() || arguments[0].empty()) {
    console.TextColor(kLightCyan);
    StopWith(console, kUsage);
  }
  const BaseName base_name = BaseNameFromArgument(arguments[0], work_folder);

  MapSource source;
  if (OpenMapSource(source, base_name) != kIoOk) {
    console.TextColor(kLightRed);
    StopWith(console, "Error reading: " + base_name.Text(".MAP"));
  }

  source.SetBeforeRead([&console] { console.Flush(); });
  LevelFileSink files(base_name, source, console);
  std::string line;
  line.reserve(MapSource::kLineCapacity);
  ReadLineChecked(source, line, kReadCommandSite);
  for (;;) {
    const std::string command = CommandWord(line);
    if (command == "HALT") return kExitOk;
    if (command == "DEFCITY") {
      int32_t number = BlockNumber(line);
      if (number < 0 || number > 9) StopWith(console, "\xFE Invalid City # (0-9)");
      CompileCityBlock(source, console, base_name, static_cast<uint8_t>(number), *state.city_record,
                       files);
    } else if (command == "DEFSUBMAP") {
      int32_t number = BlockNumber(line);
      if (number < 1 || number > 3) StopWith(console, "\xFE Invalid SubArea # (1-3)");
      AreaHeader(console, "\xFE Defining Sub-Area #" + std::to_string(number));
      ConvertSubArea(source, console, static_cast<int16_t>(number), *state.sub_grid, files);
    } else if (command == "DEFMAP") {
      AreaHeader(console, "\xFE Defining Main-Area");
      ConvertMainArea(source, console, base_name, *state.main_grid, files);
      return kExitOk;
    } else if (command != "ENDDEF") {
      StopWith(console, "Invalid Command: " + command);
    }
    if (AtEndChecked(source, kEndOfFileTestSite))
      StopWith(console, "Error: DEFMAP expected, got EOF");
    ReadLineChecked(source, line, kReadCommandSite);
  }
}

// Writes what a stop owes the screen; the run is over, so neither a failing console nor
// another Ctrl-C may interrupt it.
void WriteReport(Console& console, std::string_view text) {
  console.IgnoreCtrlBreak();
  try {
    console.WriteLine(text);
  } catch (const FatalError&) {
    // The console itself is what failed; the exit code still tells.
  } catch (const BreakStop&) {
    // Ctrl-C while the report waited for a blocked output.
  } catch (const std::bad_alloc&) {
    // No memory left to show it with; the exit code still tells.
  }
}

}  // namespace

int RunCompile(std::span<const std::string> arguments, Console& console,
               const std::filesystem::path& work_folder) {
  int exit_code;
  try {
    exit_code = Compile(arguments, console, work_folder);
  } catch (const Stop& stop) {
    exit_code = stop.exit_code;
  } catch (const FatalError& error) {
    WriteReport(console, FatalReport(error));
    exit_code = error.code;
  } catch (const BreakStop&) {
    WriteReport(console, "^C");
    exit_code = kExitBreak;
  } catch (const std::bad_alloc&) {
    WriteReport(console, FatalReport(FatalError{kIoOutOfMemory, kMemorySite}));
    exit_code = kIoOutOfMemory;
  }
  console.IgnoreCtrlBreak();
  try {
    console.Finish();
  } catch (const FatalError& error) {
    if (exit_code == kExitOk) exit_code = error.code;
  } catch (const BreakStop&) {
    // Ctrl-C while the last of the screen waited for a blocked output.
  }
  return exit_code;
}

}  // namespace vell
