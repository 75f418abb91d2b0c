#include "merge/line_merge.h"

#include <algorithm>
#include <cstddef>

namespace vell {
namespace {

using Lines = std::vector<std::string_view>;

// Beyond this many differing lines two versions are taken as different throughout, apart
// from the lines they begin and end with: the alignment would cost more than it tells.
constexpr int kMostEdits = 1024;

// For each line of `a`, the line of `b` it is aligned with, or -1: a longest common
// subsequence, found by Myers' difference algorithm.
std::vector<int> Align(const Lines& a, const Lines& b) {
  const int n = static_cast<int>(a.size());
  const int m = static_cast<int>(b.size());
  std::vector<int> match(a.size(), -1);
  int prefix = 0;
  while (prefix < n && prefix < m && a[prefix] == b[prefix]) {
    match[prefix] = prefix;
    ++prefix;
  }
  int suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix && a[n - 1 - suffix] == b[m - 1 - suffix]) {
    match[n - 1 - suffix] = m - 1 - suffix;
    ++suffix;
  }
  const int rows = n - prefix - suffix;
  const int columns = m - prefix - suffix;
  if (rows == 0 || columns == 0) return match;
  auto same = [&](int x, int y) { return a[prefix + x] == b[prefix + y]; };

  // v[k + offset]: the furthest x on diagonal k; trace[d] holds v as step d found it.
  const int most = std::min(rows + columns, kMostEdits);
  const int offset = most + 1;
  std::vector<int> v(static_cast<size_t>(2 * offset + 1), 0);
  std::vector<std::vector<int>> trace;
  int found = -1;
  for (int d = 0; d <= most && found < 0; ++d) {
    trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    for (int k = -d; k <= d; k += 2) {
      const auto at = static_cast<size_t>(k + offset);
      int x = (k == -d || (k != d && v[at - 1] < v[at + 1])) ? v[at + 1] : v[at - 1] + 1;
      int y = x - k;
      while (x < rows && y < columns && same(x, y)) ++x, ++y;
      v[at] = x;
      if (x >= rows && y >= columns) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return match;

  int x = rows;
  int y = columns;
  for (int d = found; d > 0; --d) {
    const std::vector<int>& before = trace[static_cast<size_t>(d)];
    auto previous = [&](int k) { return before[static_cast<size_t>(k + d)]; };
    const int k = x - y;
    const bool down = k == -d || (k != d && previous(k - 1) < previous(k + 1));
    const int previous_k = down ? k + 1 : k - 1;
    const int previous_x = previous(previous_k);
    const int snake_x = down ? previous_x : previous_x + 1;
    while (x > snake_x) {
      --x, --y;
      match[static_cast<size_t>(prefix + x)] = prefix + y;
    }
    x = previous_x;
    y = previous_x - previous_k;
  }
  while (x > 0 && y > 0) {
    --x, --y;
    match[static_cast<size_t>(prefix + x)] = prefix + y;
  }
  return match;
}

bool SameLines(const Lines& a, size_t a_begin, size_t a_end, const Lines& b, size_t b_begin,
               size_t b_end) {
  return std::equal(
      a.begin() + static_cast<ptrdiff_t>(a_begin), a.begin() + static_cast<ptrdiff_t>(a_end),
      b.begin() + static_cast<ptrdiff_t>(b_begin), b.begin() + static_cast<ptrdiff_t>(b_end));
}

// A stretch of the merge: lines that neither side changed, lines one side's change gave
// (or both sides' same change), or a conflict with each side's lines.
struct Stretch {
  enum Kind { kUnchanged, kTaken, kConflict } kind;
  Lines ours;
  Lines theirs = {};  // of a conflict
};

Lines Slice(const Lines& lines, size_t begin, size_t end) {
  return Lines(lines.begin() + static_cast<ptrdiff_t>(begin),
               lines.begin() + static_cast<ptrdiff_t>(end));
}

void Add(std::vector<Stretch>& stretches, Stretch::Kind kind, Lines ours, Lines theirs = {}) {
  if (kind != Stretch::kConflict && ours.empty()) return;
  if (kind != Stretch::kConflict && !stretches.empty() && stretches.back().kind == kind) {
    stretches.back().ours.insert(stretches.back().ours.end(), ours.begin(), ours.end());
    return;
  }
  stretches.push_back({kind, std::move(ours), std::move(theirs)});
}

// A conflict split where both sides have the same lines, which stand outside it, as git's
// "zealous" merge does.
void AddConflict(std::vector<Stretch>& stretches, const Lines& ours, const Lines& theirs) {
  const std::vector<int> match = Align(ours, theirs);
  size_t o = 0, t = 0;
  while (o < ours.size() || t < theirs.size()) {
    if (o < ours.size() && match[o] == static_cast<int>(t)) {
      Add(stretches, Stretch::kUnchanged, {ours[o]});
      ++o, ++t;
      continue;
    }
    size_t next = o;
    while (next < ours.size() && match[next] < 0) ++next;
    const size_t t_next = next < ours.size() ? static_cast<size_t>(match[next]) : theirs.size();
    stretches.push_back({Stretch::kConflict, Slice(ours, o, next), Slice(theirs, t, t_next)});
    o = next, t = t_next;
  }
}

// Conflicts that no more than this many unchanged lines part are one conflict, as in git.
constexpr size_t kMostLinesBetweenConflicts = 3;

std::vector<Stretch> JoinNearConflicts(std::vector<Stretch> stretches) {
  std::vector<Stretch> joined;
  for (Stretch& stretch : stretches) {
    const size_t n = joined.size();
    if (stretch.kind == Stretch::kConflict && n >= 2 && joined[n - 1].kind == Stretch::kUnchanged &&
        joined[n - 1].ours.size() <= kMostLinesBetweenConflicts &&
        joined[n - 2].kind == Stretch::kConflict) {
      Stretch& first = joined[n - 2];
      const Lines& between = joined[n - 1].ours;
      first.ours.insert(first.ours.end(), between.begin(), between.end());
      first.ours.insert(first.ours.end(), stretch.ours.begin(), stretch.ours.end());
      first.theirs.insert(first.theirs.end(), between.begin(), between.end());
      first.theirs.insert(first.theirs.end(), stretch.theirs.begin(), stretch.theirs.end());
      joined.pop_back();
      continue;
    }
    joined.push_back(std::move(stretch));
  }
  return joined;
}

class MergeWriter {
 public:
  explicit MergeWriter(std::string_view line_end) : line_end_(line_end) {}

  // A line after one that the data ended without its line end gets one first.
  void Line(std::string_view line) {
    if (!merge_.bytes.empty() && merge_.bytes.back() != '\n') merge_.bytes += line_end_;
    merge_.bytes += line;
  }
  void Lines(const std::vector<std::string_view>& lines) {
    for (std::string_view line : lines) Line(line);
  }
  void Marker(std::string_view marker) {
    if (marker[0] == '<') {
      if (!merge_.bytes.empty() && merge_.bytes.back() != '\n') merge_.bytes += line_end_;
      merge_.conflicts.push_back(merge_.bytes.size());
    }
    Line(marker);
    merge_.bytes += line_end_;
  }
  LineMerge Take() { return std::move(merge_); }

 private:
  std::string_view line_end_;
  LineMerge merge_;
};

}  // namespace

std::vector<std::string_view> RawLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find('\n', start);
    const size_t stop = end == std::string_view::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, stop - start));
    start = stop;
  }
  return lines;
}

