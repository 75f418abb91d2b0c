/*
 * Offers the command words that fit the place of the cursor. CompletionAt takes the line up to the
 * cursor, gives up once the first word is over, has CommandPlaceAt find in the outline which block
 * the line is in, and filters that place's words by what is typed. An empty array is the answer
 * where no command is due.
 */
#include "lsp/completion.h"

#include <optional>
#include <string>

#include "lsp/keyword_help.h"
#include "lsp/protocol.h"
#include "lsp/protocol_places.h"
#include "text/command_words.h"
#include "text/text.h"

namespace vell::lsp {
namespace {

using Place = LevelOutline::KeywordPlace;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }

// Where a command would be read on line `line`; nullopt where the line is no command line
// (a grid row, a name line of a city or a store).
std::optional<Place> CommandPlaceAt(const LevelOutline& outline, int64_t line) {
  if (outline.GridRowAt(line)) return std::nullopt;
  const LevelOutline::City* city = outline.CityAt(line);
  if (!city || line == city->line) return Place::kTopLevel;
  if (line == city->name_line || (city->bar_line != 0 && line == city->bar_line + 1)) {
    return std::nullopt;
  }
  for (const LevelOutline::Store& store : city->stores) {
    if (line <= store.line) continue;
    if (store.end_line != 0 && line > store.end_line) continue;
    if (line == store.line + 1) return std::nullopt;  // its name
    return Place::kStore;
  }
  return Place::kCity;
}

}  // namespace

nlohmann::json CompletionAt(Document& document, Position position, PositionEncoding encoding) {
  const LevelOutline& outline = document.Outline();
  const SourcePoint point = PointAt(document, position, encoding);
  nlohmann::json items = nlohmann::json::array();
  const std::string_view line = document.Line(position.line);
  const std::string_view before = line.substr(0, static_cast<size_t>(point.byte));
  size_t start = 0;
  while (start < before.size() && (before[start] == ' ' || before[start] == '\t')) ++start;
  const std::string_view typed = before.substr(start);
  // Also gives up on a ';' at the very start, which the loop above does not skip.
  for (char c : typed) {
    if (IsSeparator(c)) return items;  // past the first word
  }
  const std::optional<Place> place = CommandPlaceAt(outline, point.line);
  if (!place) return items;
  const std::string upper = UpperCase(typed);
  // Needs a small letter and no capital: in a store "it" gets "item", while "It" gets "ITEM".
  const bool lower = typed.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string_view::npos &&
                     typed.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
  for (const std::string_view keyword : CommandWordsAt(*place)) {
    if (!keyword.starts_with(upper)) continue;
    std::string label(keyword);
    if (lower) {
      // Right for A to Z alone; a '1' in a keyword would become 'Q'.
      for (char& c : label) c = static_cast<char>(c - 'A' + 'a');
    }
    items.push_back({{"label", label},
                     {"kind", protocol::kCompletionKeyword},
                     {"detail", HelpOf(keyword, *place)}});
  }
  return items;
}

}  // namespace vell::lsp
