#ifndef VELL_VIEW_SELECTION_H_
#define VELL_VIEW_SELECTION_H_

#include <optional>

namespace vell {

// Which parts of a level to show: everything, or the city and the area asked for.
struct Selection {
  std::optional<int> city;  // 0 to 9
  std::optional<int> area;  // 0 for the main area, 1 to 3 for a sub-area

  bool Everything() const { return !city && !area; }
  bool ShowsCity(int number) const { return Everything() || city == number; }
  bool ShowsArea(int number) const { return Everything() || area == number; }
};

// Which columns of each map row the text view shows, from 1 to 100.
struct ColumnRange {
  int first = 1;
  int last = 100;

  int count() const { return last - first + 1; }
};

}  // namespace vell

#endif  // VELL_VIEW_SELECTION_H_
