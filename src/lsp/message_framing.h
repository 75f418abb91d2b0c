#ifndef VELL_LSP_MESSAGE_FRAMING_H_
#define VELL_LSP_MESSAGE_FRAMING_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vell::lsp {

// The largest message body the server takes, and the longest header line.
inline constexpr size_t kMaxContentLength = 16 << 20;
inline constexpr size_t kMaxHeaderLine = 1024;

// What the byte stream of an editor gave.
struct Frame {
  enum class Kind : uint8_t {
    kMessage,    // `body` is a whole message body
    kRefused,    // a message too large: nothing of it is kept, `problem` says why
    kBadHeader,  // a header without a usable Content-Length: `problem` says why
  };
  Kind kind;
  std::string body;
  std::string problem;
};

// Cuts a byte stream into messages framed by "Content-Length: N" headers, each header
// line ended by CR LF (a bare LF is taken too) and the header ended by an empty line.
// Memory stays bounded whatever the stream holds, and no length makes it wait: after a
// header whose length is above the limit the framer reads on at the next
// "Content-Length:" in the stream, wherever it stands (the body it skips is not waited
// for, and the next header may follow it on the same line); after a header it cannot
// use, at the next line that begins with "Content-Length:". One bad message costs only
// itself.
class MessageFramer {
 public:
  explicit MessageFramer(size_t max_content_length = kMaxContentLength)
      : max_content_length_(max_content_length) {}

  // Takes the next bytes of the stream; whole frames queue up for Take.
  void Feed(std::string_view bytes);
  bool HasFrame() const { return !frames_.empty(); }
  Frame Take();
  // True in the middle of a message: the stream ended early if it ends now.
  bool InMessage() const;
  // Drops the message being read and skips to the next line that begins with
  // "Content-Length:" (after memory ran out in the middle of a message).
  void Resync();

 private:
  enum class State : uint8_t { kHeader, kBody, kResync, kHunt };

  void HeaderLine(std::string_view line);
  void BadHeader(std::string problem);
  // Looks for "Content-Length:" in `bytes`; returns the bytes after it, or none.
  std::string_view Hunt(std::string_view bytes);

  size_t max_content_length_;
  State state_ = State::kHeader;
  std::string line_;             // the header line so far
  bool line_too_long_ = false;   // the line ran past kMaxHeaderLine
  bool header_started_ = false;  // a header line of this message was read
  bool has_length_ = false;
  bool header_bad_ = false;
  std::string header_problem_;
  uint64_t length_ = 0;
  uint64_t remaining_ = 0;  // of the body being read
  size_t hunted_ = 0;       // bytes of "content-length:" matched so far, in kHunt
  std::string body_;
  std::deque<Frame> frames_;
};

// The bytes of one message: its header and `body`.
std::string FrameMessage(std::string_view body);

}  // namespace vell::lsp

#endif  // VELL_LSP_MESSAGE_FRAMING_H_
