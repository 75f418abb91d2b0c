#ifndef VELL_RUNTIME_IO_CODE_H_
#define VELL_RUNTIME_IO_CODE_H_

#include <cstdint>
#include <string>

namespace vell {

// The code an I/O operation leaves: 0 for success, otherwise the error number that a
// fatal-error report shows and that becomes the exit code.
using IoCode = uint16_t;

inline constexpr IoCode kIoOk = 0;
inline constexpr IoCode kIoFileNotFound = 2;
inline constexpr IoCode kIoPathNotFound = 3;
inline constexpr IoCode kIoTooManyOpenFiles = 4;
inline constexpr IoCode kIoAccessDenied = 5;
inline constexpr IoCode kIoReadError = 100;
inline constexpr IoCode kIoWriteError = 101;
inline constexpr IoCode kIoFileNotOpen = 103;
inline constexpr IoCode kIoOutOfMemory = 203;

// Turns an errno value into an I/O code. Errors without a code of their own get
// `fallback` (a read error for reads, a write error for writes).
IoCode IoCodeFromErrno(int error_number, IoCode fallback);

// Why an operation with `code` failed, in the words a shell uses: "no such file",
// "permission denied" ...
std::string IoCodeReason(IoCode code);

// Where a checked operation sits, shown in the fatal-error report as "SSSS:OOOO": the
// first group names the subsystem (1 driver, 2 city, 3 area, 4 console and memory), the
// second the operation within it.
struct CheckSite {
  uint16_t segment;
  uint16_t offset;
};

// Memory that ran out after start-up, wherever it was asked for (error 203).
inline constexpr CheckSite kMemorySite{4, 2};

// The pending I/O code of a sequence of operations that is checked once at its end:
// a failing operation replaces the code, a succeeding one leaves it.
class PendingIo {
 public:
  void Note(IoCode code) {
    if (code != kIoOk) code_ = code;
  }
  // Returns the pending code and resets it to 0.
  IoCode Result() {
    IoCode code = code_;
    code_ = kIoOk;
    return code;
  }

 private:
  IoCode code_ = kIoOk;
};

// The I/O check: a code other than 0 is a fatal error at `site`.
void CheckIo(IoCode code, CheckSite site);

}  // namespace vell

#endif  // VELL_RUNTIME_IO_CODE_H_
