#ifndef VELL_RUNTIME_WHOLE_FILE_H_
#define VELL_RUNTIME_WHOLE_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vell {

// Reads all of the file `path` into `bytes`. False, with `error` (naming the file as
// `path` gives it), when it cannot be read, is no plain file (a folder, a device, a pipe),
// or is longer than `limit` bytes. A pending Ctrl-C, and one that interrupts a read,
// throws BreakStop.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error);

// Makes `bytes` the content of the file `path`, creating it or replacing what it held.
// The bytes go to a new file in the same folder, which then takes the file's place by
// rename: a failure, or a kill at any moment, leaves the file as it was. A symbolic link
// is followed and the file it names replaced; an existing file keeps its mode, a new one
// gets the mode the umask allows. False with `error` when anything fails; the temporary
// file is then gone.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace vell

#endif  // VELL_RUNTIME_WHOLE_FILE_H_
