#ifndef VELL_RUNTIME_MAP_SOURCE_H_
#define VELL_RUNTIME_MAP_SOURCE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/file_identity.h"
#include "runtime/io_code.h"

namespace vell {

// Where a line of the map source lies in its bytes.
struct SourceLine {
  int64_t number = 0;  // from 1
  int64_t start = 0;   // offset of its first byte
  int64_t length = 0;  // its bytes before the line end, all of them (also past 255)
  int64_t end = 0;     // offset after its line end (CR LF, CR or LF; none at the end)
};

// The map source, read line by line. A line ends at CR, CR LF or LF; at most 255 of its
// bytes are kept and the rest of the line is skipped. Byte 0x1A ends the data: it ends the
// line it stands in and is never consumed, so every read from there gives an empty line.
// Reading at the end gives an empty line and no error. The source counts the lines read:
// every ReadLine, also one at the end, advances the line number. A pending Ctrl-C request
// stops a read (BreakStop) before each read of the file, so a line or a source that never
// ends (a link to /dev/zero) can be stopped.
class MapSource {
 public:
  static constexpr size_t kLineCapacity = 255;

  MapSource() = default;
  MapSource(const MapSource&) = delete;
  MapSource& operator=(const MapSource&) = delete;
  ~MapSource();

  // Opens `path` for reading; returns the code of a failure (2, 3, 5 ...).
  IoCode Open(const std::string& path);
  // Reads `bytes` as the map source, as an editor holds it.
  void OpenText(std::string bytes);
  // Reads `bytes` as the rest of a map source from the start of its line `line`, which is
  // at `offset` of the whole: lines and offsets are counted as in the whole source.
  void OpenTextAt(std::string bytes, int64_t line, int64_t offset);

  // `hook` is called before every read of the file, which may wait for its data (a pipe, a
  // slow disk): what the run has drawn can be shown first.
  void SetBeforeRead(std::function<void()> hook) { before_read_ = std::move(hook); }

  // The open file, for its identity and its lock; not known, and -1, for a text.
  const FileIdentity& identity() const { return identity_; }
  int descriptor() const { return fd_; }

  // The end-of-file test: true when no data is left or the next byte is 0x1A. A read that
  // fails leaves no data either: the test is then true and error() tells why.
  bool AtEnd();

  // Reads the next line into `line`, replacing its content.
  void ReadLine(std::string& line);

  // The code of the first read that failed, or 0. A failure is final.
  IoCode error() const { return error_; }

  // Lines read so far; the number of the line read last.
  int64_t line_number() const { return line_number_; }

  // Where the line read last lies in the source: the offset of its first byte, and its
  // length in full, before it was cut to 255 bytes. Its line end follows it and ends
  // at offset().
  int64_t line_start() const { return line_start_; }
  int64_t line_length() const { return line_length_; }
  SourceLine last_line() const { return {line_number_, line_start_, line_length_, offset()}; }
  // Bytes of the source consumed so far.
  int64_t offset() const { return buffer_start_ + static_cast<int64_t>(position_); }

 private:
  // Makes at least one unread byte available; false at the end of the data or on failure.
  bool Fill();

  int fd_ = -1;
  FileIdentity identity_;
  std::function<void()> before_read_;
  std::vector<unsigned char> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  int64_t buffer_start_ = 0;  // the offset of buffer_[0] in the source
  bool exhausted_ = false;
  IoCode error_ = kIoOk;
  int64_t line_number_ = 0;
  int64_t line_start_ = 0;
  int64_t line_length_ = 0;
};

// Reads a line where a failed read is a fatal error at `site`.
void ReadLineChecked(MapSource& source, std::string& line, CheckSite site);
// The end-of-file test where a failed read is a fatal error at `site`.
bool AtEndChecked(MapSource& source, CheckSite site);

}  // namespace vell

#endif  // VELL_RUNTIME_MAP_SOURCE_H_
