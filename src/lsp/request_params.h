#ifndef VELL_LSP_REQUEST_PARAMS_H_
#define VELL_LSP_REQUEST_PARAMS_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/text_positions.h"

namespace vell::lsp {

// Params that do not have the shape their method needs. A request is answered with
// InvalidParams and the message; a notification with bad params is dropped.
struct BadParams {
  std::string message;
};

// A request that the server refuses as it stands: answered with the error `code` (one of
// protocol::ErrorCode) and `message`.
struct RequestRefused {
  int code;
  std::string message;
};

// The members of a request's params, each of the type the method needs: BadParams when
// `object` is no object, has no such member, or one of another type.
const nlohmann::json& Member(const nlohmann::json& object, const char* name);
std::string StringOf(const nlohmann::json& object, const char* name);
// An integer member; one above the range of int64_t counts as its largest value.
int64_t IntegerOf(const nlohmann::json& object, const char* name);
// The URI of params.textDocument.
std::string UriOf(const nlohmann::json& params);
// A position {line, character}: BadParams also for a negative one.
Position PositionOf(const nlohmann::json& object);

}  // namespace vell::lsp

#endif  // VELL_LSP_REQUEST_PARAMS_H_
