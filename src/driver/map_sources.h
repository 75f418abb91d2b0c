#ifndef VELL_DRIVER_MAP_SOURCES_H_
#define VELL_DRIVER_MAP_SOURCES_H_

#include <string>
#include <vector>

namespace vell {

// The map sources of a folder, for --all: the files (or links to files) of `folder` whose
// names end in ".MAP" in any case, as paths a user would type ("LEV1.MAP" in ".",
// "levels/lev2.map" in "levels"), in the order of their names apart from case. Of two
// names that differ only in case, which the compile takes for the same level, the first.
// `error` is the reason when the folder cannot be read.
std::vector<std::string> MapSourcesIn(const std::string& folder, std::string& error);

}  // namespace vell

#endif  // VELL_DRIVER_MAP_SOURCES_H_
