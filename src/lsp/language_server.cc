/*
 * Runs the server's side of the conversation with an editor. Feed cuts incoming bytes into frames,
 * and HandleFrame and HandleMessage pass their messages to a request or notification handler found
 * by name; answers leave through `send_`. Changes to a document do not publish problems at once:
 * they put its URI into `pending_`, which PublishPendingDiagnostics empties, or, for one document,
 * the next request that asks about it. `state_` decides which messages count: initialize first,
 * then the rest, and after shutdown only exit. A document that can't be kept in step with the
 * editor is dropped.
 */
#include "lsp/language_server.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "lsp/code_actions.h"
#include "lsp/completion.h"
#include "lsp/diagnostics.h"
#include "lsp/document_symbols.h"
#include "lsp/hover.h"
#include "lsp/navigation.h"
#include "lsp/protocol.h"
#include "lsp/request_params.h"
#include "lsp/semantic_tokens.h"
#include "lsp/text_changes.h"
#include "runtime/stop.h"

namespace vell::lsp {
namespace {

using nlohmann::json;

// Deeper JSON than any message of the protocol, refused before it is parsed.
constexpr int kMaxNesting = 64;

// Whether `value` is the string `text`. (Comparing a JSON value with a string literal
// makes a JSON string of it, inside a function that may not throw: where memory runs
// out, that would end the program.)
bool IsString(const json& value, std::string_view text) {
  return value.is_string() && value.get_ref<const std::string&>() == text;
}

// The id as a key of the set of cancelled requests.
std::string IdKey(const json& id) { return id.dump(); }

bool ValidId(const json& id) { return id.is_string() || id.is_number_integer(); }

// How deeply `body` nests arrays and objects, counted outside its strings.
int NestingOf(std::string_view body) {
  // For example, {"a":[1]} gives 2. Brackets are only counted, not matched; text that is not
  // balanced is left for the parser to refuse.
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
      // One level too many settles it, so the result is at most 65 and the rest of a long message
      // is not scanned.
      if (deepest > kMaxNesting) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Gives nothing for text that nests too deeply or is no JSON: with exceptions off, the parser
// reports bad text as a discarded value. Running out of memory still throws, and the callers rely
// on Feed to catch it.
std::optional<json> Parsed(std::string_view body) {
  if (NestingOf(body) > kMaxNesting) return std::nullopt;
  json message = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded()) return std::nullopt;
  return message;
}

// Writes one line without indentation. Bytes that are no valid UTF-8, which a message quoting a
// map source may carry, become the replacement character; the library's default would throw
// instead.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The requests that the editor cancels in `frames`, one stretch of its input.
std::set<std::string> CancelledIn(std::span<const Frame> frames) {
  std::set<std::string> cancelled;
  for (const Frame& frame : frames) {
    // A plain text search first, so that frames without the name are not parsed twice.
    if (frame.kind != Frame::Kind::kMessage ||
        frame.body.find("$/cancelRequest") == std::string::npos) {
      continue;
    }
    const std::optional<json> message = Parsed(frame.body);
    // The name may also have been found inside a document's text, so the method itself is checked
    // after parsing.
    if (!message || !message->is_object() ||
        !IsString(message->value("method", json()), "$/cancelRequest")) {
      continue;
    }
    const json params = message->value("params", json());
    if (params.is_object() && params.contains("id") && ValidId(params["id"])) {
      // The key is the id's JSON text, which keeps the number 7 apart from the string "7", whose
      // key includes the quotes.
      cancelled.insert(IdKey(params["id"]));
    }
  }
  return cancelled;
}

// Each change of a didChange's params, read before any is made, so that bad params
// leave the text as it was.
std::vector<TextChange> ChangesOf(const json& params) {
  const json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) throw BadParams{"\"contentChanges\" is no array"};
  std::vector<TextChange> edits;
  edits.reserve(changes.size());
  for (const json& change : changes) {
    TextChange edit{std::nullopt, StringOf(change, "text")};
    if (change.is_object() && change.contains("range")) {
      const json& range = change["range"];
      edit.range = Range{PositionOf(Member(range, "start")), PositionOf(Member(range, "end"))};
    }
    edits.push_back(std::move(edit));
  }
  return edits;
}

}  // namespace

