#ifndef VELL_LSP_LANGUAGE_SERVER_H_
#define VELL_LSP_LANGUAGE_SERVER_H_

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "lsp/capabilities.h"
#include "lsp/document_store.h"
#include "lsp/message_framing.h"

namespace vell::lsp {

// One session of the language server for map sources: the bytes an editor sends come in,
// the messages for it go out through `send` (each a JSON body, framed by the caller).
// Every answer comes from the check of the document's bytes: its problems and the
// outline of the level that the same reading keeps.
//
// Each method of the protocol that the server knows is one entry of its table of
// methods. A request for a method it does not know is answered with MethodNotFound; a
// request whose params do not fit its method with InvalidParams; a handler that fails
// (a read that fails, memory that runs out) with InternalError, and the session goes on.
// Where memory runs out while a document's text is changed or checked, the server lets
// go of that document and tells the editor so.
class LanguageServer {
 public:
  using Send = std::function<void(const std::string& body)>;
  using Log = std::function<void(const std::string& line)>;
  // `log`, when given, takes what the server says outside the protocol, a line at a time
  // without its line end: standard error, for whoever looks at what the editor started.
  explicit LanguageServer(Send send, Log log = {}) : send_(std::move(send)), log_(std::move(log)) {}

  // Takes the next bytes of the stream and handles every whole message in them. A
  // $/cancelRequest that comes with a request it names, before the request is handled,
  // makes the request's answer the RequestCancelled error.
  void Feed(std::string_view bytes);

  // Diagnostics wait while more input is at hand: the server publishes them for every
  // document changed since, once the editor's messages are handled, and before it answers
  // a request on such a document. A document whose diagnostics are the same as those
  // published last gets none.
  bool HasPendingDiagnostics() const { return !pending_.empty(); }
  std::chrono::steady_clock::time_point pending_since() const { return pending_since_; }
  void PublishPendingDiagnostics();

  // After "exit": the process ends, with 0 when "shutdown" came first and 1 otherwise.
  bool exited() const { return exited_; }
  // The exit code for the end of the stream, or after "exit".
  int exit_code() const { return state_ == State::kShutDown ? 0 : 1; }
  // True in the middle of a message.
  bool InMessage() const { return framer_.InMessage(); }

 private:
  enum class State { kStarting, kRunning, kShutDown };
  using RequestHandler = nlohmann::json (LanguageServer::*)(const nlohmann::json& params);
  using NotificationHandler = void (LanguageServer::*)(const nlohmann::json& params);
  // A method of the protocol: a request (answered) or a notification (not).
  struct Method {
    std::string_view name;
    RequestHandler request = nullptr;
    NotificationHandler notification = nullptr;
  };
  static const Method* MethodNamed(std::string_view name);

  void HandleFrame(const Frame& frame, const std::set<std::string>& cancelled);
  void HandleMessage(const nlohmann::json& message, const std::set<std::string>& cancelled);
  void HandleRequest(const nlohmann::json& id, const std::string& method,
                     const nlohmann::json& params);
  void HandleNotification(const std::string& method, const nlohmann::json& params);

  // Requests.
  nlohmann::json Initialize(const nlohmann::json& params);
  nlohmann::json Shutdown(const nlohmann::json& params);
  nlohmann::json Hover(const nlohmann::json& params);
  nlohmann::json Definition(const nlohmann::json& params);
  nlohmann::json References(const nlohmann::json& params);
  nlohmann::json DocumentSymbols(const nlohmann::json& params);
  nlohmann::json SemanticTokens(const nlohmann::json& params);
  nlohmann::json Completion(const nlohmann::json& params);
  nlohmann::json CodeAction(const nlohmann::json& params);
  // Notifications.
  void Ignore(const nlohmann::json& params);
  void Exit(const nlohmann::json& params);
  void DidOpen(const nlohmann::json& params);
  void DidChange(const nlohmann::json& params);
  void DidClose(const nlohmann::json& params);
  void DidSave(const nlohmann::json& params);

  void Respond(const nlohmann::json& id, nlohmann::json result);
  void RespondError(const nlohmann::json& id, int code, const std::string& message);
  void Notify(const std::string& method, nlohmann::json params);
  void ShowMessage(int type, const std::string& message);
  void MarkChanged(const std::string& uri);
  // Stops holding `uri`, and takes its problems from the editor.
  void Drop(std::string uri);
  // Drops `uri` where it is held, and tells the editor why ("ran out of memory").
  void LetGo(std::string uri, const std::string& why);
  // A message (`body`, or one of which nothing is known) was lost for lack of memory.
  void Dropped(std::optional<std::string_view> body);
  void PublishDiagnostics(Document& document);
  // The document that params.textDocument names, its pending diagnostics published;
  // nullptr for one the server does not hold.
  Document* DocumentOf(const nlohmann::json& params);

  Send send_;
  Log log_;
  MessageFramer framer_;
  DocumentStore documents_;
  State state_ = State::kStarting;
  bool exited_ = false;
  ClientOptions options_;
  std::set<std::string> pending_;  // URIs whose diagnostics are due
  std::chrono::steady_clock::time_point pending_since_;
};

// Serves the editor on `input` and `output` (standard input and output) until "exit" or
// the end of the input; returns the exit code (255 after Ctrl-C).
int RunLanguageServer(int input, int output);

}  // namespace vell::lsp

#endif  // VELL_LSP_LANGUAGE_SERVER_H_
