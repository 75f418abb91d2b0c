#include "lsp/language_server.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "lsp/completion.h"
#include "lsp/diagnostics.h"
#include "lsp/document_symbols.h"
#include "lsp/hover.h"
#include "lsp/navigation.h"
#include "lsp/semantic_tokens.h"
#include "runtime/ctrl_break.h"
#include "runtime/stop.h"
#include "runtime/write_fully.h"

namespace vell::lsp {
namespace {

using nlohmann::json;

// Error codes of JSON-RPC and of the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestCancelled = -32800;

// Message types of window/showMessage.
constexpr int kWarningMessage = 2;

// Deeper JSON than any message of the protocol, refused before it is parsed.
constexpr int kMaxNesting = 64;

// How long diagnostics may wait behind a stream of messages that does not pause.
constexpr auto kLongestWait = std::chrono::milliseconds(50);

// Params that do not have the shape the method needs.
struct BadParams {
  std::string message;
};

const json& Member(const json& object, const char* name) {
  if (!object.is_object()) throw BadParams{"the params are no object"};
  const auto found = object.find(name);
  if (found == object.end()) throw BadParams{std::string("no \"") + name + "\""};
  return *found;
}

std::string StringOf(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_string()) throw BadParams{std::string("\"") + name + "\" is no string"};
  return value.get<std::string>();
}

int64_t IntegerOf(const json& object, const char* name) {
  const json& value = Member(object, name);
  if (!value.is_number_integer()) throw BadParams{std::string("\"") + name + "\" is no integer"};
  if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT64_MAX}) {
    return INT64_MAX;
  }
  return value.get<int64_t>();
}

std::string UriOf(const json& params) { return StringOf(Member(params, "textDocument"), "uri"); }

Position PositionOf(const json& object) {
  const Position position{IntegerOf(object, "line"), IntegerOf(object, "character")};
  if (position.line < 0 || position.character < 0) throw BadParams{"a negative position"};
  return position;
}

// The id as a key of the set of cancelled requests.
std::string IdKey(const json& id) { return id.dump(); }

bool ValidId(const json& id) { return id.is_string() || id.is_number_integer(); }

// How deeply `body` nests arrays and objects, counted outside its strings.
int NestingOf(std::string_view body) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > kMaxNesting) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<json> Parsed(std::string_view body) {
  json message = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) return std::nullopt;
  return message;
}

std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

void LanguageServer::Respond(const json& id, json result) {
  send_(Dump({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}));
}

void LanguageServer::RespondError(const json& id, int code, const std::string& message) {
  send_(Dump({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}}));
}

void LanguageServer::Notify(const std::string& method, json params) {
  send_(Dump({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}));
}

void LanguageServer::ShowMessage(int type, const std::string& message) {
  Notify("window/showMessage", {{"type", type}, {"message", message}});
}

void LanguageServer::Feed(std::string_view bytes) {
  framer_.Feed(bytes);
  if (!framer_.HasFrame()) return;
  std::vector<Frame> frames;
  while (framer_.HasFrame()) frames.push_back(framer_.Take());
  // The requests that the editor cancels in the same stretch of input.
  std::set<std::string> cancelled;
  for (const Frame& frame : frames) {
    if (frame.kind != Frame::Kind::kMessage ||
        frame.body.find("$/cancelRequest") == std::string::npos) {
      continue;
    }
    if (NestingOf(frame.body) > kMaxNesting) continue;
    const std::optional<json> message = Parsed(frame.body);
    if (!message || !message->is_object() ||
        message->value("method", json()) != "$/cancelRequest") {
      continue;
    }
    const json params = message->value("params", json());
    if (params.is_object() && params.contains("id") && ValidId(params["id"])) {
      cancelled.insert(IdKey(params["id"]));
    }
  }
  for (const Frame& frame : frames) {
    if (exited_) return;
    HandleFrame(frame, cancelled);
  }
}

void LanguageServer::HandleFrame(const Frame& frame, const std::set<std::string>& cancelled) {
  switch (frame.kind) {
    case Frame::Kind::kRefused:
      RespondError(nullptr, kInvalidRequest, "refused " + frame.problem);
      return;
    case Frame::Kind::kBadHeader:
      RespondError(nullptr, kParseError,
                   "a message with " + frame.problem + ": skipped to the next Content-Length");
      return;
    case Frame::Kind::kMessage:
      break;
  }
  if (NestingOf(frame.body) > kMaxNesting) {
    RespondError(nullptr, kParseError,
                 "the message nests deeper than " + std::to_string(kMaxNesting) + " levels");
    return;
  }
  const std::optional<json> message = Parsed(frame.body);
  if (!message) {
    RespondError(nullptr, kParseError, "the message is no JSON");
    return;
  }
  HandleMessage(*message, cancelled);
}

