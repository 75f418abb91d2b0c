/*
 * Reads typed members out of a request's JSON params and throws BadParams at the first one that
 * does not fit. The typed readers all go through Member, so a missing member and a wrong type are
 * told apart in the message.
 */
#include "lsp/request_params.h"

#include <cstdint>

namespace vell::lsp {

using nlohmann::json;

// The result refers into `object`, which must outlive it.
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
  // Values above INT64_MAX are held as unsigned; without this, 9223372036854775808 would come out
  // negative.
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

}  // namespace vell::lsp
