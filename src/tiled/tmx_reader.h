#ifndef VELL_TILED_TMX_READER_H_
#define VELL_TILED_TMX_READER_H_

#include <string>
#include <string_view>

#include "tiled/tiled_map.h"

namespace vell {

// Reads a Tiled map in the TMX format (XML), as Tiled saves it: the map's size, its string
// property kBaseProperty, its tilesets, embedded or external (read through `load`), and
// its top-level layers; a tile layer's data in any of Tiled's formats (CSV, base64
// uncompressed, zlib or gzip, or one <tile> element a tile) is kept when it holds a
// vellmarch tile. Returns false with `error` saying what is wrong, in words a level
// designer can act on. Entities are never expanded, nothing is fetched but the tilesets
// the map names, and a file whose elements nest deeper than kMaxNesting is refused whole.
bool ReadTmxMap(std::string_view bytes, const TilesetLoader& load, TiledMap& map,
                std::string& error);

// A TSX tileset (or the <tileset> of a map), for ReadTilesetFile.
bool ReadTsxTileset(std::string_view bytes, TilesetGlyphs& glyphs, std::string& error);

}  // namespace vell

#endif  // VELL_TILED_TMX_READER_H_
