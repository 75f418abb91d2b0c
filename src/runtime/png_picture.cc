#include "runtime/png_picture.h"

#include <png.h>

#include <cstring>
#include <optional>

namespace vell {
namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

uint32_t Key(const uint8_t* rgb) { return uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]; }

// The palette of a picture, and the index of a colour in it.
class Palette {
 public:
  // nullopt when `colors` holds more than 256 different colours.
  static std::optional<Palette> Of(const std::vector<Rgb>& colors) {
    Palette palette;
    for (const Rgb& color : colors) {
      if (palette.Find(color.data()) >= 0) continue;
      if (palette.colors_.size() == 256) return std::nullopt;
      palette.Insert(Key(color.data()), static_cast<int>(palette.colors_.size()));
      palette.colors_.push_back({color[0], color[1], color[2]});
    }
    return palette;
  }

  // The index of the colour at `rgb`; -1 for one not in the palette.
  int Find(const uint8_t* rgb) const {
    const uint32_t key = Key(rgb);
    for (size_t slot = Hash(key);; slot = (slot + 1) % kSlots) {
      if (slots_[slot].index < 0 || slots_[slot].key == key) return slots_[slot].index;
    }
  }

  const std::vector<png_color>& colors() const { return colors_; }

  // The fewest bits a pixel that tell the colours apart.
  int BitDepth() const {
    const size_t count = colors_.size();
    return count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
  }

 private:
  // Twice the largest palette, so that a search ends at an empty slot.
  static constexpr size_t kSlots = 512;
  struct Slot {
    uint32_t key = 0;
    int index = -1;
  };

  static size_t Hash(uint32_t key) { return (key * 2654435761u >> 16) % kSlots; }

  void Insert(uint32_t key, int index) {
    size_t slot = Hash(key);
    while (slots_[slot].index >= 0) slot = (slot + 1) % kSlots;
    slots_[slot] = {key, index};
  }

  std::vector<png_color> colors_;
  std::array<Slot, kSlots> slots_{};
};

// Turns the row `rgb` into palette indices packed at `kBitDepth` bits, the leftmost pixel
// in the high bits, as PNG stores them. False when a pixel's colour is not in the palette.
template <int kBitDepth>
bool PackRow(const Palette& palette, const uint8_t* rgb, int width, png_byte* packed) {
  constexpr int kPerByte = 8 / kBitDepth;
  std::memset(packed, 0, static_cast<size_t>((width + kPerByte - 1) / kPerByte));
  // Pictures are drawn in runs of one colour: most pixels repeat the one before.
  uint32_t last_key = Key(rgb) ^ 1;
  unsigned index = 0;
  for (int x = 0; x < width; ++x, rgb += 3) {
    if (const uint32_t key = Key(rgb); key != last_key) {
      const int found = palette.Find(rgb);
      if (found < 0) return false;
      index = static_cast<unsigned>(found);
      last_key = key;
    }
    const int shift = 8 - kBitDepth * (x % kPerByte + 1);
    packed[x / kPerByte] |= static_cast<png_byte>(index << shift);
  }
  return true;
}

bool PackRow(const Palette& palette, int bit_depth, const uint8_t* rgb, int width,
             png_byte* packed) {
  switch (bit_depth) {
    case 1:
      return PackRow<1>(palette, rgb, width, packed);
    case 2:
      return PackRow<2>(palette, rgb, width, packed);
    case 4:
      return PackRow<4>(palette, rgb, width, packed);
    default:
      return PackRow<8>(palette, rgb, width, packed);
  }
}

// Writes the rows of `picture` with `png`, in `palette`; false when a pixel's colour is not
// in it. Apart from EncodePng, so that nothing here with a destructor is live at the
// setjmp that libpng's errors return to.
bool WriteRows(png_structp png, png_infop info, const RowPicture& picture, const Palette& palette,
               png_byte* rgb, png_byte* packed) {
  const int bit_depth = palette.BitDepth();
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
               static_cast<png_uint_32>(picture.height()), bit_depth, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.colors().data(), static_cast<int>(palette.colors().size()));
  // Indexed pixels gain nothing from a filter, and trying each one for every row was
  // most of the time a picture took; so is deflate's own search beyond a short one, on
  // pictures made of runs.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 2);
  png_write_info(png, info);
  for (int y = 0; y < picture.height(); ++y) {
    if (y == 0 || !picture.SameAsRowAbove(y)) {
      picture.DrawRow(y, rgb);
      if (!PackRow(palette, bit_depth, rgb, picture.width(), packed)) return false;
    }
    png_write_row(png, packed);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string EncodePng(const RowPicture& picture) {
  const std::optional<Palette> palette = Palette::Of(picture.Colors());
  if (!palette) return {};
  std::string png_bytes;
  std::vector<png_byte> rgb(static_cast<size_t>(picture.width()) * 3);
  std::vector<png_byte> packed(static_cast<size_t>(picture.width()));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &png_bytes, AppendToString, NoFlush);
  const bool written = WriteRows(png, info, picture, *palette, rgb.data(), packed.data());
  png_destroy_write_struct(&png, &info);
  if (!written) png_bytes.clear();
  return png_bytes;
}

void AddColors(std::vector<Rgb>& colors, const std::vector<Rgb>& more) {
  colors.insert(colors.end(), more.begin(), more.end());
}

}  // namespace vell
