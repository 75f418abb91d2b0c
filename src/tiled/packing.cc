/*
 * Turns bytes into base64 text and back, and packs and unpacks them with zlib. A reader calls
 * DecodeBase64 and then Inflate, a writer Deflate and then EncodeBase64. Both decoding functions
 * take a limit on their output, so input from a file cannot make them grow without bound, and
 * report failure through `error`.
 */
#include "tiled/packing.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace vell {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet at compile time, so decoding takes one lookup per character; -1 marks a byte
// outside the alphabet.
constexpr std::array<int8_t, 256> BuildBase64Values() {
  std::array<int8_t, 256> values{};
  for (auto& value : values) value = -1;
  for (size_t i = 0; i < kAlphabet.size(); ++i)
    values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return values;
}
constexpr std::array<int8_t, 256> kBase64Values = BuildBase64Values();

}  // namespace

// Gathers 6 bits per character and writes 3 bytes for every 4 characters. Missing padding is
// accepted. On failure `bytes` may hold what was decoded so far.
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
      // Tested before the bytes are added, so `bytes` never passes the limit.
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
    // The test for more than two "=" catches "====" with no open group, where 0 + 4 would pass as
    // a filled one.
    error = "base64 data is cut short";
    return false;
  }
  if (in_group > 1) {
    if (bytes.size() + static_cast<size_t>(in_group - 1) > limit) {
      error = "base64 data holds more than " + std::to_string(limit) + " bytes";
      return false;
    }
    // Moves the bits to the top of the 24, as in a full group. "TQ==" gives 19 and 16, so 1232,
    // shifted by 12 to 5046272, whose top byte is 77, "M".
    group <<= 6 * (4 - in_group);
    bytes += static_cast<char>(group >> 16);
    if (in_group == 3) bytes += static_cast<char>(group >> 8);
  }
  return true;
}

bool Inflate(std::string_view packed, size_t limit, std::string& bytes, std::string& error) {
  // The one byte beyond the limit tells data that just fits from data that is too long.
  bytes.assign(limit + 1, '\0');
  z_stream stream{};
  // 32 + 15: a zlib or a gzip header, whichever the data has.
  if (inflateInit2(&stream, 32 + MAX_WBITS) != Z_OK) {
    error = "zlib cannot start";
    bytes.clear();
    return false;
  }
  // zlib declares next_in without const but only reads through it. Both sizes must fit its uInt.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_out = static_cast<uInt>(bytes.size());
  const int result = inflate(&stream, Z_FINISH);
  const size_t produced = bytes.size() - stream.avail_out;
  const std::string message = stream.msg ? stream.msg : "not zlib or gzip data";
  inflateEnd(&stream);
  bytes.resize(produced);
  // Comes before the test for Z_STREAM_END, because a stream of exactly limit + 1 bytes also ends
  // properly.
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

std::string EncodeBase64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes past the end count as 0, so a short last group needs no code of its own; the "=" below
    // replace the characters that hold no data.
    const auto byte = [&](size_t k) {
      return i + k < bytes.size() ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + k]))
                                  : 0u;
    };
    const uint32_t group = byte(0) << 16 | byte(1) << 8 | byte(2);
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += i + 1 < bytes.size() ? kAlphabet[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::string Deflate(std::string_view bytes) {
  // compressBound gives the worst case, so compress2 has room enough; it then sets `size` to the
  // length really used.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    // An empty result means failure, since even empty input packs to a zlib header and checksum.
    return {};
  }
  packed.resize(size);
  return packed;
}

}  // namespace vell
