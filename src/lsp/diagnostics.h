#ifndef VELL_LSP_DIAGNOSTICS_H_
#define VELL_LSP_DIAGNOSTICS_H_

#include <nlohmann/json.hpp>

#include "lsp/document_store.h"

namespace vell::lsp {

// The most problems one document shows; a longer list ends with one that says how many
// more the check found.
inline constexpr size_t kMaxDiagnostics = 1000;

// The params of textDocument/publishDiagnostics for `document`: every problem of its
// check, as `vellmake --check` finds them, with its severity (1 error, 2 warning), the
// check's name as its code, and the places that explain it (the line a block was
// opened) as related information. An empty list once there are none.
nlohmann::json DiagnosticsOf(Document& document, PositionEncoding encoding);

}  // namespace vell::lsp

#endif  // VELL_LSP_DIAGNOSTICS_H_
