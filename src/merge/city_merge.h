#ifndef VELL_MERGE_CITY_MERGE_H_
#define VELL_MERGE_CITY_MERGE_H_

#include "merge/merged_text.h"
#include "merge/source_layout.h"

namespace vell {

// Writes into `out` the three-way merge of a well formed city block, command by command:
// its DEFCITY line, the name, each store by its keyword (its name, each item by its slot,
// its ENDITEM), the bank, the bar and the ENDDEF, each matched by what it is (a second
// NAME with the second NAME, and so on). A command that one side changed, added or
// removed takes that side; one that both changed alike is taken once; one that both
// changed differently (or that one side changed and the other removed) keeps ours and is
// a conflict of `out`. Ours' order of commands and every line the merge does not change
// stay as ours has them, line ends included; a command from theirs goes after the one it
// follows in theirs, with ours' line ends. `base` is null for a city that both sides
// added; `ours`, `theirs` and `base` are well formed city blocks of the same city.
void MergeCityBlock(const LayoutBlock* base, const LayoutBlock& ours, const LayoutBlock& theirs,
                    MergedText& out);

// Whether two blocks of the same city have the same lines, line ends apart.
bool SameCityBlock(const LayoutBlock& a, const LayoutBlock& b);

}  // namespace vell

#endif  // VELL_MERGE_CITY_MERGE_H_
