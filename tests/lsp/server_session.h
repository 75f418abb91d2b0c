#ifndef VELL_TESTS_LSP_SERVER_SESSION_H_
#define VELL_TESTS_LSP_SERVER_SESSION_H_

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/language_server.h"

namespace vell::lsp::test {

// The language server in this process, spoken to as an editor speaks to it: framed
// messages in through Feed, every message it sends kept in order.
class ServerSession {
 public:
  ServerSession();

  // initialize with `capabilities`, then initialized; the initialize result.
  nlohmann::json Initialize(const nlohmann::json& capabilities = nlohmann::json::object());

  // The bytes of the stream, as they come.
  void Feed(std::string_view bytes) { server_.Feed(bytes); }
  void Notify(const std::string& method, const nlohmann::json& params);
  // Sends a request and returns the response (null when none was sent).
  nlohmann::json Request(const std::string& method, const nlohmann::json& params);
  // The result of a request that must succeed; the test fails where it did not.
  nlohmann::json Result(const std::string& method, const nlohmann::json& params);
  // The error of a request that must fail.
  nlohmann::json Error(const std::string& method, const nlohmann::json& params);

  void Open(const std::string& uri, const std::string& text, int64_t version = 1);
  // didChange with `changes`, its contentChanges.
  void Change(const std::string& uri, int64_t version, const std::vector<nlohmann::json>& changes);

  // Publishes what is pending, as the server does when the editor pauses, and returns
  // the params of the last publishDiagnostics for `uri` among the messages not yet
  // taken; null when there is none.
  nlohmann::json Diagnostics(const std::string& uri);
  // Every message sent and not taken yet, in order; taken.
  std::deque<nlohmann::json> Take();

  LanguageServer& server() { return server_; }
  // The lines the server said outside the protocol (on standard error), taken.
  std::vector<std::string> TakeLogged() { return std::exchange(logged_, {}); }

 private:
  std::vector<std::string> logged_;
  LanguageServer server_;
  std::deque<nlohmann::json> sent_;
  int next_id_ = 1;
};

// A change of the text of `range` to `text`, as contentChanges holds it.
nlohmann::json ChangeOf(const nlohmann::json& range, const std::string& text);

}  // namespace vell::lsp::test

#endif  // VELL_TESTS_LSP_SERVER_SESSION_H_
