// Grid conversion, city blocks and a whole level, in-process on screens rendered nowhere.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "area/area_conversion.h"
#include "area/glyph_table.h"
#include "check/map_check.h"
#include "city/city_block.h"
#include "city/city_record.h"
#include "driver/command_driver.h"
#include "driver/level_file_sink.h"
#include "runtime/log_renderer.h"
#include "runtime/record_store.h"
#include "runtime/virtual_screen.h"

namespace {

// A folder on /dev/shm (or the temporary folder) for the map sources and outputs.
const std::filesystem::path& Folder() {
  // The static is initialised once per process, so all benchmarks share one folder. Their files
  // must therefore keep to names that do not clash, unless one is meant to replace another.
  static const std::filesystem::path folder = [] {
    std::string base = std::filesystem::exists("/dev/shm")
                           ? "/dev/shm"
                           : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/vellmake-bench-XXXXXX";
    // mkdtemp writes the final name over the six X's in place, so it needs the string's own
    // writable buffer; afterwards `pattern` holds the path of the folder it made.
    if (mkdtemp(pattern.data()) == nullptr) abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

std::filesystem::path WriteSource(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = Folder() / name;
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file, so it is complete before the path is handed to a reader.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string Grid() {
  const std::string row = std::string("WGMDF#XYZ!@)( $<ABC").substr(0, 19);
  std::string line;
  while (line.size() < 100) line += row;
  // The 19 glyphs are repeated until the line has 114 characters, then cut to 100: five full runs
  // and the first five glyphs again. With its line end each row takes 102 bytes.
  line.resize(100);
  std::string grid;
  for (int r = 0; r < 100; ++r) grid += line + "\r\n";
  return grid;
}

// A renderer that shows nothing and draws no live lines: the model as a log would see it.
class Quiet : public vell::Renderer {
 public:
  bool ShowsLiveLines() const override { return false; }
  void LeavingRow(const vell::Console&, bool) override {}
  void Changed(const vell::Console&) override {}
  void Bell() override {}
  void Flush(const vell::Console&) override {}
  void Finish(const vell::Console&) override {}
};

std::string EndOfFile(int64_t) { return "end"; }

// Both consoles are built in either case, outside the timed loop; `live` only picks the one the
// conversion writes to. The two benchmarks thus differ in their console and in nothing else.
void ConvertOneGrid(benchmark::State& state, bool live) {
  const std::filesystem::path path = WriteSource("GRID.MAP", Grid());
  vell::VirtualScreen screen;
  Quiet quiet;
  vell::Console quiet_console(80, 25, quiet);
  vell::Console& console = live ? screen.console() : quiet_console;
  vell::AreaGrid grid;
  // A hex escape takes in every hex digit that follows it, so the space after each \xFE is needed
  // to end the escape.
  const vell::AreaStyle style{vell::AreaKind::kSubArea,
                              "\xFE Converting:     (X:   )  (Y:   )  SUB-AREA \xFE Line ",
                              EndOfFile};
  vell::AreaObserver no_one;
  for (auto _ : state) {
    // The conversion reads the source through, so each pass needs a fresh one that starts at the
    // first row. The figure therefore includes opening the file.
    vell::MapSource source;
    source.Open(path.string());
    vell::ConvertArea(source, console, grid, style, no_one);
    benchmark::DoNotOptimize(grid);
  }
  // One pass converts 100 rows of 100 cells, so counting 10000 items makes the reported rate cells
  // per second.
  state.SetItemsProcessed(state.iterations() * 10000);
  state.SetLabel("cells");
}

void BM_ConvertGridLive(benchmark::State& state) { ConvertOneGrid(state, true); }
BENCHMARK(BM_ConvertGridLive);

void BM_ConvertGridLog(benchmark::State& state) { ConvertOneGrid(state, false); }
BENCHMARK(BM_ConvertGridLog);

void BM_CityBlock(benchmark::State& state) {
  const std::filesystem::path path =
      WriteSource("CITY.MAP",
                  "NAME\r\nOld Harbor\r\nARMOR\r\nThe Iron Shield\r\nITEM 1 Leather_Armor 40 "
                  "2\r\nITEM 2 Chain_Mail 250 5\r\n"
                  "ENDITEM\r\nBANK\r\nBAR\r\nThe Salty Dog\r\nENDDEF\r\n");
  // The screen, the record and the sink outlive the passes. Only the source is new each time, so
  // later passes compile the same text into a record and a sink that have been used before.
  vell::VirtualScreen screen;
  vell::CityRecord record;
  const vell::BaseName base_name("LEV1", Folder());
  vell::MapSource no_source;  // none to lock: the block reads its own source below
  vell::LevelFileSink files(base_name, no_source, screen.console());
  vell::CityObserver no_one;
  for (auto _ : state) {
    vell::MapSource source;
    source.Open(path.string());
    vell::CompileCityBlock(source, screen.console(), 2, record, files, no_one);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CityBlock);

// One city record stored again and again through one run's store: always the same bytes
// (nothing to write), or two contents in turn (each store replaces the file through its
// spare). What storing a record costs beyond reading its block.
void StoreCityRecords(benchmark::State& state, bool changing) {
  const std::string path = (Folder() / "STORE.CTY").string();
  // The library may call this function several times while it settles on an iteration count, and
  // both store benchmarks use this file name. Removing the file lets each call begin without one.
  std::filesystem::remove(path);
  const std::string records[2] = {std::string(vell::CityRecord::kSize, 'a'),
                                  std::string(vell::CityRecord::kSize, 'b')};
  vell::RecordStore store;
  vell::RecordUpdate update;
  update.path = path;
  update.record_size = vell::CityRecord::kSize;
  update.record = 3;
  update.max_records = 10;
  size_t turn = 0;
  for (auto _ : state) {
    // When changing, turns 0, 1, 2, 3 store a, b, a, b, so each store differs from the one before.
    // Otherwise the conditional skips the increment and record a is stored every time.
    update.bytes = records[changing ? turn++ % 2 : 0].data();
    if (!store.Store(update).ok()) state.SkipWithError("the record cannot be stored");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StoreUnchangedRecord(benchmark::State& state) { StoreCityRecords(state, false); }
BENCHMARK(BM_StoreUnchangedRecord);

void BM_StoreChangedRecord(benchmark::State& state) { StoreCityRecords(state, true); }
BENCHMARK(BM_StoreChangedRecord);

void BM_WholeExampleLevel(benchmark::State& state) {
  std::ifstream in(std::filesystem::path(VELL_EXAMPLES_DIR) / "LEV1.MAP", std::ios::binary);
  // The example is copied into the temporary folder because the compile works in the folder it is
  // given; its outputs then land there and not among the examples.
  WriteSource("LEV1.MAP", std::string(std::istreambuf_iterator<char>(in), {}));
  const std::vector<std::string> arguments = {"LEV1"};
  for (auto _ : state) {
    // A new screen for each pass keeps the output of one compile from scrolling the next one's.
    // Building it is part of the time, and the output files of the pass before are still in the
    // folder.
    vell::VirtualScreen screen;
    if (vell::RunCompile(arguments, screen.console(), Folder()) != 0)
      state.SkipWithError("compile failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeExampleLevel)->Unit(benchmark::kMillisecond);

void BM_CheckExampleLevel(benchmark::State& state) {
  std::ifstream in(std::filesystem::path(VELL_EXAMPLES_DIR) / "LEV1.MAP", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  for (auto _ : state) {
    vell::MapSource source;
    // The text is already in memory, so this figure holds the check without any file reading,
    // unlike that of the whole compile.
    source.OpenText(bytes);
    const vell::CheckResult result = vell::CheckMapSource(source);
    if (result.errors != 0) state.SkipWithError("the example level has errors");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckExampleLevel)->Unit(benchmark::kMillisecond);

}  // namespace
