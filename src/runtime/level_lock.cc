#include "runtime/level_lock.h"

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "runtime/ctrl_break.h"

namespace vell {
namespace {

// A Ctrl-C that comes just before a blocking wait would be seen only at the wait's end, so
// the lock is tried again in short steps.
constexpr timespec kStep{0, 50'000'000};

uint64_t Fnv1a64(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : text) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// The abstract socket address of the level: its folder by device and inode, so that every
// path to the folder gives the same lock, and its name hashed to fit the address. Empty when
// the folder cannot be found.
std::string LockAddress(const BaseName& base_name) {
  const std::filesystem::path path(base_name.Path(""));
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
  struct stat status;
  if (::stat(folder.c_str(), &status) != 0) return "";
  char address[80];
  const int length =
      std::snprintf(address, sizeof address, "%cvellmake-level/%llx:%llx/%016llx", '\0',
                    static_cast<unsigned long long>(status.st_dev),
                    static_cast<unsigned long long>(status.st_ino),
                    static_cast<unsigned long long>(Fnv1a64(path.filename().string())));
  return std::string(address, static_cast<size_t>(length));
}

enum class Attempt { kTaken, kBusy, kImpossible };

Attempt Bind(int socket, const std::string& address) {
  sockaddr_un name = {};
  name.sun_family = AF_UNIX;
  std::memcpy(name.sun_path, address.data(), address.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&name), length) == 0) return Attempt::kTaken;
  return errno == EADDRINUSE ? Attempt::kBusy : Attempt::kImpossible;
}

Attempt Flock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Attempt::kTaken;
  return errno == EWOULDBLOCK ? Attempt::kBusy : Attempt::kImpossible;
}

}  // namespace

void LevelLock::Take(const BaseName& base_name, const std::function<void()>& before_waiting,
                     int map_source_fd) {
  Release();
  bool told = false;
  const auto wait = [&] {
    if (!told) before_waiting();
    told = true;
    ThrowIfCtrlBreak();
    ::nanosleep(&kStep, nullptr);  // a signal ends it early
  };
  const std::string address = LockAddress(base_name);
  if (!address.empty()) {
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Attempt attempt = socket_ >= 0 ? Bind(socket_, address) : Attempt::kImpossible;
    while (attempt == Attempt::kBusy) {
      wait();
      attempt = Bind(socket_, address);
    }
    if (attempt == Attempt::kImpossible) Release();
  }
  if (map_source_fd >= 0) {
    while (Flock(map_source_fd) == Attempt::kBusy) wait();
  }
}

void LevelLock::Release() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

std::string WaitingNotice(const BaseName& base_name) {
  return "Waiting: another run is compiling " + base_name.Text(".MAP");
}

}  // namespace vell
