/*
 * Holds the earliest problems in a heap ordered by Before, whose front is the latest one kept and
 * so the first to give way. Add counts a problem before deciding its fate, so the error and
 * warning totals include those that go to Unlist. The Take methods empty their lists but leave the
 * counts standing.
 */
#include "check/problem_list.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace vell {

// The order of adding breaks ties, so problems at one place keep their sequence although neither
// sort used here is stable.
bool ProblemList::Before(const Entry& a, const Entry& b) {
  return std::tie(a.problem.place.line, a.problem.place.begin, a.order) <
         std::tie(b.problem.place.line, b.problem.place.begin, b.order);
}

void ProblemList::Unlist(Entry entry) {
  ++unlisted_;
  if (keep_every_fix_ && entry.problem.fix) unlisted_fixes_.push_back(std::move(entry));
}

void ProblemList::Add(Problem problem) {
  (InfoOf(problem.check).severity == Severity::kError ? errors_ : warnings_)++;
  Entry entry{std::move(problem), added_++};
  if (kept_.size() == kKept) {
    if (!Before(entry, kept_.front())) {
      Unlist(std::move(entry));
      return;
    }
    // pop_heap only moves the front entry to the back; it must be moved out there before pop_back
    // destroys it.
    std::pop_heap(kept_.begin(), kept_.end(), Before);
    Unlist(std::move(kept_.back()));
    kept_.pop_back();
  }
  kept_.push_back(std::move(entry));
  std::push_heap(kept_.begin(), kept_.end(), Before);
}

bool ProblemList::WouldKeep(const SourcePlace& place) const {
  if (kept_.size() < kKept) return true;
  const SourcePlace& last = kept_.front().problem.place;
  // Strictly less, because a problem added now at the front's own place would lose the tie in Add.
  return std::tie(place.line, place.begin) < std::tie(last.line, last.begin);
}

void ProblemList::CountUnkept(Severity severity, int64_t count) {
  (severity == Severity::kError ? errors_ : warnings_) += count;
  unlisted_ += count;
}

std::vector<Problem> ProblemList::TakeInOrder() {
  std::sort_heap(kept_.begin(), kept_.end(), Before);
  std::vector<Problem> problems;
  problems.reserve(kept_.size());
  for (Entry& entry : kept_) problems.push_back(std::move(entry.problem));
  kept_.clear();
  return problems;
}

std::vector<Problem> ProblemList::TakeUnlistedFixes() {
  // Entries were appended as they dropped out, not by place, so this needs a full sort.
  std::sort(unlisted_fixes_.begin(), unlisted_fixes_.end(), Before);
  std::vector<Problem> problems;
  problems.reserve(unlisted_fixes_.size());
  for (Entry& entry : unlisted_fixes_) problems.push_back(std::move(entry.problem));
  unlisted_fixes_.clear();
  return problems;
}

}  // namespace vell