// An entry holds a request handler or a notification handler, and the other pointer is null; the
// callers test the one they need. The table is static, so the returned pointer stays valid.
const LanguageServer::Method* LanguageServer::MethodNamed(std::string_view name) {
  static constexpr Method kMethods[] = {
      {"initialize", &LanguageServer::Initialize},
      {"shutdown", &LanguageServer::Shutdown},
      {"textDocument/hover", &LanguageServer::Hover},
      {"textDocument/definition", &LanguageServer::Definition},
      {"textDocument/references", &LanguageServer::References},
      {"textDocument/documentSymbol", &LanguageServer::DocumentSymbols},
      {"textDocument/semanticTokens/full", &LanguageServer::SemanticTokens},
      {"textDocument/completion", &LanguageServer::Completion},
      {"textDocument/codeAction", &LanguageServer::CodeAction},
      {"initialized", nullptr, &LanguageServer::Ignore},
      {"exit", nullptr, &LanguageServer::Exit},
      {"$/cancelRequest", nullptr, &LanguageServer::Ignore},  // read ahead, in Feed
      {"textDocument/didOpen", nullptr, &LanguageServer::DidOpen},
      {"textDocument/didChange", nullptr, &LanguageServer::DidChange},
      {"textDocument/didClose", nullptr, &LanguageServer::DidClose},
      {"textDocument/didSave", nullptr, &LanguageServer::DidSave},
  };
  for (const Method& method : kMethods) {
    if (method.name == name) return &method;
  }
  return nullptr;
}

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

// The frames of a stretch are collected before any is handled, so that a cancel can reach a
// request ahead of it: request 7 followed by its cancel in the same stretch is answered as
// cancelled. A cancel in a later stretch comes too late, since the request has been dealt with by
// then.
void LanguageServer::Feed(std::string_view bytes) {
  std::vector<Frame> frames;
  std::set<std::string> cancelled;
  try {
    framer_.Feed(bytes);
    while (framer_.HasFrame()) frames.push_back(framer_.Take());
    cancelled = CancelledIn(frames);
  } catch (const std::bad_alloc&) {
    // None of the frames gathered here has been handled, and what was lost is unknown, hence
    // Dropped without a body.
    framer_.Resync();
    Dropped(std::nullopt);
    return;
  }
  for (const Frame& frame : frames) {
    if (exited_) return;
    try {
      HandleFrame(frame, cancelled);
    } catch (const std::bad_alloc&) {
      // Only this frame is lost; the loop goes on with the next.
      Dropped(frame.body);
    }
  }
}

void LanguageServer::Dropped(std::optional<std::string_view> body) {
  RespondError(nullptr, protocol::kInternalError, "out of memory: a message is dropped");
  // A change of a document may be what was lost: the editor's texts and the server's
  // would part.
  if (body && body->find("textDocument/did") == std::string_view::npos) return;
  // A list of its own, since Drop takes documents out of `documents_` during the loop.
  const std::vector<std::string> uris = documents_.Uris();
  for (const std::string& uri : uris) Drop(uri);
  if (!uris.empty()) {
    ShowMessage(protocol::kMessageWarning,
                "vellmake --lsp ran out of memory: it no longer checks the map sources open");
  }
}

void LanguageServer::HandleFrame(const Frame& frame, const std::set<std::string>& cancelled) {
  switch (frame.kind) {
    case Frame::Kind::kRefused:
      if (log_) {
        log_("vellmake --lsp: refused " + frame.problem +
             ": read on at the next Content-Length header");
      }
      RespondError(nullptr, protocol::kInvalidRequest, "refused " + frame.problem);
      return;
    case Frame::Kind::kBadHeader:
      RespondError(nullptr, protocol::kParseError,
                   "a message with " + frame.problem + ": skipped to the next Content-Length");
      return;
    case Frame::Kind::kMessage:
      break;
  }
  // Parsed tests this too, but gives the same empty result as for bad JSON; testing here lets the
  // answer name the cause.
  if (NestingOf(frame.body) > kMaxNesting) {
    RespondError(nullptr, protocol::kParseError,
                 "the message nests deeper than " + std::to_string(kMaxNesting) + " levels");
    return;
  }
  const std::optional<json> message = Parsed(frame.body);
  if (!message) {
    RespondError(nullptr, protocol::kParseError, "the message is no JSON");
    return;
  }
  HandleMessage(*message, cancelled);
}

