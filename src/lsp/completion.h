#ifndef VELL_LSP_COMPLETION_H_
#define VELL_LSP_COMPLETION_H_

#include <nlohmann/json.hpp>

#include "lsp/document_store.h"

namespace vell::lsp {

// textDocument/completion: where the cursor stands in the first word of a line on which a
// command is due, the keywords of that place that begin with what is typed (in any case;
// offered in lower case when that is how the word is begun): the top-level commands
// between blocks, the city commands in a city block, ITEM and ENDITEM in a store block.
// Nothing on a name line or in a grid.
nlohmann::json CompletionAt(Document& document, Position position, PositionEncoding encoding);

}  // namespace vell::lsp

#endif  // VELL_LSP_COMPLETION_H_
