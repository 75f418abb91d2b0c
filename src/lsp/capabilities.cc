/*
 * Turns what the editor offers in "initialize" into the few options the server keeps, and those
 * options into its answer. ClientOptionsOf digs through nested members that may be missing and
 * settles on one position encoding; InitializeResult then announces that choice. Positions sent
 * later have to use the same options, or editor and server would count columns differently.
 */
#include "lsp/capabilities.h"

#include "lsp/protocol.h"
#include "lsp/request_params.h"
#include "lsp/semantic_tokens.h"

namespace vell::lsp {
namespace {

using nlohmann::json;

// The member `name` of `object`, or null where `object` is no object or lacks it.
json MemberOrNull(const json& object, const char* name) {
  // A null result can be passed in again, so calls nest along a path without a test at each step.
  return object.is_object() ? object.value(name, json()) : json();
}

PositionEncoding EncodingOf(const json& offered) {
  bool utf32 = false;
  if (offered.is_array()) {
    for (const json& encoding : offered) {
      if (!encoding.is_string()) continue;
      const std::string& name = encoding.get_ref<const std::string&>();
      // UTF-8 wins wherever it stands in the list, while UTF-32 is only noted until the end:
      // ["utf-16", "utf-32"] gives UTF-32.
      if (name == protocol::kUtf8) return PositionEncoding::kUtf8;
      utf32 = utf32 || name == protocol::kUtf32;
    }
  }
  return utf32 ? PositionEncoding::kUtf32 : PositionEncoding::kUtf16;
}

}  // namespace

ClientOptions ClientOptionsOf(const json& params) {
  if (!params.is_object()) throw BadParams{"the params are no object"};
  const json capabilities = MemberOrNull(params, "capabilities");
  ClientOptions options;
  options.encoding =
      EncodingOf(MemberOrNull(MemberOrNull(capabilities, "general"), "positionEncodings"));
  const json symbols = MemberOrNull(MemberOrNull(capabilities, "textDocument"), "documentSymbol");
  // Compares with a JSON true, so null, 1 or "true" leave the flat list.
  options.hierarchical_symbols = MemberOrNull(symbols, "hierarchicalDocumentSymbolSupport") == true;
  return options;
}

json InitializeResult(const ClientOptions& options) {
  return {
      {"capabilities",
       {
           {"positionEncoding", EncodingName(options.encoding)},
           {"textDocumentSync",
            {{"openClose", true},
             {"change", protocol::kSyncIncremental},
             {"save", {{"includeText", false}}}}},
           {"hoverProvider", true},
           {"definitionProvider", true},
           {"referencesProvider", true},
           {"documentSymbolProvider", true},
           {"completionProvider", json::object()},
           {"codeActionProvider",
            {{"codeActionKinds", {protocol::kQuickFix, protocol::kSourceFixAll}}}},
           {"semanticTokensProvider", {{"legend", SemanticTokenLegend()}, {"full", true}}},
       }},
      {"serverInfo", {{"name", "vellmake"}, {"version", "1.00"}}},
  };
}

std::string_view EncodingName(PositionEncoding encoding) {
  switch (encoding) {
    case PositionEncoding::kUtf8:
      return protocol::kUtf8;
    case PositionEncoding::kUtf32:
      return protocol::kUtf32;
    // Shares the last return, which also covers a value outside the enumeration.
    case PositionEncoding::kUtf16:
      break;
  }
  return protocol::kUtf16;
}

}  // namespace vell::lsp
