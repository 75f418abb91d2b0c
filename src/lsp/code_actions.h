#ifndef VELL_LSP_CODE_ACTIONS_H_
#define VELL_LSP_CODE_ACTIONS_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "check/problem.h"
#include "lsp/document_store.h"

namespace vell::lsp {

// textDocument/codeAction for `range` of `document`, from its check's problems.
// For each problem whose place touches the range and whose edit is certain, a quick fix
// (kind "quickfix", titled as the check titles the fix, with the diagnostic it fixes,
// preferred, as a problem has at most one fix); then, where the document has any fix,
// "source.fixAll": the fixes that `vellmake --fix` would apply together (ApplyFixes:
// each whole, none over another). Each edit in the editor's columns, its line ends those
// of the document. `only`, where the editor names kinds, keeps the actions of those kinds
// and their sub-kinds.
nlohmann::json CodeActionsAt(Document& document, const Range& range,
                             const std::optional<std::vector<std::string>>& only,
                             PositionEncoding encoding);

// The same for `problems`, as if the check had found them.
nlohmann::json CodeActionsFor(const Document& document, std::span<const Problem> problems,
                              const Range& range,
                              const std::optional<std::vector<std::string>>& only,
                              PositionEncoding encoding);

}  // namespace vell::lsp

#endif  // VELL_LSP_CODE_ACTIONS_H_
