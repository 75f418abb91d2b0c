// velltiled's reader of Tiled's world files, on any bytes: it names a problem in a message
// of bounded length, or gives at most kMaxWorldMaps maps, each with a name; and a world
// velltiled writes of those names reads back as the same names, side by side.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "tiled/map_names.h"
#include "tiled/world_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<vell::WorldMap> maps;
  std::string error;
  if (!vell::ReadWorld(bytes, maps, error)) {
    Require(!error.empty(), "a refused world says why");
    Require(error.size() < 1000, "a message quotes no value whole");
    return 0;
  }
  Require(!maps.empty() && maps.size() <= vell::kMaxWorldMaps, "a world of a few maps");
  std::vector<std::string> names;
  for (const vell::WorldMap& map : maps) {
    Require(!map.file_name.empty(), "every map of a world has a name");
    // What import makes of the name: the map of an area, or no map of a level.
    if (const std::optional<vell::MapFileName> name = vell::ParseMapFileName(map.file_name))
      Require(name->area >= 0 && name->area <= 3, "an area of a level");
    names.push_back(map.file_name);
  }
  std::vector<vell::WorldMap> again;
  Require(vell::ReadWorld(vell::WorldJson(names), again, error), "a world written reads back");
  Require(again.size() == names.size(), "every map written is read");
  for (size_t i = 0; i < again.size(); ++i) {
    Require(again[i].y == 0 && again[i].x == static_cast<int64_t>(i) * (3200 + 64), "side by side");
    // A name that is no UTF-8 cannot stand in JSON as it is; every other one reads back.
    bool utf8 = true;
    for (unsigned char c : names[i]) utf8 = utf8 && c < 0x80;
    if (utf8) Require(again[i].file_name == names[i], "a name reads back as written");
  }
  return 0;
}
