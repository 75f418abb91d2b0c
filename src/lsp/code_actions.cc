/*
 * Builds the fixes an editor can offer for a range, as JSON that holds the edits themselves.
 * CodeActionsFor turns the range into byte points, makes a quick fix for each fixable problem that
 * touches it, then asks ApplyFixes which fixes of the whole document go together. Both kinds pass
 * through WorkspaceEdit and TextEditJson, which turn byte places into the editor's columns and
 * suit the line ends to the document.
 */
#include "lsp/code_actions.h"

#include <tuple>

#include "check/fix_apply.h"
#include "lsp/diagnostics.h"
#include "lsp/protocol.h"
#include "lsp/protocol_places.h"

namespace vell::lsp {
namespace {

using nlohmann::json;

bool Wanted(std::string_view kind, const std::optional<std::vector<std::string>>& only) {
  if (!only) return true;
  for (const std::string& wanted : *only) {
    // Equality is tested first, so a prefix is shorter than the kind and the index stays inside
    // it. "source" admits "source.fixAll", "sour" does not, and an empty list admits nothing.
    if (kind == wanted || (kind.starts_with(wanted) && kind[wanted.size()] == '.')) return true;
  }
  return false;
}

// `text` with the line ends of line `line` of the document: a fix writes "\r\n" or "\n",
// and a map source of CR lines takes "\r".
std::string WithLineEndsOf(const Document& document, int64_t line, std::string text) {
  const LineTable& lines = document.lines();
  const int64_t index = std::clamp<int64_t>(line - 1, 0, lines.size() - 1);
  const int64_t end = lines.Start(index) + static_cast<int64_t>(document.Line(index).size());
  // Only a lone '\r' after the line asks for a change; at the end of the text, or before '\n' or
  // "\r\n", the fix's text stays as it is.
  if (end >= static_cast<int64_t>(document.text().size()) || document.text()[end] != '\r' ||
      (end + 1 < static_cast<int64_t>(document.text().size()) &&
       document.text()[end + 1] == '\n')) {
    return text;
  }
  std::string cr;
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops the '\r' of a pair, as its '\n' becomes the '\r': "A\r\nB\n" turns into "A\rB\r".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    cr += text[i] == '\n' ? '\r' : text[i];
  }
  return cr;
}

json TextEditJson(const Document& document, const TextEdit& edit, PositionEncoding encoding) {
  const Position start = document.PositionOf(edit.line, edit.begin, encoding);
  const Position end = document.PositionOf(edit.end_line, edit.end, encoding, /*after=*/true);
  return {{"range", {{"start", PositionJson(start)}, {"end", PositionJson(end)}}},
          {"newText", WithLineEndsOf(document, edit.line, edit.text)}};
}

json WorkspaceEdit(const Document& document, const std::vector<const TextEdit*>& edits,
                   PositionEncoding encoding) {
  json changes = json::array();
  for (const TextEdit* edit : edits) changes.push_back(TextEditJson(document, *edit, encoding));
  // A pair that begins with a string becomes an object member, so the URI is the key of the edit
  // array.
  return {{"changes", {{document.uri(), std::move(changes)}}}};
}

// Whether the problem's place touches the stretch from `start` to `end`, both included,
// so that a cursor just after a word still finds the problem of the word.
bool Touches(const Problem& problem, SourcePoint start, SourcePoint end) {
  const SourcePlace& place = problem.place;
  // Points compare by line, then by byte. A word at bytes 4 to 8 is found with the cursor at 4 or
  // at 8, but not at 9.
  return std::tie(place.line, place.begin) <= std::tie(end.line, end.byte) &&
         std::tie(start.line, start.byte) <= std::tie(place.line, place.end);
}

}  // namespace

json CodeActionsFor(const Document& document, std::span<const Problem> problems, const Range& range,
                    const std::optional<std::vector<std::string>>& only,
                    PositionEncoding encoding) {
  json actions = json::array();
  const SourcePoint start = PointAt(document, range.start, encoding);
  const SourcePoint end = PointAt(document, range.end, encoding);
  std::vector<const Problem*> fixed;
  for (const Problem& problem : problems) {
    if (!problem.fix) continue;
    // Collected before the filters below, as the fix for all reaches beyond the range.
    fixed.push_back(&problem);
    if (!Wanted(protocol::kQuickFix, only) || !Touches(problem, start, end)) continue;
    std::vector<const TextEdit*> edits;
    for (const TextEdit& edit : problem.fix->edits) edits.push_back(&edit);
    actions.push_back({{"title", problem.fix->title},
                       {"kind", protocol::kQuickFix},
                       {"diagnostics", {DiagnosticJson(document, problem, encoding)}},
                       {"isPreferred", true},
                       {"edit", WorkspaceEdit(document, edits, encoding)}});
  }
  if (fixed.empty() || !Wanted(protocol::kSourceFixAll, only)) return actions;
  // The fixes that --fix would apply together: each whole, none over another.
  std::vector<const TextEdit*> all;
  // Only the list of applied problems is used, and the title counts these: of five fixes with one
  // left out it says 4.
  const std::vector<const Problem*> applied = ApplyFixes(document.text(), fixed).applied;
  for (const Problem* problem : applied) {
    for (const TextEdit& edit : problem->fix->edits) all.push_back(&edit);
  }
  if (applied.empty()) return actions;
  actions.push_back({{"title", applied.size() == 1 ? std::string("apply the one certain fix")
                                                   : "apply the " + std::to_string(applied.size()) +
                                                         " certain fixes"},
                     {"kind", protocol::kSourceFixAll},
                     {"edit", WorkspaceEdit(document, all, encoding)}});
  return actions;
}

json CodeActionsAt(Document& document, const Range& range,
                   const std::optional<std::vector<std::string>>& only, PositionEncoding encoding) {
  // The span looks into the check the document keeps, which lasts until its text is replaced.
  return CodeActionsFor(document, document.Check().problems, range, only, encoding);
}

}  // namespace vell::lsp