void LanguageServer::HandleMessage(const json& message, const std::set<std::string>& cancelled) {
  if (!message.is_object()) {
    RespondError(nullptr, kInvalidRequest, "a message must be a JSON object");
    return;
  }
  const auto id_member = message.find("id");
  const auto method_member = message.find("method");
  const bool has_id = id_member != message.end();
  if (has_id && !ValidId(*id_member)) {
    RespondError(nullptr, kInvalidRequest, "an id must be a number or a string");
    return;
  }
  const json id = has_id ? *id_member : json();
  if (method_member == message.end()) {
    if (has_id && (message.contains("result") || message.contains("error"))) return;  // a reply
    RespondError(id, kInvalidRequest, "a message without a method");
    return;
  }
  if (!method_member->is_string() || message.value("jsonrpc", json()) != "2.0") {
    if (has_id) RespondError(id, kInvalidRequest, "no JSON-RPC 2.0 request");
    return;
  }
  const std::string method = method_member->get<std::string>();
  const json params = message.value("params", json::object());
  if (!has_id) {
    try {
      HandleNotification(method, params);
    } catch (const BadParams&) {
      // A notification has no answer: one with bad params is dropped.
    }
    return;
  }
  if (cancelled.contains(IdKey(id))) {
    RespondError(id, kRequestCancelled, "cancelled");
    return;
  }
  if (state_ == State::kStarting && method != "initialize") {
    RespondError(id, kServerNotInitialized, "the server is not initialized");
    return;
  }
  if (state_ == State::kShutDown) {
    RespondError(id, kInvalidRequest, "the server is shut down");
    return;
  }
  try {
    if (method == "initialize") {
      if (state_ != State::kStarting) {
        RespondError(id, kInvalidRequest, "the server is initialized already");
        return;
      }
      json result = Initialize(params);
      state_ = State::kRunning;
      Respond(id, std::move(result));
      return;
    }
    Respond(id, HandleRequest(method, params));
  } catch (const BadParams& bad) {
    RespondError(id, kInvalidParams, method + ": " + bad.message);
  } catch (const std::out_of_range&) {
    RespondError(id, kMethodNotFound, "no method " + method);
  } catch (const FatalError& error) {
    RespondError(id, kInternalError, FatalReport(error));
  } catch (const std::exception& error) {
    RespondError(id, kInternalError, error.what());
  }
}

