/*
 * Turns the outline's words and grid cells into the semantic tokens of the protocol. Tokens are
 * gathered in bytes, words first and then the grids row by row, sorted into text order, and
 * finally converted to the editor's columns and written as differences from the token before. The
 * type numbers are indexes into the legend, so SemanticTokenLegend and TypeOfCell must keep the
 * same order.
 */
#include "lsp/semantic_tokens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "area/cell_kind.h"
#include "lsp/protocol.h"
#include "lsp/protocol_places.h"

namespace vell::lsp {
namespace {

// A kind's token type name: its name without blanks ("kind 15" is "kind15").
std::string TypeName(std::string_view name) {
  std::string type;
  for (char c : name) {
    if (c != ' ') type += c;
  }
  return type;
}

// Treasure is tested before the table because it has a type of its own, after all the kinds: with
// 10 kinds they take 3 to 12 and treasure 13. A kind that the table lacks gives -1, and no token.
int TypeOfCell(MapCell cell) {
  const std::span<const KindInfo> kinds = CellKinds();
  if (cell == kTreasureCell) return protocol::kTokenFirstKind + static_cast<int>(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].kind == cell.kind) return protocol::kTokenFirstKind + static_cast<int>(i);
  }
  return -1;
}

struct Token {
  int64_t line;  // from 0
  int64_t begin;
  int64_t end;  // bytes of the line
  int type;
};

}  // namespace

nlohmann::json SemanticTokenLegend() {
  nlohmann::json types = nlohmann::json::array();
  for (const std::string_view type : protocol::kTokenWordTypes) types.push_back(type);
  for (const KindInfo& kind : CellKinds()) types.push_back(TypeName(kind.name));
  types.push_back(TypeName(TreasureInfo().name));
  return {{"tokenTypes", types}, {"tokenModifiers", nlohmann::json::array()}};
}

nlohmann::json SemanticTokensOf(Document& document, PositionEncoding encoding) {
  const LevelOutline& outline = document.Outline();
  std::vector<Token> tokens;
  for (const LevelOutline::Word& word : outline.words) {
    const int type = word.role == LevelOutline::WordRole::kKeyword  ? protocol::kTokenKeyword
                     : word.role == LevelOutline::WordRole::kNumber ? protocol::kTokenNumber
                                                                    : protocol::kTokenName;
    tokens.push_back({word.line - 1, word.begin, word.end, type});
  }
  for (const GridBlock& grid : outline.grids) {
    for (int row = 1; row <= grid.row_count(); ++row) {
      const int64_t line = grid.line() + row - 1;  // from 0
      const auto columns =
          std::min<int64_t>(static_cast<int64_t>(document.Line(line).size()), AreaGrid::kColumns);
      for (int64_t begin = 0; begin < columns;) {
        const int type = TypeOfCell(grid.CellAt(row, static_cast<int>(begin + 1)));
        // Extends the run while the type stays the same: types 3, 3, 5 give bytes 0 to 2 and 2 to
        // 3. A run holds at least one byte, so the loop always advances.
        int64_t end = begin + 1;
        while (end < columns && TypeOfCell(grid.CellAt(row, static_cast<int>(end + 1))) == type) {
          ++end;
        }
        if (type >= 0) tokens.push_back({line, begin, end, type});
        begin = end;
      }
    }
  }
  // The differences below need text order, and words and grids were gathered separately.
  std::sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) {
    return a.line != b.line ? a.line < b.line : a.begin < b.begin;
  });

  std::vector<int64_t> data;
  data.reserve(tokens.size() * 5);
  int64_t previous_line = 0;
  int64_t previous_start = 0;
  int64_t previous_end = -1;  // on the same line, so tokens never overlap
  for (const Token& token : tokens) {
    if (token.line < 0 || token.line >= document.lines().size()) continue;
    const std::string_view line = document.Line(token.line);
    const int64_t start = ColumnOfByte(line, token.begin, encoding);
    const int64_t end = ColumnOfByte(line, token.end, encoding, /*after=*/true);
    // Widening to whole characters can make neighbours overlap: when the two bytes of one
    // character give different kinds, the first token takes the character and the second is
    // dropped.
    if (token.line == previous_line && start < previous_end) continue;
    if (end <= start) continue;
    data.push_back(token.line - previous_line);
    data.push_back(token.line == previous_line ? start - previous_start : start);
    data.push_back(end - start);
    data.push_back(token.type);
    data.push_back(0);
    // Moved only by tokens that were written, since the editor adds each difference to the last
    // token it received.
    previous_line = token.line;
    previous_start = start;
    previous_end = end;
  }
  return {{"data", data}};
}

}  // namespace vell::lsp
