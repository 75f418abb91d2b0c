#include "lsp/document_store.h"

#include <algorithm>
#include <utility>

#include "reading/outline_keeper.h"
#include "runtime/map_source.h"

namespace vell::lsp {

Document::Document(std::string uri, int64_t version, std::string text)
    : uri_(std::move(uri)), version_(version), text_(std::move(text)), lines_(text_) {}

const CheckResult& Document::Check() {
  if (!check_) {
    MapSource source;
    source.OpenText(text_);
    OutlineKeeper keeper;
    check_ = CheckMapSource(source, &keeper);
    outline_ = std::move(keeper.outline());
  }
  return *check_;
}

void Document::Replace(std::string text, int64_t version) {
  text_ = std::move(text);
  version_ = version;
  lines_ = LineTable(text_);
  check_.reset();
  outline_.reset();
}

void Document::Edit(int64_t begin, int64_t end, std::string_view with) {
  const auto size = static_cast<int64_t>(text_.size());
  begin = std::clamp<int64_t>(begin, 0, size);
  end = std::clamp<int64_t>(end, begin, size);
  text_.replace(static_cast<size_t>(begin), static_cast<size_t>(end - begin), with);
  lines_ = LineTable(text_);
  check_.reset();
  outline_.reset();
}

Document* DocumentStore::Open(const std::string& uri, int64_t version, std::string text) {
  auto found = documents_.find(uri);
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
