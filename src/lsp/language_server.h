#ifndef VELL_LSP_LANGUAGE_SERVER_H_
#define VELL_LSP_LANGUAGE_SERVER_H_

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "lsp/document_store.h"
#include "lsp/message_framing.h"
#include "lsp/text_positions.h"

namespace vell::lsp {

// One session of the language server for map sources: the bytes an editor sends come in,
// the messages for it go out through `send` (each a JSON body, framed by the caller).
// Every answer comes from the check of the document's bytes: its problems and the
// outline of the level that the same reading keeps.
class LanguageServer {
 public:
  using Send = std::function<void(const std::string& body)>;
  explicit LanguageServer(Send send) : send_(std::move(send)) {}

  // Takes the next bytes of the stream and handles every whole message in them. A
  // $/cancelRequest that comes with a request it names, before the request is handled,
  // makes the request's answer the RequestCancelled error.
  void Feed(std::string_view bytes);

  // Diagnostics wait while more input is at hand: the server publishes them for every
  // document changed since, once the editor's messages are handled.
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

  void HandleFrame(const Frame& frame, const std::set<std::string>& cancelled);
  void HandleMessage(const nlohmann::json& message, const std::set<std::string>& cancelled);
  nlohmann::json HandleRequest(const std::string& method, const nlohmann::json& params);
  void HandleNotification(const std::string& method, const nlohmann::json& params);
  nlohmann::json Initialize(const nlohmann::json& params);
  void DidOpen(const nlohmann::json& params);
  void DidChange(const nlohmann::json& params);
  void DidClose(const nlohmann::json& params);

  void Respond(const nlohmann::json& id, nlohmann::json result);
  void RespondError(const nlohmann::json& id, int code, const std::string& message);
  void Notify(const std::string& method, nlohmann::json params);
  void ShowMessage(int type, const std::string& message);
  void MarkChanged(const std::string& uri);
  Document* DocumentOf(const nlohmann::json& params);

  Send send_;
  MessageFramer framer_;
  DocumentStore documents_;
  State state_ = State::kStarting;
  bool exited_ = false;
  PositionEncoding encoding_ = PositionEncoding::kUtf16;
  bool hierarchical_symbols_ = false;
  std::set<std::string> pending_;  // URIs whose diagnostics are due
  std::chrono::steady_clock::time_point pending_since_;
};

// Serves the editor on `input` and `output` (standard input and output) until "exit" or
// the end of the input; returns the exit code (255 after Ctrl-C).
int RunLanguageServer(int input, int output);

}  // namespace vell::lsp

#endif  // VELL_LSP_LANGUAGE_SERVER_H_
