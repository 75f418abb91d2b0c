#ifndef VELL_TILED_TILESET_IMAGE_H_
#define VELL_TILED_TILESET_IMAGE_H_

#include <array>
#include <cstdint>
#include <string>

#include "tiled/tile_set.h"

namespace vell {

// The tile picture of `glyph`: a square of kTilePixels in the colour of its cell's kind
// with a darker edge, and the glyph drawn on it in a light or dark shade of that colour,
// whichever stands out.
// Pixels are red, green, blue, row by row.
using TilePixels = std::array<uint8_t, 32 * 32 * 3>;
TilePixels DrawTile(char glyph);

// The picture of `tileset`: its tiles in id order, its columns to a row, as a PNG file
// (indexed colours). Empty when libpng fails. velltiled draws its pictures when it is
// built (tileset_pictures.h); drawing them takes far longer than copying them.
std::string TilesetPng(const VellmarchTileset& tileset);

}  // namespace vell

#endif  // VELL_TILED_TILESET_IMAGE_H_
