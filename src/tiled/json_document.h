#ifndef VELL_TILED_JSON_DOCUMENT_H_
#define VELL_TILED_JSON_DOCUMENT_H_

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vell {

// The JSON files of Tiled (maps, tilesets, worlds), read as safely as their XML ones.

// Parses `bytes` into `document`, which must be an object. Refuses, before any parsing, a
// file whose arrays and objects nest more than kMaxNesting deep; a parser's message is
// shortened, as it may quote a long token of the file.
bool ParseJsonObject(std::string_view bytes, nlohmann::json& document, std::string& error);

// Whether the arrays and objects of `bytes`, read as JSON, nest at most `limit` deep.
// Where `bytes` is no JSON, what it says holds for the part a parser would read.
bool JsonNestingWithin(std::string_view bytes, int limit);

// A value as a message names it: a number or a literal as written, a string quoted (and
// shortened), an array or object by what it is, never dumped whole.
std::string Described(const nlohmann::json& value);

// The string member `key` of `object`, "" when it has none.
std::string TextMember(const nlohmann::json& object, const char* key);

}  // namespace vell

#endif  // VELL_TILED_JSON_DOCUMENT_H_
