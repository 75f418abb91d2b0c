#include "view/png_view.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "area/cell_kind.h"

namespace vell {
namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

std::array<uint8_t, 3> KindColor(uint8_t kind) {
  const KindInfo* info = FindKind(kind);
  return info ? info->picture_color : std::array<uint8_t, 3>{0, 0, 0};
}

std::string AreaPng(const AreaGrid& grid) {
  constexpr int kSide = AreaGrid::kColumns * kPixelsPerCell;
  // Everything with a destructor comes before the setjmp that libpng's errors return to.
  std::string png_bytes;
  std::vector<png_byte> line(static_cast<size_t>(kSide) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &png_bytes, AppendToString, NoFlush);
  png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const std::array<uint8_t, 3> color = KindColor(grid.at(row, column).kind);
      for (int x = 0; x < kPixelsPerCell; ++x) {
        std::memcpy(&line[static_cast<size_t>(((column - 1) * kPixelsPerCell + x) * 3)],
                    color.data(), 3);
      }
    }
    for (int y = 0; y < kPixelsPerCell; ++y) png_write_row(png, line.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return png_bytes;
}

std::string WriteAreaPngs(const std::string& folder, const Level& level, const Selection& selection,
                          std::string& error) {
  const std::string stem = std::filesystem::path(level.name).filename().string();
  std::vector<std::pair<std::string, const AreaGrid*>> images;
  for (const Level::Area& area : level.sub_areas) {
    if (selection.ShowsArea(area.number))
      images.emplace_back(stem + "-SUB" + std::to_string(area.number) + ".png", &area.grid);
  }
  if (level.main_area && selection.ShowsArea(0))
    images.emplace_back(stem + "-MAIN.png", &level.main_area->grid);

  std::string written;
  for (const auto& [name, grid] : images) {
    const std::string path = (std::filesystem::path(folder) / name).string();
    const std::string bytes = AreaPng(*grid);
    errno = 0;  // so that a failure without an errno of its own is not named by an old one
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (bytes.empty() || !out) {
      error = path + ": " + (errno ? std::strerror(errno) : "cannot be written");
      return written;
    }
    written += path + "\n";
  }
  return written;
}

}  // namespace vell
