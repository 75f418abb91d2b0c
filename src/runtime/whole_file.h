#ifndef VELL_RUNTIME_WHOLE_FILE_H_
#define VELL_RUNTIME_WHOLE_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/file_identity.h"

namespace vell {

// Reads all of the file `path` into `bytes`, and with `stamp` tells what the file was when it
// was read (for ReplaceWholeFile). False, with `error` (naming the file as `path` gives it),
// when it cannot be read, is no plain file (a folder, a device, a pipe), or is longer than
// `limit` bytes. A pending Ctrl-C, and one that interrupts a read, throws BreakStop.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error,
                   FileStamp* stamp = nullptr);

// Makes `bytes` the content of the file `path`, creating it or replacing what it held.
// The bytes go to a new file in the same folder, which then takes the file's place by
// rename: a failure, or a kill at any moment, leaves the file as it was. A symbolic link
// is followed and the file it names replaced (or made, where it names no file yet); an
// existing file keeps its owner, group and mode, a new one gets the mode the umask allows.
//
// Where replacing would change what the file is, it is updated in place, as the level files
// are: it has more than one name (every name keeps showing the new content), or no new file
// can be made beside it with its owner (a file of another user in a shared folder). The new
// bytes are written over the old ones and the file cut only once they all are; a write that
// fails puts back the old bytes and length.
//
// With `read_as`, the stamp of the file as the caller read it, the file is written only while
// it is still that file, unchanged: one that another program replaced or wrote meanwhile is
// left as that program made it, and the call fails with "<path>: it changed after it was read
// (another program wrote it meanwhile)". Two writers that both use it under one lock (the
// level's, for a map source) therefore never lose each other's change.
//
// False with `error` when anything fails; no temporary file is then left.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error,
                      const FileStamp* read_as = nullptr);

}  // namespace vell

#endif  // VELL_RUNTIME_WHOLE_FILE_H_
