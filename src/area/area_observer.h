#ifndef VELL_AREA_AREA_OBSERVER_H_
#define VELL_AREA_AREA_OBSERVER_H_

#include <span>
#include <string_view>

#include "area/area_grid.h"
#include "area/glyph_table.h"
#include "runtime/map_source.h"
#include "text/text.h"

namespace vell {

// What an area conversion decides, told as it happens, for whoever wants to know (the
// check and the language server; a compile tells no one). Every method does nothing
// unless overridden.
class AreaObserver {
 public:
  virtual ~AreaObserver() = default;

  // Grid row `row` (1 to 100) of an area of `kind` was converted from `line`, whose text
  // as read is `text` (at most 255 bytes), into the 100 `cells`.
  virtual void GridRowConverted(const SourceLine& /*line*/, std::string_view /*text*/,
                                AreaKind /*kind*/, int /*row*/,
                                std::span<const MapCell> /*cells*/) {}
  // The map source had no line left for row `row`; the run stops.
  virtual void GridEndOfFile(AreaKind /*kind*/, int /*row*/) {}
  // Only a check's reading tells this: the grid block has only `rows` rows before `line`,
  // a DEFCITY, DEFSUBMAP, DEFMAP or HALT line (`word` its command word), so it ends there
  // and the reading reads the line as the command it is.
  virtual void GridCutShort(const SourceLine& /*line*/, std::string_view /*text*/,
                            TextSpan /*word*/, AreaKind /*kind*/, int /*rows*/) {}
};

}  // namespace vell

#endif  // VELL_AREA_AREA_OBSERVER_H_
