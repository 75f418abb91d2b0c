#ifndef VELL_CHECK_PROBLEM_H_
#define VELL_CHECK_PROBLEM_H_

#include <cstdint>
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

// One problem that a check found.
struct Problem {
  Check check;
  SourcePlace place;
  std::string message;  // UTF-8, one sentence without the check's name
  std::vector<RelatedPlace> related;
};

}  // namespace vell

#endif  // VELL_CHECK_PROBLEM_H_
