#ifndef VELL_TESTS_LSP_MARKED_TEXT_H_
#define VELL_TESTS_LSP_MARKED_TEXT_H_

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/text_positions.h"

namespace vell::lsp::test {

// The marks a test writes into a map source: "‸" where the cursor stands, and "⟦" "⟧"
// around a stretch that an answer must name. Neither is a glyph of a grid.
inline constexpr std::string_view kCursor = "\u2038";
inline constexpr std::string_view kOpen = "\u27E6";
inline constexpr std::string_view kClose = "\u27E7";

// A map source written with marks: the text without them, and the editor's positions of
// the marks, counted here on their own (in UTF-8 bytes, UTF-16 units or characters) so
// that the server's counting is tested, not restated.
class MarkedText {
 public:
  explicit MarkedText(std::string_view marked);

  const std::string& text() const { return text_; }
  // The position of the `i`th cursor mark, and the params of a request there.
  nlohmann::json Cursor(size_t i = 0, PositionEncoding encoding = PositionEncoding::kUtf16) const;
  nlohmann::json At(const std::string& uri, size_t i = 0,
                    PositionEncoding encoding = PositionEncoding::kUtf16) const;
  // The range of the `i`th pair of range marks, in the order of their opening marks (a
  // range may hold others).
  nlohmann::json Range(size_t i = 0, PositionEncoding encoding = PositionEncoding::kUtf16) const;
  size_t cursors() const { return cursors_.size(); }
  size_t ranges() const { return ranges_.size(); }

 private:
  struct Place {
    int64_t line;
    std::string before;  // the bytes of its line before it
  };
  nlohmann::json PositionJson(const Place& place, PositionEncoding encoding) const;

  std::string text_;
  std::vector<Place> cursors_;
  std::vector<std::pair<Place, Place>> ranges_;
};

// The editor's column at the end of `bytes`, the start of a line, in `encoding`.
int64_t ColumnsIn(std::string_view bytes, PositionEncoding encoding);

// A row of a grid, padded with `fill` to 100 bytes; marks take no room.
std::string Row(std::string_view marked, char fill = 'G');
// A grid block: its header, the given rows (padded as Row does), then rows of `fill` up to
// `count` rows; CR LF after every line.
std::string Grid(std::string_view header, const std::vector<std::string>& rows = {},
                 int count = 100, char fill = 'G');

}  // namespace vell::lsp::test

#endif  // VELL_TESTS_LSP_MARKED_TEXT_H_
