#include "view/city_blocks.h"

#include <algorithm>
#include <cstdio>

namespace vell {
namespace {

using namespace city_layout;

// How a line gives a text field: the NAME line as it stands; a store or bar name line
// trimmed of blanks at both ends; an item name as one word, blanks written "_".
enum class Form { kLine, kTrimmedLine, kWord };

struct TextField {
  std::string name;  // as messages name it: "CityName", "ArmorStore ItemName 2"
  size_t offset;     // of its length byte in the record
  size_t capacity;
  Form form;
};

TextField CityNameField() { return {"CityName", kCityName, kCityNameCapacity, Form::kLine}; }
TextField BarNameField() { return {"BarName", kBarName, kBarNameCapacity, Form::kTrimmedLine}; }

TextField StoreNameField(StoreKind store) {
  return {std::string(SectionName(store)) + " StoreName", SectionOf(store).offset + kStoreName,
          kStoreNameCapacity, Form::kTrimmedLine};
}

TextField ItemNameField(StoreKind store, int slot) {
  return {std::string(SectionName(store)) + " ItemName " + std::to_string(slot),
          SectionOf(store).offset + kItemName + static_cast<size_t>(slot - 1) * kItemNameSize,
          kItemNameCapacity, Form::kWord};
}

// Every text field of the record, in record order.
const std::vector<TextField>& AllTextFields() {
  static const std::vector<TextField> fields = [] {
    std::vector<TextField> all = {CityNameField()};
    for (StoreKind store : kStoreKinds) {
      all.push_back(StoreNameField(store));
      for (int slot = 1; slot <= static_cast<int>(kSlots); ++slot)
        all.push_back(ItemNameField(store, slot));
    }
    all.push_back(BarNameField());
    return all;
  }();
  return fields;
}

size_t Length(const CityRecord& record, const TextField& field) {
  return record.bytes()[field.offset];
}

// Character `position` (from 1) of the field, whether or not it is part of the text.
unsigned char CharAt(const CityRecord& record, const TextField& field, size_t position) {
  return record.bytes()[field.offset + position];
}

// Characters 1 to `count` of the field.
std::string Chars(const CityRecord& record, const TextField& field, size_t count) {
  return std::string(reinterpret_cast<const char*>(record.bytes().data() + field.offset + 1),
                     count);
}

// The last character position past `from` where `record` and `working` differ; 0 when
// they agree everywhere past it.
size_t LayEnd(const CityRecord& record, const CityRecord& working, const TextField& field,
              size_t from) {
  for (size_t position = field.capacity; position > from; --position) {
    if (CharAt(record, field, position) != CharAt(working, field, position)) return position;
  }
  return 0;
}

// What a line holds to store `chars` (1 to `count` of the field) into the field. A
// trimmed line cannot end with a blank; when the characters do, the line goes on past
// the capacity, and that part is cut off.
std::string LineFor(const TextField& field, std::string chars) {
  switch (field.form) {
    case Form::kLine:
      return chars;
    case Form::kWord:
      std::replace(chars.begin(), chars.end(), ' ', '_');
      return chars;
    case Form::kTrimmedLine:
      if (!chars.empty() && chars.back() == ' ') chars += '.';
      return chars;
  }
  return chars;
}

// The line that lays down the field's characters up to `end` at least: for a trimmed
// line, up to the next one that is no blank, or to the capacity.
std::string LayLine(const CityRecord& record, const TextField& field, size_t end) {
  if (field.form == Form::kTrimmedLine) {
    while (end < field.capacity && CharAt(record, field, end) == ' ') ++end;
  }
  return LineFor(field, Chars(record, field, end));
}

// The line that gives the field its text.
std::string TextLine(const CityRecord& record, const TextField& field) {
  return LineFor(field, Chars(record, field, Length(record, field)));
}

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

std::string ItemLine(const CityRecord& record, StoreKind store, int slot) {
  std::string line =
      "ITEM " + std::to_string(slot) + " " + TextLine(record, ItemNameField(store, slot)) + " " +
      std::to_string(record.Value1(store, slot)) + " " + std::to_string(record.Value2(store, slot));
  if (SectionOf(store).has_value3) line += " " + std::to_string(record.Value3(store, slot));
  return line;
}

// The preparing block's lines, without its ENDDEF; empty when none is needed.
std::string PreparingLines(const CityRecord& record, const CityRecord& working) {
  std::string lines;
  const TextField city_name = CityNameField();
  if (size_t end = LayEnd(record, working, city_name, Length(record, city_name))) {
    AddLine(lines, "NAME");
    AddLine(lines, LayLine(record, city_name, end));
  }
  for (StoreKind store : kStoreKinds) {
    const TextField store_name = StoreNameField(store);
    const size_t name_end = LayEnd(record, working, store_name, Length(record, store_name));
    std::string items;
    for (int slot = 1; slot <= static_cast<int>(kSlots); ++slot) {
      const TextField item = ItemNameField(store, slot);
      if (size_t end = LayEnd(record, working, item, Length(record, item))) {
        AddLine(items, "ITEM " + std::to_string(slot) + " " + LayLine(record, item, end));
      }
    }
    if (name_end == 0 && items.empty()) continue;
    AddLine(lines, StoreKeyword(store));
    // A blank name line stores no character.
    AddLine(lines, name_end ? LayLine(record, store_name, name_end) : "");
    lines += items;
    AddLine(lines, "ENDITEM");
  }
  const TextField bar = BarNameField();
  const size_t bar_length = Length(record, bar);
  const size_t bar_end = LayEnd(record, working, bar, bar_length);
  if (bar_end) {
    AddLine(lines, "BAR");
    AddLine(lines, LayLine(record, bar, bar_end));
  }
  // A city without a bar is written with the bar name that the working record holds.
  if (!record.HasBar() && (bar_end || Length(working, bar) != bar_length ||
                           Chars(working, bar, bar_length) != Chars(record, bar, bar_length))) {
    AddLine(lines, "BAR");
    AddLine(lines, TextLine(record, bar));
  }
  return lines;
}

std::string OwnBlock(const CityRecord& record) {
  std::string lines;
  const TextField city_name = CityNameField();
  if (Length(record, city_name) > 0) {
    AddLine(lines, "NAME");
    AddLine(lines, TextLine(record, city_name));
  }
  for (StoreKind store : kStoreKinds) {
    if (!record.HasStore(store)) continue;
    AddLine(lines, StoreKeyword(store));
    AddLine(lines, TextLine(record, StoreNameField(store)));
    for (int slot = 1; slot <= static_cast<int>(kSlots); ++slot) {
      if (Length(record, ItemNameField(store, slot)) > 0)
        AddLine(lines, ItemLine(record, store, slot));
    }
    AddLine(lines, "ENDITEM");
  }
  if (record.HasBank()) AddLine(lines, "BANK");
  if (record.HasBar()) {
    AddLine(lines, "BAR");
    AddLine(lines, TextLine(record, BarNameField()));
  }
  AddLine(lines, "ENDDEF");
  return lines;
}

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", unsigned{byte});
  return text;
}

// Why no line can store the field's characters, or the empty text.
std::string WhyFieldUnwritable(const CityRecord& record, const TextField& field) {
  for (size_t position = 1; position <= field.capacity; ++position) {
    const unsigned char byte = CharAt(record, field, position);
    if (byte == '\r' || byte == '\n') {
      return field.name + " holds byte " + Hex(byte) + ", which ends a line of the map source";
    }
    if (byte == 0x1A) return field.name + " holds byte 0x1A, which ends the map source";
    if (field.form != Form::kWord) continue;
    if (byte == '_') return field.name + " holds \"_\", which an item line writes for a blank";
    if (byte == '\t' || byte == ';') {
      return field.name + " holds " + (byte == ';' ? "\";\"" : "a tab") +
             ", which ends the word of an item name";
    }
  }
  if (field.form == Form::kTrimmedLine) {
    const size_t length = Length(record, field);
    if (CharAt(record, field, 1) == ' ')
      return field.name + " begins with a blank, which the compile trims off";
    if (length > 0 && length < field.capacity && CharAt(record, field, length) == ' ')
      return field.name + " ends with a blank, which the compile trims off";
  }
  return {};
}

bool HasValues(const CityRecord& record, StoreKind store, int slot) {
  return record.Value1(store, slot) != 0 || record.Value2(store, slot) != 0 ||
         record.Value3(store, slot) != 0;
}

}  // namespace

