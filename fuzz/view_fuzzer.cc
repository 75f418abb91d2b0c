// vellview's decoder and outputs, on any bytes as a level's files. Whatever they hold,
// decoding names a problem or gives a level whose text view, listing, JSON, pictures and
// diffs can be made, and whose map source, compiled by the compiler's own reading, gives
// back every record and cell it was made from, unless it names the record it leaves out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area/glyph_table.h"
#include "reading/source_reading.h"
#include "require.h"
#include "runtime/png_picture.h"
#include "runtime/virtual_screen.h"
#include "view/area_picture.h"
#include "view/diff_view.h"
#include "view/grid_picture.h"
#include "view/json_view.h"
#include "view/level.h"
#include "view/level_diff.h"
#include "view/listing_view.h"
#include "view/map_view.h"
#include "view/overview_picture.h"
#include "view/text_view.h"

namespace {

// What a compile of the written-back map source stores, kept in memory.
class Kept : public vell::CitySink, public vell::AreaSink {
 public:
  // The record count follows the highest number stored, whatever the order: a block for city 4
  // alone gives 5 records.
  void StoreCity(const vell::CityRecord& record, uint8_t number, vell::Console&) override {
    cities[number] = record;
    city_records = std::max(city_records, number + 1);
  }
  void StoreSubArea(const vell::AreaGrid& grid, int16_t number, vell::Console&) override {
    // Sub-areas are numbered from 1, the slots from 0.
    sub_areas[static_cast<size_t>(number - 1)] = grid;
  }
  bool StoreMainArea(const vell::AreaGrid& grid) override {
    main_area = grid;
    return true;
  }
  std::string CityFileName() const override { return "LEV1.CTY"; }
  std::string MainAreaFileName() const override { return "LEV1.MOD"; }

