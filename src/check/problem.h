#ifndef VELL_CHECK_PROBLEM_H_
#define VELL_CHECK_PROBLEM_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/checks.h"

namespace vell {

// A place in the map source: a line (from 1) and a stretch of its bytes (from 0, `end`
// excluded), as the file holds them.
struct SourcePlace {
  int64_t line = 0;
  int64_t begin = 0;
  int64_t end = 0;
};

// Another place that explains a problem, such as the line where a block was opened.
struct RelatedPlace {
  SourcePlace place;
  std::string message;
};

// A stretch of the map source replaced: from byte `begin` of line `line` to byte `end`
// of line `end_line` (lines from 1, bytes from 0, `end` excluded), by `text`. A line end
// in `text` is "\r\n" in a file of CR LF lines, else "\n"; whoever applies the edit to a
// file of CR lines writes its own.
struct TextEdit {
  int64_t line = 0;
  int64_t begin = 0;
  int64_t end_line = 0;
  int64_t end = 0;
  std::string text;
};

// The edit that mends a problem, where the intended edit is certain. Its edits touch only
// the line the problem names (an inserted line goes at its start), never overlap, and,
// applied with every other fix of the check, leave nothing for a second check to fix.
struct Fix {
  std::string title;  // "insert ENDITEM", "replace WEAPN with WEAPON"
  std::vector<TextEdit> edits;
};

// One problem that a check found.
struct Problem {
  Check check;
  SourcePlace place;
  std::string message;  // UTF-8, one sentence without the check's name
  std::vector<RelatedPlace> related = {};
  std::optional<Fix> fix = std::nullopt;
};

}  // namespace vell

#endif  // VELL_CHECK_PROBLEM_H_