json LanguageServer::Initialize(const json& params) {
  if (!params.is_object()) throw BadParams{"the params are no object"};
  const json capabilities = params.value("capabilities", json::object());
  if (capabilities.is_object()) {
    const json general = capabilities.value("general", json::object());
    const json encodings =
        general.is_object() ? general.value("positionEncodings", json::array()) : json();
    if (encodings.is_array()) {
      for (const json& encoding : encodings) {
        if (encoding == "utf-8") encoding_ = PositionEncoding::kUtf8;
      }
    }
    const json text_document = capabilities.value("textDocument", json::object());
    const json symbols =
        text_document.is_object() ? text_document.value("documentSymbol", json()) : json();
    hierarchical_symbols_ =
        symbols.is_object() && symbols.value("hierarchicalDocumentSymbolSupport", json()) == true;
  }
  return {
      {"capabilities",
       {
           {"positionEncoding", encoding_ == PositionEncoding::kUtf8 ? "utf-8" : "utf-16"},
           {"textDocumentSync",
            {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
           {"hoverProvider", true},
           {"definitionProvider", true},
           {"referencesProvider", true},
           {"documentSymbolProvider", true},
           {"completionProvider", json::object()},
           {"semanticTokensProvider", {{"legend", SemanticTokenLegend()}, {"full", true}}},
       }},
      {"serverInfo", {{"name", "vellmake"}, {"version", "1.00"}}},
  };
}

Document* LanguageServer::DocumentOf(const json& params) { return documents_.Find(UriOf(params)); }

json LanguageServer::HandleRequest(const std::string& method, const json& params) {
  if (method == "shutdown") {
    state_ = State::kShutDown;
    return nullptr;
  }
  if (method == "textDocument/hover") {
    Document* document = DocumentOf(params);
    const Position position = PositionOf(Member(params, "position"));
    return document ? HoverAt(*document, position, encoding_) : json();
  }
  if (method == "textDocument/definition") {
    Document* document = DocumentOf(params);
    const Position position = PositionOf(Member(params, "position"));
    return document ? DefinitionAt(*document, position, encoding_) : json();
  }
  if (method == "textDocument/references") {
    Document* document = DocumentOf(params);
    const Position position = PositionOf(Member(params, "position"));
    const json context = params.value("context", json::object());
    const bool declaration =
        context.is_object() && context.value("includeDeclaration", json(false)) == true;
    return document ? ReferencesAt(*document, position, declaration, encoding_) : json();
  }
  if (method == "textDocument/documentSymbol") {
    Document* document = DocumentOf(params);
    return document ? DocumentSymbolsOf(*document, encoding_, hierarchical_symbols_) : json();
  }
  if (method == "textDocument/semanticTokens/full") {
    Document* document = DocumentOf(params);
    return document ? SemanticTokensOf(*document, encoding_) : json();
  }
  if (method == "textDocument/completion") {
    Document* document = DocumentOf(params);
    const Position position = PositionOf(Member(params, "position"));
    return document ? CompletionAt(*document, position, encoding_) : json();
  }
  throw std::out_of_range(method);
}

void LanguageServer::HandleNotification(const std::string& method, const json& params) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (state_ != State::kRunning) return;  // before initialize, or after shutdown
  if (method == "textDocument/didOpen") {
    DidOpen(params);
  } else if (method == "textDocument/didChange") {
    DidChange(params);
  } else if (method == "textDocument/didClose") {
    DidClose(params);
  } else if (method == "textDocument/didSave") {
    if (documents_.Find(UriOf(params))) MarkChanged(UriOf(params));
  }
}

void LanguageServer::MarkChanged(const std::string& uri) {
  if (pending_.empty()) pending_since_ = std::chrono::steady_clock::now();
  pending_.insert(uri);
}

void LanguageServer::DidOpen(const json& params) {
  const json& item = Member(params, "textDocument");
  const std::string uri = StringOf(item, "uri");
  std::string text = StringOf(item, "text");
  const int64_t version = IntegerOf(item, "version");
  if (text.size() > kMaxDocumentBytes) {
    ShowMessage(kWarningMessage, FileNameOf(uri) + " is " + std::to_string(text.size()) +
                                     " bytes: vellmake --lsp checks map sources of at most " +
                                     std::to_string(kMaxDocumentBytes) + " bytes");
    return;
  }
  if (!documents_.Open(uri, version, std::move(text))) {
    ShowMessage(kWarningMessage, "vellmake --lsp holds " + std::to_string(kMaxDocuments) +
                                     " map sources at most: close one to check " + FileNameOf(uri));
    return;
  }
  MarkChanged(uri);
}

void LanguageServer::DidChange(const json& params) {
  Document* document = DocumentOf(params);
  if (!document) return;
  const json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) throw BadParams{"\"contentChanges\" is no array"};
  // Every change is read before any is made: bad params leave the text as it was.
  struct Change {
    std::optional<std::pair<Position, Position>> range;
    std::string text;
  };
  std::vector<Change> edits;
  for (const json& change : changes) {
    Change edit{std::nullopt, StringOf(change, "text")};
    if (change.is_object() && change.contains("range")) {
      const json& range = change["range"];
      edit.range = {PositionOf(Member(range, "start")), PositionOf(Member(range, "end"))};
    }
    edits.push_back(std::move(edit));
  }
  const std::string uri = document->uri();
  for (Change& edit : edits) {
    int64_t begin = 0;
    int64_t end = static_cast<int64_t>(document->text().size());
    if (edit.range) {
      begin = OffsetOf(document->text(), document->lines(), edit.range->first, encoding_);
      end = std::max(begin,
                     OffsetOf(document->text(), document->lines(), edit.range->second, encoding_));
    }
    if (document->text().size() - static_cast<size_t>(end - begin) + edit.text.size() >
        kMaxDocumentBytes) {
      // The editor's text and the server's would part: the document is no longer held.
      documents_.Close(uri);
      pending_.erase(uri);
      Notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
      ShowMessage(kWarningMessage, FileNameOf(uri) + " grew past " +
                                       std::to_string(kMaxDocumentBytes) +
                                       " bytes: vellmake --lsp no longer checks it");
      return;
    }
    if (edit.range) {
      document->Edit(begin, end, edit.text);
    } else {
      document->Replace(std::move(edit.text), document->version());
    }
  }
  const json& item = Member(params, "textDocument");
  if (item.is_object() && item.contains("version") && item["version"].is_number_integer()) {
    document->set_version(item["version"].get<int64_t>());
  }
  MarkChanged(uri);
}

void LanguageServer::DidClose(const json& params) {
  const std::string uri = UriOf(params);
  if (!documents_.Find(uri)) return;
  documents_.Close(uri);
  pending_.erase(uri);
  // An editor keeps what was published last: the closed document's problems go with it.
  Notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
}

void LanguageServer::PublishPendingDiagnostics() {
  const std::set<std::string> due = std::move(pending_);
  pending_.clear();
  for (const std::string& uri : due) {
    Document* document = documents_.Find(uri);
    if (!document) continue;
    Notify("textDocument/publishDiagnostics", DiagnosticsOf(*document, encoding_));
  }
}

int RunLanguageServer(int input, int output) {
  bool write_failed = false;
  LanguageServer server([&](const std::string& body) {
    if (write_failed) return;
    const std::string bytes = FrameMessage(body);
    write_failed = WriteFully(output, bytes.data(), bytes.size()) != 0;
  });
  std::vector<char> buffer(1 << 16);
  try {
    for (;;) {
      if (server.HasPendingDiagnostics()) {
        pollfd ready{input, POLLIN, 0};
        const bool more = poll(&ready, 1, 0) > 0;
        if (!more || std::chrono::steady_clock::now() - server.pending_since() > kLongestWait) {
          server.PublishPendingDiagnostics();
        }
      }
      if (write_failed) return 1;
      const ssize_t got = read(input, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) {
        ThrowIfCtrlBreak();
        continue;
      }
      if (got <= 0) break;
      server.Feed(std::string_view(buffer.data(), static_cast<size_t>(got)));
      if (server.exited()) break;
    }
  } catch (const BreakStop&) {
    return kExitBreak;
  }
  return server.exit_code();
}

}  // namespace vell::lsp
