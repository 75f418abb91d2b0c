/*
 * Each wording singles out 0 alone; any other number, in range or not, is appended in decimal as
 * given.
 */
#include "area/area_names.h"

namespace vell {

std::string AreaTitle(int area) {
  return area == 0 ? "Main-Area" : "Sub-Area " + std::to_string(area);
}

std::string AreaBlockHeader(int area) {
  return area == 0 ? "DEFMAP" : "DEFSUBMAP " + std::to_string(area);
}

std::string AreaInProse(int area) {
  return area == 0 ? "the main area" : "sub-area " + std::to_string(area);
}

}  // namespace vell
