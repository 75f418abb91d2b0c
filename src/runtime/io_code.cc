/*
 * Translates errno values into the run's I/O codes and those codes into words, and turns a code
 * other than 0 into a thrown FatalError.
 */
#include "runtime/io_code.h"

#include <cerrno>

#include "runtime/stop.h"

namespace vell {

IoCode IoCodeFromErrno(int error_number, IoCode fallback) {
  switch (error_number) {
    case ENOENT:
      return kIoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      // A missing folder in a path gives ENOENT too, so it is reported as 2; code 3 is left for
      // these errors.
      return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return kIoAccessDenied;
    default:
      return fallback;
  }
}

std::string IoCodeReason(IoCode code) {
  switch (code) {
    case kIoFileNotFound:
      return "no such file";
    case kIoPathNotFound:
      return "no such folder";
    case kIoTooManyOpenFiles:
      return "too many open files";
    case kIoAccessDenied:
      return "permission denied";
    case kIoOutOfMemory:
      return "not enough memory";
    default:
      // A read error has no words of its own: it gives "cannot be read (runtime error 100)".
      return "cannot be read (runtime error " + std::to_string(code) + ")";
  }
}

void CheckIo(IoCode code, CheckSite site) {
  if (code != kIoOk) throw FatalError{code, site};
}

}  // namespace vell
