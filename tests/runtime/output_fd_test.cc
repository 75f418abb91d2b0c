#include "runtime/output_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "runtime/ctrl_break.h"
#include "runtime/stop.h"

namespace vell {
namespace {

// Standard output is a pipe that nobody reads: the write waits for ever, until Ctrl-C.
TEST(OutputFdTest, CtrlCStopsAWriteThatWaitsAndTheOutputStaysQuiet) {
  InstallCtrlBreakHandler();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int capacity = fcntl(ends[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  OutputFd out(ends[1]);
  out.buffer().assign(static_cast<size_t>(capacity) * 4, 'x');
  const pthread_t writer = pthread_self();
  std::thread interrupter([writer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(writer, SIGINT);  // as the terminal sends it on Ctrl-C
  });
  EXPECT_THROW(out.Send(), BreakStop);
  interrupter.join();
  // What is left to say (the "^C") is not written to the same blocked output.
  out.buffer() = "^C\r\n";
  EXPECT_NO_THROW(out.Send());
  close(ends[0]);
  close(ends[1]);
}

TEST(OutputFdTest, AFailedWriteIsAFatalConsoleErrorOnce) {
  const int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  OutputFd out(fd);
  out.buffer() = "lost";
  EXPECT_THROW(out.Send(), FatalError);
  out.buffer() = "the report";
  EXPECT_NO_THROW(out.Send());
  close(fd);
}

}  // namespace
}  // namespace vell
