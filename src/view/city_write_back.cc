#include "view/city_write_back.h"

#include <algorithm>
#include <optional>

#include "city/city_block.h"
#include "city/city_observer.h"
#include "runtime/map_source.h"
#include "runtime/stop.h"
#include "runtime/virtual_screen.h"
#include "view/city_blocks.h"

namespace vell {
namespace {

class KeepRecord : public CitySink {
 public:
  void StoreCity(const CityRecord& record, uint8_t, Console&) override { stored = record; }
  std::string CityFileName() const override { return "LEV1.CTY"; }
  std::optional<CityRecord> stored;
};

// Compiles `block` as the compile would, on the working record `working`; returns the
// record its ENDDEF stores, nullopt when the block ends the run instead.
std::optional<CityRecord> Compile(const CityBlock& block, CityRecord& working) {
  MapSource source;
  source.OpenText(block.body);
  VirtualScreen screen;
  KeepRecord sink;
  CityObserver no_one;
  try {
    CompileCityBlock(source, screen.console(), static_cast<uint8_t>(block.number), working, sink,
                     no_one);
  } catch (const Stop&) {
    return std::nullopt;
  } catch (const FatalError&) {
    return std::nullopt;
  }
  return sink.stored;
}

struct Wanted {
  int number;
  CityRecord record;
  int characters = CharacterCount(record);
};

}  // namespace

CitiesWrittenBack WriteBackCities(const Level& level, const Selection& selection) {
  CitiesWrittenBack out;
  const std::string file = level.name + ".CTY";
  std::vector<Wanted> wanted;
  for (const Level::City& city : level.cities) {
    if (!selection.ShowsCity(city.number)) continue;
    const std::string problem = WhyUnwritable(city.record);
    if (problem.empty()) {
      wanted.push_back({city.number, city.record});
    } else {
      out.problems.push_back(file + ": city " + std::to_string(city.number) + ": " + problem +
                             ", so no map source gives it; it is left out");
    }
  }

  CityRecord working;  // all zero bytes, as at the start of a compile
  auto write_back = [&](const Wanted& city) {
    CityRecord trial = working;
    std::optional<CityRecord> stored;
    const std::vector<CityBlock> blocks = BlocksForCity(city.record, city.number, working);
    for (const CityBlock& block : blocks) stored = Compile(block, trial);
    if (!stored || stored->bytes() != city.record.bytes()) {
      out.problems.push_back(file + ": city " + std::to_string(city.number) +
                             ": its blocks would not give it back byte for byte; it is left out");
      return;
    }
    working = trial;
    for (const CityBlock& block : blocks)
      out.text += "DEFCITY " + std::to_string(block.number) + "\r\n" + block.body;
  };

  // A last record of zero bytes gives the file its length. Only an empty working record
  // gives it, so its block comes first.
  const int last = level.city_records - 1;
  if (selection.Everything() && last >= 0 && !level.FindCity(last))
    write_back({last, CityRecord()});

  // Texts only put characters into the working record, so the cities of one compile,
  // taken by the number of characters they hold, need no zero bytes laid down: of the
  // cities that need the fewest, the one with the fewest characters comes next.
  while (!wanted.empty()) {
    auto next = wanted.end();
    std::pair<int, int> best;
    for (auto city = wanted.begin(); city != wanted.end(); ++city) {
      const std::pair<int, int> cost = {ZeroBytesToLay(city->record, working), city->characters};
      if (next == wanted.end() || cost < best) {
        best = cost;
        next = city;
      }
    }
    write_back(*next);
    wanted.erase(next);
  }
  return out;
}

}  // namespace vell
