/*
 * Screens JSON text for nesting depth, parses it into an object and words its values for messages.
 * The depth scan works on the raw bytes and runs first, so text nested too deep never reaches the
 * parser. Parser exceptions are caught here and come back as false with `error` set.
 */
#include "tiled/json_document.h"

#include "tiled/messages.h"
#include "tiled/tiled_map.h"

namespace vell {
namespace {

using nlohmann::json;

constexpr size_t kMaxParseMessage = 200;

}  // namespace

bool JsonNestingWithin(std::string_view bytes, int limit) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (in_string) {
      if (c == '\\') {
        // Without this skip, the escaped quote in "a\"[" would end the string early and the
        // bracket after it would count as nesting.
        ++i;  // the escaped character, a quote perhaps
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, [[ passes and a third [ ends the scan.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

bool ParseJsonObject(std::string_view bytes, json& document, std::string& error) {
  if (!JsonNestingWithin(bytes, kMaxNesting)) {
    error = "its JSON nests arrays and objects more than " + std::to_string(kMaxNesting) +
            " deep, deeper than any Tiled file";
    return false;
  }
  try {
    // A throw leaves `document` as it was, but text such as [1] parses, so `document` already
    // holds the array when the object check refuses it.
    document = json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception& exception) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string what = exception.what();
    const size_t bracket = what.find("] ");
    if (bracket != std::string::npos) what.erase(0, bracket + 2);
    if (what.size() > kMaxParseMessage) what = Excerpt(what.substr(0, kMaxParseMessage)) + "…";
    error = "not JSON: " + what;
    return false;
  }
  if (!document.is_object()) {
    error = "its JSON is no object";
    return false;
  }
  return true;
}

std::string Described(const json& value) {
  if (value.is_string()) return Quoted(value.get_ref<const std::string&>());
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  if (value.is_binary()) return "binary data";
  return value.dump();  // a number, true, false or null: a few characters
}

std::string TextMember(const json& object, const char* key) {
  const auto it = object.find(key);
  // A member of another type counts as missing, so the caller cannot tell it from an absent or
  // empty string.
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace vell
