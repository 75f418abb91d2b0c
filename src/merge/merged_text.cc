/*
 * Builds the merged text by appending, and keeps in open_in_ours_ whether a last line without a
 * line end may run on into ours' next bytes; Line and Raw close such a line first.
 */
#include "merge/merged_text.h"

#include "text/display_text.h"

namespace vell {

void MergedText::EndOpenLine() {
  if (!bytes_.empty() && bytes_.back() != '\n' && bytes_.back() != '\r') bytes_ += line_end_;
}

void MergedText::Line(std::string_view text, std::string_view end) {
  EndOpenLine();
  bytes_ += text;
  bytes_ += end;
  open_in_ours_ = true;
}

void MergedText::Ours(std::string_view bytes) {
  // Nothing written leaves open_in_ours_ as it was: it describes the last bytes in the buffer.
  if (bytes.empty()) return;
  if (!open_in_ours_) EndOpenLine();
  bytes_ += bytes;
  open_in_ours_ = true;
}

void MergedText::Raw(std::string_view bytes) {
  if (bytes.empty()) return;
  EndOpenLine();
  bytes_ += bytes;
  open_in_ours_ = false;
}

void MergedText::Conflict(int64_t offset, int column, std::string text) {
  conflicts_.push_back({offset, column, std::move(text)});
}

void MergedText::Note(int64_t offset, std::string text) {
  notes_.push_back({offset, 1, std::move(text)});
}

std::string Quoted(std::string_view text) { return "'" + DisplayText(text) + "'"; }

}  // namespace vell
