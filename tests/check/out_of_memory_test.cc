// Memory that runs out anywhere in `vellmake --check` or `--fix` is the fatal error 203,
// its report line on standard error: never an abort, never a half-written map source.
// Every allocation of this test program goes through the operator new below, which can
// be told to fail from the n-th allocation on, as memory that has run out does.

// The replaced operator new and delete take their memory from malloc and give it back to
// free; GCC, seeing both, would call that a mismatch where a delete is inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <regex>
#include <string>

#include "check/check_command.h"
#include "check/fix_command.h"
#include "support/example_level.h"
#include "support/scratch.h"

namespace {

// Allocations left before every further one fails; negative: no limit.
long allocations_left = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (allocations_left == 0) throw std::bad_alloc();
  if (allocations_left > 0) --allocations_left;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace vell {
namespace {

// What one command run wrote, and its exit code.
struct CommandRun {
  int exit_code;
  std::string output;
  std::string errors;
};

std::string Contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  std::fclose(file);
  return text;
}

// Runs `command` with memory that runs out after `allocations` allocations (-1: never).
template <typename Command>
CommandRun WithMemoryFor(long allocations, const Command& command) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  allocations_left = allocations;
  int exit_code = -1;
  std::string escaped;
  try {
    exit_code = command(out, err);
  } catch (...) {
    allocations_left = -1;
    escaped = "an exception escaped";
  }
  allocations_left = -1;
  return {exit_code, Contents(out), Contents(err) + escaped};
}

// The numbers of allocations to fail after: every one of the first hundred, then ever
// further apart.
bool NextCount(long& allocations) {
  allocations = allocations < 100 ? allocations + 1 : allocations + allocations / 8;
  return true;
}

// The report line of the fatal error 203, at the place of the program where it struck.
bool IsReport(const std::string& errors) {
  static const std::regex kReport("Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n");
  return std::regex_match(errors, kReport);
}

TEST(OutOfMemoryTest, TheCheckEndsWithRuntimeError203) {
  test::ScratchFolder folder;
  folder.Write("BROKEN.MAP", test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP"));
  const auto check = [&](std::FILE* out, std::FILE* err) {
    return RunCheckCommand("broken", {}, folder.path(), out, err);
  };
  const CommandRun full = WithMemoryFor(-1, check);
  ASSERT_EQ(full.exit_code, 1);
  int failed = 0;
  for (long allocations = 0; NextCount(allocations);) {
    const CommandRun run = WithMemoryFor(allocations, check);
    if (run.exit_code != 203) {
      // Enough memory for the whole check: the whole report.
      EXPECT_EQ(run.exit_code, 1) << allocations;
      EXPECT_EQ(run.output, full.output) << allocations;
      break;
    }
    ++failed;
    EXPECT_TRUE(IsReport(run.errors)) << allocations << ": " << run.errors;
    // Whatever was written before is whole problems, never a line cut short.
    EXPECT_TRUE(run.output.empty() || run.output.ends_with("\n")) << allocations;
  }
  EXPECT_GT(failed, 100);
}

TEST(OutOfMemoryTest, AFixEndsWithRuntimeError203AndTheMapSourceWholeOrFixed) {
  test::ScratchFolder folder;
  const std::string broken = test::ReadFile(test::ExamplesFolder() / "BROKEN.MAP");
  folder.Write("BROKEN.MAP", broken);
  const auto fix = [&](std::FILE* out, std::FILE* err) {
    return RunFixCommand("broken", {}, folder.path(), out, err);
  };
  const CommandRun full = WithMemoryFor(-1, fix);
  ASSERT_EQ(full.exit_code, 0);
  const std::string fixed = folder.Read("BROKEN.MAP");
  int failed = 0;
  for (long allocations = 0; NextCount(allocations);) {
    folder.Write("BROKEN.MAP", broken);
    const CommandRun run = WithMemoryFor(allocations, fix);
    const std::string left = folder.Read("BROKEN.MAP");
    EXPECT_TRUE(left == broken || left == fixed) << allocations;
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      ++files;
    }
    EXPECT_EQ(files, 1u) << allocations << ": a file is left beside the map source";
    if (run.exit_code != 203) {
      EXPECT_EQ(run.exit_code, 0) << allocations;
      EXPECT_EQ(run.output, full.output) << allocations;
      break;
    }
    ++failed;
    EXPECT_TRUE(IsReport(run.errors)) << allocations << ": " << run.errors;
  }
  EXPECT_GT(failed, 100);
}

}  // namespace
}  // namespace vell
