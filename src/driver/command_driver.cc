#include "driver/command_driver.h"

#include <memory>
#include <new>
#include <string>

#include "driver/level_file_sink.h"
#include "reading/source_reading.h"
#include "runtime/map_source.h"
#include "runtime/stop.h"
#include "text/level_name.h"

namespace vell {
namespace {

constexpr std::string_view kBannerTitle = " \xFE Vellmarch - MAP Compiler; Version 1.00 (beta)";
constexpr std::string_view kBannerNotice = " \xFE Copyright (C) 2026 The vellmake developers";
constexpr std::string_view kUsage = " \xFE USAGE: VELLMAKE LEVx[.MAP]";

[[noreturn]] void StopWith(Console& console, std::string_view message) {
  console.WriteLine(message);
  throw Stop{kExitError};
}

int Compile(std::span<const std::string> arguments, Console& console,
            const std::filesystem::path& work_folder) {
  ReadingState state = ReserveReadingState();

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
  ReadingObserver no_one;
  ReadMapSource({source, console, files, files, no_one}, state);
  return kExitOk;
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
               const std::filesystem::path& work_folder, int64_t* stop_line) {
  int exit_code;
  try {
    exit_code = Compile(arguments, console, work_folder);
  } catch (const Stop& stop) {
    exit_code = stop.exit_code;
    if (stop_line) *stop_line = stop.line;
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
