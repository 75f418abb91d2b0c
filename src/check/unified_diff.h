#ifndef VELL_CHECK_UNIFIED_DIFF_H_
#define VELL_CHECK_UNIFIED_DIFF_H_

#include <string>
#include <string_view>
#include <vector>

#include "check/fix_apply.h"

namespace vell {

// The changes that fixes made to the map source `name`, as a unified diff (the format of
// `diff -u` and `git diff`), with three lines of context; nothing when nothing changed.
// `exact`: each line as its bytes stand, its own line end included, so that `patch`
// applies the diff; otherwise (for a terminal) each line as a message shows its bytes,
// control bytes as their pictures.
std::string UnifiedDiff(std::string_view name, std::string_view old_bytes,
                        std::string_view new_bytes, const std::vector<ChangedLines>& changes,
                        bool exact);

}  // namespace vell

#endif  // VELL_CHECK_UNIFIED_DIFF_H_
