#ifndef VELL_TILED_TILE_SET_H_
#define VELL_TILED_TILE_SET_H_

#include <string>
#include <string_view>

#include "area/area_grid.h"
#include "area/glyph_table.h"

namespace vell {

// Every glyph that has a vellmarch tile: one for each glyph that gives a cell of its own
// in a sub-area or in the main area.
inline constexpr std::string_view kTileGlyphs = "WG$MDF123456789#ABC<XYZ!@)(";

inline constexpr int kTilePixels = 32;  // a tile is a square of this many pixels

// A tileset that velltiled writes: one tile for each glyph it offers. A tile's id is its
// place in `glyphs`; saved maps refer to tiles by id, so the order never changes and new
// tiles only ever go at the end. Its picture holds the tiles `columns` to a row and no
// more: Tiled makes a tile of every square of the picture, an empty one too.
struct VellmarchTileset {
  const char* name;        // the tileset's name in Tiled
  const char* file;        // beside the maps
  const char* image_file;  // its picture, beside it
  std::string_view glyphs;
  int columns;
  const char* title;  // "the tileset of the main area"

  int tile_count() const { return static_cast<int>(glyphs.size()); }
  int rows() const { return (tile_count() + columns - 1) / columns; }
};

// Each kind of area has a tileset of the glyphs that give a cell of their own there: the
// main area has no treasure "$" and no exit "<" (both give grass there), a sub-area no
// entrances "A", "B" and "C".
inline constexpr VellmarchTileset kMainAreaTileset = {"vellmarch-main",
                                                      "vellmarch-main.tsx",
                                                      "vellmarch-main.png",
                                                      "WGMDF123456789#ABCXYZ!@)(",
                                                      5,
                                                      "the tileset of the main area"};
inline constexpr VellmarchTileset kSubAreaTileset = {"vellmarch-sub",
                                                     "vellmarch-sub.tsx",
                                                     "vellmarch-sub.png",
                                                     "WG$MDF123456789#<XYZ!@)(",
                                                     6,
                                                     "the tileset of the sub-areas"};
// The one tileset of every glyph that maps exported before there was one a kind of area
// use; export no longer writes it, but the maps that name it import as ever.
inline constexpr VellmarchTileset kSharedTileset = {"vellmarch",
                                                    "vellmarch.tsx",
                                                    "vellmarch.png",
                                                    kTileGlyphs,
                                                    9,
                                                    "the tileset of both kinds of area"};

const VellmarchTileset& TilesetOf(AreaKind kind);

// The tile id of `glyph` (upper case) in `tileset`, or -1 for a glyph it has no tile of.
int TileIdOf(const VellmarchTileset& tileset, char glyph);

// Whether `glyph` is the glyph of a vellmarch tile (one of kTileGlyphs).
bool IsTileGlyph(char glyph);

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

// The tileset file: the tiles of its picture, each with its glyph, kind and detail (and a
// name and the areas it is for) as tile properties.
std::string TilesetXml(const VellmarchTileset& tileset);

}  // namespace vell

#endif  // VELL_TILED_TILE_SET_H_
