#ifndef VELL_CITY_CITY_RECORD_H_
#define VELL_CITY_CITY_RECORD_H_

namespace vell {

// The working city record (not compiled yet).
struct CityRecord {};

}  // namespace vell

#endif  // VELL_CITY_CITY_RECORD_H_
