#ifndef VELL_LSP_SEMANTIC_TOKENS_H_
#define VELL_LSP_SEMANTIC_TOKENS_H_

#include <nlohmann/json.hpp>

#include "lsp/document_store.h"

namespace vell::lsp {

// The token types the server names: "keyword", "number" and "string" (the names a line
// stores) as editors know them, then one type for each kind of cell a grid glyph gives
// ("water", "grass" ... from the kind table, "kind15", "kind16", and "treasure").
nlohmann::json SemanticTokenLegend();

// textDocument/semanticTokens/full: every keyword, number and stored name as the reading
// took it (words it skipped get none), and every glyph of a grid row's first 100 bytes
// by the kind of cell it gives there, a run of equal kinds as one token.
nlohmann::json SemanticTokensOf(Document& document, PositionEncoding encoding);

}  // namespace vell::lsp

#endif  // VELL_LSP_SEMANTIC_TOKENS_H_
