#ifndef VELL_LSP_HOVER_H_
#define VELL_LSP_HOVER_H_

#include <nlohmann/json.hpp>

#include "lsp/document_store.h"

namespace vell::lsp {

// The answer to textDocument/hover at `position`, in plain text, or null:
// - on a grid cell: the area, row and column, what the glyph gives there (kind name,
//   Kind and Detail) and, for a city digit, the city's name and the line of its block,
//   for an entrance the line of its sub-area's block;
// - on an item line: each field as the city record will hold it, saying where a name is
//   cut or a number narrowed, and a slot that writes nothing;
// - on a keyword: one line on what it does there.
nlohmann::json HoverAt(Document& document, Position position, PositionEncoding encoding);

}  // namespace vell::lsp

#endif  // VELL_LSP_HOVER_H_
