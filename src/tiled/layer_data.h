#ifndef VELL_TILED_LAYER_DATA_H_
#define VELL_TILED_LAYER_DATA_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// A tile layer of an area holds 100 by 100 global tile ids of 32 bits: 40000 bytes.
inline constexpr size_t kLayerTiles = 10000;
inline constexpr size_t kLayerBytes = kLayerTiles * 4;

// Compressed layer data of an area is never near this size (zlib and gzip add a few bytes
// to 40000 at worst); anything longer is refused before it is unpacked.
inline constexpr size_t kMaxPackedLayerBytes = 1 << 20;

// Each decoder reads the data of one tile layer into `gids`, exactly kLayerTiles of them,
// or returns false with `error` saying what is wrong. None of them ever holds more than
// kMaxPackedLayerBytes of decoded data, whatever the input claims.

// Tiled's CSV: numbers separated by commas, with any white space around them.
bool DecodeCsvLayer(std::string_view text, std::vector<uint32_t>& gids, std::string& error);

// Base64, then, by `compression`: "" (none), "zlib" or "gzip"; the bytes are the ids as
// little-endian 32-bit numbers. White space in the base64 text is skipped.
bool DecodeBase64Layer(std::string_view text, std::string_view compression,
                       std::vector<uint32_t>& gids, std::string& error);

}  // namespace vell

#endif  // VELL_TILED_LAYER_DATA_H_
