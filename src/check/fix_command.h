#ifndef VELL_CHECK_FIX_COMMAND_H_
#define VELL_CHECK_FIX_COMMAND_H_

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace vell {

// How `vellmake --fix` runs.
struct FixStyle {
  bool dry_run = false;              // --dry-run: the diff, and nothing written
  bool warnings_are_errors = false;  // --werror, for what remains
  bool exact_diff = true;            // the diff's lines as their bytes stand (not a terminal)
};

// The longest map source that --fix reads whole: far more than any level can use.
inline constexpr size_t kMaxFixedSource = 16 << 20;

// `vellmake --fix LEVEL`: checks LEVEL.MAP (the compile's name rules, in `work_folder`),
// applies the fix of every problem whose intended edit is certain, and replaces the map
// source with the result at once (a symbolic link followed, the mode and the line ends
// kept), under the level's lock; prints each applied fix as "FILE:LINE:COL: fixed: TITLE
// [check]", then the check of the result. With --dry-run it prints the unified diff of the
// fixes instead and writes nothing. Returns the exit code of `--check` for the result; the
// runtime error number when the map source cannot be read, 1 when it cannot be written,
// 101 when `out` cannot be written, 203 when memory runs out, 255 after Ctrl-C.
int RunFixCommand(const std::string& level, const FixStyle& style,
                  const std::filesystem::path& work_folder, std::FILE* out, std::FILE* err);

}  // namespace vell

#endif  // VELL_CHECK_FIX_COMMAND_H_