std::string WhyUnwritable(const CityRecord& record) {
  if (std::string problem = record.Problem(); !problem.empty()) return problem;
  for (const TextField& field : AllTextFields()) {
    if (std::string problem = WhyFieldUnwritable(record, field); !problem.empty()) return problem;
  }
  for (StoreKind store : kStoreKinds) {
    const std::string section = SectionName(store);
    const bool has_store = record.HasStore(store);
    if (!has_store && Length(record, StoreNameField(store)) > 0)
      return section + " has a StoreName, but HasStore is 0";
    for (int slot = 1; slot <= static_cast<int>(kSlots); ++slot) {
      const bool named = Length(record, ItemNameField(store, slot)) > 0;
      if (!has_store && (named || HasValues(record, store, slot))) {
        return section + " item " + std::to_string(slot) + " is filled, but HasStore is 0";
      }
      if (!named && HasValues(record, store, slot))
        return section + " item " + std::to_string(slot) + " has values but no ItemName";
    }
  }
  return {};
}

std::vector<CityBlock> BlocksForCity(const CityRecord& record, int number,
                                     const CityRecord& working) {
  std::vector<CityBlock> blocks;
  std::string preparing = PreparingLines(record, working);
  if (!preparing.empty()) {
    AddLine(preparing, "ENDDEF");
    blocks.push_back({number, std::move(preparing)});
  }
  blocks.push_back({number, OwnBlock(record)});
  return blocks;
}

int ZeroBytesToLay(const CityRecord& record, const CityRecord& working) {
  int count = 0;
  for (const TextField& field : AllTextFields()) {
    // A city without a bar keeps the bar name as a whole, its text included.
    const size_t from = field.offset == kBarName && !record.HasBar() ? 0 : Length(record, field);
    for (size_t position = from + 1; position <= field.capacity; ++position)
      count += CharAt(record, field, position) == 0 && CharAt(working, field, position) != 0;
  }
  return count;
}

int CharacterCount(const CityRecord& record) {
  int count = 0;
  for (const TextField& field : AllTextFields()) {
    for (size_t position = 1; position <= field.capacity; ++position)
      count += CharAt(record, field, position) != 0;
  }
  return count;
}

}  // namespace vell
