#ifndef VELL_RUNTIME_TEMP_FILE_H_
#define VELL_RUNTIME_TEMP_FILE_H_

#include <sys/stat.h>

#include <string>

#include "runtime/io_code.h"

namespace vell {

// The new content of a file, written beside it, that takes the file's place only once it is
// complete. Where the file system allows, it has no name while it is written, so a kill
// leaves nothing behind; elsewhere it has a hidden name beside the file (".LEV1.MOD.xxxxxx"),
// removed when the replacement fails, when Ctrl-C stops the run, or when SIGTERM or SIGHUP
// end it. An unnamed file gets that name for the instant between its completion and the
// rename that puts it in place.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  // Closes the file and removes whatever of it was not put in place.
  ~TempFile();

  // Makes the file in the folder of `target`. With `like`, the status of the file it will
  // replace, it gets that file's owner, group and mode, and the call fails when the owner
  // cannot be kept; without, the mode of a new file (0666 narrowed by the umask). Returns 0 or
  // the code of the failure; on failure nothing is left behind.
  IoCode Create(const std::string& target, const struct stat* like);

  int fd() const { return fd_; }

  // Closes the complete file and puts it in `target`'s place: over the file of that name when
  // `replace`, otherwise only where no file has that name. Returns 0 or the code of the
  // failure, which leaves `target` as it was and no temporary file.
  IoCode Publish(const std::string& target, bool replace);

 private:
  IoCode NameUnnamed(const std::string& prefix);
  IoCode CreateNamed(mode_t mode);
  void Forget();

  int fd_ = -1;
  bool unnamed_ = false;  // made with O_TMPFILE: no name until NameUnnamed
  std::string folder_;
  std::string hidden_prefix_;  // "<folder>/.<file name>."
  std::string name_;           // its hidden name, while it has one
};

// For a SIGTERM or SIGHUP handler: removes the hidden temporary file being written, if any.
// Async-signal-safe.
void RemoveUnfinishedTempFile();

}  // namespace vell

#endif  // VELL_RUNTIME_TEMP_FILE_H_
