#ifndef VELL_CHECK_FIXES_H_
#define VELL_CHECK_FIXES_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "check/problem.h"
#include "runtime/map_source.h"
#include "text/command_words.h"
#include "text/text.h"

namespace vell {

// The edits of the fixes that the checker attaches to its problems. Each edit stays on
// the line its problem names; an inserted line goes before the line named.

// The line end that `line` has as a fix writes it: "\r\n" for CR LF, "\n" for a line end
// of one byte (whoever applies a fix to the file writes the line end the file has there),
// nothing when the line has none (the last line of a file).
std::string_view LineEndOf(const SourceLine& line);

// Inserts `lines`, each followed by `line_end`, at the start of line `before`.
Fix InsertLines(int64_t before, std::initializer_list<std::string_view> lines,
                std::string_view line_end, std::string title);

// Replaces bytes `begin` to `end` (excluded) of line `line` with `text`.
Fix Replace(int64_t line, int64_t begin, int64_t end, std::string text, std::string title);

// Removes the line `line` with its line end; nullopt for a line that holds no byte.
std::optional<Fix> RemoveLine(const SourceLine& line, std::string title);

// Replaces the command word at `word` of `text` (line `line`) by `keyword`, written in
// lower case where the designer wrote the word so: "replace 'WEAPN' with WEAPON".
Fix KeywordFix(int64_t line, std::string_view text, TextSpan word, std::string_view keyword);

}  // namespace vell

#endif  // VELL_CHECK_FIXES_H_
