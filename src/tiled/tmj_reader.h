#ifndef VELL_TILED_TMJ_READER_H_
#define VELL_TILED_TMJ_READER_H_

#include <string>
#include <string_view>

#include "tiled/tiled_map.h"

namespace vell {

// Reads a Tiled map in Tiled's JSON format (.tmj, .json), as ReadTmxMap reads a TMX map:
// the layer data as an array of numbers or base64 (uncompressed, zlib or gzip), the
// tilesets embedded or external (read through `load`, TSX or JSON). A file whose arrays
// and objects nest deeper than kMaxNesting is refused before it is parsed.
bool ReadTmjMap(std::string_view bytes, const TilesetLoader& load, TiledMap& map,
                std::string& error);

// A JSON tileset (.tsj), for ReadTilesetFile.
bool ReadTsjTileset(std::string_view bytes, TilesetGlyphs& glyphs, std::string& error);

}  // namespace vell

#endif  // VELL_TILED_TMJ_READER_H_
