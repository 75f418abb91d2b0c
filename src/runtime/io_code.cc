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

void CheckIo(IoCode code, CheckSite site) {
  if (code != kIoOk) throw FatalError{code, site};
}

}  // namespace vell
