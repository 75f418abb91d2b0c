// Writes tileset_pictures.cc, the pictures of the tilesets of the two kinds of area as
// TilesetPng draws them, for velltiled to copy: run once by the build.

#include <cstdio>
#include <fstream>
#include <string>

#include "tiled/tile_set.h"
#include "tiled/tileset_image.h"

namespace {

std::string ByteArray(const char* name, const std::string& bytes) {
  std::string text = "constexpr unsigned char " + std::string(name) + "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) text += "\n   ";
    char byte[8];
    std::snprintf(byte, sizeof byte, " 0x%02x,", static_cast<unsigned char>(bytes[i]));
    text += byte;
  }
  return text + "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tileset_pictures_tool OUTPUT.cc\n", stderr);
    return 2;
  }
  const std::string main_area = vell::TilesetPng(vell::kMainAreaTileset);
  const std::string sub_area = vell::TilesetPng(vell::kSubAreaTileset);
  if (main_area.empty() || sub_area.empty()) {
    std::fputs("tileset_pictures_tool: libpng cannot draw the tilesets\n", stderr);
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Made by tileset_pictures_tool when velltiled is built: do not edit.\n\n"
         "#include \"tiled/tileset_pictures.h\"\n\n"
         "namespace vell {\nnamespace {\n\n"
      << ByteArray("kMainArea", main_area) << "\n"
      << ByteArray("kSubArea", sub_area)
      << "\n}  // namespace\n\n"
         "std::string_view TilesetPicture(const VellmarchTileset& tileset) {\n"
         "  const bool main_area = std::string_view(tileset.file) == kMainAreaTileset.file;\n"
         "  return main_area ? std::string_view(reinterpret_cast<const char*>(kMainArea), "
         "sizeof kMainArea)\n"
         "                   : std::string_view(reinterpret_cast<const char*>(kSubArea), "
         "sizeof kSubArea);\n"
         "}\n\n}  // namespace vell\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "tileset_pictures_tool: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
