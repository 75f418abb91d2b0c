#ifndef VELL_TILED_TILESET_PICTURES_H_
#define VELL_TILED_TILESET_PICTURES_H_

#include <string_view>

#include "tiled/tile_set.h"

namespace vell {

// The PNG file of the tileset of the main area or of the sub-areas, exactly as TilesetPng
// draws it: drawn once, when velltiled is built (tileset_pictures_tool.cc), so that an
// export copies it rather than drawing it again.
std::string_view TilesetPicture(const VellmarchTileset& tileset);

}  // namespace vell

#endif  // VELL_TILED_TILESET_PICTURES_H_
