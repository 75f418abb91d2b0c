#include "tiled/tileset_image.h"

#include <png.h>

#include <algorithm>
#include <vector>

#include "area/cell_kind.h"
#include "tiled/tile_font.h"

namespace vell {
namespace {

static_assert(kTilePixels == 32, "TilePixels holds a tile of 32 by 32 pixels");

constexpr int kGlyphScale = 3;  // each font pixel is a square of 3 by 3
constexpr int kGlyphLeft = (kTilePixels - kFontColumns * kGlyphScale) / 2;
constexpr int kGlyphTop = (kTilePixels - kFontRows * kGlyphScale) / 2;

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

TilePixels DrawTile(char glyph) {
  const MapCell cell = MeaningOfTile(glyph).cell;
  const KindInfo* kind = KindOfCell(cell);
  const std::array<uint8_t, 3> fill =
      kind ? kind->picture_color : std::array<uint8_t, 3>{128, 128, 128};
  std::array<uint8_t, 3> edge{};
  for (size_t i = 0; i < 3; ++i) edge[i] = static_cast<uint8_t>(fill[i] * 3 / 5);
  // The glyph in black or white, whichever stands out, softened toward the fill so that a
  // map seen from afar shows its areas rather than its letters.
  const int brightness = (299 * fill[0] + 587 * fill[1] + 114 * fill[2]) / 1000;
  const int target = brightness > 150 ? 20 : 255;
  std::array<uint8_t, 3> ink{};
  for (size_t i = 0; i < 3; ++i)
    ink[i] = static_cast<uint8_t>(fill[i] + (target - fill[i]) * 7 / 10);

  const FontGlyph* picture = FontGlyphOf(glyph);
  TilePixels pixels{};
  for (int y = 0; y < kTilePixels; ++y) {
    for (int x = 0; x < kTilePixels; ++x) {
      const bool on_edge = x == 0 || y == 0 || x == kTilePixels - 1 || y == kTilePixels - 1;
      const int font_x = (x - kGlyphLeft) / kGlyphScale;
      const int font_y = (y - kGlyphTop) / kGlyphScale;
      const bool inked =
          picture && x >= kGlyphLeft && y >= kGlyphTop && font_x < kFontColumns &&
          font_y < kFontRows &&
          ((*picture)[static_cast<size_t>(font_y)] >> (kFontColumns - 1 - font_x) & 1);
      const std::array<uint8_t, 3>& color = inked ? ink : on_edge ? edge : fill;
      for (size_t i = 0; i < 3; ++i)
        pixels[static_cast<size_t>((y * kTilePixels + x) * 3) + i] = color[i];
    }
  }
  return pixels;
}

std::string TilesetPng(const VellmarchTileset& tileset) {
  const int width = tileset.columns * kTilePixels;
  const int height = tileset.rows() * kTilePixels;
  std::vector<png_byte> image(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
  for (int id = 0; id < tileset.tile_count(); ++id) {
    const TilePixels tile = DrawTile(tileset.glyphs[static_cast<size_t>(id)]);
    const int left = id % tileset.columns * kTilePixels;
    const int top = id / tileset.columns * kTilePixels;
    for (int y = 0; y < kTilePixels; ++y) {
      std::copy_n(&tile[static_cast<size_t>(y * kTilePixels * 3)], kTilePixels * 3,
                  &image[static_cast<size_t>(((top + y) * width + left) * 3)]);
    }
  }

  // Everything with a destructor comes before the setjmp that libpng's errors return to.
  std::string png_bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &png_bytes, AppendToString, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &image[static_cast<size_t>(y * width * 3)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return png_bytes;
}

}  // namespace vell
