#ifndef VELL_LSP_PROTOCOL_PLACES_H_
#define VELL_LSP_PROTOCOL_PLACES_H_

#include <cstdint>
#include <nlohmann/json.hpp>

#include "check/problem.h"
#include "lsp/document_store.h"
#include "lsp/text_positions.h"

namespace vell::lsp {

// A place in a map source as the reading names it: a line from 1 and a byte of it.
struct SourcePoint {
  int64_t line = 0;
  int64_t byte = 0;
};

// The place in the map source that the editor's `position` names.
SourcePoint PointAt(const Document& document, Position position, PositionEncoding encoding);

nlohmann::json PositionJson(Position position);
// The editor's range of `place`, which covers whole characters and lies within the text.
nlohmann::json RangeJson(const Document& document, const SourcePlace& place,
                         PositionEncoding encoding);
nlohmann::json LocationJson(const Document& document, const SourcePlace& place,
                            PositionEncoding encoding);
// The whole of map-source line `line`.
SourcePlace WholeLineOf(const Document& document, int64_t line);

}  // namespace vell::lsp

#endif  // VELL_LSP_PROTOCOL_PLACES_H_
