/*
 * Turns chunks of a byte stream, cut at arbitrary points, into a queue of frames. Feed hands each
 * stretch of bytes to the code for the current state: header text gathers in line_ until its LF
 * and goes to HeaderLine, body bytes are counted off against remaining_, and Hunt scans for the
 * next length field after a refused message. All progress lives in members, so a message may span
 * several Feed calls. Take removes finished frames in stream order.
 */
#include "lsp/message_framing.h"

#include <algorithm>

namespace vell::lsp {
namespace {

constexpr std::string_view kLengthField = "content-length:";

// Only `line` is folded to lower case, so `field` must already be in lower case to match.
bool StartsWithField(std::string_view line, std::string_view field) {
  if (line.size() < field.size()) return false;
  for (size_t i = 0; i < field.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != field[i]) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

// The first problem of a header is the one reported; later ones leave the text alone.
void MessageFramer::BadHeader(std::string problem) {
  if (!header_bad_) header_problem_ = std::move(problem);
  header_bad_ = true;
}

void MessageFramer::HeaderLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (state_ == State::kResync) {
    if (!StartsWithField(line, kLengthField)) return;
    state_ = State::kHeader;
  }
  // This must come before the test for an empty line: Feed has cleared the overlong line, which
  // would otherwise look like the end of the header.
  if (line_too_long_) {
    BadHeader("a header line longer than " + std::to_string(kMaxHeaderLine) + " bytes");
    header_started_ = true;
    return;
  }
  if (!line.empty()) {
    header_started_ = true;
    if (StartsWithField(line, kLengthField)) {
      const std::string_view value = Trimmed(line.substr(kLengthField.size()));
      // Eighteen digits always fit; a longer number is no length a client sends.
      const bool digits =
          !value.empty() && value.size() <= 18 &&
          std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!digits) {
        BadHeader("a Content-Length that is no number of bytes");
        return;
      }
      length_ = 0;
      // For "120", length_ goes 0, 1, 12, 120. A repeated valid field overwrites the earlier
      // value.
      for (char c : value) length_ = length_ * 10 + static_cast<uint64_t>(c - '0');
      has_length_ = true;
    } else if (line.find(':') == std::string_view::npos) {
      BadHeader("a header line that is no field");
    }
    return;
  }
  // The empty line: the header is complete (empty lines between messages are skipped).
  if (!header_started_) return;
  if (!header_bad_ && !has_length_) BadHeader("a header without Content-Length");
  if (header_bad_) {
    frames_.push_back({Frame::Kind::kBadHeader, {}, header_problem_});
    state_ = State::kResync;
  } else if (length_ > max_content_length_) {
    frames_.push_back({Frame::Kind::kRefused,
                       {},
                       "a message of " + std::to_string(length_) + " bytes, above the limit of " +
                           std::to_string(max_content_length_)});
    state_ = State::kHunt;
    hunted_ = 0;
  } else {
    remaining_ = length_;
    body_.clear();
    // The reservation is bounded, since a length above the limit took the branch before.
    body_.reserve(static_cast<size_t>(length_));
    state_ = State::kBody;
    // Feed's loop stops once its bytes run out, so an empty body is queued here rather than held
    // until more input arrives.
    if (remaining_ == 0) {
      frames_.push_back({Frame::Kind::kMessage, {}, {}});
      state_ = State::kHeader;
    }
  }
  header_started_ = has_length_ = header_bad_ = false;
  header_problem_.clear();
}

std::string_view MessageFramer::Hunt(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (hunted_ == 0) {
      // To the next byte that may begin the field, past all that cannot.
      const size_t lower = bytes.find('c', i);
      const size_t upper = bytes.find('C', i);
      // npos is the largest value, so the minimum is whichever letter was found first.
      i = std::min(lower, upper);
      if (i == std::string_view::npos) return {};
    }
    char c = bytes[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The field begins with the only "c" in it: a mismatch starts the match anew.
    hunted_ = c == kLengthField[hunted_] ? hunted_ + 1 : (c == kLengthField[0] ? 1 : 0);
    if (hunted_ == kLengthField.size()) {
      state_ = State::kHeader;
      // The line is rebuilt as if it began with the field, so HeaderLine parses the rest as usual.
      line_ = "Content-Length:";
      return bytes.substr(i + 1);
    }
  }
  return {};
}

void MessageFramer::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    if (state_ == State::kHunt) {
      bytes = Hunt(bytes);
      continue;
    }
    if (state_ == State::kBody) {
      // With 5 bytes due and 8 at hand, 5 are taken and the other 3 start the next header.
      const size_t take = static_cast<size_t>(std::min<uint64_t>(remaining_, bytes.size()));
      body_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      remaining_ -= take;
      if (remaining_ == 0) {
        frames_.push_back({Frame::Kind::kMessage, std::move(body_), {}});
        body_ = std::string();
        state_ = State::kHeader;
      }
      continue;
    }
    const size_t newline = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, newline);
    if (!line_too_long_) {
      // With 1000 bytes held, room is 24. The count includes a CR but not the LF.
      const size_t room = kMaxHeaderLine - std::min(kMaxHeaderLine, line_.size());
      if (piece.size() > room) {
        line_too_long_ = true;
        line_.clear();
      } else {
        line_.append(piece);
      }
    }
    if (newline == std::string_view::npos) return;
    bytes.remove_prefix(newline + 1);
    HeaderLine(line_);
    line_.clear();
    line_too_long_ = false;
  }
}

// Call only while HasFrame is true, as front() needs a non-empty queue.
Frame MessageFramer::Take() {
  Frame frame = std::move(frames_.front());
  frames_.pop_front();
  return frame;
}

// Frames already queued stay available to Take.
void MessageFramer::Resync() {
  state_ = State::kResync;
  line_.clear();
  line_too_long_ = false;
  header_started_ = has_length_ = header_bad_ = false;
  header_problem_.clear();
  body_ = std::string();
  remaining_ = 0;
  hunted_ = 0;
}

bool MessageFramer::InMessage() const {
  return state_ == State::kBody || state_ == State::kHunt || header_started_ || !line_.empty();
}

// The length counts bytes, not characters: "{}" gives a length of 2.
std::string FrameMessage(std::string_view body) {
  std::string bytes = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  bytes.append(body);
  return bytes;
}

}  // namespace vell::lsp
