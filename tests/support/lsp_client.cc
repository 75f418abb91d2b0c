/*
 * Plays an editor towards a server process over pipes, with messages framed as the Language Server
 * Protocol has them. Bytes from the server pass through ReadMore into received_, leave it as whole
 * bodies through TakeBody, and become JSON in TakeMessage. Messages that ResponseTo or
 * DiagnosticsFor reads while waiting for another one go into kept_, where Next and DiagnosticsFor
 * look before they read more. exit_code_ stays -2 until WaitForExit has reaped the server, which
 * tells the destructor whether to kill it.
 */
#include "support/lsp_client.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "support/child_process.h"

namespace vell::test {

using nlohmann::json;

LspClient::LspClient(const std::string& program, bool errors) {
  ChildOptions options;
  options.pipe_input = true;
  options.pipe_errors = errors;
  const Child child = StartChild(program, {"--lsp"}, options);
  pid_ = child.pid;
  to_server_ = child.input;
  from_server_ = child.output;
  errors_ = child.errors;
  // Without this, a write to a server that has closed its input would end the whole test process;
  // now write fails and SendBytes throws.
  signal(SIGPIPE, SIG_IGN);
}

LspClient::~LspClient() {
  if (to_server_ >= 0) close(to_server_);
  if (from_server_ >= 0) close(from_server_);
  if (errors_ >= 0) close(errors_);
  if (exit_code_ == -2 && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void LspClient::SendBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(to_server_, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) throw std::runtime_error("the server takes no more input");
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
}

std::string LspClient::Framed(const json& message) {
  // The header counts bytes, not characters: an "é" in the body adds 2, and an empty object gives
  // "Content-Length: 2".
  const std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void LspClient::Notify(const std::string& method, const json& params) {
  SendBytes(Framed({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}));
}

int LspClient::SendRequest(const std::string& method, const json& params) {
  const int id = next_id_++;
  SendBytes(Framed({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}));
  return id;
}

bool LspClient::ReadMore(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // The time left is worked out afresh on each turn, so an interrupted call does not lengthen
    // the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{from_server_, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    char buffer[65536];
    const ssize_t got = read(from_server_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    received_.append(buffer, static_cast<size_t>(got));
    return true;
  }
}

std::optional<std::string> LspClient::TakeBody(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // A read may stop anywhere in a frame, so the search starts over after each one. For
    // "Content-Length: 2", the blank line and "{}", header_end is 17, the number starts at 16, the
    // body at 21, and 23 bytes are needed.
    const size_t header_end = received_.find("\r\n\r\n");
    if (header_end != std::string::npos) {
      const std::string header = received_.substr(0, header_end);
      const size_t field = header.find("Content-Length: ");
      if (field == std::string::npos) throw std::runtime_error("a header without Content-Length");
      const size_t length = std::stoul(header.substr(field + 16));
      if (received_.size() >= header_end + 4 + length) {
        std::string body = received_.substr(header_end + 4, length);
        // Only this frame goes; the start of the next one may already be behind it.
        received_.erase(0, header_end + 4 + length);
        return body;
      }
    }
    if (!ReadMore(deadline)) return std::nullopt;
  }
}

json LspClient::TakeMessage(std::chrono::steady_clock::time_point deadline) {
  const std::optional<std::string> body = TakeBody(deadline);
  return body ? json::parse(*body) : json();
}

// One deadline covers the whole series. Notifications read here are handed to the caller and not
// put into kept_, so Next and DiagnosticsFor will not see them.
std::vector<std::string> LspClient::BodiesUntilResponse(int id) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<std::string> bodies;
  for (;;) {
    std::optional<std::string> body = TakeBody(deadline);
    if (!body) return {};
    const bool notification = body->substr(0, 64).find("\"method\":") != std::string::npos;
    bodies.push_back(std::move(*body));
    if (notification) continue;
    const json message = json::parse(bodies.back());
    if (message.contains("id") && message["id"] == id) return bodies;
  }
}

json LspClient::Next(std::chrono::milliseconds limit) {
  if (!kept_.empty()) {
    json message = std::move(kept_.front());
    kept_.pop_front();
    return message;
  }
  return TakeMessage(std::chrono::steady_clock::now() + limit);
}

// kept_ is not searched: a response that an earlier wait for something else has read can only be
// had from Next.
json LspClient::ResponseTo(int id) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    json message = TakeMessage(deadline);
    if (message.is_null()) return nullptr;
    // The server numbers its own requests, so one of them may have the same id; its method tells
    // it from the response.
    if (message.contains("id") && message["id"] == id && !message.contains("method")) {
      return message;
    }
    kept_.push_back(std::move(message));
  }
}

json LspClient::Request(const std::string& method, const json& params) {
  return ResponseTo(SendRequest(method, params));
}

json LspClient::Initialize(const json& capabilities) {
  const json response = Request(
      "initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", capabilities}});
  // The protocol wants this only after the reply to initialize has come.
  Notify("initialized", json::object());
  return response.value("result", json());
}

json LspClient::DiagnosticsFor(const std::string& uri) {
  // The oldest kept one is taken and removed, so repeated calls give successive publications in
  // order of arrival.
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->value("method", "") == "textDocument/publishDiagnostics" &&
        (*it)["params"]["uri"] == uri) {
      json params = (*it)["params"];
      kept_.erase(it);
      return params;
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    json message = TakeMessage(deadline);
    if (message.is_null()) return nullptr;
    if (message.value("method", "") == "textDocument/publishDiagnostics" &&
        message["params"]["uri"] == uri) {
      return message["params"];
    }
    kept_.push_back(std::move(message));
  }
}

void LspClient::Open(const std::string& uri, const std::string& text, int version) {
  Notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", uri}, {"languageId", "vellmap"}, {"version", version}, {"text", text}}}});
}

std::string LspClient::ErrorsUntil(std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // errors_read_ holds what earlier calls read too, so text that has come before is found at once;
  // without an error pipe the result is empty.
  while (errors_ >= 0 && errors_read_.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{errors_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(errors_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    errors_read_.append(buffer, static_cast<size_t>(got));
  }
  return errors_read_;
}

int LspClient::WaitForExit() {
  // A process can be reaped only once, so its code is stored for later calls.
  if (exit_code_ != -2) return exit_code_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exit_code_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // exit_code_ stays -2 here, so a later call waits again and the destructor still kills the
  // server.
  return -1;
}

int LspClient::Finish() {
  // The server sees the end of its input; -1 keeps a second Finish and the destructor from closing
  // the descriptor again.
  if (to_server_ >= 0) {
    close(to_server_);
    to_server_ = -1;
  }
  return WaitForExit();
}

json At(const std::string& uri, int64_t line, int64_t character) {
  return {{"textDocument", {{"uri", uri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

}  // namespace vell::test
