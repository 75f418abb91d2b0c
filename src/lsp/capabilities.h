#ifndef VELL_LSP_CAPABILITIES_H_
#define VELL_LSP_CAPABILITIES_H_

#include <nlohmann/json.hpp>
#include <string_view>

#include "lsp/text_positions.h"

namespace vell::lsp {

// What the editor tells of itself in "initialize" that changes the server's answers.
struct ClientOptions {
  // The columns of every position: UTF-8 where the editor offers it (the map source's
  // own bytes), else UTF-32 where it offers that, else the protocol's UTF-16.
  PositionEncoding encoding = PositionEncoding::kUtf16;
  // The outline as a tree of symbols rather than a flat list.
  bool hierarchical_symbols = false;
};

// The options of initialize's params; BadParams when the params are no object. What the
// server does not understand of them is ignored.
ClientOptions ClientOptionsOf(const nlohmann::json& params);

// The answer to "initialize": what the server does, in the columns of `options`.
nlohmann::json InitializeResult(const ClientOptions& options);

// "utf-8", "utf-16" or "utf-32".
std::string_view EncodingName(PositionEncoding encoding);

}  // namespace vell::lsp

#endif  // VELL_LSP_CAPABILITIES_H_
