#include "runtime/leftover_files.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace vell {
namespace {

// A temporary file and the spares of the three level files, with room to spare.
constexpr int kSlots = 8;
constexpr size_t kNameSize = 4096;

char names[kSlots][kNameSize];
volatile std::sig_atomic_t used[kSlots];

}  // namespace

int RememberLeftover(const std::string& name) {
  if (name.size() >= kNameSize) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (used[slot]) continue;
    std::memcpy(names[slot], name.c_str(), name.size() + 1);
    used[slot] = 1;
    return slot;
  }
  return -1;
}

void ForgetLeftover(int slot) {
  if (slot >= 0 && slot < kSlots) used[slot] = 0;
}

void RemoveLeftoverFiles() {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (used[slot]) ::unlink(names[slot]);
  }
}

}  // namespace vell
