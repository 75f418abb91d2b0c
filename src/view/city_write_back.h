#ifndef VELL_VIEW_CITY_WRITE_BACK_H_
#define VELL_VIEW_CITY_WRITE_BACK_H_

#include <string>
#include <vector>

#include "view/level.h"
#include "view/selection.h"

namespace vell {

struct CitiesWrittenBack {
  std::string text;                   // "DEFCITY n" blocks, CR LF line ends
  std::vector<std::string> problems;  // each names a record that is left out, and why
};

// The selected city records of `level` as "DEFCITY n" blocks which, compiled into an
// empty folder, give the city file byte for byte: every character past a text, every
// bar name of a city without a bar, and for the whole level the file's length (a last
// record of zero bytes gets a block of its own, first). The cities come in the order
// that needs the fewest preparing blocks. Each city's blocks are compiled on the spot by
// the compiler's own city block compiler; a record that they would not give exactly, or
// that no map source can give, is left out and named in `problems`.
CitiesWrittenBack WriteBackCities(const Level& level, const Selection& selection);

}  // namespace vell

#endif  // VELL_VIEW_CITY_WRITE_BACK_H_