void LanguageServer::HandleMessage(const json& message, const std::set<std::string>& cancelled) {
  if (!message.is_object()) {
    RespondError(nullptr, protocol::kInvalidRequest, "a message must be a JSON object");
    return;
  }
  const auto id_member = message.find("id");
  const auto method_member = message.find("method");
  const bool has_id = id_member != message.end();
  // An id of the wrong type is not sent back; the answer carries null in its place.
  if (has_id && !ValidId(*id_member)) {
    RespondError(nullptr, protocol::kInvalidRequest, "an id must be a number or a string");
    return;
  }
  const json id = has_id ? *id_member : json();
  if (method_member == message.end()) {
    if (has_id && (message.contains("result") || message.contains("error"))) return;  // a reply
    RespondError(id, protocol::kInvalidRequest, "a message without a method");
    return;
  }
  // Without an id there is nobody to answer, so a malformed notification is dropped in silence.
  if (!method_member->is_string() || !IsString(message.value("jsonrpc", json()), "2.0")) {
    if (has_id) RespondError(id, protocol::kInvalidRequest, "no JSON-RPC 2.0 request");
    return;
  }
  const std::string method = method_member->get<std::string>();
  // Missing params become an empty object, so that handlers can look members up in it and report
  // what is lacking.
  const json params = message.value("params", json::object());
  if (!has_id) {
    HandleNotification(method, params);
  } else if (cancelled.contains(IdKey(id))) {
    RespondError(id, protocol::kRequestCancelled, "cancelled");
  } else {
    HandleRequest(id, method, params);
  }
}

// Answers the request with a result or an error. The state is tested before the name, so an
// unknown method sent before initialize is told that the server is not initialized.
void LanguageServer::HandleRequest(const json& id, const std::string& method, const json& params) {
  if (state_ == State::kStarting && method != "initialize") {
    RespondError(id, protocol::kServerNotInitialized, "the server is not initialized");
    return;
  }
  if (state_ == State::kShutDown) {
    RespondError(id, protocol::kInvalidRequest, "the server is shut down");
    return;
  }
  const Method* found = MethodNamed(method);
  // A notification's name sent with an id, such as textDocument/didOpen, ends here too: its
  // `request` is null.
  if (!found || !found->request) {
    RespondError(id, protocol::kMethodNotFound, "no method " + method);
    return;
  }
  // The handlers refuse by throwing. std::bad_alloc derives from std::exception and has to be
  // caught ahead of it to get its own message.
  try {
    Respond(id, (this->*found->request)(params));
  } catch (const BadParams& bad) {
    RespondError(id, protocol::kInvalidParams, method + ": " + bad.message);
  } catch (const RequestRefused& refused) {
    RespondError(id, refused.code, refused.message);
  } catch (const FatalError& error) {
    RespondError(id, protocol::kInternalError, FatalReport(error));
  } catch (const std::bad_alloc&) {
    RespondError(id, protocol::kInternalError, method + ": out of memory");
  } catch (const std::exception& error) {
    RespondError(id, protocol::kInternalError, method + ": " + error.what());
  }
}

void LanguageServer::HandleNotification(const std::string& method, const json& params) {
  const Method* found = MethodNamed(method);
  if (!found || !found->notification) return;  // one the server has no use for
  // Before initialize and after shutdown, only "exit" counts.
  if (state_ != State::kRunning && found->notification != &LanguageServer::Exit) return;
  try {
    (this->*found->notification)(params);
  } catch (const BadParams&) {
    // A notification has no answer: one with bad params is dropped.
  } catch (const std::bad_alloc&) {
    // What the editor sent may not have been taken: the document would part from it.
    const json document = params.is_object() ? params.value("textDocument", json()) : json();
    const json uri = document.is_object() ? document.value("uri", json()) : json();
    if (uri.is_string()) LetGo(uri.get<std::string>(), "ran out of memory");
  }
}

// Requests.

json LanguageServer::Initialize(const json& params) {
  if (state_ != State::kStarting) {
    throw RequestRefused{protocol::kInvalidRequest, "the server is initialized already"};
  }
  // Read before the state changes: if this throws, the server is still starting and takes another
  // initialize.
  options_ = ClientOptionsOf(params);
  state_ = State::kRunning;
  return InitializeResult(options_);
}

