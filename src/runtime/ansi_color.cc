#include "runtime/ansi_color.h"

#include <charconv>

namespace vell {
namespace {

// The console numbers its colours blue, green, red (1, 2, 4); ANSI numbers them red,
// green, blue. kAnsiColor[n] is the ANSI number of console colour n (and n + 8).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int number) {
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

}  // namespace

void AppendColorParameter(std::string& out, uint8_t color) {
  if (color == kScreenColor) {
    out += "39";
  } else {
    AppendNumber(out, color < 8 ? 30 + kAnsiColor[color] : 90 + kAnsiColor[color - 8]);
  }
}

void AppendBackgroundParameter(std::string& out, uint8_t background) {
  if (background == kScreenColor) {
    out += "49";
  } else {
    AppendNumber(out, 40 + kAnsiColor[background]);
  }
}

void AppendSgr(std::string& out, const Attr& attr) {
  out += "\x1b[0";
  if (attr.color != kScreenColor) {
    out += ';';
    AppendColorParameter(out, attr.color);
  }
  if (attr.background != kScreenColor) {
    out += ';';
    AppendBackgroundParameter(out, attr.background);
  }
  if (attr.blink) out += ";5";
  out += 'm';
}

}  // namespace vell
