#ifndef VELL_VIEW_HTML_PAGE_H_
#define VELL_VIEW_HTML_PAGE_H_

#include <string>
#include <vector>

#include "view/html_check_report.h"
#include "view/level.h"
#include "view/level_diff.h"
#include "view/selection.h"

namespace vell {

// The selected parts of `level` as one HTML page that needs nothing else: its styles,
// script and data are inside it, and its content security policy lets it load nothing,
// so it works from a file:// address. Each area is drawn from its cells in the pictures'
// colours; the cities are a table; with `report`, its problems are listed and marked on
// their cells.
std::string LevelPage(const Level& level, const Selection& selection, const CheckReport* report);

// The same page for the changes from `old_level` to `new_level`: each changed area before
// and after, the changed city fields, the counts of changed cells.
std::string DiffPage(const Level& old_level, const Level& new_level,
                     const std::vector<LevelChange>& changes, const std::string& stem);

}  // namespace vell

#endif  // VELL_VIEW_HTML_PAGE_H_
