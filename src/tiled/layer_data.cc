#include "tiled/layer_data.h"

#include <zlib.h>

#include <array>
#include <limits>

namespace vell {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string CountProblem(size_t count) {
  return "the tile layer holds " + std::to_string(count) + " tiles, not " +
         std::to_string(kLayerTiles) + " (100 by 100)";
}

constexpr std::array<int8_t, 256> BuildBase64Values() {
  std::array<int8_t, 256> values{};
  for (auto& value : values) value = -1;
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < kAlphabet.size(); ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return values;
}
constexpr std::array<int8_t, 256> kBase64Values = BuildBase64Values();

}  // namespace

bool DecodeCsvLayer(std::string_view text, std::vector<uint32_t>& gids, std::string& error) {
  gids.clear();
  size_t at = 0;
  auto skip_space = [&] {
    while (at < text.size() && IsSpace(text[at])) ++at;
  };
  skip_space();
  while (at < text.size()) {
    if (gids.size() == kLayerTiles) {
      error =
          "the tile layer holds more than " + std::to_string(kLayerTiles) + " tiles (100 by 100)";
      return false;
    }
    const size_t start = at;
    uint64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      value = value * 10 + static_cast<uint64_t>(text[at] - '0');
      if (value > std::numeric_limits<uint32_t>::max()) break;
      ++at;
    }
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

bool DecodeBase64(std::string_view text, size_t limit, std::string& bytes, std::string& error) {
  bytes.clear();
  uint32_t group = 0;
  int in_group = 0;
  size_t padding = 0;
  for (char c : text) {
    if (IsSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int8_t value = kBase64Values[static_cast<unsigned char>(c)];
    if (value < 0 || padding > 0) {
      error = padding > 0 ? "base64 data goes on after its \"=\" padding"
                          : "base64 data holds the character \"" + std::string(1, c) + "\"";
      return false;
    }
    group = group << 6 | static_cast<uint32_t>(value);
    if (++in_group == 4) {
      if (bytes.size() + 3 > limit) {
        error = "base64 data holds more than " + std::to_string(limit) + " bytes";
        return false;
      }
      bytes += static_cast<char>(group >> 16);
      bytes += static_cast<char>(group >> 8);
      bytes += static_cast<char>(group);
      group = 0;
      in_group = 0;
    }
  }
  // A last group of two or three characters holds one or two bytes; a lone character is a
  // cut, and padding must fill the group it ends.
  if (in_group == 1 || (padding > 0 && in_group + padding != 4) || padding > 2) {
    error = "base64 data is cut short";
    return false;
  }
  if (in_group > 1) {
    if (bytes.size() + static_cast<size_t>(in_group - 1) > limit) {
      error = "base64 data holds more than " + std::to_string(limit) + " bytes";
      return false;
    }
    group <<= 6 * (4 - in_group);
    bytes += static_cast<char>(group >> 16);
    if (in_group == 3) bytes += static_cast<char>(group >> 8);
  }
  return true;
}

bool Inflate(std::string_view packed, size_t limit, std::string& bytes, std::string& error) {
  bytes.assign(limit + 1, '\0');
  z_stream stream{};
  // 32 + 15: a zlib or a gzip header, whichever the data has.
  if (inflateInit2(&stream, 32 + MAX_WBITS) != Z_OK) {
    error = "zlib cannot start";
    bytes.clear();
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_out = static_cast<uInt>(bytes.size());
  const int result = inflate(&stream, Z_FINISH);
  const size_t produced = bytes.size() - stream.avail_out;
  const std::string message = stream.msg ? stream.msg : "not zlib or gzip data";
  inflateEnd(&stream);
  bytes.resize(produced);
  if (produced > limit) {
    error = "the compressed data unpacks to more than " + std::to_string(limit) + " bytes";
  } else if (result == Z_STREAM_END) {
    return true;
  } else if (result == Z_DATA_ERROR || result == Z_NEED_DICT) {
    error = "the compressed data is damaged (" + message + ")";
  } else {
    error = "the compressed data is cut short";
  }
  bytes.clear();
  return false;
}

bool DecodeBase64Layer(std::string_view text, std::string_view compression,
                       std::vector<uint32_t>& gids, std::string& error) {
  gids.clear();
  const bool packed = compression == "zlib" || compression == "gzip";
  if (!packed && !compression.empty()) {
    error = "the tile layer's compression \"" + std::string(compression) +
            "\" is not supported: choose CSV or Base64 (uncompressed, zlib or gzip) as the "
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
  if (bytes.size() != kLayerBytes) {
    error = bytes.size() % 4 ? "the tile layer holds " + std::to_string(bytes.size()) +
                                   " bytes, no whole number of 32-bit tiles"
                             : CountProblem(bytes.size() / 4);
    return false;
  }
  gids.resize(kLayerTiles);
  for (size_t i = 0; i < kLayerTiles; ++i) {
    const auto byte = [&](size_t k) {
      return static_cast<uint32_t>(static_cast<unsigned char>(bytes[4 * i + k]));
    };
    gids[i] = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  }
  return true;
}

}  // namespace vell
