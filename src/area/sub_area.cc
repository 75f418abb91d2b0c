#include "area/sub_area.h"

namespace vell {

// Grid blocks are not converted yet.
void ConvertSubArea(MapSource&, Console&, const BaseName&, int16_t, AreaGrid&) {}

}  // namespace vell
