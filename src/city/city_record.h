#ifndef VELL_CITY_CITY_RECORD_H_
#define VELL_CITY_CITY_RECORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vell {

// The city record: 1899 bytes, record n of the city file (LEVx.CTY) for city n.
// Integers are little-endian, flags one byte (1 yes, 0 no), and a string of capacity C
// is a length byte followed by C character bytes, of which the first `length` are the
// text. This is the whole layout, offset by offset:
//
//   offset  size  field
//        0    21  CityName             string, capacity 20
//       21   466  MagicStore           store section, Value2 of 8 bits, with Value3
//      487   457  ArmorStore           store section, Value2 of 16 bits
//      944   457  WeaponStore          store section, Value2 of 16 bits
//     1401   475  EquipStore           store section, Value2 of 16 bits, with Value3
//     1876     1  HasBank              flag
//     1877     1  HasBar               flag
//     1878    21  BarName              string, capacity 20
//
// A store section, offsets from its start; item tables hold slots 1 to 9 in order:
//
//        0     1  HasStore             flag
//        1    31  StoreName            string, capacity 30
//       32     2  Reserved             16 bits, always 0
//       34   369  ItemName             9 strings of capacity 40 (41 bytes each)
//      403    36  Value1               9 signed 32-bit integers
//      439  9 or 18  Value2            9 entries of 8 bits (magic) or 16 bits
//      448 / 457  18  Value3           9 entries of 16 bits (magic, equipment only)
namespace city_layout {

inline constexpr size_t kRecordSize = 1899;
inline constexpr size_t kSlots = 9;

inline constexpr size_t kCityName = 0;
inline constexpr size_t kCityNameCapacity = 20;
inline constexpr size_t kHasBank = 1876;
inline constexpr size_t kHasBar = 1877;
inline constexpr size_t kBarName = 1878;
inline constexpr size_t kBarNameCapacity = 20;

inline constexpr size_t kHasStore = 0;
inline constexpr size_t kStoreName = 1;
inline constexpr size_t kStoreNameCapacity = 30;
inline constexpr size_t kReserved = 32;
inline constexpr size_t kItemName = 34;
inline constexpr size_t kItemNameCapacity = 40;
inline constexpr size_t kItemNameSize = kItemNameCapacity + 1;
inline constexpr size_t kValue1 = 403;
inline constexpr size_t kValue2 = 439;

struct StoreSection {
  size_t offset;       // of the section within the record
  size_t value2_size;  // bytes of one Value2 entry
  bool has_value3;
  constexpr size_t value3() const {
    return kValue2 + kSlots * value2_size;
  }  // offset in the section
  constexpr size_t size() const { return value3() + (has_value3 ? kSlots * 2 : 0); }
};

inline constexpr StoreSection kMagicStore{21, 1, true};
inline constexpr StoreSection kArmorStore{487, 2, false};
inline constexpr StoreSection kWeaponStore{944, 2, false};
inline constexpr StoreSection kEquipStore{1401, 2, true};

static_assert(kCityName + 1 + kCityNameCapacity == kMagicStore.offset);
static_assert(kStoreName + 1 + kStoreNameCapacity == kReserved);
static_assert(kItemName + kSlots * kItemNameSize == kValue1);
static_assert(kValue1 + kSlots * 4 == kValue2);
static_assert(kMagicStore.size() == 466 && kMagicStore.offset + 466 == kArmorStore.offset);
static_assert(kArmorStore.size() == 457 && kArmorStore.offset + 457 == kWeaponStore.offset);
static_assert(kWeaponStore.size() == 457 && kWeaponStore.offset + 457 == kEquipStore.offset);
static_assert(kEquipStore.size() == 475 && kEquipStore.offset + 475 == kHasBank);
static_assert(kBarName + 1 + kBarNameCapacity == kRecordSize);

}  // namespace city_layout

enum class StoreKind : uint8_t { kMagic, kArmor, kWeapon, kEquip };
inline constexpr StoreKind kStoreKinds[] = {StoreKind::kMagic, StoreKind::kArmor,
                                            StoreKind::kWeapon, StoreKind::kEquip};

const city_layout::StoreSection& SectionOf(StoreKind store);
// The field name of a store section: "MagicStore", "ArmorStore", "WeaponStore", "EquipStore".
const char* SectionName(StoreKind store);
// The city command that opens the store's block: "MAGIC", "ARMOR", "WEAPON", "EQUIP".
std::string_view StoreKeyword(StoreKind store);
// The store as messages name it: "Magic", "Armor", "Weapon", "Equip".
std::string_view StoreTitle(StoreKind store);
// The store in a sentence: "magic", "armor", "weapon", "equipment".
std::string_view StoreNoun(StoreKind store);

// The working city record, held as the bytes it is written as. A text longer than its
// field keeps its first characters; the character bytes past a field's text keep what
// earlier texts left there, since that is what the file holds.
class CityRecord {
 public:
  static constexpr size_t kSize = city_layout::kRecordSize;

  CityRecord() : bytes_{} {}
  // The record as a file holds it.
  explicit CityRecord(const unsigned char (&bytes)[kSize]);

  void SetCityName(std::string_view name);
  void SetHasStore(StoreKind store);
  void SetStoreName(StoreKind store, std::string_view name);
  // Fills item slot `slot` (1 to 9) of `store`: Value2 and Value3 keep as many low bits
  // as their entries hold; a store without Value3 ignores `value3`.
  void SetItem(StoreKind store, int slot, std::string_view name, int32_t value1, int32_t value2,
               int32_t value3);
  void SetHasBank();
  void SetBar(std::string_view name);

  // Reading a record. Texts are cut to their field's capacity, whatever the length byte.
  std::string CityName() const;
  bool HasStore(StoreKind store) const;
  std::string StoreName(StoreKind store) const;
  uint16_t Reserved(StoreKind store) const;
  std::string ItemName(StoreKind store, int slot) const;
  int32_t Value1(StoreKind store, int slot) const;
  uint16_t Value2(StoreKind store, int slot) const;  // 8 bits in the magic store
  uint16_t Value3(StoreKind store, int slot) const;  // 0 in a store without Value3
  bool HasBank() const;
  bool HasBar() const;
  std::string BarName() const;

  // A description of the first thing in the record that the compiler never writes (a
  // length byte above its capacity, a flag other than 0 or 1, Reserved other than 0), or
  // the empty text for a record it could have written.
  std::string Problem() const;

  const std::array<unsigned char, kSize>& bytes() const { return bytes_; }

 private:
  friend void ClearCityRecord(CityRecord& record);

  void PutString(size_t offset, size_t capacity, std::string_view text);
  void PutLittleEndian(size_t offset, size_t size, uint32_t value);
  void Zero(size_t offset, size_t size);
  std::string GetString(size_t offset, size_t capacity) const;
  uint32_t GetLittleEndian(size_t offset, size_t size) const;

  std::array<unsigned char, kSize> bytes_;
};

// Clears the record for the next city: zeroes the length byte of CityName; in each
// store HasStore, the length of StoreName, Reserved, the length of every ItemName and
// every value; and HasBank and HasBar. Nothing else changes: the characters of every
// string stay, and BarName is not touched at all.
void ClearCityRecord(CityRecord& record);

}  // namespace vell

#endif  // VELL_CITY_CITY_RECORD_H_
