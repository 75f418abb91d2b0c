/*
 * Runs one reading of a map source with an AreaBlockKeeper listening, and hands its slots back;
 * rows go to the slot that open_ points at until another block opens.
 */
#include "reading/area_block_keeper.h"

#include <string>

#include "reading/source_reading.h"

namespace vell {

void AreaBlockKeeper::BlockOpened(BlockKind kind, int number, const SourceLine& line,
                                  std::string_view, TextSpan) {
  open_ = nullptr;
  if (kind == BlockKind::kCity) return;
  // A sub-area's number indexes the arrays unchecked, so it must be 1 to 3.
  const int area = kind == BlockKind::kMainArea ? 0 : number;
  const auto index = static_cast<size_t>(area);
  // A second DEFSUBMAP 2 replaces last[2], rows included, and count[2] becomes 2.
  areas_.last[index] = GridBlock{
      kind == BlockKind::kMainArea ? AreaKind::kMainArea : AreaKind::kSubArea, number, line, {}};
  ++areas_.count[index];
  open_ = &*areas_.last[index];
}

void AreaBlockKeeper::GridRowConverted(const SourceLine& line, std::string_view, AreaKind, int,
                                       std::span<const MapCell> cells) {
  if (open_) open_->AddRow(line, cells);
}

AreaBlocksRead ReadAreaBlocks(std::string_view bytes) {
  AreaBlockKeeper keeper;
  ReadQuietly(bytes, keeper);
  return std::move(keeper.areas());
}

}  // namespace vell
