#ifndef VELL_TILED_TILE_SET_H_
#define VELL_TILED_TILE_SET_H_

#include <string>
#include <string_view>

#include "area/area_grid.h"
#include "area/glyph_table.h"

namespace vell {

// The vellmarch tileset: one tile for each glyph that gives a cell of its own in a sub-area
// or in the main area. A tile's id is its place in kTileGlyphs; saved maps refer to tiles
// by id, so the order never changes and new tiles only ever go at the end.
inline constexpr std::string_view kTileGlyphs = "WG$MDF123456789#ABC<XYZ!@)(";
inline constexpr int kTileCount = static_cast<int>(kTileGlyphs.size());

inline constexpr int kTilePixels = 32;  // a tile is a square of this many pixels
inline constexpr int kTilesetColumns = 9;
inline constexpr int kTilesetRows = (kTileCount + kTilesetColumns - 1) / kTilesetColumns;

inline constexpr const char* kTilesetName = "vellmarch";
inline constexpr const char* kTilesetFile = "vellmarch.tsx";
inline constexpr const char* kTilesetImageFile = "vellmarch.png";

// The tile id of `glyph` (upper case), or -1 for a glyph that has no tile.
int TileIdOfGlyph(char glyph);

// What a tile stands for. A few glyphs mean something in one kind of area only ("A" is an
// entrance in the main area and grass in a sub-area); their cell is the one they give
// there.
struct TileMeaning {
  MapCell cell;
  std::string name;   // "water", "city 4", "entrance to sub-area 1"
  const char* areas;  // "sub-areas and main area", "main area" or "sub-areas"
  bool in_sub_area;   // the glyph gives this cell in a sub-area
  bool in_main_area;  // ... and in the main area
};
TileMeaning MeaningOfTile(char glyph);

// Whether a tile painted in an area of `kind` means there what it stands for: false for
// "A", "B" and "C" in a sub-area and for "$" and "<" in the main area, which would give
// plain grass.
bool TileBelongsIn(char glyph, AreaKind kind);

// The tileset file, vellmarch.tsx: the tiles of vellmarch.png, each with its glyph, kind
// and detail (and a name and the areas it is for) as tile properties.
std::string TilesetXml();

}  // namespace vell

#endif  // VELL_TILED_TILE_SET_H_
