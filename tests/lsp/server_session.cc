/*
 * Drives a LanguageServer within the test process: each call is wrapped as a JSON-RPC message,
 * framed and fed in as bytes, and what the server sends is parsed into sent_. Request looks for
 * its response as soon as Feed returns, without waiting. Request and Diagnostics take out only the
 * messages they look for; the others stay queued for Take.
 */
#include "lsp/server_session.h"

#include <gtest/gtest.h>

#include "lsp/message_framing.h"

namespace vell::lsp::test {

using nlohmann::json;

// Both callbacks hold this, so the session must stay at one address while the server lives. sent_
// is declared after server_, so nothing may be sent before construction is over.
ServerSession::ServerSession()
    : server_([this](const std::string& body) { sent_.push_back(json::parse(body)); },
              [this](const std::string& line) { logged_.push_back(line); }) {}

json ServerSession::Initialize(const json& capabilities) {
  const json response = Request(
      "initialize", {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", capabilities}});
  Notify("initialized", json::object());
  return response.value("result", json());
}

void ServerSession::Notify(const std::string& method, const json& params) {
  Feed(FrameMessage(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump()));
}

json ServerSession::Request(const std::string& method, const json& params) {
  const int id = next_id_++;
  Feed(FrameMessage(
      json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump()));
  for (auto it = sent_.begin(); it != sent_.end(); ++it) {
    // A message with both an id and a method is a request from the server, whose own numbering may
    // coincide with ours, so it is left in the queue.
    if (it->contains("id") && (*it)["id"] == id && !it->contains("method")) {
      json response = std::move(*it);
      sent_.erase(it);
      return response;
    }
  }
  return nullptr;
}

json ServerSession::Result(const std::string& method, const json& params) {
  const json response = Request(method, params);
  // EXPECT does not stop the test: after a failure the caller goes on with null.
  EXPECT_TRUE(response.contains("result")) << method << ": " << response.dump();
  return response.value("result", json());
}

json ServerSession::Error(const std::string& method, const json& params) {
  const json response = Request(method, params);
  EXPECT_TRUE(response.contains("error")) << method << ": " << response.dump();
  return response.value("error", json());
}

void ServerSession::Open(const std::string& uri, const std::string& text, int64_t version) {
  Notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", uri}, {"languageId", "vellmap"}, {"version", version}, {"text", text}}}});
}

void ServerSession::Change(const std::string& uri, int64_t version,
                           const std::vector<json>& changes) {
  Notify("textDocument/didChange",
         {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", changes}});
}

json ServerSession::Diagnostics(const std::string& uri) {
  server_.PublishPendingDiagnostics();
  json found;
  for (auto it = sent_.begin(); it != sent_.end();) {
    // Responses have no method, hence the empty default. Each match is removed and overwrites the
    // one before, so the last one wins and older ones cannot turn up in a later call.
    if (it->value("method", "") == "textDocument/publishDiagnostics" &&
        (*it)["params"]["uri"] == uri) {
      found = (*it)["params"];
      it = sent_.erase(it);
    } else {
      ++it;
    }
  }
  return found;
}

std::deque<json> ServerSession::Take() { return std::exchange(sent_, {}); }

json ChangeOf(const json& range, const std::string& text) {
  return {{"range", range}, {"text", text}};
}

}  // namespace vell::lsp::test
