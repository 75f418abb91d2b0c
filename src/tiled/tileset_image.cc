#include "tiled/tileset_image.h"

#include <algorithm>

#include "area/cell_kind.h"
#include "runtime/png_picture.h"
#include "tiled/tile_font.h"
#include "tiled/tile_set.h"

namespace vell {
namespace {

static_assert(kTilePixels == 32, "TilePixels holds a tile of 32 by 32 pixels");

constexpr int kGlyphScale = 3;  // each font pixel is a square of 3 by 3
constexpr int kGlyphLeft = (kTilePixels - kFontColumns * kGlyphScale) / 2;
constexpr int kGlyphTop = (kTilePixels - kFontRows * kGlyphScale) / 2;

// The three colours of a tile: the fill, its darker edge, and the glyph's ink.
struct TileShades {
  Rgb fill;
  Rgb edge;
  Rgb ink;
};

TileShades ShadesOf(char glyph) {
  const MapCell cell = MeaningOfTile(glyph).cell;
  const KindInfo* kind = KindOfCell(cell);
  TileShades shades{kind ? kind->picture_color : Rgb{128, 128, 128}, {}, {}};
  for (size_t i = 0; i < 3; ++i) shades.edge[i] = static_cast<uint8_t>(shades.fill[i] * 3 / 5);
  // The glyph in black or white, whichever stands out, softened toward the fill so that a
  // map seen from afar shows its areas rather than its letters.
  const int brightness =
      (299 * shades.fill[0] + 587 * shades.fill[1] + 114 * shades.fill[2]) / 1000;
  const int target = brightness > 150 ? 20 : 255;
  for (size_t i = 0; i < 3; ++i)
    shades.ink[i] = static_cast<uint8_t>(shades.fill[i] + (target - shades.fill[i]) * 7 / 10);
  return shades;
}

// The place of the tileset's last row that no tile takes.
constexpr Rgb kNoTile = {0, 0, 0};

// The tiles of a tileset in id order, its columns to a row.
class TilesetPicture : public RowPicture {
 public:
  explicit TilesetPicture(const VellmarchTileset& tileset) : tileset_(tileset) {}
  int width() const override { return tileset_.columns * kTilePixels; }
  int height() const override { return tileset_.rows() * kTilePixels; }
  void DrawRow(int y, uint8_t* rgb) const override {
    const int tile_row = y / kTilePixels;
    for (int column = 0; column < tileset_.columns; ++column) {
      const int id = tile_row * tileset_.columns + column;
      uint8_t* at = rgb + static_cast<size_t>(column * kTilePixels * 3);
      if (id >= tileset_.tile_count()) {
        FillRow(at, 0, kTilePixels, kNoTile);
        continue;
      }
      if (id != drawn_id_) {
        tile_ = DrawTile(tileset_.glyphs[static_cast<size_t>(id)]);
        drawn_id_ = id;
      }
      std::copy_n(&tile_[static_cast<size_t>(y % kTilePixels * kTilePixels * 3)], kTilePixels * 3,
                  at);
    }
  }
  std::vector<Rgb> Colors() const override {
    std::vector<Rgb> colors = {kNoTile};
    for (char glyph : tileset_.glyphs) {
      const TileShades shades = ShadesOf(glyph);
      colors.insert(colors.end(), {shades.fill, shades.edge, shades.ink});
    }
    return colors;
  }

 private:
  const VellmarchTileset& tileset_;
  // The tile drawn last; a row of the picture crosses each tile of its row once.
  mutable int drawn_id_ = -1;
  mutable TilePixels tile_{};
};

}  // namespace

TilePixels DrawTile(char glyph) {
  const auto [fill, edge, ink] = ShadesOf(glyph);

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
  return EncodePng(TilesetPicture(tileset));
}

}  // namespace vell
