#ifndef VELL_LSP_OUTLINE_LOOKUP_H_
#define VELL_LSP_OUTLINE_LOOKUP_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "lsp/document_store.h"
#include "lsp/protocol_places.h"
#include "reading/level_outline.h"

namespace vell::lsp {

// The grid cells under a character of a grid row: one, or one for each byte of a
// character of several bytes.
struct GridCellHit {
  size_t grid;        // index into the outline's grids
  int row;            // 1 to 100
  int first_column;   // 1 to 100
  int last_column;    // the same, or more for a character of several bytes
  SourcePlace place;  // the character's bytes
};

// The cells under the character at `point`, when it is in a grid row's first 100 bytes.
std::optional<GridCellHit> GridCellAt(const Document& document, const LevelOutline& outline,
                                      SourcePoint point);

// The word the reading took at `point` (a keyword, a number, a name); nullptr for none.
const LevelOutline::Word* WordAt(const LevelOutline& outline, SourcePoint point);

// The last grid of sub-area `number`, the one the compile stores; nullptr for none.
const GridBlock* LastSubArea(const LevelOutline& outline, int number);

// The city block whose DEFCITY line is `line`; nullptr for none.
const LevelOutline::City* CityOpenedAt(const LevelOutline& outline, int64_t line);

// The labels of the editor's outline and hovers: "Sub-area 2" or "Main area"; "Equipment
// store".
std::string AreaLabel(const GridBlock& grid);
std::string StoreLabel(StoreKind store);

}  // namespace vell::lsp

#endif  // VELL_LSP_OUTLINE_LOOKUP_H_
