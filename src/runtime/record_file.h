#ifndef VELL_RUNTIME_RECORD_FILE_H_
#define VELL_RUNTIME_RECORD_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/io_code.h"

namespace vell {

// A binary file of fixed-size records, written unbuffered. Every operation returns its
// I/O code; operations on a file that is not open give 103. Writing past the end
// lengthens the file; records skipped by such a write read as zero bytes.
class RecordFile {
 public:
  explicit RecordFile(size_t record_size) : record_size_(record_size) {}
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens an existing file for reading and writing, content kept.
  IoCode OpenForUpdate(const std::string& path);
  // Creates the file, empty, only when no file of that name exists.
  IoCode CreateNew(const std::string& path);
  // Creates the file, or empties an existing one.
  IoCode CreateOrTruncate(const std::string& path);

  // Opens an existing file for update, or creates it when none exists. An existing file
  // that cannot be opened is left as it is and its code returned.
  IoCode OpenOrCreate(const std::string& path);

  // Positions at record `record`, byte record × record size; the end is no limit.
  IoCode Seek(uint32_t record);
  // Writes one record of record-size bytes from `data`; fewer bytes written give 101.
  IoCode Write(const void* data);
  IoCode Close();

 private:
  size_t record_size_;
  int fd_ = -1;
};

}  // namespace vell

#endif  // VELL_RUNTIME_RECORD_FILE_H_
