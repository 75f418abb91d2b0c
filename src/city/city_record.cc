/*
 * Reads and writes the fields of a city record directly in its 1899 bytes, at the offsets of
 * city_layout. A store's field is found by adding the section's offset to the field's offset
 * within it, plus entry index times entry size for the item tables. Strings and integers then pass
 * through a few private helpers that cut, mask and order the bytes. Setters touch only what they
 * store, so a record reused for several cities needs ClearCityRecord between them.
 */
#include "city/city_record.h"

#include <algorithm>

namespace vell {

using namespace city_layout;

namespace {

// One row for each store holds all that differs between them, so the methods below share one path
// instead of branching on the kind.
struct StoreNames {
  StoreSection layout;
  const char* section;       // the field name of the layout
  std::string_view keyword;  // the city command that opens its store block
  std::string_view title;    // the store as the compile's messages name it
  std::string_view noun;     // the store in a sentence
};

// In StoreKind order.
constexpr StoreNames kStores[] = {
    {kMagicStore, "MagicStore", "MAGIC", "Magic", "magic"},
    {kArmorStore, "ArmorStore", "ARMOR", "Armor", "armor"},
    {kWeaponStore, "WeaponStore", "WEAPON", "Weapon", "weapon"},
    {kEquipStore, "EquipStore", "EQUIP", "Equip", "equipment"},
};

// The enum value is the row index: kEquip is 3 and picks the fourth row. Reordering the enum or
// the table alone would give a store another one's layout and names.
const StoreNames& NamesOf(StoreKind store) { return kStores[static_cast<size_t>(store)]; }

}  // namespace

const StoreSection& SectionOf(StoreKind store) { return NamesOf(store).layout; }
const char* SectionName(StoreKind store) { return NamesOf(store).section; }
std::string_view StoreKeyword(StoreKind store) { return NamesOf(store).keyword; }
std::string_view StoreTitle(StoreKind store) { return NamesOf(store).title; }
std::string_view StoreNoun(StoreKind store) { return NamesOf(store).noun; }

// The array reference fixes the length at compile time. The bytes are taken as they come, even
// impossible ones; Problem() is what examines them.
CityRecord::CityRecord(const unsigned char (&bytes)[kSize]) {
  std::copy_n(bytes, kSize, bytes_.begin());
}

void CityRecord::SetCityName(std::string_view name) {
  PutString(kCityName, kCityNameCapacity, name);
}

void CityRecord::SetHasStore(StoreKind store) { bytes_[SectionOf(store).offset + kHasStore] = 1; }

void CityRecord::SetStoreName(StoreKind store, std::string_view name) {
  PutString(SectionOf(store).offset + kStoreName, kStoreNameCapacity, name);
}

// Slot 1 is entry 0. The slot is not checked here, so the caller must keep it within 1 to 9. For
// slot 3 of the magic store the name starts at 21 + 34 + 2 × 41 = 137 and Value1 at 21 + 403 + 2 ×
// 4 = 432.
void CityRecord::SetItem(StoreKind store, int slot, std::string_view name, int32_t value1,
                         int32_t value2, int32_t value3) {
  const StoreSection& section = SectionOf(store);
  const size_t entry = static_cast<size_t>(slot - 1);
  PutString(section.offset + kItemName + entry * kItemNameSize, kItemNameCapacity, name);
  PutLittleEndian(section.offset + kValue1 + entry * 4, 4, static_cast<uint32_t>(value1));
  // The entry width decides what survives: 300 becomes 44 in the one-byte entries of the magic
  // store and stays 300 in the others.
  PutLittleEndian(section.offset + kValue2 + entry * section.value2_size, section.value2_size,
                  static_cast<uint32_t>(value2));
  // In a store without Value3, value3() equals the section's size, so this write would land in
  // whatever follows the section: for armor, 487 + 457 = 944, the weapon store's HasStore.
  if (section.has_value3) {
    PutLittleEndian(section.offset + section.value3() + entry * 2, 2,
                    static_cast<uint32_t>(value3));
  }
}

void CityRecord::SetHasBank() { bytes_[kHasBank] = 1; }

// Flag and name are set together. ClearCityRecord resets the flag alone, so BarName() can still
// give an earlier city's bar while HasBar() is false.
void CityRecord::SetBar(std::string_view name) {
  bytes_[kHasBar] = 1;
  PutString(kBarName, kBarNameCapacity, name);
}

std::string CityRecord::CityName() const { return GetString(kCityName, kCityNameCapacity); }

bool CityRecord::HasStore(StoreKind store) const {
  return bytes_[SectionOf(store).offset + kHasStore] != 0;
}

std::string CityRecord::StoreName(StoreKind store) const {
  return GetString(SectionOf(store).offset + kStoreName, kStoreNameCapacity);
}

uint16_t CityRecord::Reserved(StoreKind store) const {
  return static_cast<uint16_t>(GetLittleEndian(SectionOf(store).offset + kReserved, 2));
}

std::string CityRecord::ItemName(StoreKind store, int slot) const {
  return GetString(
      SectionOf(store).offset + kItemName + static_cast<size_t>(slot - 1) * kItemNameSize,
      kItemNameCapacity);
}

// The cast restores the sign: four bytes of 0xFF read back as -1.
int32_t CityRecord::Value1(StoreKind store, int slot) const {
  return static_cast<int32_t>(
      GetLittleEndian(SectionOf(store).offset + kValue1 + static_cast<size_t>(slot - 1) * 4, 4));
}

// Value2 comes back unsigned, so a stored -1 reads as 255 from the magic store and as 65535 from
// the others.
uint16_t CityRecord::Value2(StoreKind store, int slot) const {
  const StoreSection& section = SectionOf(store);
  return static_cast<uint16_t>(GetLittleEndian(
      section.offset + kValue2 + static_cast<size_t>(slot - 1) * section.value2_size,
      section.value2_size));
}

uint16_t CityRecord::Value3(StoreKind store, int slot) const {
  const StoreSection& section = SectionOf(store);
  if (!section.has_value3) return 0;
  return static_cast<uint16_t>(
      GetLittleEndian(section.offset + section.value3() + static_cast<size_t>(slot - 1) * 2, 2));
}

bool CityRecord::HasBank() const { return bytes_[kHasBank] != 0; }
bool CityRecord::HasBar() const { return bytes_[kHasBar] != 0; }
std::string CityRecord::BarName() const { return GetString(kBarName, kBarNameCapacity); }

// Fields are checked in the order of their offsets, so the problem named is the one nearest the
// record's start. A length equal to the capacity passes. The values are not looked at, since their
// entries can hold any bit pattern.
std::string CityRecord::Problem() const {
  auto length_above = [this](size_t offset, size_t capacity) { return bytes_[offset] > capacity; };
  auto not_a_flag = [this](size_t offset) { return bytes_[offset] > 1; };
  if (length_above(kCityName, kCityNameCapacity)) return "CityName is longer than 20 characters";
  for (StoreKind store : kStoreKinds) {
    const StoreSection& section = SectionOf(store);
    const std::string name = SectionName(store);
    if (not_a_flag(section.offset + kHasStore)) return name + " HasStore is neither 0 nor 1";
    if (length_above(section.offset + kStoreName, kStoreNameCapacity)) {
      return name + " StoreName is longer than 30 characters";
    }
    if (Reserved(store) != 0) return name + " Reserved is not 0";
    for (size_t entry = 0; entry < kSlots; ++entry) {
      if (length_above(section.offset + kItemName + entry * kItemNameSize, kItemNameCapacity)) {
        return name + " ItemName " + std::to_string(entry + 1) + " is longer than 40 characters";
      }
    }
  }
  if (not_a_flag(kHasBank)) return "HasBank is neither 0 nor 1";
  if (not_a_flag(kHasBar)) return "HasBar is neither 0 nor 1";
  if (length_above(kBarName, kBarNameCapacity)) return "BarName is longer than 20 characters";
  return {};
}

std::string CityRecord::GetString(size_t offset, size_t capacity) const {
  // The length byte can claim up to 255 characters. Without the cut, a bad BarName length would
  // read past the end of the record, because that field is the last one.
  const size_t length = std::min<size_t>(bytes_[offset], capacity);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + offset + 1), length);
}

