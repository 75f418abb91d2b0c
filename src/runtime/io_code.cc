#include "runtime/io_code.h"

#include <cerrno>
#include <cstdio>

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

std::string FatalReport(const FatalError& error) {
  char text[48];
  std::snprintf(text, sizeof text, "Runtime error %03u at %04X:%04X.", unsigned{error.code},
                unsigned{error.site.segment}, unsigned{error.site.offset});
  return text;
}

}  // namespace vell
