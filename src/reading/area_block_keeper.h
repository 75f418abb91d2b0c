#ifndef VELL_READING_AREA_BLOCK_KEEPER_H_
#define VELL_READING_AREA_BLOCK_KEEPER_H_

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "reading/level_outline.h"
#include "reading/reading_observer.h"

namespace vell {

// The blocks that draw an area (0 the main area, 1 to 3 a sub-area): the last of them,
// which the level keeps since each draws the area again, and how many there are.
struct AreaBlocksRead {
  std::array<std::optional<GridBlock>, 4> last;
  std::array<int, 4> count{};
};

// Listens to a reading and keeps only the last grid block of each area, so that whatever
// the map source holds, at most four blocks are kept (the outline keeps every block).
class AreaBlockKeeper : public ReadingObserver {
 public:
  const AreaBlocksRead& areas() const { return areas_; }
  AreaBlocksRead& areas() { return areas_; }

  void BlockOpened(BlockKind kind, int number, const SourceLine& line, std::string_view text,
                   TextSpan number_word) override;
  void GridRowConverted(const SourceLine& line, std::string_view text, AreaKind kind, int row,
                        std::span<const MapCell> cells) override;

 private:
  AreaBlocksRead areas_;
  GridBlock* open_ = nullptr;
};

// The areas of the map source `bytes`, read as a check reads it.
AreaBlocksRead ReadAreaBlocks(std::string_view bytes);

}  // namespace vell

#endif  // VELL_READING_AREA_BLOCK_KEEPER_H_
