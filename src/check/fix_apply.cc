#include "check/fix_apply.h"

#include <algorithm>

namespace vell {
namespace {

constexpr char kEndOfData = 0x1A;

// One edit as offsets of the source.
struct Span {
  int64_t begin;
  int64_t end;
  std::string text;
};

// The end of the data: the first 0x1A, or the end of the bytes.
int64_t DataEnd(std::string_view bytes) {
  const size_t end = bytes.find(kEndOfData);
  return static_cast<int64_t>(end == std::string_view::npos ? bytes.size() : end);
}

// The offset where line `line` (from 1) holds its byte `byte`; -1 when the source has no
// such place. A line's bytes end before its line end; the place just after them is its own.
int64_t OffsetOf(const std::vector<int64_t>& starts, std::string_view bytes, int64_t line,
                 int64_t byte) {
  if (line < 1 || line > static_cast<int64_t>(starts.size()) || byte < 0) return -1;
  const int64_t start = starts[static_cast<size_t>(line - 1)];
  int64_t end = start;
  const int64_t data_end = DataEnd(bytes);
  while (end < data_end && bytes[static_cast<size_t>(end)] != '\r' &&
         bytes[static_cast<size_t>(end)] != '\n') {
    ++end;
  }
  // Within the line: up to the place just after its last byte.
  if (start + byte > end) return -1;
  return start + byte;
}

// The line (from 1) in which `offset` stands.
size_t LineOf(const std::vector<int64_t>& starts, int64_t offset) {
  return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                             starts.begin());
}

// The line end of the line in which `offset` stands, or of the line before when it has none.
std::string_view LineEndAt(const std::vector<int64_t>& starts, std::string_view bytes,
                           int64_t offset) {
  const size_t line = LineOf(starts, offset);
  // starts[n] is where line n ends, after its line end.
  for (const size_t n : {line, line - 1}) {
    if (n == 0 || n >= starts.size()) continue;
    const auto end = static_cast<size_t>(starts[n]);
    if (end >= 2 && bytes.substr(end - 2, 2) == "\r\n") return "\r\n";
    return bytes.substr(end - 1, 1);
  }
  return "\n";
}

// `text` with each of its line ends written as `line_end`.
std::string WithLineEnds(std::string_view text, std::string_view line_end) {
  std::string written;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r') {
      written += line_end;
    } else {
      written += text[i];
    }
  }
  return written;
}

bool Overlap(const Span& a, const Span& b) {
  if (a.begin == a.end && b.begin == b.end) return a.begin == b.begin;
  return a.begin < b.end && b.begin < a.end;
}

// The edits of the fixes of `problems` that can be applied together, each fix whole or not
// at all, as spans of `bytes` (whose lines begin at `starts`), front to back; the problems
// whose fixes they are are added to `applied`.
std::vector<Span> EditsApplied(std::string_view bytes, const std::vector<int64_t>& starts,
                               const std::vector<const Problem*>& problems,
                               std::vector<const Problem*>& applied) {
  std::vector<Span> accepted;
  for (const Problem* problem : problems) {
    if (!problem->fix || problem->fix->edits.empty()) continue;
    std::vector<Span> spans;
    bool usable = true;
    for (const TextEdit& edit : problem->fix->edits) {
      const int64_t begin = OffsetOf(starts, bytes, edit.line, edit.begin);
      const int64_t end = OffsetOf(starts, bytes, edit.end_line, edit.end);
      if (begin < 0 || end < begin) {
        usable = false;
        break;
      }
      spans.push_back({begin, end, WithLineEnds(edit.text, LineEndAt(starts, bytes, begin))});
    }
    for (size_t i = 0; usable && i < spans.size(); ++i) {
      for (const Span& other : accepted) usable &= !Overlap(spans[i], other);
      for (size_t j = 0; j < i; ++j) usable &= !Overlap(spans[i], spans[j]);
    }
    if (!usable) continue;
    accepted.insert(accepted.end(), spans.begin(), spans.end());
    applied.push_back(problem);
  }
  // Front to back; at one offset an insertion goes before the bytes that a replacement there
  // writes.
  std::sort(accepted.begin(), accepted.end(), [](const Span& a, const Span& b) {
    return a.begin != b.begin ? a.begin < b.begin : (a.end == a.begin) > (b.end == b.begin);
  });
  return accepted;
}

}  // namespace

FixedSource ApplyFixes(std::string_view bytes, const std::vector<const Problem*>& problems) {
  const std::vector<int64_t> starts = LineStarts(bytes);
  FixedSource fixed;
  int64_t copied = 0;
  int64_t growth = 0;  // of the new bytes over the old, before the change being built
  for (const Span& span : EditsApplied(bytes, starts, problems, fixed.applied)) {
    fixed.bytes.append(
        bytes.substr(static_cast<size_t>(copied), static_cast<size_t>(span.begin - copied)));
    fixed.bytes.append(span.text);
    copied = span.end;
    // The whole lines it changes: from the start of the line it begins in to the start of
    // the line after it (an insertion at the start of a line changes no old line).
    const int64_t begin = starts[LineOf(starts, span.begin) - 1];
    int64_t end = span.end;
    if (!std::binary_search(starts.begin(), starts.end(), span.end)) {
      const size_t line = LineOf(starts, span.end);
      end = line < starts.size() ? starts[line] : static_cast<int64_t>(bytes.size());
    }
    const int64_t delta = static_cast<int64_t>(span.text.size()) - (span.end - span.begin);
    if (!fixed.changes.empty() &&
        (begin < fixed.changes.back().old_end || begin == fixed.changes.back().old_begin)) {
      ChangedLines& change = fixed.changes.back();
      change.new_end += delta + std::max<int64_t>(end - change.old_end, 0);
      change.old_end = std::max(change.old_end, end);
    } else {
      if (!fixed.changes.empty()) {
        growth += fixed.changes.back().new_end - fixed.changes.back().new_begin -
                  (fixed.changes.back().old_end - fixed.changes.back().old_begin);
      }
      fixed.changes.push_back({begin, end, begin + growth, end + growth + delta});
    }
  }
  fixed.bytes.append(bytes.substr(static_cast<size_t>(copied)));
  return fixed;
}

std::vector<int64_t> LineStarts(std::string_view bytes) {
  std::vector<int64_t> starts = {0};
  const int64_t data_end = DataEnd(bytes);
  for (int64_t i = 0; i < data_end; ++i) {
    const char byte = bytes[static_cast<size_t>(i)];
    if (byte != '\r' && byte != '\n') continue;
    if (byte == '\r' && i + 1 < data_end && bytes[static_cast<size_t>(i + 1)] == '\n') ++i;
    starts.push_back(i + 1);
  }
  return starts;
}

}  // namespace vell
