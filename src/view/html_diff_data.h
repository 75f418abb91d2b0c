#ifndef VELL_VIEW_HTML_DIFF_DATA_H_
#define VELL_VIEW_HTML_DIFF_DATA_H_

#include <string>
#include <vector>

#include "view/html_level_data.h"
#include "view/level.h"
#include "view/level_diff.h"

namespace vell {

// The changes from `old_level` to `new_level` (as DiffLevels lists them) as the diff page
// shows them: `areas`, each area whose cells changed or that was added or removed, main
// area first, with its versions `before` and `after` (AreaData, null where it is not
// there), `changed`, the row and column of each changed cell, and `counts`, how many
// changed cells had each look before and have it after; `cityFields`, each changed field
// of a city with its store, slot, old and new value; and `otherChanges`, the lines
// `vellview --diff` gives for the rest (files, cities added or removed ...), `stem`
// naming the files.
PageData DiffData(const Level& old_level, const Level& new_level,
                  const std::vector<LevelChange>& changes, const std::string& stem);

}  // namespace vell

#endif  // VELL_VIEW_HTML_DIFF_DATA_H_
