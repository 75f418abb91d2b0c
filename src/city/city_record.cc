#include "city/city_record.h"

#include <algorithm>

namespace vell {

using namespace city_layout;

const StoreSection& SectionOf(StoreKind store) {
  switch (store) {
    case StoreKind::kMagic:
      return kMagicStore;
    case StoreKind::kArmor:
      return kArmorStore;
    case StoreKind::kWeapon:
      return kWeaponStore;
    case StoreKind::kEquip:
      break;
  }
  return kEquipStore;
}

void CityRecord::SetCityName(std::string_view name) { PutString(kCityName, kCityNameCapacity, name); }

void CityRecord::SetHasStore(StoreKind store) { bytes_[SectionOf(store).offset + kHasStore] = 1; }

void CityRecord::SetStoreName(StoreKind store, std::string_view name) {
  PutString(SectionOf(store).offset + kStoreName, kStoreNameCapacity, name);
}

void CityRecord::SetItem(StoreKind store, int slot, std::string_view name, int32_t value1,
                         int32_t value2, int32_t value3) {
  const StoreSection& section = SectionOf(store);
  const size_t entry = static_cast<size_t>(slot - 1);
  PutString(section.offset + kItemName + entry * kItemNameSize, kItemNameCapacity, name);
  PutLittleEndian(section.offset + kValue1 + entry * 4, 4, static_cast<uint32_t>(value1));
  PutLittleEndian(section.offset + kValue2 + entry * section.value2_size, section.value2_size,
                  static_cast<uint32_t>(value2));
  if (section.has_value3) {
    PutLittleEndian(section.offset + section.value3() + entry * 2, 2, static_cast<uint32_t>(value3));
  }
}

void CityRecord::SetHasBank() { bytes_[kHasBank] = 1; }

void CityRecord::SetBar(std::string_view name) {
  bytes_[kHasBar] = 1;
  PutString(kBarName, kBarNameCapacity, name);
}

std::string CityRecord::CityName() const {
  const size_t length = std::min<size_t>(bytes_[kCityName], kCityNameCapacity);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + kCityName + 1), length);
}

void CityRecord::PutString(size_t offset, size_t capacity, std::string_view text) {
  const size_t length = std::min(text.size(), capacity);
  bytes_[offset] = static_cast<unsigned char>(length);
  std::copy_n(text.begin(), length, bytes_.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

void CityRecord::PutLittleEndian(size_t offset, size_t size, uint32_t value) {
  for (size_t i = 0; i < size; ++i) bytes_[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

void CityRecord::Zero(size_t offset, size_t size) {
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), size, 0);
}

void ClearCityRecord(CityRecord& record) {
  record.Zero(kCityName, 1);
  for (StoreKind store : {StoreKind::kMagic, StoreKind::kArmor, StoreKind::kWeapon, StoreKind::kEquip}) {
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
