#include "city/city_block.h"

namespace vell {

// City blocks are not compiled yet.
void CompileCityBlock(MapSource&, Console&, const BaseName&, uint8_t, CityRecord&) {}

}  // namespace vell
