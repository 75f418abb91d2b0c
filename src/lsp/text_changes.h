#ifndef VELL_LSP_TEXT_CHANGES_H_
#define VELL_LSP_TEXT_CHANGES_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lsp/text_positions.h"

namespace vell::lsp {

// One change of a document as the editor sends it: `range` of the text (as the changes
// before it left the text) replaced by `text`, or the whole text where there is no range.
struct TextChange {
  std::optional<Range> range;
  std::string text;
};

// How long a piece of a line grows while many changes are made (tests make it short).
inline constexpr size_t kPieceBytes = 1024;

// The text after `changes`, made one after the other to `text`, whose lines are `lines`.
// A position past a line's end is its end and a line past the last the end of the text;
// a range whose end is before its start is empty. nullopt when the text is longer than
// `max_bytes` after one of the changes. Each change costs about the lines it touches,
// never the whole text: a didChange of thousands of changes to a large document costs
// little more than one, and no table of lines is made until the caller makes one of the
// result.
std::optional<std::string> TextAfterChanges(std::string_view text, const LineTable& lines,
                                            std::span<const TextChange> changes,
                                            PositionEncoding encoding, size_t max_bytes,
                                            size_t piece_bytes = kPieceBytes);

}  // namespace vell::lsp

#endif  // VELL_LSP_TEXT_CHANGES_H_
