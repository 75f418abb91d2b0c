// The decoders of a tile layer's data (CSV, base64, zlib and gzip) and their limits, and the
// packing both ways.

#include "tiled/layer_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tiled/packing.h"
#include "tiled/tiled_run.h"

namespace vell {
namespace {

using test::Base64;
using test::GidBytes;
using test::Gzip;
using test::Zlib;

// 10000 different ids, so that a byte out of place shows.
std::vector<uint32_t> Numbered() {
  // The multiplier is odd, so the products stay different when cut to 32 bits. They also spread
  // over all four bytes of an id, so a wrong byte order shows as well.
  std::vector<uint32_t> gids(kLayerTiles);
  for (size_t i = 0; i < gids.size(); ++i) gids[i] = static_cast<uint32_t>(i * 2654435761u);
  return gids;
}

std::string Csv(const std::vector<uint32_t>& gids) {
  // Tiled's layout: a line a row, each ending with a comma but the last.
  std::string csv = "\n";
  // The test for the last tile comes first: tile 9999 also ends a row, but must get no comma. Tile
  // 99 gets a comma and a line break.
  for (size_t i = 0; i < gids.size(); ++i)
    csv += std::to_string(gids[i]) + (i + 1 == gids.size() ? "\n" : i % 100 == 99 ? ",\n" : ",");
  return csv;
}

TEST(LayerDataTest, CsvAsTiledWritesIt) {
  std::vector<uint32_t> gids;
  std::string error;
  ASSERT_TRUE(DecodeCsvLayer(Csv(Numbered()), gids, error)) << error;
  EXPECT_EQ(gids, Numbered());
  // Spaces and tabs anywhere between the numbers, and a comma after the last.
  std::string spaced = " 7 ,\t8,";
  // 7, 8 and these 9998 make 10000 tiles, so the comma after the last must not count as one more,
  // empty tile.
  for (int i = 0; i < 9998; ++i) spaced += "9,";
  ASSERT_TRUE(DecodeCsvLayer(spaced, gids, error)) << error;
  EXPECT_EQ(gids[0], 7u);
  EXPECT_EQ(gids[1], 8u);
  EXPECT_EQ(gids[9999], 9u);
}

TEST(LayerDataTest, BadCsv) {
  struct Case {
    std::string csv;
    std::string error;
  };
  // Exactly a full layer, so that one more number is one too many.
  const std::string ones = [] {
    std::string s = "1";
    for (int i = 1; i < 10000; ++i) s += ",1";
    return s;
  }();
  // Messages count tiles from 1. A bad number is reported ahead of a wrong count: "1,2,x3,4" is
  // also far too short, but tile 3 is named. 4294967295 is the largest 32-bit number and passes;
  // the next one is refused and not wrapped to 0. Where a comma is missing, the tile before the
  // gap is named.
  for (const Case& c : {
           Case{"", "the tile layer holds 0 tiles, not 10000 (100 by 100)"},
           Case{"1,2,3", "the tile layer holds 3 tiles, not 10000 (100 by 100)"},
           Case{ones + ",1", "the tile layer holds more than 10000 tiles (100 by 100)"},
           Case{"1,2,x3,4", "CSV tile 3: \"x3\" is not a tile number"},
           Case{"1,,2", "CSV tile 2: \"\" is not a tile number"},
           Case{"1,-2", "CSV tile 2: \"-2\" is not a tile number"},
           Case{"4294967295,4294967296", "CSV tile 2: \"4294967296\" is not a tile number"},
           Case{"1;2", "CSV tile 1: a comma is missing after it"},
           Case{"1 2", "CSV tile 1: a comma is missing after it"},
       }) {
    std::vector<uint32_t> gids;
    std::string error;
    EXPECT_FALSE(DecodeCsvLayer(c.csv, gids, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(LayerDataTest, Base64WithAndWithoutPadding) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  // Four characters carry three bytes, three carry two and two carry one, so the length alone
  // tells the size of the last group and "=" may be left out. Blanks and line breaks may stand
  // anywhere. The last case covers "/" and "+", and its expected bytes need an explicit length
  // because they begin with a zero byte.
  for (const Case& c : {
           Case{"", ""},
           Case{"TWFu", "Man"},
           Case{"TWE=", "Ma"},
           Case{"TWE", "Ma"},
           Case{"TQ==", "M"},
           Case{"TQ", "M"},
           Case{" T W\nF u\r\n\tTQ== ", "ManM"},
           Case{"AP/+", std::string("\x00\xFF\xFE", 3)},
       }) {
    std::string bytes, error;
    EXPECT_TRUE(DecodeBase64(c.text, 100, bytes, error)) << c.text << ": " << error;
    EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

TEST(LayerDataTest, BadBase64) {
  struct Case {
    std::string text;
    size_t limit;
    std::string error;
  };
  // A lone last character carries 6 bits, less than a byte. Padding may be left out but not half
  // given: "TW" would pass, "TW=" does not. The two limit cases go one byte over, once in a full
  // group (6 bytes against 5) and once in a short last group (5 against 4).
  for (const Case& c : {
           Case{"TWFuT", 100, "base64 data is cut short"},
           Case{"TW=", 100, "base64 data is cut short"},
           Case{"T===", 100, "base64 data is cut short"},
           Case{"TW==TWFu", 100, "base64 data goes on after its \"=\" padding"},
           Case{"TW-u", 100, "base64 data holds the character \"-\""},
           Case{"TWFuTWFu", 5, "base64 data holds more than 5 bytes"},
           Case{"TWFuTWE", 4, "base64 data holds more than 4 bytes"},
       }) {
    std::string bytes, error;
    EXPECT_FALSE(DecodeBase64(c.text, c.limit, bytes, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(LayerDataTest, EveryEncodingTiledWrites) {
  const std::string bytes = GidBytes(Numbered());
  struct Case {
    std::string compression;
    std::string packed;
  };
  for (const Case& c : {Case{"", bytes}, Case{"zlib", Zlib(bytes)}, Case{"gzip", Gzip(bytes)},
                        // Each header is accepted whichever name the map gives.
                        Case{"zlib", Gzip(bytes)}, Case{"gzip", Zlib(bytes)}}) {
    std::vector<uint32_t> gids;
    std::string error;
    // The line breaks and blanks around the data stand for the indentation of a map file.
    ASSERT_TRUE(DecodeBase64Layer("\n   " + Base64(c.packed) + "\n  ", c.compression, gids, error))
        << c.compression << ": " << error;
    EXPECT_EQ(gids, Numbered()) << c.compression;
  }
}

TEST(LayerDataTest, BadLayers) {
  const std::string bytes = GidBytes(std::vector<uint32_t>(kLayerTiles, 2));
  const std::string zlib = Zlib(bytes);
  // A zlib bomb: 8 MiB of zero bytes in some 8 KiB, 200 times what a layer holds.
  const std::string bomb = Zlib(std::string(8 << 20, '\0'));
  // The bomb must fit the limit on packed data, or it would be refused before the limit on
  // unpacked data is tested.
  ASSERT_LT(bomb.size(), kMaxPackedLayerBytes);
  struct Case {
    std::string name;
    std::string text;
    std::string compression;
    std::string error;
  };
  // A layer is 10000 tiles of 4 bytes, 40000 in all: 39996 bytes are 9999 whole tiles, and 39998
  // leave 2 bytes over. Uncompressed data is held to 40000 bytes while base64 is decoded,
  // compressed data to the larger packed limit first and to 40000 when it unpacks. "zstd" is
  // refused by its name, although the data is zlib.
  for (const Case& c : {
           Case{"too few tiles", Base64(bytes.substr(0, 39996)), "",
                "the tile layer holds 9999 tiles, not 10000 (100 by 100)"},
           Case{"a tile cut", Base64(bytes.substr(0, 39998)), "",
                "the tile layer holds 39998 bytes, no whole number of 32-bit tiles"},
           Case{"too many tiles", Base64(bytes + "abcd"), "",
                "base64 data holds more than 40000 bytes"},
           Case{"truncated base64", Base64(zlib).substr(0, Base64(zlib).size() / 2 + 1), "zlib",
                "base64 data is cut short"},
           Case{"truncated zlib", Base64(zlib.substr(0, zlib.size() / 2)), "zlib",
                "the compressed data is cut short"},
           Case{"damaged zlib", Base64("xyz" + zlib), "zlib",
                "the compressed data is damaged (incorrect header check)"},
           Case{"zlib bomb", Base64(bomb), "zlib",
                "the compressed data unpacks to more than 40000 bytes"},
           Case{"too few in zlib", Base64(Zlib(bytes.substr(4))), "zlib",
                "the tile layer holds 9999 tiles, not 10000 (100 by 100)"},
           Case{"a huge layer", std::string(kMaxPackedLayerBytes * 2, 'A'), "gzip",
                "base64 data holds more than 1048576 bytes"},
           Case{"zstd", Base64(zlib), "zstd",
                "the tile layer's compression \"zstd\" is not supported: choose CSV or Base64 "
                "(uncompressed, zlib or gzip) as the map's tile layer format"},
       }) {
    std::vector<uint32_t> gids;
    std::string error;
    EXPECT_FALSE(DecodeBase64Layer(c.text, c.compression, gids, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    // A refused layer hands out no tiles, not even those decoded before the mistake.
    EXPECT_TRUE(gids.empty()) << c.name;
  }
}

TEST(LayerDataTest, InflateStopsAtItsLimit) {
  std::string bytes, error;
  EXPECT_TRUE(Inflate(Zlib(std::string(100, 'x')), 100, bytes, error)) << error;
  EXPECT_EQ(bytes, std::string(100, 'x'));
  // One byte over the limit fails. `bytes` still holds the 100 x's of the call before, so finding
  // it empty afterwards shows that a failure clears it.
  EXPECT_FALSE(Inflate(Zlib(std::string(101, 'x')), 100, bytes, error));
  EXPECT_EQ(error, "the compressed data unpacks to more than 100 bytes");
  EXPECT_TRUE(bytes.empty());
}

// What velltiled packs, the test's own base64 and zlib read back, and the other way round.
TEST(LayerDataTest, PackingBothWays) {
  // Lengths 1, 2 and 3 take two, one and no padding characters. The text with a leading zero byte
  // needs its length of 11 given, or it would end at once. Each limit is the exact size of the
  // data, so output that just fits must pass, even 0 bytes.
  for (const std::string& bytes :
       {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
        std::string("\0\xFF\x80 binary\n", 11), std::string(40000, 'G')}) {
    EXPECT_EQ(EncodeBase64(bytes), Base64(bytes));
    std::string decoded, inflated, error;
    ASSERT_TRUE(DecodeBase64(EncodeBase64(bytes), bytes.size(), decoded, error)) << error;
    EXPECT_EQ(decoded, bytes);
    ASSERT_TRUE(Inflate(Deflate(bytes), bytes.size(), inflated, error)) << error;
    EXPECT_EQ(inflated, bytes);
    ASSERT_TRUE(Inflate(Zlib(bytes), bytes.size(), inflated, error)) << error;
    EXPECT_EQ(inflated, bytes);
  }
  // Shows that Deflate really compresses; zlib data can also hold its input stored as it is, which
  // would read back just as well.
  EXPECT_LT(Deflate(std::string(40000, 'G')).size(), 200u);
}

}  // namespace
}  // namespace vell
