#ifndef VELL_TILED_PROBLEM_LIST_H_
#define VELL_TILED_PROBLEM_LIST_H_

#include <cstddef>
#include <string>
#include <vector>

namespace vell {

// The problems of one map: the first kMaxListed of them, each to be shown, and a count of
// all, so that a map of ten thousand empty cells is named in a screenful.
class ProblemList {
 public:
  static constexpr size_t kMaxListed = 30;

  void Add(std::string problem) {
    if (listed_.size() < kMaxListed) listed_.push_back(std::move(problem));
    ++count_;
  }
  // Every problem of `other`, each listed one after `prefix`.
  void Take(const ProblemList& other, const std::string& prefix) {
    for (const std::string& problem : other.listed_) Add(prefix + problem);
    count_ += other.count_ - other.listed_.size();
  }
  const std::vector<std::string>& listed() const { return listed_; }
  size_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // "and 9970 more problems", or "" when every problem is listed.
  std::string Rest() const {
    const size_t rest = count_ - listed_.size();
    if (rest == 0) return "";
    return "and " + std::to_string(rest) + " more problem" + (rest == 1 ? "" : "s");
  }

 private:
  std::vector<std::string> listed_;
  size_t count_ = 0;
};

}  // namespace vell

#endif  // VELL_TILED_PROBLEM_LIST_H_
