// The word operations on typical map-source lines.

#include <benchmark/benchmark.h>

#include <string>

#include "text/text.h"

namespace {

// The third line has leading blanks, a tab and runs of spaces between its words. The last is a
// grid row, long and with blanks among its glyphs, where splitting into words has the most to do.
const std::string kLines[] = {
    "DEFCITY 3",
    "ITEM 2 Chain_Mail 250 5",
    "  ITEM\t4   Staff_of_Ages  $10   +7 -1",
    "The Iron Shield",
    "WGMDF#XYZ!@)( $<WGMDF#XYZ!@)( $<WGMDF#XYZ!@)( $<WGMDF#XYZ!@)( $<WGMDF#XYZ!@)( $<WGMDF#XYZ!@)( "
    "$",
};

void BM_CommandWord(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& line : kLines) benchmark::DoNotOptimize(vell::CommandWord(line));
  }
  // One pass goes over the whole array, so the items are multiplied by its size and the rate is
  // per line.
  state.SetItemsProcessed(state.iterations() * std::size(kLines));
}
BENCHMARK(BM_CommandWord);

void BM_ItemLine(benchmark::State& state) {
  const std::string line = "ITEM 2 Chain_Mail 250 5 12";
  for (auto _ : state) {
    // Words count from 1: word 2 is the number after ITEM, word 3 the name with underscores for
    // spaces, and words 4 to 6 are 250, 5 and 12.
    benchmark::DoNotOptimize(vell::ParseInt(vell::ExtractWord(line, 2)));
    benchmark::DoNotOptimize(
        vell::UnderscoresToSpaces(vell::TrimChar(vell::ExtractWord(line, 3), ' ')));
    for (int16_t word = 4; word <= 6; ++word) {
      benchmark::DoNotOptimize(vell::ParseInt(vell::ExtractWord(line, word)));
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ItemLine);

void BM_WordCount(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& line : kLines) benchmark::DoNotOptimize(vell::WordCount(line));
  }
  state.SetItemsProcessed(state.iterations() * std::size(kLines));
}
BENCHMARK(BM_WordCount);

void BM_ParseInt(benchmark::State& state) {
  // The mix holds a plain number, a padded negative one, two with a dollar sign, the largest
  // signed 32-bit value and one with a letter after its digits, so the rate is an average over
  // different paths.
  const std::string numbers[] = {"42", "  -7  ", "$FFFFFFFF", "2147483647", "12a", "-$10"};
  for (auto _ : state) {
    for (const std::string& number : numbers) benchmark::DoNotOptimize(vell::ParseInt(number));
  }
  state.SetItemsProcessed(state.iterations() * std::size(numbers));
}
BENCHMARK(BM_ParseInt);

}  // namespace
