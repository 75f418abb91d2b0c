// The pictures of the tilesets, read back with libpng: drawn, and as velltiled copies them.

#include "tiled/tileset_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "tiled/tile_set.h"
#include "tiled/tileset_pictures.h"

namespace vell {
namespace {

using Rgb = std::array<uint8_t, 3>;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  Rgb At(int x, int y) const {
    const size_t at = static_cast<size_t>((y * width + x) * 3);
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

Picture Decode(const std::string& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) picture = {};
  return picture;
}

// The colours of the pictures of a level, as the README lists them.
const std::map<char, Rgb>& TileColors() {
  static const auto* colors = new std::map<char, Rgb>{
      {'W', {40, 90, 200}},   {'G', {100, 170, 70}}, {'$', {200, 160, 40}}, {'M', {130, 120, 110}},
      {'D', {230, 200, 120}}, {'F', {20, 100, 40}},  {'1', {220, 30, 30}},  {'9', {220, 30, 30}},
      {'#', {50, 50, 50}},    {'A', {250, 140, 0}},  {'C', {250, 140, 0}},  {'<', {200, 0, 200}},
      {'X', {255, 230, 0}},   {'@', {255, 230, 0}},  {')', {0, 200, 200}},  {'(', {0, 120, 160}},
  };
  return *colors;
}

TEST(TilesetImageTest, TilesInIdOrderInTheirColumns) {
  for (const VellmarchTileset* tileset : {&kMainAreaTileset, &kSubAreaTileset, &kSharedTileset}) {
    SCOPED_TRACE(tileset->file);
    const Picture picture = Decode(TilesetPng(*tileset));
    ASSERT_EQ(picture.width, tileset->columns * 32);
    ASSERT_EQ(picture.height, tileset->rows() * 32);
    EXPECT_EQ(tileset->columns * tileset->rows(), tileset->tile_count()) << "no empty square";
    for (int id = 0; id < tileset->tile_count(); ++id) {
      const char glyph = tileset->glyphs[static_cast<size_t>(id)];
      const int left = id % tileset->columns * 32, top = id / tileset->columns * 32;
      // Inside the edge and clear of the glyph, the tile shows its kind's colour.
      if (TileColors().contains(glyph)) {
        EXPECT_EQ(picture.At(left + 2, top + 2), TileColors().at(glyph)) << glyph;
        EXPECT_EQ(picture.At(left + 29, top + 29), TileColors().at(glyph)) << glyph;
      }
      const Rgb fill = picture.At(left + 2, top + 2);
      const Rgb edge = picture.At(left, top);
      EXPECT_TRUE(edge[0] <= fill[0] && edge[1] <= fill[1] && edge[2] <= fill[2] && edge != fill)
          << glyph << ": the edge is darker than the tile";
      // The glyph is drawn on it in one colour that stands out from the fill.
      std::set<Rgb> inks;
      int inked = 0;
      for (int y = 1; y < 31; ++y) {
        for (int x = 1; x < 31; ++x) {
          if (picture.At(left + x, top + y) != fill) {
            inks.insert(picture.At(left + x, top + y));
            ++inked;
          }
        }
      }
      EXPECT_EQ(inks.size(), 1u) << glyph;
      EXPECT_GE(inked, 9 * 5) << glyph << ": at least five font pixels";
      if (inks.size() == 1) {
        const Rgb ink = *inks.begin();
        const int contrast = std::abs((ink[0] + ink[1] + ink[2]) - (fill[0] + fill[1] + fill[2]));
        EXPECT_GT(contrast, 200) << glyph;
      }
    }
  }
}

// What export copies into vellmarch-main.png and vellmarch-sub.png is exactly the picture
// drawn: the build drew it.
TEST(TilesetImageTest, ThePicturesCompiledInAreTheDrawnOnes) {
  EXPECT_EQ(TilesetPicture(kMainAreaTileset), TilesetPng(kMainAreaTileset));
  EXPECT_EQ(TilesetPicture(kSubAreaTileset), TilesetPng(kSubAreaTileset));
  EXPECT_NE(TilesetPicture(kMainAreaTileset), TilesetPicture(kSubAreaTileset));
}

TEST(TilesetImageTest, EveryTileLooksDifferent) {
  std::set<TilePixels> pictures;
  for (char glyph : kTileGlyphs) pictures.insert(DrawTile(glyph));
  EXPECT_EQ(pictures.size(), kTileGlyphs.size());
}

}  // namespace
}  // namespace vell
