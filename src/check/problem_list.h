#ifndef VELL_CHECK_PROBLEM_LIST_H_
#define VELL_CHECK_PROBLEM_LIST_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "check/problem.h"

namespace vell {

// The problems of one check, in bounded memory: every problem is counted, but only the
// first kKept of them by place are kept, whatever the map source holds (a source of
// millions of warnings keeps a thousand).
class ProblemList {
 public:
  static constexpr size_t kKept = 1000;

  // `keep_every_fix`: a problem with a fix is kept also past the first kKept (for
  // `vellmake --fix`, which holds the whole source anyway), apart from those listed.
  explicit ProblemList(bool keep_every_fix = false) : keep_every_fix_(keep_every_fix) {}

  // Counts `problem`, and keeps it while it is among the first kKept by place (problems at
  // the same place in the order they were added).
  void Add(Problem problem);
  // Counts `count` problems of `severity` that are known to lie after every kept one.
  void CountUnkept(Severity severity, int64_t count);
  // Whether a problem at `place` added now would be kept: where it would not (and has no
  // fix), its message need not be made, and CountUnkept counts it.
  bool WouldKeep(const SourcePlace& place) const;

  int64_t errors() const { return errors_; }
  int64_t warnings() const { return warnings_; }
  // The problems counted but not kept.
  int64_t unlisted() const { return unlisted_; }

  // The kept problems, in the order of their places; the list is empty afterwards.
  std::vector<Problem> TakeInOrder();
  // The problems with a fix past those listed (only with keep_every_fix), in the order of
  // their places.
  std::vector<Problem> TakeUnlistedFixes();

 private:
  struct Entry {
    Problem problem;
    uint64_t order;  // when it was added
  };
  static bool Before(const Entry& a, const Entry& b);
  void Unlist(Entry entry);

  bool keep_every_fix_;
  std::vector<Entry> kept_;            // a heap whose top is the last kept problem
  std::vector<Entry> unlisted_fixes_;  // a heap whose top is the last kept problem
  uint64_t added_ = 0;
  int64_t errors_ = 0;
  int64_t warnings_ = 0;
  int64_t unlisted_ = 0;
};

}  // namespace vell

#endif  // VELL_CHECK_PROBLEM_LIST_H_
