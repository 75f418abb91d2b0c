// screen_check FOLDER TERMINAL_OUTPUT WIDTH HEIGHT
//
// For the benchmark script: compiles FOLDER/LEV1.MAP in-process on a virtual screen of
// WIDTH by HEIGHT cells, shows TERMINAL_OUTPUT (the bytes a run of vellmake sent to a
// terminal of that size) in the libvterm terminal emulator, and prints the size of the
// final screen as text and whether the terminal ended on the same screen.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/command_driver.h"
#include "runtime/virtual_screen.h"
#include "support/screen_snapshot.h"
#include "support/vterm_screen.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER TERMINAL_OUTPUT WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  const int width = std::stoi(argv[3]);
  const int height = std::stoi(argv[4]);
  std::ifstream in(argv[2], std::ios::binary);
  const std::string sent(std::istreambuf_iterator<char>(in), {});

  vell::VirtualScreen screen(width, height);
  const std::vector<std::string> arguments = {"lev1"};
  vell::RunCompile(arguments, screen.console(), argv[1]);
  const vell::test::ScreenSnapshot model = vell::test::SnapshotOf(screen.console());

  vell::test::VtermScreen terminal(width, height);
  terminal.Feed(sent);
  const std::string difference = vell::test::Difference(model, terminal.Snapshot());

  std::printf("screen_text_bytes %zu\n", model.Text().size());
  std::printf("same_screen %s\n", difference.empty() ? "yes" : "no");
  if (!difference.empty()) std::printf("difference %s\n", difference.c_str());
  return 0;
}
