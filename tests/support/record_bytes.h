#ifndef VELL_TESTS_SUPPORT_RECORD_BYTES_H_
#define VELL_TESTS_SUPPORT_RECORD_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace vell::test {

// The city record's layout as the tests know it, written out apart from the code.
namespace city_offsets {

inline constexpr size_t kRecordSize = 1899;
inline constexpr size_t kCityName = 0;
inline constexpr size_t kHasBank = 1876;
inline constexpr size_t kHasBar = 1877;
inline constexpr size_t kBarName = 1878;

// A store section; offsets of its fields from the start of the record.
struct Store {
  size_t at;           // the section's offset in the record
  size_t value2_size;  // bytes of one Value2 entry
  size_t value3;       // offset of Value3 within the section; 0 for none

  size_t HasStore() const { return at; }
  size_t StoreName() const { return at + 1; }
  size_t Reserved() const { return at + 32; }
  size_t ItemName(int slot) const { return at + 34 + static_cast<size_t>(slot - 1) * 41; }
  size_t Value1(int slot) const { return at + 403 + static_cast<size_t>(slot - 1) * 4; }
  size_t Value2(int slot) const { return at + 439 + static_cast<size_t>(slot - 1) * value2_size; }
  size_t Value3(int slot) const { return at + value3 + static_cast<size_t>(slot - 1) * 2; }
};

inline constexpr Store kMagic{21, 1, 448};
inline constexpr Store kArmor{487, 2, 0};
inline constexpr Store kWeapon{944, 2, 0};
inline constexpr Store kEquip{1401, 2, 457};

}  // namespace city_offsets

// Record `n` of a file of `size`-byte records.
inline std::string RecordOf(const std::string& file, int n,
                            size_t size = city_offsets::kRecordSize) {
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
