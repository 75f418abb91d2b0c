#ifndef VELL_LSP_DIAGNOSTICS_H_
#define VELL_LSP_DIAGNOSTICS_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "check/problem_list.h"
#include "lsp/document_store.h"

namespace vell::lsp {

// The most problems one document shows: as many as the check keeps. A longer list, or a
// check that kept fewer than it found, ends with one that says how many more it found.
inline constexpr size_t kMaxDiagnostics = ProblemList::kKept;

// The textDocument/publishDiagnostics notification for `document`, as the JSON text
// sent: every problem of its check, as `vellmake --check` finds them, with its severity
// (1 error, 2 warning), the check's name as its code, and the places that explain it
// (the line a block was opened) as related information; an empty list once there are
// none. nullopt where the list is the one published last for the document. Each
// diagnostic that the last list held too, unchanged, is taken from it as it was sent.
std::optional<std::string> DiagnosticsMessage(Document& document, PositionEncoding encoding);

// The diagnostic of one problem of `document`, as DiagnosticsMessage publishes it.
nlohmann::json DiagnosticJson(const Document& document, const Problem& problem,
                              PositionEncoding encoding);

}  // namespace vell::lsp

#endif  // VELL_LSP_DIAGNOSTICS_H_
