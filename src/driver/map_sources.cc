/*
 * Lists a folder's map sources in a fixed order, whatever order the file system returns them in.
 * Sorting apart from case puts names of one level side by side, which the removal of duplicates
 * relies on.
 */
#include "driver/map_sources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text/level_name.h"
#include "text/text.h"

namespace vell {

std::vector<std::string> MapSourcesIn(const std::string& folder, std::string& error) {
  std::vector<std::string> names;
  std::error_code code;
  for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end;
       it.increment(code)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    if (IsMapSourcePath(name) && std::filesystem::is_regular_file(it->path(), ignored))
      names.push_back(name);
  }
  if (code) {
    error = code == std::errc::no_such_file_or_directory ? "no such folder" : code.message();
    return {};
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string upper_a = UpperCase(a), upper_b = UpperCase(b);
    // LEV1.MAP and lev1.map tie when upper-cased; the plain comparison then puts LEV1.MAP first,
    // so that is the one unique keeps.
    return upper_a != upper_b ? upper_a < upper_b : a < b;
  });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) {
                            return UpperCase(a) == UpperCase(b);
                          }),
              names.end());
  // "levels" and "levels/" both give "levels/lev2.map"; "." adds nothing.
  const std::string prefix = folder == "." ? "" : folder.ends_with('/') ? folder : folder + "/";
  for (std::string& name : names) name = prefix + name;
  return names;
}

}  // namespace vell