  // An empty slot means that no block was stored, which differs from a stored record whose bytes
  // are all zero.
  std::optional<vell::CityRecord> cities[10];
  int city_records = 0;
  std::optional<vell::AreaGrid> sub_areas[3];
  std::optional<vell::AreaGrid> main_area;
};

// An absent grid is never the same; the test for it comes first, so memcmp only sees a grid that
// is there.
bool Same(const std::optional<vell::AreaGrid>& kept, const vell::AreaGrid& grid) {
  return kept && std::memcmp(kept->data(), grid.data(), vell::AreaGrid::kBytes) == 0;
}

// Looks for the city's number between fixed text on both sides, so that a problem naming another
// number, or a digit elsewhere in the message, doesn't count.
bool Named(const std::vector<std::string>& problems, int city) {
  const std::string name = ": city " + std::to_string(city) + ": ";
  for (const std::string& problem : problems) {
    if (problem.find(name) != std::string::npos) return true;
  }
  return false;
}

// The round trip: the level is written as map source, that text is read by the compiler's reading
// into a Kept, and the Kept is compared with the level in both directions, so that neither a lost
// block nor an extra one passes.
void CheckWrittenBack(const vell::Level& level) {
  const vell::MapSourceText written = vell::LevelMapSource(level, vell::Selection{});
  vell::MapSource source;
  source.OpenText(written.text);
  vell::VirtualScreen screen;
  Kept kept;
  vell::ReadingObserver no_one;
  vell::ReadingState state = vell::ReserveReadingState();
  // The same Kept is passed twice, once as the city sink and once as the area sink.
  const vell::ReadingEnd end =
      vell::ReadMapSource({source, screen.console(), kept, kept, no_one}, state);
  Require(end == (level.main_area ? vell::ReadingEnd::kMainArea : vell::ReadingEnd::kHalt),
          "the map source ends with its main area, or HALT");
  for (int number = 0; number < 10; ++number) {
    const vell::Level::City* city = level.FindCity(number);
    if (city && Named(written.problems, number)) {
      Require(!kept.cities[number], "a record left out has no block");
    } else if (city) {
      Require(kept.cities[number] && kept.cities[number]->bytes() == city->record.bytes(),
              "a city record is given back byte for byte");
    } else if (number != level.city_records - 1) {
      // The last record is exempt: with 5 records and city 4 absent from the level, a block for
      // city 4 may still be needed to give the file its length, which the count check below
      // covers.
      Require(!kept.cities[number], "no block for a record of zero bytes before the last");
    }
  }
  // A record left out may be the last one, which would make the count smaller, so the length is
  // only compared when nothing was left out.
  if (written.problems.empty()) {
    Require(kept.city_records == level.city_records, "the city file has its length again");
  }
  for (int number = 1; number <= 3; ++number) {
    const vell::Level::Area* area = level.FindArea(number);
    const auto& grid = kept.sub_areas[number - 1];
    Require(area ? Same(grid, area->grid) : !grid, "a sub-area is given back");
  }
  Require(level.main_area ? Same(kept.main_area, level.main_area->grid) : !kept.main_area,
          "the main area is given back");
}

// Asks for the rows from top to bottom into one buffer of exactly three bytes a pixel, so that a
// memory sanitizer can catch a row that writes too much. The pixels themselves are not compared
// with anything.
void Draw(const vell::RowPicture& picture) {
  std::vector<uint8_t> row(static_cast<size_t>(picture.width()) * 3);
  for (int y = 0; y < picture.height(); ++y) picture.DrawRow(y, row.data());
}

// Decodes one combination of files and runs every output on the result. An absent file is nullopt,
// while an empty view is a file of no bytes, so the two reach the decoder as different cases.
void Exercise(std::optional<std::string_view> city, std::optional<std::string_view> sub,
              std::optional<std::string_view> main) {
  vell::Level level;
  level.name = "LEV1";
  // DecodeLevel returns its problems; with any of them the level is not used further.
  if (!vell::DecodeLevel(city, sub, main, level).empty()) return;

  // A wide and a narrow screen, each fresh, so the second view starts without anything the first
  // one drew.
  for (int width : {120, 50}) {
    vell::VirtualScreen screen(width, 30);
    vell::ShowLevel(screen.console(), level, vell::Selection{});
  }
  const std::string json = vell::LevelJson(level, vell::Selection{});
  Require(json.front() == '{' && json.back() == '\n', "one JSON document");
  vell::LevelListing(level);
  CheckWrittenBack(level);

  Require(vell::DiffLevels(level, level, vell::Selection{}).empty(), "a level equals itself");
  vell::Level nothing;
  // Against an empty level, changes must appear exactly when a file gave the level something; a
  // city or sub-area file counts by its presence alone.
  const std::vector<vell::LevelChange> changes =
      vell::DiffLevels(nothing, level, vell::Selection{});
  Require(changes.empty() == (!level.has_city_file && !level.has_sub_area_file && !level.main_area),
          "a level differs from no level");
  vell::DiffText(changes, "LEV1");
  vell::DiffJson(changes, "LEV1", "a", "b");

  for (const vell::Level::Area& area : level.sub_areas) {
    const vell::AreaPicture picture(area.grid, 3);
    Draw(picture);
    // Every colour a picture draws is in its palette.
    Require(!vell::EncodePng(picture).empty(), "an area's picture is encoded");
  }
  if (level.main_area) {
    const vell::AreaPicture labelled(level.main_area->grid, 6);
    // The picture wrapped and the grid drawn over it are given the same 6.
    Draw(vell::GridPicture(labelled, 6));
  }
  if (level.main_area || !level.sub_areas.empty()) Draw(vell::OverviewPicture(level, "LEV1", {1}));
}

}  // namespace

// Each reader first gets the whole input as its only file, so one input can reach deep into any of
// the three formats; the cut below then tries the files together.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Exercise(bytes, std::nullopt, std::nullopt);
  Exercise(std::nullopt, bytes, std::nullopt);
  Exercise(std::nullopt, std::nullopt, bytes);
  // The bytes cut into the three files, at places its first bytes choose.
  if (size >= 4) {
    // The first cut is below size, and the + 1 lets the second reach size, which leaves the last
    // file empty. With size 10 and first bytes 3, 0, 9, 0, the cuts are 3 and 3 + 9 % 8 = 4,
    // giving files of 3, 1 and 6 bytes. The choosing bytes stay part of the files.
    const size_t first = (data[0] | (data[1] << 8)) % size;
    const size_t second = first + (data[2] | (data[3] << 8)) % (size - first + 1);
    Exercise(bytes.substr(0, first), bytes.substr(first, second - first), bytes.substr(second));
  }
  return 0;
}
