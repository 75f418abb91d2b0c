#ifndef VELL_TEXT_LEVEL_NAME_H_
#define VELL_TEXT_LEVEL_NAME_H_

#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/base_name.h"
#include "runtime/io_code.h"
#include "runtime/map_source.h"

namespace vell {

// The base name for the command-line argument: its file-name part upper-cased, a folder
// part kept as typed (folder names are case-sensitive). Nothing else is removed, so
// "LEV1.MAP" names the map source "LEV1.MAP.MAP".
BaseName BaseNameFromArgument(std::string_view argument, const std::filesystem::path& work_folder);

// Opens the map source, base name + ".MAP". When no file has that name, the one file of
// its folder whose name matches it apart from case is opened instead ("lev1.map"). On
// success `shown`, when given, is the name of the file opened as the user would type it:
// "levels/LEV1.MAP", or "levels/lev1.map" for a file that matched apart from case.
IoCode OpenMapSource(MapSource& source, const BaseName& base_name, std::string* shown = nullptr);

// The map source OpenMapSource opens, found by the same rule without opening it, so that
// a FIFO in its place is not waited on: base name + ".MAP" when it is there, else the one
// file of its folder whose name matches it apart from case; base name + ".MAP" again when
// neither is. `shown`, when given, is its name as the user would type it.
std::filesystem::path FindMapSource(const BaseName& base_name, std::string* shown = nullptr);

// Whether a command-line argument names a map source by its file: it ends in ".MAP", in
// any case, after a file name. The modes added beside the compile (the check, --watch,
// vellview) take such a path as that file; the compile keeps its own rule.
bool IsMapSourcePath(std::string_view argument);

// The level that the map source at `path` is the map source of: the path without its
// ".MAP", as the compile takes it ("levels/lev1.map" is the level levels/lev1, which the
// compile names levels/LEV1).
std::string LevelOfMapSourcePath(std::string_view path);

}  // namespace vell

#endif  // VELL_TEXT_LEVEL_NAME_H_
