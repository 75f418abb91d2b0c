/*
 * Reads the map source through a buffer that Fill reloads from the file, or that holds a whole
 * text given at once. AtEnd and ReadLine both go through Fill, so they share its position, its end
 * state and its first error. The checked functions at the end turn that error into a fatal one.
 */
#include "runtime/map_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "runtime/ctrl_break.h"

namespace vell {
namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kEndOfData = 0x1A;
constexpr size_t kBufferSize = 64 * 1024;

bool EndsLine(unsigned char byte) { return byte == kCr || byte == kLf || byte == kEndOfData; }

}  // namespace

MapSource::~MapSource() {
  if (fd_ >= 0) ::close(fd_);
}

IoCode MapSource::Open(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoCodeFromErrno(errno, kIoAccessDenied);
  // The old file is closed only once the new one is open, so a failed Open leaves the current
  // source as it was.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  identity_ = IdentityOf(fd);
  buffer_.resize(kBufferSize);
  position_ = end_ = 0;
  buffer_start_ = 0;
  exhausted_ = false;
  error_ = kIoOk;
  return kIoOk;
}

void MapSource::OpenText(std::string bytes) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  identity_ = {};
  buffer_.assign(bytes.begin(), bytes.end());
  position_ = 0;
  end_ = buffer_.size();
  buffer_start_ = 0;
  exhausted_ = true;  // nothing more to read beyond the bytes given
  error_ = kIoOk;
}

void MapSource::OpenTextAt(std::string bytes, int64_t line, int64_t offset) {
  OpenText(std::move(bytes));
  // This must follow OpenText, which sets the start to 0.
  buffer_start_ = offset;
  line_number_ = line - 1;
  line_start_ = offset;
  line_length_ = 0;
}

bool MapSource::Fill() {
  if (position_ < end_) return true;
  if (exhausted_ || fd_ < 0) return false;
  for (;;) {
    // Ctrl-C while waiting for data (a pipe or a slow device), or while a line or the source
    // goes on and on, stops here.
    ThrowIfCtrlBreak();
    if (before_read_) before_read_();
    ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      // Adds the length of the used-up block before `end_` is replaced, so offset() runs on
      // without a jump: after a first block of 65536 bytes the next starts at 65536.
      buffer_start_ += static_cast<int64_t>(end_);
      position_ = 0;
      end_ = static_cast<size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // Set for a failure as well as for the end, so no later call reads the file again.
    exhausted_ = true;
    if (n < 0) error_ = IoCodeFromErrno(errno, kIoReadError);
    return false;
  }
}

bool MapSource::AtEnd() { return !Fill() || buffer_[position_] == kEndOfData; }

void MapSource::ReadLine(std::string& line) {
  line.clear();
  ++line_number_;
  line_start_ = offset();
  line_length_ = 0;
  while (Fill()) {
    const unsigned char* begin = buffer_.data() + position_;
    const unsigned char* end = buffer_.data() + end_;
    const unsigned char* stop = begin;
    while (stop != end && !EndsLine(*stop)) ++stop;
    // Room shrinks over several blocks and may reach 0. A line of 300 bytes keeps 255, while
    // `line_length_` and the position still count all 300.
    size_t room = kLineCapacity - line.size();
    size_t take = static_cast<size_t>(stop - begin);
    line_length_ += static_cast<int64_t>(take);
    line.append(reinterpret_cast<const char*>(begin), take < room ? take : room);
    position_ += static_cast<size_t>(stop - begin);
    if (stop == end) continue;
    unsigned char ender = *stop;
    // The 0x1A stays unread, so the next Fill finds it again and AtEnd stays true.
    if (ender == kEndOfData) return;
    ++position_;
    // The CR may be the last byte of a block; Fill then loads the next one, so a CR LF split
    // between two blocks still ends one line.
    if (ender == kCr && Fill() && buffer_[position_] == kLf) ++position_;
    return;
  }
}

void ReadLineChecked(MapSource& source, std::string& line, CheckSite site) {
  source.ReadLine(line);
  CheckIo(source.error(), site);
}

bool AtEndChecked(MapSource& source, CheckSite site) {
  const bool at_end = source.AtEnd();
  CheckIo(source.error(), site);
  return at_end;
}

}  // namespace vell