json LanguageServer::Shutdown(const json&) {
  state_ = State::kShutDown;
  return nullptr;
}

// The position is read even when the document is not held, so bad params are an error in both
// cases; a document that is not held gives null. DocumentOf may publish waiting problems first,
// ahead of the answer. The other requests on a document follow the same pattern.
json LanguageServer::Hover(const json& params) {
  Document* document = DocumentOf(params);
  const Position position = PositionOf(Member(params, "position"));
  return document ? HoverAt(*document, position, options_.encoding) : json();
}

json LanguageServer::Definition(const json& params) {
  Document* document = DocumentOf(params);
  const Position position = PositionOf(Member(params, "position"));
  return document ? DefinitionAt(*document, position, options_.encoding) : json();
}

json LanguageServer::References(const json& params) {
  Document* document = DocumentOf(params);
  const Position position = PositionOf(Member(params, "position"));
  const json context = params.value("context", json::object());
  // Only a JSON true counts: a missing context, 1 or the string "true" leave this false.
  const bool declaration =
      context.is_object() && context.value("includeDeclaration", json(false)) == true;
  return document ? ReferencesAt(*document, position, declaration, options_.encoding) : json();
}

json LanguageServer::DocumentSymbols(const json& params) {
  Document* document = DocumentOf(params);
  return document ? DocumentSymbolsOf(*document, options_.encoding, options_.hierarchical_symbols)
                  : json();
}

json LanguageServer::SemanticTokens(const json& params) {
  Document* document = DocumentOf(params);
  return document ? SemanticTokensOf(*document, options_.encoding) : json();
}

json LanguageServer::Completion(const json& params) {
  Document* document = DocumentOf(params);
  const Position position = PositionOf(Member(params, "position"));
  return document ? CompletionAt(*document, position, options_.encoding) : json();
}

json LanguageServer::CodeAction(const json& params) {
  Document* document = DocumentOf(params);
  const json& range = Member(params, "range");
  const Range wanted{PositionOf(Member(range, "start")), PositionOf(Member(range, "end"))};
  // The kinds the editor asks for, where it names them.
  std::optional<std::vector<std::string>> only;
  const json context = params.value("context", json::object());
  if (context.is_object() && context.contains("only") && context["only"].is_array()) {
    // Set even for an empty list, so that a list without kinds stays apart from no list at all.
    only.emplace();
    for (const json& kind : context["only"]) {
      if (kind.is_string()) only->push_back(kind.get<std::string>());
    }
  }
  return document ? CodeActionsAt(*document, wanted, only, options_.encoding) : json();
}

// Notifications.

void LanguageServer::Ignore(const json&) {}

void LanguageServer::Exit(const json&) { exited_ = true; }

// A text is taken only if it is within the limit for one document, fits into the bytes still free
// for it, and finds a place among the documents. A text refused here marks nothing as changed, and
// the user is told which limit it met.
void LanguageServer::DidOpen(const json& params) {
  const json& item = Member(params, "textDocument");
  const std::string uri = StringOf(item, "uri");
  std::string text = StringOf(item, "text");
  const int64_t version = IntegerOf(item, "version");
  if (text.size() > kMaxDocumentBytes) {
    ShowMessage(protocol::kMessageWarning,
                FileNameOf(uri) + " is " + std::to_string(text.size()) +
                    " bytes: vellmake --lsp checks map sources of at most " +
                    std::to_string(kMaxDocumentBytes) + " bytes");
    return;
  }
  if (text.size() > documents_.RoomFor(uri)) {
    ShowMessage(protocol::kMessageWarning, "vellmake --lsp holds " + std::to_string(kMaxHeldBytes) +
                                               " bytes of map sources at most: close one to "
                                               "check " +
                                               FileNameOf(uri));
    return;
  }
  if (!documents_.Open(uri, version, std::move(text))) {
    ShowMessage(protocol::kMessageWarning, "vellmake --lsp holds " + std::to_string(kMaxDocuments) +
                                               " map sources at most: close one to check " +
                                               FileNameOf(uri));
    return;
  }
  MarkChanged(uri);
}

