#ifndef VELL_TESTS_SUPPORT_README_RUNS_H_
#define VELL_TESTS_SUPPORT_README_RUNS_H_

#include <string>
#include <vector>

namespace vell::test {

// A run the README shows: a line "$ COMMAND" in an indented block, and the lines after it
// up to the next "$ " line or the end of the block (blank lines inside a block included).
struct ShownRun {
  std::string command;
  std::vector<std::string> shown;
  int line = 0;  // of the "$ " line in the README, from 1
};

// The runs of each indented block of `readme` whose first line is a "$ " line, block by
// block, in order.
std::vector<std::vector<ShownRun>> ShownRuns(const std::string& readme);

// Empty when `output` is what `shown` shows, else the first difference: each shown line is
// a line of the output in turn, but for the README's two shortenings: a line "..." stands
// for any number of lines, and a line ending in "..." for a line that begins with what
// comes before the dots. A line end CR LF counts as LF.
std::string Mismatch(const std::vector<std::string>& shown, const std::string& output);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_README_RUNS_H_
