#ifndef VELL_VIEW_LISTING_VIEW_H_
#define VELL_VIEW_LISTING_VIEW_H_

#include <string>

#include "view/level.h"

namespace vell {

// The level's files as plain UTF-8 lines that each say where they belong, in a fixed
// order and without the files' own names, so that two versions of a level compare line
// by line (git's textconv):
//   City file: 2 records, 1 city
//   City 1 CityName: "Old Harbor"
//   City 1 ArmorStore StoreName: "The Iron Shield"
//   City 1 ArmorStore item 2: "Chain Mail", Value1 250, Value2 5
//   City 1 HasBank
//   City 1 BarName: "The Salty Dog"
//   Sub-Area 1 row  36: MMMMMMMMMM MMMMGGGGGG ... (the map-source glyphs, ten to a group)
// A store is listed where the city has it, an item where it has a name or a value.
std::string LevelListing(const Level& level);

}  // namespace vell

#endif  // VELL_VIEW_LISTING_VIEW_H_
