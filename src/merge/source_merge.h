#ifndef VELL_MERGE_SOURCE_MERGE_H_
#define VELL_MERGE_SOURCE_MERGE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// Something the merge says about a line of the merged map source.
struct MergeMessage {
  int64_t line = 0;  // from 1
  int column = 1;    // from 1
  std::string text;  // UTF-8: "the main area, row 36, column 10: base 'G', ours 'F', theirs 'W'"
};

struct SourceMerge {
  std::string bytes;                    // the merged map source
  std::vector<MergeMessage> conflicts;  // in the order of their lines
  std::vector<MergeMessage> notes;      // why a block was merged line by line
};

// The three-way merge of three versions of a map source. Blocks are matched by what they
// are: a city block by its city number, a grid block by its area (the second block of a
// number with the second). A well formed city block is merged command by command
// (MergeCityBlock), a well formed grid block cell by cell (MergeGridBlock). A block that
// one side added or removed takes that side, unless the other side changed it, which is a
// conflict (ours kept). A block that is not well formed in one of the versions is merged
// line by line as git merges text, with git's conflict markers, and a note says why. The
// blocks stand in ours' order, and the lines between them and after the last one the
// compile reads are ours' (the lines the compile never reads are merged line by line);
// a block only theirs has goes after the block it follows in theirs. What the merge does
// not change stays byte for byte as ours has it, line ends included; lines from theirs
// get ours' line end. Without conflicts the result holds the changes of both sides; with
// them, ours' side stands in each conflicting place (between markers in a block merged
// line by line). Merging a version with itself gives it back byte for byte.
SourceMerge MergeMapSources(std::string_view base, std::string_view ours, std::string_view theirs);

}  // namespace vell

#endif  // VELL_MERGE_SOURCE_MERGE_H_
