#ifndef VELL_CHECK_FIX_APPLY_H_
#define VELL_CHECK_FIX_APPLY_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/problem.h"

namespace vell {

// A stretch of whole lines that the fixes changed: the old bytes from `old_begin` to
// `old_end` became the new bytes from `new_begin` to `new_end`. Each begins where a line
// begins and ends where one ends (or at the end of the bytes).
struct ChangedLines {
  int64_t old_begin;
  int64_t old_end;
  int64_t new_begin;
  int64_t new_end;
};

// What applying fixes to a map source made of it.
struct FixedSource {
  std::string bytes;
  std::vector<const Problem*> applied;  // the problems whose fixes were applied, in order
  std::vector<ChangedLines> changes;    // in order of their lines
};

// Applies the fixes of `problems` (in the order of their places) to the map source `bytes`:
// each fix whole or not at all. A fix whose edits overlap those of a fix applied before it,
// or name a place the source does not have, is left out. A line end that an edit writes is
// the line end the source has there, so a file of CR LF lines or CR lines stays one.
FixedSource ApplyFixes(std::string_view bytes, const std::vector<const Problem*>& problems);

// Where the lines of `bytes` begin, as the map source reader splits them (at CR, CR LF or
// LF; byte 0x1A ends the data): line 1 at [0], and one more entry where a line would begin
// after the last line end.
std::vector<int64_t> LineStarts(std::string_view bytes);

}  // namespace vell

#endif  // VELL_CHECK_FIX_APPLY_H_
