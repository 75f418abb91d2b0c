/*
 * Feeds byte streams to a MessageFramer in pieces of chosen sizes and checks the kind, body and
 * problem text of the frames that come out. FramesOf, the usual way in, feeds the whole stream
 * first and only then drains the queue. Refused lengths and broken headers are mostly followed by
 * a good message, which shows that the framer finds its place again.
 */
#include "lsp/message_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vell::lsp {
namespace {

// The piece size must be above zero, or the loop would not advance. substr cuts the last piece
// short at the end of the stream.
std::vector<Frame> FramesOf(MessageFramer& framer, std::string_view bytes, size_t piece) {
  for (size_t at = 0; at < bytes.size(); at += piece) framer.Feed(bytes.substr(at, piece));
  std::vector<Frame> frames;
  while (framer.HasFrame()) frames.push_back(framer.Take());
  return frames;
}

TEST(MessageFramerTest, CutsMessagesWhateverPiecesTheyComeIn) {
  // The second message has an empty body and still counts as a frame. The third has two header
  // fields, with Content-Length as the later one.
  const std::string stream = FrameMessage("{\"a\":1}") + FrameMessage("") +
                             "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n" +
                             FrameMessage("[2]");
  // Pieces of one byte split each line end and field name; the full size brings three messages in
  // a single Feed, so one call must be able to queue several frames.
  for (size_t piece : {size_t{1}, size_t{3}, size_t{7}, stream.size()}) {
    MessageFramer framer;
    const std::vector<Frame> frames = FramesOf(framer, stream, piece);
    ASSERT_EQ(frames.size(), 3u) << piece;
    EXPECT_EQ(frames[0].body, "{\"a\":1}");
    EXPECT_EQ(frames[1].body, "");
    EXPECT_EQ(frames[2].body, "[2]");
    EXPECT_FALSE(framer.InMessage());
  }
}

TEST(MessageFramerTest, TakesBareLineFeedsAndAnyCaseOfTheField) {
  MessageFramer framer;
  const std::vector<Frame> frames = FramesOf(framer, "content-length:  2\n\n{}", 100);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].kind, Frame::Kind::kMessage);
  EXPECT_EQ(frames[0].body, "{}");
}

TEST(MessageFramerTest, RefusesABodyAboveTheLimitAndReadsOnAfterIt) {
  MessageFramer framer(/*max_content_length=*/10);
  // Eleven is the smallest length refused under a limit of ten. The eleven bytes must be skipped
  // exactly for the next header to be found.
  const std::string stream =
      "Content-Length: 11\r\n\r\n" + std::string(11, 'x') + FrameMessage("{}");
  const std::vector<Frame> frames = FramesOf(framer, stream, 4);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].kind, Frame::Kind::kRefused);
  EXPECT_EQ(frames[0].problem, "a message of 11 bytes, above the limit of 10");
  EXPECT_TRUE(frames[0].body.empty());
  EXPECT_EQ(frames[1].body, "{}");
}

TEST(MessageFramerTest, DoesNotWaitForTheBodyOfALengthAboveTheLimit) {
  // The next header follows at once, on the same line as what was sent of the body,
  // and its field is written in another case.
  for (const std::string& next :
       {std::string("Content-Length: 2\r\n\r\n{}"), std::string("CONTENT-length: 2\r\n\r\n{}")}) {
    // The body breaks off after a near match of the field name: the search has to give up at the
    // quote and start afresh on the header that follows.
    const std::string stream =
        "Content-Length: 999999999999\r\n\r\n{\"params\": \"Content-Lengt\"" + next;
    for (size_t piece : {size_t{1}, size_t{4}, stream.size()}) {
      MessageFramer framer;
      const std::vector<Frame> frames = FramesOf(framer, stream, piece);
      ASSERT_EQ(frames.size(), 2u) << piece;
      EXPECT_EQ(frames[0].kind, Frame::Kind::kRefused);
      EXPECT_EQ(frames[0].problem, "a message of 999999999999 bytes, above the limit of 16777216");
      EXPECT_EQ(frames[1].kind, Frame::Kind::kMessage);
      EXPECT_EQ(frames[1].body, "{}");
      EXPECT_FALSE(framer.InMessage());
    }
  }
}

TEST(MessageFramerTest, SkipsAHugeBodyWithoutKeepingIt) {
  MessageFramer framer;
  framer.Feed("Content-Length: 999999999999\r\n\r\n");
  // A gigabyte streams by in pieces; nothing of it is kept, and no frame comes of it.
  const std::string piece(1 << 20, 'x');
  // 1024 pieces of 2^20 bytes make 2^30, far below the announced length, so the framer is still
  // inside the skipped body at the end.
  for (int i = 0; i < 1024; ++i) framer.Feed(piece);
  ASSERT_TRUE(framer.HasFrame());
  EXPECT_EQ(framer.Take().kind, Frame::Kind::kRefused);
  EXPECT_FALSE(framer.HasFrame());
  EXPECT_TRUE(framer.InMessage());
}

struct BadHeaderCase {
  const char* name;
  std::string header;
  const char* problem;
};

class BadHeaderTest : public testing::TestWithParam<BadHeaderCase> {};

TEST_P(BadHeaderTest, IsReportedAndTheNextMessageIsFound) {
  MessageFramer framer;
  // The filler holds a blank line of its own, so the end of a header is not enough to resume at;
  // the next message begins at its Content-Length.
  const std::string stream = GetParam().header + "some body\r\n\r\nmore\r\n" + FrameMessage("{}");
  const std::vector<Frame> frames = FramesOf(framer, stream, 5);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].kind, Frame::Kind::kBadHeader);
  EXPECT_EQ(frames[0].problem, GetParam().problem);
  EXPECT_EQ(frames[1].kind, Frame::Kind::kMessage);
  EXPECT_EQ(frames[1].body, "{}");
}

// The nineteen digits of TooManyDigits would still fit a signed 64-bit integer, so that case is
// about the number of digits and not about overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadHeaderTest,
    testing::Values(BadHeaderCase{"NoLength", "Content-Type: x\r\n\r\n",
                                  "a header without Content-Length"},
                    BadHeaderCase{"NotANumber", "Content-Length: 12a\r\n\r\n",
                                  "a Content-Length that is no number of bytes"},
                    BadHeaderCase{"Negative", "Content-Length: -4\r\n\r\n",
                                  "a Content-Length that is no number of bytes"},
                    BadHeaderCase{"TooManyDigits", "Content-Length: 1234567890123456789\r\n\r\n",
                                  "a Content-Length that is no number of bytes"},
                    BadHeaderCase{"NoField", "hello\r\n\r\n", "a header line that is no field"},
                    BadHeaderCase{"LongLine", "X-Long: " + std::string(2000, 'y') + "\r\n\r\n",
                                  "a header line longer than 1024 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vell::lsp
