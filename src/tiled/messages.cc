#include "tiled/messages.h"

#include "text/display_text.h"
#include "tiled/commands.h"

namespace vell {
namespace {

// As long as one name in a folder can be.
constexpr size_t kFileNameBytes = 255;

}  // namespace

void WriteLine(std::ostream& out, std::string_view line) { out << DisplayText(line) << '\n'; }

int Fail(std::ostream& errors, std::string_view problem) {
  WriteLine(errors, "velltiled: " + std::string(problem));
  return kExitBadInput;
}

std::string Excerpt(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return DisplayText(text);
  // Cut before a UTF-8 sequence that would not fit whole.
  size_t cut = max_bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return DisplayText(text.substr(0, cut)) + "…";
}

std::string Quoted(std::string_view text) { return "\"" + Excerpt(text) + "\""; }

std::string FileNameExcerpt(std::string_view name) { return Excerpt(name, kFileNameBytes); }

}  // namespace vell
