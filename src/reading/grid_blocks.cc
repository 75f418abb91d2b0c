/*
 * Finds the grid blocks by running the whole map source reading over a copy of the bytes, with one
 * finder as observer, city sink and area sink. Each grid block that opens adds an entry, and each
 * converted row joins the newest entry, so a block must open before its rows arrive.
 */
#include "reading/grid_blocks.h"

#include <string>

#include "reading/source_reading.h"
#include "runtime/null_renderer.h"
#include "runtime/stop.h"

namespace vell {
namespace {

// Keeps where each grid block and each of its rows lies; the records go nowhere.
class GridBlockFinder : public ReadingObserver, public CitySink, public AreaSink {
 public:
  std::vector<GridBlock> blocks;

  void BlockOpened(BlockKind kind, int number, const SourceLine& line, std::string_view,
                   TextSpan) override {
    if (kind == BlockKind::kCity) return;
    blocks.push_back({kind == BlockKind::kMainArea ? AreaKind::kMainArea : AreaKind::kSubArea,
                      number,
                      line,
                      {}});
  }
  void GridRowConverted(const SourceLine& line, std::string_view, AreaKind, int,
                        std::span<const MapCell>) override {
    // On an empty vector back() is undefined, so this relies on that order.
    blocks.back().rows.push_back(line);
  }

  void StoreCity(const CityRecord&, uint8_t, Console&) override {}
  void StoreSubArea(const AreaGrid&, int16_t, Console&) override {}
  bool StoreMainArea(const AreaGrid&) override { return true; }
};

}  // namespace

std::vector<GridBlock> FindGridBlocks(std::string_view bytes) {
  MapSource source;
  source.OpenText(std::string(bytes));
  ReadingState state = ReserveReadingState();
  NullRenderer nowhere;
  Console console(80, 25, nowhere);
  GridBlockFinder finder;
  const BaseName base_name("LEVEL", ".");
  ReadMapSource({source, console, base_name, finder, finder, finder, /*recover=*/true}, state);
  // A member of a local is not moved by a plain return, so std::move spares copying the rows.
  return std::move(finder.blocks);
}

}  // namespace vell
