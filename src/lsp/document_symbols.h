#ifndef VELL_LSP_DOCUMENT_SYMBOLS_H_
#define VELL_LSP_DOCUMENT_SYMBOLS_H_

#include <nlohmann/json.hpp>

#include "lsp/document_store.h"

namespace vell::lsp {

// textDocument/documentSymbol: the outline of the level in the order of its blocks: each
// city with its name, and inside it its stores, bank and bar; each sub-area and the main
// area, with the cities and entrances placed on them. As a tree of DocumentSymbols, or,
// for a client that takes no tree, as a list of SymbolInformation naming their container.
nlohmann::json DocumentSymbolsOf(Document& document, PositionEncoding encoding, bool hierarchical);

}  // namespace vell::lsp

#endif  // VELL_LSP_DOCUMENT_SYMBOLS_H_
