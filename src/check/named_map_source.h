#ifndef VELL_CHECK_NAMED_MAP_SOURCE_H_
#define VELL_CHECK_NAMED_MAP_SOURCE_H_

#include <cstdio>
#include <filesystem>
#include <string>

#include "runtime/map_source.h"

namespace vell {

// The map source that `vellmake --check LEVEL` or `--fix LEVEL` names, open.
struct NamedMapSource {
  std::string shown;  // as the reports name it: "levels/LEV1.MAP", or "levels/lev1.map"
  std::string path;   // where it is, from the working folder
};

// Opens the map source of LEVEL as the compile finds it (its name rules, in
// `work_folder`), or, for an argument that ends in ".MAP" (in any case), that file as
// typed. 0 when it is open (`named.path` then where it is); otherwise the runtime error
// number, and `reason` says why ("no such file", "is a folder" ...). `named.shown` is set
// in both cases.
int OpenNamedMapSource(const std::string& level, const std::filesystem::path& work_folder,
                       MapSource& source, NamedMapSource& named, std::string& reason);

// "vellmake: FILE: REASON" on `err`; returns `code`.
int CannotRead(std::FILE* err, const std::string& file, const std::string& reason, int code);

}  // namespace vell

#endif  // VELL_CHECK_NAMED_MAP_SOURCE_H_
