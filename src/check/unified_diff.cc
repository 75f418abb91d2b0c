#include "check/unified_diff.h"

#include <algorithm>
#include <cstdint>

#include "check/check_text.h"
#include "text/display_text.h"

namespace vell {
namespace {

constexpr int64_t kContext = 3;

// The lines of a text as diff shows them: line n (from 0) from starts[n] to starts[n + 1].
struct Lines {
  std::string_view bytes;
  std::vector<int64_t> starts;  // with one more entry, the end of the bytes

  explicit Lines(std::string_view text) : bytes(text), starts(LineStarts(text)) {
    if (starts.back() != static_cast<int64_t>(text.size())) {
      starts.push_back(static_cast<int64_t>(text.size()));
    }
  }
  int64_t count() const { return static_cast<int64_t>(starts.size()) - 1; }
  // The line that begins at `offset` (a line start), from 0.
  int64_t At(int64_t offset) const {
    return std::lower_bound(starts.begin(), starts.end(), offset) - starts.begin();
  }
  std::string_view Line(int64_t n) const {
    return bytes.substr(
        static_cast<size_t>(starts[static_cast<size_t>(n)]),
        static_cast<size_t>(starts[static_cast<size_t>(n + 1)] - starts[static_cast<size_t>(n)]));
  }
};

// A changed stretch as lines: old lines [old_first, old_last) became new lines
// [new_first, new_last).
struct Range {
  int64_t old_first, old_last, new_first, new_last;
};

std::string Shown(std::string_view line, bool exact) {
  if (exact) {
    std::string shown(line);
    if (shown.empty() || shown.back() != '\n') shown += "\n\\ No newline at end of file\n";
    return shown;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return DisplayText(line) + "\n";
}

// "a,b" of a hunk header: a line count of 0 names the line before.
std::string HunkSide(int64_t first, int64_t count) {
  return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(std::string_view name, std::string_view old_bytes,
                        std::string_view new_bytes, const std::vector<ChangedLines>& changes,
                        bool exact) {
  const Lines before(old_bytes);
  const Lines after(new_bytes);
  std::vector<Range> ranges;
  for (const ChangedLines& change : changes) {
    Range range{before.At(change.old_begin), before.At(change.old_end), after.At(change.new_begin),
                after.At(change.new_end)};
    // Lines that stayed as they were at either end are context.
    while (range.old_first < range.old_last && range.new_first < range.new_last &&
           before.Line(range.old_first) == after.Line(range.new_first)) {
      ++range.old_first;
      ++range.new_first;
    }
    while (range.old_first < range.old_last && range.new_first < range.new_last &&
           before.Line(range.old_last - 1) == after.Line(range.new_last - 1)) {
      --range.old_last;
      --range.new_last;
    }
    if (range.old_first == range.old_last && range.new_first == range.new_last) continue;
    ranges.push_back(range);
  }
  if (ranges.empty()) return {};
  const std::string shown_name = FileNameShown(name);
  std::string diff = "--- " + shown_name + "\n+++ " + shown_name + "\n";
  for (size_t first = 0; first < ranges.size();) {
    // Ranges whose context touches go into one hunk.
    size_t last = first;
    while (last + 1 < ranges.size() &&
           ranges[last + 1].old_first - ranges[last].old_last <= 2 * kContext) {
      ++last;
    }
    const int64_t old_from = std::max<int64_t>(ranges[first].old_first - kContext, 0);
    const int64_t old_to = std::min(ranges[last].old_last + kContext, before.count());
    const int64_t shift = ranges[first].new_first - ranges[first].old_first;
    const int64_t new_from = old_from + shift;
    const int64_t new_to = old_to + (ranges[last].new_last - ranges[last].old_last);
    diff += "@@ -" + HunkSide(old_from, old_to - old_from) + " +" +
            HunkSide(new_from, new_to - new_from) + " @@\n";
    int64_t at = old_from;
    for (size_t r = first; r <= last; ++r) {
      for (; at < ranges[r].old_first; ++at) diff += " " + Shown(before.Line(at), exact);
      for (int64_t n = ranges[r].old_first; n < ranges[r].old_last; ++n) {
        diff += "-" + Shown(before.Line(n), exact);
      }
      for (int64_t n = ranges[r].new_first; n < ranges[r].new_last; ++n) {
        diff += "+" + Shown(after.Line(n), exact);
      }
      at = ranges[r].old_last;
    }
    for (; at < old_to; ++at) diff += " " + Shown(before.Line(at), exact);
    first = last + 1;
  }
  return diff;
}

}  // namespace vell
