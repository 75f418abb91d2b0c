// The language server, in-process: the input is the raw byte stream an editor sends,
// cut into pieces whose sizes the first byte chooses. Whatever it holds, every message
// the server sends back must be one JSON-RPC 2.0 object, and nothing may crash or hang.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lsp/language_server.h"
#include "require.h"

namespace {

void CheckSent(const std::string& body) {
  const nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
  Require(message.is_object(), "each message sent is a JSON object");
  Require(message.value("jsonrpc", "") == "2.0", "each message sent is JSON-RPC 2.0");
  Require(message.contains("method") || message.contains("id"),
          "each message sent is a notification or a response");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 64 * 97;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  vell::lsp::LanguageServer server(CheckSent);
  for (size_t at = 0; at < stream.size() && !server.exited(); at += piece) {
    server.Feed(stream.substr(at, piece));
    if (server.HasPendingDiagnostics()) server.PublishPendingDiagnostics();
  }
  Require(server.exit_code() == 0 || server.exit_code() == 1, "exit code 0 or 1");
  return 0;
}
