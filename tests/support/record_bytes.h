#ifndef VELL_TESTS_SUPPORT_RECORD_BYTES_H_
#define VELL_TESTS_SUPPORT_RECORD_BYTES_H_

#include <cstdint>
#include <string>

namespace vell::test {

// Record `n` of a file of `size`-byte records.
inline std::string RecordOf(const std::string& file, int n, size_t size = 1899) {
  return file.substr(static_cast<size_t>(n) * size, size);
}

// The text of the length-prefixed string at `offset`.
inline std::string TextAt(const std::string& record, size_t offset) {
  return record.substr(offset + 1, static_cast<unsigned char>(record[offset]));
}

// The little-endian unsigned integer of `size` bytes at `offset`.
inline uint32_t NumberAt(const std::string& record, size_t offset, size_t size) {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(record[offset + i])) << (8 * i);
  }
  return value;
}

inline int Byte(const std::string& record, size_t offset) {
  return static_cast<unsigned char>(record[offset]);
}

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_RECORD_BYTES_H_