uint32_t CityRecord::GetLittleEndian(size_t offset, size_t size) const {
  uint32_t value = 0;
  // The lowest byte comes first: 0x2C, 0x01 gives 44 + 256 = 300. The cast before the shift keeps
  // a high fourth byte out of the sign bit of an int. `size` may be at most 4.
  for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes_[offset + i]) << (8 * i);
  return value;
}

// Writes the length and that many characters, with no padding: "Oslo" stored over "Berlin" leaves
// length 4 and the bytes "Osloin". The largest capacity is 40, so a length fits its byte.
void CityRecord::PutString(size_t offset, size_t capacity, std::string_view text) {
  const size_t length = std::min(text.size(), capacity);
  bytes_[offset] = static_cast<unsigned char>(length);
  std::copy_n(text.begin(), length, bytes_.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

void CityRecord::PutLittleEndian(size_t offset, size_t size, uint32_t value) {
  for (size_t i = 0; i < size; ++i)
    bytes_[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

void CityRecord::Zero(size_t offset, size_t size) {
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), size, 0);
}

// Strings lose only their length byte, while the values of a store are zeroed in one run from
// Value1 on: 466 - 403 = 63 bytes for magic (36 + 9 + 18) and 457 - 403 = 54 for armor (36 + 18).
void ClearCityRecord(CityRecord& record) {
  record.Zero(kCityName, 1);
  for (StoreKind store : kStoreKinds) {
    const StoreSection& section = SectionOf(store);
    record.Zero(section.offset + kHasStore, 1);
    record.Zero(section.offset + kStoreName, 1);
    record.Zero(section.offset + kReserved, 2);
    for (size_t entry = 0; entry < kSlots; ++entry) {
      record.Zero(section.offset + kItemName + entry * kItemNameSize, 1);
    }
    // Value1, Value2 and Value3 lie together up to the section's end.
    record.Zero(section.offset + kValue1, section.size() - kValue1);
  }
  record.Zero(kHasBank, 1);
  record.Zero(kHasBar, 1);
}

}  // namespace vell
