#ifndef VELL_LSP_DOCUMENT_STORE_H_
#define VELL_LSP_DOCUMENT_STORE_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/map_check.h"
#include "lsp/block_reading.h"
#include "lsp/text_positions.h"
#include "reading/level_outline.h"

namespace vell::lsp {

// The largest map source the server holds, how many it holds at once, and how many bytes
// of map sources in all. What the reading of a document keeps (its outline, the events
// of each block) is some 40 to 70 times its text at the worst, so the bytes in all bound
// the server's memory, whatever its editor opens, to about a gigabyte.
inline constexpr size_t kMaxDocumentBytes = 4 << 20;
inline constexpr size_t kMaxDocuments = 64;
inline constexpr size_t kMaxHeldBytes = 16 << 20;

// A map source open in the editor: its text as the bytes the editor will save, and what
// the check of exactly those bytes found.
class Document {
 public:
  Document(std::string uri, int64_t version, std::string text);

  const std::string& uri() const { return uri_; }
  int64_t version() const { return version_; }
  const std::string& text() const { return text_; }
  const LineTable& lines() const { return lines_; }
  std::string_view Line(int64_t index) const { return lines_.Line(text_, index); }

  // The check of the text, made the first time it is asked for after a change. The text
  // is read again only from the block that a change touched (BlockReading).
  const CheckResult& Check();
  // The outline of the same reading.
  const LevelOutline& Outline();
  // How many blocks the last reading read, of how many (for the tests).
  size_t blocks_read() const { return reading_.blocks_read(); }
  size_t blocks() const { return reading_.blocks(); }

  // The text as the editor's changes left it, and its version.
  void Replace(std::string text, int64_t version);

  // What was published last of the document's diagnostics: each diagnostic's JSON by
  // what it says, so that a diagnostic the next check finds again is not made again,
  // and the list as sent, so that the same list is not sent again.
  struct Published {
    std::unordered_map<std::string, std::string> json_of;
    std::vector<std::string> diagnostics;
    bool sent = false;
  };
  Published& published() { return published_; }
  // The next diagnostics are published even where they are those published last.
  void ForgetPublished() { published_.sent = false; }

  // The editor's position of byte `byte` of map-source line `line` (from 1).
  Position PositionOf(int64_t line, int64_t byte, PositionEncoding encoding,
                      bool after = false) const {
    return lsp::PositionOf(text_, lines_, line - 1, byte, encoding, after);
  }

 private:
  // The bytes that changed since the text was last read: from `begin` to the
  // `unchanged_end` bytes at its end.
  struct Change {
    size_t begin;
    size_t unchanged_end;
  };
  void Read();

  std::string uri_;
  int64_t version_;
  std::string text_;
  LineTable lines_;
  BlockReading reading_;
  std::optional<Change> changed_;  // nullopt: read as it is
  std::optional<CheckResult> check_;
  Published published_;
};

// The open documents, by URI.
class DocumentStore {
 public:
  // Opens (or reopens) `uri`; nullptr when the store holds kMaxDocuments others already.
  Document* Open(const std::string& uri, int64_t version, std::string text);
  Document* Find(const std::string& uri);
  void Close(const std::string& uri);
  // How long the text of `uri` may be: kMaxDocumentBytes, or less where the other
  // documents hold most of kMaxHeldBytes.
  size_t RoomFor(const std::string& uri) const;
  std::vector<std::string> Uris() const;

 private:
  std::map<std::string, std::unique_ptr<Document>> documents_;
};

// The file name of a document's URI, for messages: "LEV1.MAP" of "file:///levels/LEV1.MAP".
std::string FileNameOf(std::string_view uri);

}  // namespace vell::lsp

#endif  // VELL_LSP_DOCUMENT_STORE_H_
