#ifndef VELL_MERGE_SOURCE_LAYOUT_H_
#define VELL_MERGE_SOURCE_LAYOUT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "area/glyph_table.h"

namespace vell {

// A line of a map source as the file holds it: its text in full and its line end (CR LF,
// LF, CR, or none at the end of the data). Views into the bytes the layout was read from.
struct LayoutLine {
  int64_t number = 0;  // from 1
  int64_t start = 0;   // the offset of its first byte
  std::string_view text;
  std::string_view end;
};

// What a part of a city block is.
enum class PartKind : uint8_t {
  kOpening,    // the "DEFCITY n" line
  kName,       // "NAME" and the name line
  kStore,      // a store block: the parts below
  kStoreHead,  // the store keyword and the store's name line
  kItem,       // an item line
  kEndItem,    // "ENDITEM"
  kBank,       // "BANK"
  kBar,        // "BAR" and the bar's name line
  kEnddef,     // "ENDDEF"
};

// A command of a city block with the lines it takes, or a store block with its parts. The
// lines the reading skips (unknown commands, lines of a store block that are no item
// lines) go with the part before them.
struct CityPart {
  PartKind kind;
  // Names the part among its siblings: "NAME", "ARMOR", "ITEM 2", with "#2" after it for
  // the second of the same name.
  std::string key;
  std::string title;                 // for messages: "ARMOR item 2"
  std::vector<LayoutLine> lines;     // a command's lines
  std::vector<CityPart> parts = {};  // a store block's: its head, items and ENDITEM
};

enum class BlockType : uint8_t { kCity, kSubArea, kMainArea };

// A block of a map source: where it stands, and, when the reading takes it as one block
// that ends where it should, its parts.
struct LayoutBlock {
  BlockType type;
  int number;          // the city (0 to 9) or the sub-area (1 to 3); 0 for the main area
  int occurrence = 1;  // 2 for the second block of the same city or area, and so on
  int64_t begin = 0;   // its bytes, with the lines the reading skips after it
  int64_t end = 0;
  // Why the block is not well formed, or empty: "its ARMOR store at line 4 has no ENDITEM
  // before BANK at line 9".
  std::string problem = {};
  std::vector<CityPart> parts = {};   // a city block: its DEFCITY line, commands, ENDDEF
  LayoutLine header = {};             // a grid block: its DEFSUBMAP or DEFMAP line
  std::vector<LayoutLine> rows = {};  // and its 100 rows

  bool well_formed() const { return problem.empty(); }
  AreaKind area_kind() const {
    return type == BlockType::kMainArea ? AreaKind::kMainArea : AreaKind::kSubArea;
  }
  // "city 3", "sub-area 2", "the main area".
  std::string Name() const;
};

// A map source as the merge sees it: its blocks, and what lies outside them.
struct SourceLayout {
  std::vector<LayoutBlock> blocks;  // in the order they stand in the source
  // Where the lines that the compile never reads begin: after the main area's 100 rows,
  // after "HALT", or at the end of the data. The bytes between the blocks before it are
  // top-level lines ("ENDDEF", "HALT") and lines the compile stops at.
  int64_t tail = 0;
  std::string line_end;  // the line end of the first line; empty when it has none
};

// The layout of the map source `bytes`, as the compile's own reading (recovering after
// every stop, as the check reads) finds its blocks. A block is well formed when the
// reading takes it as the block it looks like and it ends where it should: a city block
// with its ENDDEF and every store with its ENDITEM before the next command, a grid block
// of 100 rows, neither followed by lines the compile stops at. A block opened where an
// earlier one had not ended (a DEFCITY read as a city command or as a grid row) is a block
// of its own here, not well formed. The layout refers to `bytes`, which must outlive it.
SourceLayout ReadLayout(std::string_view bytes);

}  // namespace vell

#endif  // VELL_MERGE_SOURCE_LAYOUT_H_
