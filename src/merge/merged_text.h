#ifndef VELL_MERGE_MERGED_TEXT_H_
#define VELL_MERGE_MERGED_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vell {

// A place in the merged map source that the merge has something to say about.
struct MergeRemark {
  int64_t offset = 0;  // of the line it is about, in the merged bytes
  int column = 1;      // from 1
  std::string text;    // UTF-8
};

// The merged map source as the merge writes it, line by line, with its conflicts and
// notes. Only the last line of a version ends without a line end (at the end of its data):
// what follows it in ours stays as it is, anything else gets the line end of new lines
// before it, so that no two lines run together.
class MergedText {
 public:
  explicit MergedText(std::string line_end) : line_end_(std::move(line_end)) {}

  // The line end that lines new to ours end with: ours' own.
  const std::string& line_end() const { return line_end_; }
  // Where the next line begins (the line before it ended first, if it must be).
  int64_t NextLine() {
    EndOpenLine();
    return static_cast<int64_t>(bytes_.size());
  }

  // One line, `text` and `end` (empty for none), in ours' place.
  void Line(std::string_view text, std::string_view end);
  // Bytes of ours that follow what was written last as they follow it in ours.
  void Ours(std::string_view bytes);
  // Whole lines from elsewhere: a merge of lines, theirs.
  void Raw(std::string_view bytes);

  // A conflict, or a note, about the line at `offset`.
  void Conflict(int64_t offset, int column, std::string text);
  void Note(int64_t offset, std::string text);

  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }
  const std::vector<MergeRemark>& conflicts() const { return conflicts_; }
  std::vector<MergeRemark>& conflicts() { return conflicts_; }
  const std::vector<MergeRemark>& notes() const { return notes_; }

 private:
  void EndOpenLine();

  std::string line_end_;
  std::string bytes_;
  bool open_in_ours_ = false;  // the last line ends without a line end where ours' does
  std::vector<MergeRemark> conflicts_;
  std::vector<MergeRemark> notes_;
};

// How a text of a map source is quoted in a message: 'Old Harbor'.
std::string Quoted(std::string_view text);

}  // namespace vell

#endif  // VELL_MERGE_MERGED_TEXT_H_
