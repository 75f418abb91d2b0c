#include "area/main_area.h"

namespace vell {

// Grid blocks are not converted yet.
void ConvertMainArea(MapSource&, Console&, const BaseName&, AreaGrid&) {}

}  // namespace vell
