#ifndef VELL_TESTS_VIEW_GENERATED_LEVEL_H_
#define VELL_TESTS_VIEW_GENERATED_LEVEL_H_

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vell::test {

// Map sources made from a seed, for round trips: any number of city blocks in any order
// and with repeated numbers, every command in any order and any number of times, names
// of every byte a line can carry and of every length (so that shorter texts follow
// longer ones), every store and slot (and slots out of range), values at their extremes
// and past them, cities with and without bars, and grids of every byte.
class LevelGenerator {
 public:
  explicit LevelGenerator(uint32_t seed) : random_(seed) {}

  std::string Source() {
    std::string source;
    const int blocks = Below(12);
    for (int block = 0; block < blocks; ++block) source += CityBlock();
    const int sub_areas = Below(4);
    for (int area = 0; area < sub_areas; ++area)
      source += "DEFSUBMAP " + std::to_string(1 + Below(3)) + "\r\n" + Grid();
    source += Below(4) == 0 ? "HALT\r\n" : "DEFMAP\r\n" + Grid();
    return source;
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

  // A byte a line can carry: anything but CR, LF and 0x1A, mostly letters and blanks.
  char LineByte() {
    static const std::string kCommon = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ  _";
    if (Below(4) != 0) return kCommon[static_cast<size_t>(Below(static_cast<int>(kCommon.size())))];
    for (;;) {
      const char byte = static_cast<char>(Below(256));
      if (byte != '\r' && byte != '\n' && byte != 0x1A) return byte;
    }
  }

  std::string Text(int longest) {
    std::string text;
    const int length = Below(longest + 1);
    for (int i = 0; i < length; ++i) text += LineByte();
    return text;
  }

  // A word of an item name: no blank, tab or ";" in it, so that the values follow.
  std::string Word() {
    std::string word;
    const int length = 1 + Below(50);
    while (static_cast<int>(word.size()) < length) {
      const char byte = LineByte();
      if (byte != ' ' && byte != '\t' && byte != ';') word += byte;
    }
    return word;
  }

  std::string Value() {
    static const std::vector<std::string> kValues = {
        "0",           "1",          "-1",        "255", "256",   "300",       "65535",
        "65536",       "70000",      "-5",        "$FF", "$FFFF", "$FFFFFFFF", "2147483647",
        "-2147483648", "2147483648", "$80000000", "x7",  "+12",   "-$10"};
    if (Below(3) == 0) return std::to_string(static_cast<int32_t>(random_()));
    return kValues[static_cast<size_t>(Below(static_cast<int>(kValues.size())))];
  }

  std::string CityBlock() {
    std::string block = "DEFCITY " + std::to_string(Below(10)) + "\r\n";
    const int commands = Below(14);
    for (int command = 0; command < commands; ++command) {
      switch (Below(5)) {
        case 0:
          block += "NAME\r\n" + Text(30) + "\r\n";
          break;
        case 1: {
          static const char* kStores[] = {"MAGIC", "ARMOR", "WEAPON", "EQUIP"};
          block += std::string(kStores[Below(4)]) + "\r\n" + Text(45) + "\r\n";
          const int items = Below(8);
          for (int item = 0; item < items; ++item) {
            block += "ITEM " + std::to_string(Below(11)) + " " + Word();
            const int values = Below(5);
            for (int value = 0; value < values; ++value) block += " " + Value();
            block += "\r\n";
          }
          block += "ENDITEM\r\n";
          break;
        }
        case 2:
          block += "BANK\r\n";
          break;
        default:
          block += "BAR\r\n" + Text(30) + "\r\n";
          break;
      }
    }
    return block + "ENDDEF\r\n";
  }

  std::string Grid() {
    std::string grid;
    for (int row = 0; row < 100; ++row) {
      const int length = Below(8) == 0 ? Below(100) : 100;
      for (int column = 0; column < length; ++column) {
        static const std::string kGlyphs = "WG $MDF123456789#ABC<XYZ!@)(wgmdfabcxyz0";
        char byte = kGlyphs[static_cast<size_t>(Below(static_cast<int>(kGlyphs.size())))];
        if (Below(4) == 0) {
          do byte = static_cast<char>(Below(256));
          while (byte == '\r' || byte == '\n' || byte == 0x1A);
        }
        grid += byte;
      }
      grid += "\r\n";
    }
    return grid;
  }

  std::mt19937 random_;
};

}  // namespace vell::test

#endif  // VELL_TESTS_VIEW_GENERATED_LEVEL_H_
