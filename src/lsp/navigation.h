#ifndef VELL_LSP_NAVIGATION_H_
#define VELL_LSP_NAVIGATION_H_

#include <nlohmann/json.hpp>

#include "lsp/document_store.h"

namespace vell::lsp {

// textDocument/definition: a city digit on a grid goes to the DEFCITY line of the block
// the compile stores for it (the last one), an entrance A, B or C in the main area to
// the DEFSUBMAP line of its sub-area. Null elsewhere, or where there is no such block.
nlohmann::json DefinitionAt(Document& document, Position position, PositionEncoding encoding);

// textDocument/references: from a DEFCITY line, or from a city digit on a grid, every
// placement of that city's digit on the grids, and with `include_declaration` the
// DEFCITY line of the city first.
nlohmann::json ReferencesAt(Document& document, Position position, bool include_declaration,
                            PositionEncoding encoding);

}  // namespace vell::lsp

#endif  // VELL_LSP_NAVIGATION_H_
