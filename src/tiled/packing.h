#ifndef VELL_TILED_PACKING_H_
#define VELL_TILED_PACKING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vell {

// Base64 and zlib, the packings of Tiled's layer data and of velltiled's own record in a
// map. Every decoder stops at its limit, whatever the input claims.

// Base64 with or without "=" padding, white space skipped; false when `text` holds anything
// else, is cut short, or decodes to more than `limit` bytes.
bool DecodeBase64(std::string_view text, size_t limit, std::string& bytes, std::string& error);
std::string EncodeBase64(std::string_view bytes);

// zlib or gzip data; false when it is damaged, cut short, or unpacks to more than `limit`
// bytes (the unpacking stops there).
bool Inflate(std::string_view packed, size_t limit, std::string& bytes, std::string& error);
// `bytes` packed as zlib data at zlib's default level: the rows of an area in a tenth of a
// millisecond, where its tightest level takes ten times as long for a tenth less.
std::string Deflate(std::string_view bytes);

}  // namespace vell

#endif  // VELL_TILED_PACKING_H_
