#include "tiled/messages.h"

#include "text/display_text.h"
#include "tiled/commands.h"

namespace vell {
namespace {

constexpr size_t kQuotedBytes = 40;

}  // namespace

void WriteLine(std::ostream& out, std::string_view line) { out << DisplayText(line) << '\n'; }

int Fail(std::ostream& errors, std::string_view problem) {
  WriteLine(errors, "velltiled: " + std::string(problem));
  return kExitBadInput;
}

std::string Excerpt(std::string_view text) {
  if (text.size() <= kQuotedBytes) return DisplayText(text);
  // Cut before a UTF-8 sequence that would not fit whole.
  size_t cut = kQuotedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return DisplayText(text.substr(0, cut)) + "…";
}

std::string Quoted(std::string_view text) { return "\"" + Excerpt(text) + "\""; }

}  // namespace vell