void LanguageServer::DidChange(const json& params) {
  Document* document = documents_.Find(UriOf(params));
  if (!document) return;
  const std::vector<TextChange> changes = ChangesOf(params);
  // A copy, as it is used after Drop has closed the document.
  const std::string uri = document->uri();
  const size_t room = documents_.RoomFor(uri);
  // The new text is built beside the old one, which stays as it is until Replace.
  std::optional<std::string> text =
      TextAfterChanges(document->text(), document->lines(), changes, options_.encoding, room);
  if (!text) {
    // The editor's text and the server's would part: the document is no longer held.
    Drop(uri);
    // `room` below the limit for one document means that the other documents' bytes are what
    // stopped it, so the message says so.
    const std::string others = room < kMaxDocumentBytes
                                   ? ", all that the other map sources leave of the " +
                                         std::to_string(kMaxHeldBytes) + " bytes it holds"
                                   : "";
    ShowMessage(protocol::kMessageWarning, FileNameOf(uri) + " grew past " + std::to_string(room) +
                                               " bytes" + others +
                                               ": vellmake --lsp no longer checks it");
    return;
  }
  // Without a whole-number version in the params, the old one stays.
  int64_t version = document->version();
  const json& item = Member(params, "textDocument");
  if (item.is_object() && item.contains("version") && item["version"].is_number_integer()) {
    version = item["version"].get<int64_t>();
  }
  document->Replace(std::move(*text), version);
  MarkChanged(uri);
}

void LanguageServer::DidClose(const json& params) {
  const std::string uri = UriOf(params);
  if (documents_.Find(uri)) Drop(uri);
}

void LanguageServer::DidSave(const json& params) {
  const std::string uri = UriOf(params);
  if (Document* document = documents_.Find(uri)) {
    // A save publishes again, also what is published already: the editor may have lost it.
    document->ForgetPublished();
    MarkChanged(uri);
  }
}

void LanguageServer::MarkChanged(const std::string& uri) {
  // Set only while nothing else is waiting, so it tells since when there has been something to
  // publish: with changes at 0 ms and 80 ms it stays at 0 ms, and steady typing does not push it
  // off.
  if (pending_.empty()) pending_since_ = std::chrono::steady_clock::now();
  pending_.insert(uri);
}

// `uri` is a copy because Drop closes the document it may come from. The message is sent also for
// a document that is not held, as when memory ran out while it was being opened.
void LanguageServer::LetGo(std::string uri, const std::string& why) {
  if (documents_.Find(uri)) Drop(uri);
  ShowMessage(protocol::kMessageWarning,
              "vellmake --lsp " + why + ": it no longer checks " + FileNameOf(uri));
}

// After Close, a pointer or reference to this URI's document must not be used.
void LanguageServer::Drop(std::string uri) {
  documents_.Close(uri);
  pending_.erase(uri);
  // An editor keeps what was published last: the closed document's problems go with it.
  Notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
}

Document* LanguageServer::DocumentOf(const json& params) {
  const std::string uri = UriOf(params);
  Document* document = documents_.Find(uri);
  // erase gives 0 when nothing was waiting, and then the document is returned at once. Otherwise
  // its problems go out before the request is answered, and taking it from `pending_` keeps the
  // next round from handling it again.
  if (!document || pending_.erase(uri) == 0) return document;
  PublishDiagnostics(*document);
  return documents_.Find(uri);  // unless it was let go
}

void LanguageServer::PublishDiagnostics(Document& document) {
  std::optional<std::string> body;
  try {
    body = DiagnosticsMessage(document, options_.encoding);
  } catch (const std::bad_alloc&) {
    // `document` is closed by LetGo, so the function has to leave here.
    LetGo(document.uri(), "ran out of memory");
    return;
  }
  if (body) send_(*body);
}

void LanguageServer::PublishPendingDiagnostics() {
  // The loop runs over a set of its own, as LetGo erases from `pending_`. A moved-from set is only
  // promised to be valid, not empty, hence the clear.
  const std::set<std::string> due = std::move(pending_);
  pending_.clear();
  for (const std::string& uri : due) {
    if (Document* document = documents_.Find(uri)) PublishDiagnostics(*document);
  }
}

}  // namespace vell::lsp
