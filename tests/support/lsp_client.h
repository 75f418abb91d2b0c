#ifndef VELL_TESTS_SUPPORT_LSP_CLIENT_H_
#define VELL_TESTS_SUPPORT_LSP_CLIENT_H_

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vell::test {

// An editor's side of the language server: the built `vellmake --lsp` on two pipes,
// spoken to as an editor does. Every wait has a time limit, so a server that does not
// answer fails the test instead of hanging it.
class LspClient {
 public:
  // With `errors`, the server's standard error is a pipe that ErrorsUntil reads; else it
  // is the test's own.
  explicit LspClient(const std::string& program, bool errors = false);
  ~LspClient();
  LspClient(const LspClient&) = delete;
  LspClient& operator=(const LspClient&) = delete;

  // The bytes of `message` framed by its Content-Length header.
  static std::string Framed(const nlohmann::json& message);
  // The id the next request will have.
  int next_id() const { return next_id_; }

  // Sends raw bytes, such as a frame with a wrong header.
  void SendBytes(std::string_view bytes);
  void Notify(const std::string& method, const nlohmann::json& params);
  // Sends a request and returns its id.
  int SendRequest(const std::string& method, const nlohmann::json& params);
  // The response to request `id` (notifications read on the way are kept for Next).
  nlohmann::json ResponseTo(int id);
  // The bodies of the messages up to the response to request `id`, which comes last, as
  // they came, unparsed but for the small ones (a notification is one that names its
  // method in its first bytes); empty when none came within the time limit. For a
  // measurement that leaves the editor's own parsing out.
  std::vector<std::string> BodiesUntilResponse(int id);
  // Sends a request and waits for its response.
  nlohmann::json Request(const std::string& method, const nlohmann::json& params);
  // initialize, with `capabilities`, and initialized; returns the initialize result.
  nlohmann::json Initialize(const nlohmann::json& capabilities = nlohmann::json::object());

  // The next message from the server; null when none came within the time limit or
  // the server closed its output.
  nlohmann::json Next(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The next publishDiagnostics params for `uri`.
  nlohmann::json DiagnosticsFor(const std::string& uri);

  void Open(const std::string& uri, const std::string& text, int version = 1);

  // What the server wrote on standard error, read until it holds `text` or the time limit
  // passes.
  std::string ErrorsUntil(std::string_view text);

  // Closes the server's input and returns its exit code (-1 when it did not end in time).
  int Finish();
  // Waits for the server to end by itself.
  int WaitForExit();

 private:
  bool ReadMore(std::chrono::steady_clock::time_point deadline);
  // The body of the next message; nullopt when none came before `deadline`.
  std::optional<std::string> TakeBody(std::chrono::steady_clock::time_point deadline);
  nlohmann::json TakeMessage(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int to_server_ = -1;
  int from_server_ = -1;
  int errors_ = -1;
  std::string errors_read_;
  int next_id_ = 1;
  std::string received_;
  std::deque<nlohmann::json> kept_;
  int exit_code_ = -2;
};

// A request's params naming a place in `uri`.
nlohmann::json At(const std::string& uri, int64_t line, int64_t character);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_LSP_CLIENT_H_
