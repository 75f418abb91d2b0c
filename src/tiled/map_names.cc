/*
 * Builds the area suffix of a map's file name and splits such a name back into level, area and
 * format.
 */
#include "tiled/map_names.h"

#include "text/text.h"

namespace vell {

std::string AreaSuffix(int area) { return area == 0 ? "-MAIN" : "-SUB" + std::to_string(area); }

std::optional<MapFileName> ParseMapFileName(std::string_view argument) {
  const size_t dot = argument.rfind('.');
  const size_t slash = argument.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  MapFileName name;
  const std::string extension = UpperCase(argument.substr(dot));
  if (extension == ".TMJ" || extension == ".JSON") {
    name.json = true;
  } else if (extension != ".TMX") {
    return std::nullopt;
  }
  const std::string stem = UpperCase(argument.substr(0, dot));
  for (int area = 0; area <= 3; ++area) {
    const std::string suffix = AreaSuffix(area);
    const size_t file_start = slash == std::string_view::npos ? 0 : slash + 1;
    // Something must stand between the folder and the suffix: "levels/-MAIN.tmx" has 12 characters
    // before its dot, 7 + 5, and is refused.
    if (stem.size() > file_start + suffix.size() && stem.ends_with(suffix)) {
      // Cut from the argument, not the upper-case copy, to keep the user's spelling:
      // "levels/lev1-sub2" loses 5 of 16 characters and leaves "levels/lev1".
      name.level = std::string(argument.substr(0, stem.size() - suffix.size()));
      name.area = area;
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace vell
