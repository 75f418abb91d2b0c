// vellview's decoder and outputs, on any bytes as a level's files. Whatever they hold,
// decoding names a problem or gives a level whose text view, JSON and map source can be
// made, and the map source gives back every cell it was made from.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "area/glyph_table.h"
#include "runtime/virtual_screen.h"
#include "view/json_view.h"
#include "view/level.h"
#include "view/map_view.h"
#include "view/text_view.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

// The map source's grid lines convert back to the cells they were written from.
void CheckMapSource(const std::string& source, const vell::AreaGrid& grid, vell::AreaKind kind,
                    size_t start) {
  for (int row = 1; row <= 100; ++row) {
    for (int column = 1; column <= 100; ++column) {
      const unsigned char glyph = static_cast<unsigned char>(
          source[start + static_cast<size_t>((row - 1) * 102 + column - 1)]);
      Require(vell::LookUpGlyph(glyph, kind).cell == grid.at(row, column),
              "a written glyph gives its cell");
    }
  }
}

void Exercise(std::optional<std::string_view> city, std::optional<std::string_view> sub,
              std::optional<std::string_view> main) {
  vell::Level level;
  level.name = "LEV1";
  if (!vell::DecodeLevel(city, sub, main, level).empty()) return;

  vell::VirtualScreen screen(120, 30);
  vell::ShowLevel(screen.console(), level, vell::Selection{});
  const std::string json = vell::LevelJson(level, vell::Selection{});
  Require(json.front() == '{' && json.back() == '\n', "one JSON document");

  const std::string source = vell::AreaMapSource(level, vell::Selection{});
  size_t at = 0;
  for (const vell::Level::Area& area : level.sub_areas) {
    at += std::string("DEFSUBMAP n\r\n").size();
    CheckMapSource(source, area.grid, vell::AreaKind::kSubArea, at);
    at += 100 * 102;
  }
  if (level.main_area) {
    at += std::string("DEFMAP\r\n").size();
    CheckMapSource(source, level.main_area->grid, vell::AreaKind::kMainArea, at);
    at += 100 * 102;
  } else {
    at += std::string("HALT\r\n").size();
  }
  Require(at == source.size(), "the map source is its blocks and nothing else");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Exercise(bytes, std::nullopt, std::nullopt);
  Exercise(std::nullopt, bytes, std::nullopt);
  Exercise(std::nullopt, std::nullopt, bytes);
  // The bytes cut into the three files, at places its first bytes choose.
  if (size >= 4) {
    const size_t first = (data[0] | (data[1] << 8)) % size;
    const size_t second = first + (data[2] | (data[3] << 8)) % (size - first + 1);
    Exercise(bytes.substr(0, first), bytes.substr(first, second - first), bytes.substr(second));
  }
  return 0;
}
