#include "runtime/spare_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <utility>

#include "runtime/hidden_name.h"
#include "runtime/leftover_files.h"
#include "runtime/positioned_io.h"

namespace vell {

std::string SpareNameOf(const std::string& target) { return HiddenNameBeside(target, "spare"); }

void SpareFile::Keep(std::string name, FileVersion version) {
  Remove();
  name_ = std::move(name);
  version_ = std::move(version);
  leftover_slot_ = RememberLeftover(name_);
  if (version_.fd < 0) {
    version_.fd = ::open(name_.c_str(), O_RDWR | O_CLOEXEC);
    version_.quiet_lease_breaks = false;
  }
}

bool SpareFile::CanHold(size_t size) const {
  return held() && version_.fd >= 0 && version_.known && version_.content.size() <= size;
}

SpareFile::Written SpareFile::WriteVersion(std::string_view next, size_t record_size, int& error) {
  const int fd = version_.fd;
  // Another process that opens the spare while the lease is held (by its hidden name) makes
  // the kernel signal the holder, by SIGIO unless told otherwise, and SIGIO would end the
  // run: a signal that is ignored unless handled is asked for instead. The opener waits until
  // the lease is given back, a moment later.
  if (!version_.quiet_lease_breaks) {
    ::fcntl(fd, F_SETSIG, SIGURG);
    version_.quiet_lease_breaks = true;
  }
  // Granted only when no one else has the file open: no reader can see it change.
  if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) return Written::kBusy;
  const std::string& old = version_.content;
  error = 0;
  size_t run = std::string::npos;  // where the records to write begin
  const auto write_run = [&](size_t end) {
    if (error == 0) error = WriteAt(fd, run, next.data() + run, end - run);
    run = std::string::npos;
  };
  for (size_t at = 0; at < next.size(); at += record_size) {
    const size_t end = std::min(at + record_size, next.size());
    const bool differs =
        end > old.size() || std::memcmp(next.data() + at, old.data() + at, end - at) != 0;
    if (differs && run == std::string::npos) run = at;
    if (!differs && run != std::string::npos) write_run(at);
  }
  if (run != std::string::npos) write_run(next.size());
  ::fcntl(fd, F_SETLEASE, F_UNLCK);
  if (error != 0) {
    version_.known = false;
    return Written::kFailed;
  }
  version_.content.assign(next);
  return Written::kDone;
}

bool SpareFile::ExchangeWith(const std::string& target) const {
  return ::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
}

void SpareFile::Trade(FileVersion& current) {
  std::swap(version_, current);
  if (version_.fd < 0) {
    version_.fd = ::open(name_.c_str(), O_RDWR | O_CLOEXEC);
    version_.quiet_lease_breaks = false;
  }
}

void SpareFile::Remove() {
  if (!name_.empty()) ::unlink(name_.c_str());
  ForgetLeftover(leftover_slot_);
  leftover_slot_ = -1;
  name_.clear();
  if (version_.fd >= 0) ::close(version_.fd);
  version_ = FileVersion{};
}

}  // namespace vell
