/*
 * Holds the texts open in the editor and puts off their reading until an answer needs it. Replace
 * only compares the old and new text, notes the stretch that changed and drops the last check; the
 * next Check or Outline hands that stretch to the block reading. DocumentStore owns the documents
 * by URI, so a pointer from Open or Find lasts until that URI is closed or opened again.
 */
#include "lsp/document_store.h"

#include <algorithm>
#include <utility>

namespace vell::lsp {

// The change {0, 0} spares no byte at either end, so the first reading covers the whole text.
// lines_ is built from text_, which has to stay declared before it.
Document::Document(std::string uri, int64_t version, std::string text)
    : uri_(std::move(uri)),
      version_(version),
      text_(std::move(text)),
      lines_(text_),
      changed_(Change{0, 0}) {}

void Document::Read() {
  if (!changed_) return;
  reading_.Update(text_, lines_, changed_->begin, changed_->unchanged_end);
  changed_.reset();
}

const CheckResult& Document::Check() {
  if (!check_) {
    Read();
    check_ = reading_.Check();
  }
  return *check_;
}

const LevelOutline& Document::Outline() {
  Read();
  return reading_.Outline();
}

namespace {

// How many bytes `a` and `b` begin with alike, and, of the rest, how many they end with
// alike; compared a stretch at a time, as most of a large text is the same after a
// keystroke.
std::pair<size_t, size_t> SameEnds(std::string_view a, std::string_view b) {
  constexpr size_t kStretch = 4096;
  const size_t shorter = std::min(a.size(), b.size());
  size_t begin = 0;
  while (begin + kStretch <= shorter && a.compare(begin, kStretch, b, begin, kStretch) == 0) {
    begin += kStretch;
  }
  while (begin < shorter && a[begin] == b[begin]) ++begin;
  size_t end = 0;
  // Keeps the two ends from overlapping: for "aaa" and "aa" begin is 2, room is 0 and end stays 0.
  const size_t room = shorter - begin;
  while (end + kStretch <= room && a.compare(a.size() - end - kStretch, kStretch, b,
                                             b.size() - end - kStretch, kStretch) == 0) {
    end += kStretch;
  }
  while (end < room && a[a.size() - 1 - end] == b[b.size() - 1 - end]) ++end;
  return {begin, end};
}

}  // namespace

void Document::Replace(std::string text, int64_t version) {
  // What changed: all but the bytes the old and the new text begin and end with.
  const auto [begin, end] = SameEnds(text_, text);
  // Changes pile up until the next reading, so the smaller of each end is kept: {100, 50} then
  // {300, 20} gives {100, 20}.
  changed_ = changed_
                 ? Change{std::min(changed_->begin, begin), std::min(changed_->unchanged_end, end)}
                 : Change{begin, end};
  text_ = std::move(text);
  version_ = version;
  // Takes this replacement's own ends, not the merged ones, as the old table fits the text just
  // replaced.
  lines_ = LineTable(lines_, text_, begin, end);
  check_.reset();
}

Document* DocumentStore::Open(const std::string& uri, int64_t version, std::string text) {
  auto found = documents_.find(uri);
  // The limit counts for a new URI alone; one already open can be opened again in a full store.
  if (found == documents_.end() && documents_.size() >= kMaxDocuments) return nullptr;
  auto document = std::make_unique<Document>(uri, version, std::move(text));
  Document* held = document.get();
  documents_[uri] = std::move(document);
  return held;
}

Document* DocumentStore::Find(const std::string& uri) {
  const auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : found->second.get();
}

void DocumentStore::Close(const std::string& uri) { documents_.erase(uri); }

size_t DocumentStore::RoomFor(const std::string& uri) const {
  size_t others = 0;
  for (const auto& [held, document] : documents_) {
    if (held != uri) others += document->text().size();
  }
  // The test keeps the unsigned difference from wrapping. With 14 MiB in the others 2 MiB remain;
  // with 10 MiB the bound of 4 MiB holds.
  return others >= kMaxHeldBytes ? 0 : std::min(kMaxDocumentBytes, kMaxHeldBytes - others);
}

std::vector<std::string> DocumentStore::Uris() const {
  std::vector<std::string> uris;
  for (const auto& [uri, document] : documents_) uris.push_back(uri);
  return uris;
}

std::string FileNameOf(std::string_view uri) {
  const size_t slash = uri.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? uri : uri.substr(slash + 1);
  if (const size_t query = name.find_first_of("?#"); query != std::string_view::npos) {
    name = name.substr(0, query);
  }
  // Percent-escapes, as a URI writes blanks and other bytes of a file name.
  std::string decoded;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto hex = [](char c) {
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                    : -1;
    };
    // An escape needs two hex digits: "A%20B" becomes "A B", while the '%' of "50%" stays. The cut
    // at '?' and '#' came first, so "%3F" can put a '?' in the name.
    if (name[i] == '%' && i + 2 < name.size() && hex(name[i + 1]) >= 0 && hex(name[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(name[i + 1]) * 16 + hex(name[i + 2]));
      i += 2;
    } else {
      decoded += name[i];
    }
  }
  return decoded.empty() ? std::string("untitled") : decoded;
}

}  // namespace vell::lsp
