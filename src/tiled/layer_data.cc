/*
 * Decodes a tile layer, written as comma-separated numbers or as Base64 with optional compression,
 * into a list of 32-bit tile numbers. Both decoders clear the list first and succeed only with
 * exactly kLayerTiles entries. After a failure the list may hold the part read so far, so it is
 * meaningful only when they return true.
 */
#include "tiled/layer_data.h"

#include <limits>

#include "tiled/messages.h"
#include "tiled/packing.h"

namespace vell {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string CountProblem(size_t count) {
  return "the tile layer holds " + std::to_string(count) + " tiles, not " +
         std::to_string(kLayerTiles) + " (100 by 100)";
}

}  // namespace

bool DecodeCsvLayer(std::string_view text, std::vector<uint32_t>& gids, std::string& error) {
  gids.clear();
  size_t at = 0;
  auto skip_space = [&] {
    while (at < text.size() && IsSpace(text[at])) ++at;
  };
  skip_space();
  while (at < text.size()) {
    // Checked before each number is read, so overlong text cannot grow the list past a full layer.
    if (gids.size() == kLayerTiles) {
      error =
          "the tile layer holds more than " + std::to_string(kLayerTiles) + " tiles (100 by 100)";
      return false;
    }
    const size_t start = at;
    uint64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      value = value * 10 + static_cast<uint64_t>(text[at] - '0');
      // Checking after each digit keeps the 64-bit value far from overflow: 4294967295 passes,
      // while 4294967296 stops here with `at` still on its last digit.
      if (value > std::numeric_limits<uint32_t>::max()) break;
      ++at;
    }
    // An empty field or a minus sign leaves `at` on `start`; 12x passes here as 12 and fails at
    // the comma check instead.
    if (at == start || value > std::numeric_limits<uint32_t>::max()) {
      size_t end = start;
      while (end < text.size() && end - start < 20 && text[end] != ',' && !IsSpace(text[end]))
        ++end;
      error = "CSV tile " + std::to_string(gids.size() + 1) + ": \"" +
              std::string(text.substr(start, end - start)) + "\" is not a tile number";
      return false;
    }
    gids.push_back(static_cast<uint32_t>(value));
    skip_space();
    if (at < text.size()) {
      if (text[at] != ',') {
        error = "CSV tile " + std::to_string(gids.size()) + ": a comma is missing after it";
        return false;
      }
      ++at;
      skip_space();
    }
  }
  if (gids.size() != kLayerTiles) {
    error = CountProblem(gids.size());
    return false;
  }
  return true;
}

bool DecodeBase64Layer(std::string_view text, std::string_view compression,
                       std::vector<uint32_t>& gids, std::string& error) {
  gids.clear();
  const bool packed = compression == "zlib" || compression == "gzip";
  if (!packed && !compression.empty()) {
    error = "the tile layer's compression " + Quoted(compression) +
            " is not supported: choose CSV or Base64 (uncompressed, zlib or gzip) as the "
            "map's tile layer format";
    return false;
  }
  std::string bytes;
  if (!DecodeBase64(text, packed ? kMaxPackedLayerBytes : kLayerBytes, bytes, error)) return false;
  if (packed) {
    std::string unpacked;
    if (!Inflate(bytes, kLayerBytes, unpacked, error)) return false;
    bytes = std::move(unpacked);
  }
  // A short layer is told apart by its size: 39996 bytes are reported as 9999 tiles, 39998 as no
  // whole number of tiles.
  if (bytes.size() != kLayerBytes) {
    error = bytes.size() % 4 ? "the tile layer holds " + std::to_string(bytes.size()) +
                                   " bytes, no whole number of 32-bit tiles"
                             : CountProblem(bytes.size() / 4);
    return false;
  }
  gids.resize(kLayerTiles);
  for (size_t i = 0; i < kLayerTiles; ++i) {
    const auto byte = [&](size_t k) {
      // Where char is signed, a byte such as 0x80 would otherwise be sign-extended over the higher
      // bits.
      return static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * i + k]));
    };
    // The lowest byte comes first on any machine: bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
    gids[i] = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  }
  return true;
}

}  // namespace vell
