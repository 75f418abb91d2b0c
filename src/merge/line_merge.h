#ifndef VELL_MERGE_LINE_MERGE_H_
#define VELL_MERGE_LINE_MERGE_H_

#include <string>
#include <string_view>
#include <vector>

namespace vell {

// The lines of `bytes` as git compares them: each up to and with its LF; the last one
// without, when the bytes do not end with one.
std::vector<std::string_view> RawLines(std::string_view bytes);

// What a merge of lines gives: the merged lines, and where each conflict stands in them.
struct LineMerge {
  std::string bytes;
  // The offsets in `bytes` of the "<<<<<<<" line of each conflict.
  std::vector<size_t> conflicts;
};

// The three-way merge of `base`, `ours` and `theirs` line by line, as git merges a text
// file: a stretch of lines that only one side changed takes that side; one that both
// changed alike takes it once; one that both changed differently stands between git's
// conflict markers ("<<<<<<< ours", "=======", ">>>>>>> theirs", each ended by
// `line_end`), ours first, with the lines both sides begin or end it with left outside.
// Lines are compared as bytes, line ends included.
LineMerge MergeLines(const std::vector<std::string_view>& base,
                     const std::vector<std::string_view>& ours,
                     const std::vector<std::string_view>& theirs, std::string_view line_end);

}  // namespace vell

#endif  // VELL_MERGE_LINE_MERGE_H_