LineMerge MergeLines(const Lines& base, const Lines& ours, const Lines& theirs,
                     std::string_view line_end) {
  const std::vector<int> to_ours = Align(base, ours);
  const std::vector<int> to_theirs = Align(base, theirs);
  std::vector<Stretch> stretches;
  size_t b = 0, o = 0, t = 0;
  for (;;) {
    if (b < base.size() && to_ours[b] == static_cast<int>(o) &&
        to_theirs[b] == static_cast<int>(t)) {
      Add(stretches, Stretch::kUnchanged, {ours[o]});
      ++b, ++o, ++t;
      continue;
    }
    if (b == base.size() && o == ours.size() && t == theirs.size()) break;
    // The stretch up to the next base line that both sides kept.
    size_t next = b;
    while (next < base.size() && (to_ours[next] < 0 || to_theirs[next] < 0)) ++next;
    const size_t o_end = next < base.size() ? static_cast<size_t>(to_ours[next]) : ours.size();
    const size_t t_end = next < base.size() ? static_cast<size_t>(to_theirs[next]) : theirs.size();
    if (SameLines(ours, o, o_end, base, b, next)) {
      Add(stretches, Stretch::kTaken, Slice(theirs, t, t_end));
    } else if (SameLines(theirs, t, t_end, base, b, next) ||
               SameLines(ours, o, o_end, theirs, t, t_end)) {
      Add(stretches, Stretch::kTaken, Slice(ours, o, o_end));
    } else {
      AddConflict(stretches, Slice(ours, o, o_end), Slice(theirs, t, t_end));
    }
    b = next, o = o_end, t = t_end;
  }
  MergeWriter out(line_end);
  for (const Stretch& stretch : JoinNearConflicts(std::move(stretches))) {
    if (stretch.kind != Stretch::kConflict) {
      out.Lines(stretch.ours);
      continue;
    }
    out.Marker("<<<<<<< ours");
    out.Lines(stretch.ours);
    out.Marker("=======");
    out.Lines(stretch.theirs);
    out.Marker(">>>>>>> theirs");
  }
  return out.Take();
}

}  // namespace vell
