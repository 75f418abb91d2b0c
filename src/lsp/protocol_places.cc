/*
 * Converts between the editor's positions, with lines from 0 and columns in the session's
 * encoding, and the places of the reading, with lines from 1 and bytes. PointAt leads inward;
 * outward, LocationJson builds on RangeJson, which builds on PositionJson.
 */
#include "lsp/protocol_places.h"

namespace vell::lsp {

SourcePoint PointAt(const Document& document, Position position, PositionEncoding encoding) {
  const std::string_view line = document.Line(position.line);
  return {position.line + 1, ByteOfColumn(line, position.character, encoding)};
}

nlohmann::json PositionJson(Position position) {
  return {{"line", position.line}, {"character", position.character}};
}

nlohmann::json RangeJson(const Document& document, const SourcePlace& place,
                         PositionEncoding encoding) {
  const Position start = document.PositionOf(place.line, place.begin, encoding);
  // With `after`, an end inside a character moves to that character's end instead of its start.
  Position end = document.PositionOf(place.line, place.end, encoding, /*after=*/true);
  // Keeps the range from running backwards: it becomes empty at its start.
  if (end.line == start.line && end.character < start.character) end = start;
  return {{"start", PositionJson(start)}, {"end", PositionJson(end)}};
}

nlohmann::json LocationJson(const Document& document, const SourcePlace& place,
                            PositionEncoding encoding) {
  return {{"uri", document.uri()}, {"range", RangeJson(document, place, encoding)}};
}

SourcePlace WholeLineOf(const Document& document, int64_t line) {
  return {line, 0, static_cast<int64_t>(document.Line(line - 1).size())};
}

}  // namespace vell::lsp
