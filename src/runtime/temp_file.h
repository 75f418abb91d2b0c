#ifndef VELL_RUNTIME_TEMP_FILE_H_
#define VELL_RUNTIME_TEMP_FILE_H_

#include <sys/stat.h>

#include <string>

#include "runtime/io_code.h"

namespace vell {

// The new content of a file, written beside it, that takes the file's place only once it is
// complete. Where the file system allows, it has no name while it is written, so a kill
// leaves nothing behind; elsewhere it has a hidden name beside the file (".LEV1.MOD.xxxxxx",
// shortened where the file's own name is near the limit), removed when the replacement
// fails, when Ctrl-C stops the run, or when SIGTERM or SIGHUP end it. An unnamed file gets a
// hidden name for the instant between its completion and the rename that puts it in place.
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
  // the code of the failure (error() tells its errno); on failure nothing is left behind.
  IoCode Create(const std::string& target, const struct stat* like);

  int fd() const { return fd_; }
  // The errno of the last failure, for a message that names it.
  int error() const { return error_; }

  // Closes the complete file and puts it in `target`'s place: over the file of that name when
  // `replace`, otherwise only where no file has that name. Returns 0 or the code of the
  // failure, which leaves `target` as it was and no temporary file.
  IoCode Publish(const std::string& target, bool replace);

  // What ExchangeWith did.
  struct Exchanged {
    IoCode code = kIoOk;
    // The file system cannot exchange names: nothing changed, and Publish still can.
    bool unsupported = false;
    std::string name;  // the name that now holds the file `target` was
    int fd = -1;       // the complete file, now `target`, open; the caller closes it
  };
  // Puts the complete file in `target`'s place and the file that was there under a hidden
  // name beside it, in one step (renameat2 RENAME_EXCHANGE): `spare_name` where no file has
  // it, or a name of its own. Nothing is freed, and a reader sees the old file or the new
  // one. The old file stays under that name for the caller, who must remove it; the temporary
  // file is then spent. A failure leaves `target` as it was and no temporary file.
  Exchanged ExchangeWith(const std::string& target, const std::string& spare_name);

 private:
  IoCode NameUnnamed(const std::string* wanted);
  IoCode CreateNamed(mode_t mode);
  IoCode Failed(int error_number, IoCode fallback);
  void Named(std::string name);
  void Forget();

  int fd_ = -1;
  int error_ = 0;
  bool unnamed_ = false;  // made with O_TMPFILE: no name until NameUnnamed
  std::string target_;    // the file it is made for
  std::string name_;      // its hidden name, while it has one
  int leftover_slot_ = -1;
};

}  // namespace vell

#endif  // VELL_RUNTIME_TEMP_FILE_H_
