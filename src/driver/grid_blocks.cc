#include "driver/grid_blocks.h"

#include <string>

#include "runtime/map_source.h"
#include "text/text.h"

namespace vell {
namespace {

SourceLine LineOf(const MapSource& source) { return source.last_line(); }

}  // namespace

// TEMPORARY: a walk over the top-level commands only, until the reading of the compile
// itself reports its grid blocks; it does not yet step over city blocks.
std::vector<GridBlock> FindGridBlocks(std::string_view bytes) {
  std::vector<GridBlock> blocks;
  MapSource source;
  source.OpenText(std::string(bytes));
  std::string line;
  while (!source.AtEnd()) {
    source.ReadLine(line);
    const std::string command = CommandWord(line);
    if (command != "DEFSUBMAP" && command != "DEFMAP") continue;
    GridBlock block{command == "DEFMAP" ? AreaKind::kMainArea : AreaKind::kSubArea,
                    command == "DEFMAP"
                        ? 0
                        : static_cast<int>(ParseInt(TrimChar(
                              UpperCase(ExtractWord(line, WordCount(line))), ' '))),
                    LineOf(source),
                    {}};
    while (block.rows.size() < 100 && !source.AtEnd()) {
      source.ReadLine(line);
      block.rows.push_back(LineOf(source));
    }
    blocks.push_back(std::move(block));
    if (command == "DEFMAP") break;
  }
  return blocks;
}

}  // namespace vell
