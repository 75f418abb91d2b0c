#ifndef VELL_LSP_PROTOCOL_H_
#define VELL_LSP_PROTOCOL_H_

#include <string_view>

// The numbers and names that the Language Server Protocol and JSON-RPC give meaning to,
// as this server uses them: every answer and notification takes its constants from here.
namespace vell::lsp::protocol {

// Error codes of a response.
enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestCancelled = -32800,
};

// The severity of a diagnostic.
enum DiagnosticSeverity : int { kSeverityError = 1, kSeverityWarning = 2 };

// The type of a window/showMessage notification.
enum MessageType : int { kMessageWarning = 2 };

// How the editor sends the changes of a document: each change a range and its new text.
inline constexpr int kSyncIncremental = 2;

// Kinds of the symbols of a document's outline.
enum SymbolKind : int {
  kSymbolNamespace = 3,
  kSymbolProperty = 7,
  kSymbolArray = 18,
  kSymbolKey = 20,
  kSymbolStruct = 23,
};

// The kind of a completion item.
inline constexpr int kCompletionKeyword = 14;

// The semantic token types of the server's legend, by index: the words of a line, then
// one type for each kind of cell, in the order of the kind table, then treasure.
enum TokenType : int { kTokenKeyword = 0, kTokenNumber = 1, kTokenName = 2, kTokenFirstKind = 3 };
inline constexpr std::string_view kTokenWordTypes[] = {"keyword", "number", "string"};

// Kinds of code actions.
inline constexpr std::string_view kQuickFix = "quickfix";
inline constexpr std::string_view kSourceFixAll = "source.fixAll";

// The names of the position encodings.
inline constexpr std::string_view kUtf8 = "utf-8";
inline constexpr std::string_view kUtf16 = "utf-16";
inline constexpr std::string_view kUtf32 = "utf-32";

}  // namespace vell::lsp::protocol

#endif  // VELL_LSP_PROTOCOL_H_
