// The whole compile, in-process: the input is the map source. Whatever it holds, the run
// must end with exit code 0 or 1, leave the cursor on the screen, and leave every output
// file with a length its records allow; and the check of the same bytes must agree with
// it: an error where the compile stops, no error but a swallowed command where it ends,
// up to where the check reads on as the designer meant. And the check reads on so: with
// the input as the rest of a level whose clean start holds one early mistake, the check
// reports that mistake once and every other problem as without it, at its moved line.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "driver/command_driver.h"
#include "require.h"
#include "runtime/virtual_screen.h"
#include "support/check_agreement.h"
#include "support/recovery_property.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm")
                                             : std::filesystem::temp_directory_path().string()) +
        "/vellmake-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// The length of `name` in the folder, or -1 when there is no such file.
long long LengthOf(const char* name) {
  std::error_code error;
  const auto size = std::filesystem::file_size(Folder() / name, error);
  return error ? -1 : static_cast<long long>(size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"}) {
    std::error_code ignored;
    std::filesystem::remove(Folder() / name, ignored);
  }
  {
    std::ofstream map(Folder() / "LEV1.MAP", std::ios::binary | std::ios::trunc);
    map.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  const std::string source(reinterpret_cast<const char*>(data), size);
  const std::string disagreement = vell::test::CheckDisagreement(source, Folder());
  if (!disagreement.empty()) {
    std::fprintf(stderr, "the check disagrees with the compile: %s\n", disagreement.c_str());
    abort();
  }
  // One kind of early mistake an input, chosen by its bytes, so that every kind meets
  // every rest.
  const auto& mistakes = vell::test::EarlyMistakes();
  const vell::test::EarlyMistake& mistake =
      mistakes[std::hash<std::string>{}(source) % mistakes.size()];
  const std::string recovery =
      vell::test::RecoveryDisagreement(source, mistake, /*exact_messages=*/false);
  if (!recovery.empty()) {
    std::fprintf(stderr, "the check does not read on after %s: %s\n", mistake.name.c_str(),
                 recovery.c_str());
    abort();
  }
  for (const char* name : {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"}) {
    std::error_code ignored;
    std::filesystem::remove(Folder() / name, ignored);
  }

  vell::VirtualScreen screen;
  const std::vector<std::string> arguments = {"lev1"};
  const int exit_code = vell::RunCompile(arguments, screen.console(), Folder());

  Require(exit_code == 0 || exit_code == 1, "exit code 0 or 1");
  const vell::Console& console = screen.console();
  Require(console.row() >= 1 && console.row() <= console.height(), "cursor row on the screen");
  Require(console.column() >= 1 && console.column() <= console.width(),
          "cursor column on the screen");

  const long long city = LengthOf("LEV1.CTY");
  Require(city == -1 || (city > 0 && city % 1899 == 0 && city <= 10 * 1899), "city file length");
  const long long sub = LengthOf("LEV1.SUB");
  Require(sub == -1 || (sub > 0 && sub % 20000 == 0 && sub <= 60000), "sub-area file length");
  const long long main = LengthOf("LEV1.MOD");
  Require(main == -1 || main == 20000, "main-area file length");
  Require(main == -1 || exit_code == 0, "a main-area file only from a completed run");
  return 0;
}
