#ifndef VELL_VIEW_HTML_WRITER_H_
#define VELL_VIEW_HTML_WRITER_H_

#include <optional>
#include <string>
#include <vector>

#include "view/level.h"
#include "view/level_diff.h"
#include "view/selection.h"

namespace vell {

// Writes the page of `level` (LevelPage) as the file `path`, which takes its name only
// when it is whole. With `report_path`, the problems of that report of `vellmake --check
// --format=json` are listed, and marked on their cells as the map source the report names
// (read from the current folder) draws them; a map source that cannot be read leaves them
// unmarked, which `note` then says. Returns the empty text or what went wrong, naming the
// file.
std::string WriteLevelPage(const std::string& path, const Level& level, const Selection& selection,
                           const std::optional<std::string>& report_path, std::string& note);

// Writes the page of the changes from `old_level` to `new_level` (DiffPage) as `path`.
std::string WriteDiffPage(const std::string& path, const Level& old_level, const Level& new_level,
                          const std::vector<LevelChange>& changes, const std::string& stem);

}  // namespace vell

#endif  // VELL_VIEW_HTML_WRITER_H_
