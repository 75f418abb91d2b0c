// The merge of three versions of a map source: a base, taken from the front of the input,
// and two copies of it edited by edits read from the input's end (bytes changed or put in,
// lines doubled or taken out), so that the two sides are near the base as designers' are.
// Whatever they hold: a side merged with itself, or with the base, comes back byte for
// byte; a side that only the other changed has no conflict; every conflict is one line of
// text at a line of the merge; and a clean merge of versions without check errors has
// none.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check/map_check.h"
#include "merge/source_merge.h"
#include "require.h"
#include "runtime/map_source.h"

namespace {

// The start of the line that holds `at`, and the start of the next one.
std::pair<size_t, size_t> LineAround(const std::string& text, size_t at) {
  const size_t before = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const size_t start = before == std::string::npos ? 0 : before + 1;
  const size_t end = text.find('\n', at);
  return {start, end == std::string::npos ? text.size() : end + 1};
}

std::string Edited(std::string text, FuzzedDataProvider& edits) {
  const int count = edits.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < count && !text.empty(); ++i) {
    const size_t at = edits.ConsumeIntegralInRange<size_t>(0, text.size() - 1);
    const auto [start, end] = LineAround(text, at);
    switch (edits.ConsumeIntegralInRange(0, 3)) {
      case 0:
        text[at] = static_cast<char>(edits.ConsumeIntegral<uint8_t>());
        break;
      case 1:
        text.insert(at, 1, static_cast<char>(edits.ConsumeIntegral<uint8_t>()));
        break;
      case 2:
        text.insert(end, text.substr(start, end - start));
        break;
      default:
        text.erase(start, end - start);
        break;
    }
  }
  return text;
}

int CheckErrors(const std::string& source) {
  vell::MapSource map_source;
  map_source.OpenText(source);
  return vell::CheckMapSource(map_source).errors;
}

int64_t LineCount(const std::string& text) {
  int64_t lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  // The edits come from the end of the input, the base is what is left at its front.
  const size_t edit_bytes = provider.ConsumeIntegralInRange<size_t>(0, 64);
  std::string edits_data = provider.ConsumeBytesAsString(edit_bytes);
  const std::string base = provider.ConsumeRemainingBytesAsString();
  FuzzedDataProvider edits(reinterpret_cast<const uint8_t*>(edits_data.data()), edits_data.size());
  const std::string ours = Edited(base, edits);
  const std::string theirs = Edited(base, edits);

  const vell::SourceMerge merge = vell::MergeMapSources(base, ours, theirs);
  for (const vell::MergeMessage& conflict : merge.conflicts) {
    Require(conflict.text.find_first_of("\r\n") == std::string::npos,
            "a conflict is one line of text");
    Require(conflict.line >= 1 && conflict.line <= LineCount(merge.bytes) + 1,
            "a conflict stands at a line of the merge");
  }
  Require(vell::MergeMapSources(base, ours, ours).bytes == ours, "a side merged with itself");
  const vell::SourceMerge with_base = vell::MergeMapSources(base, ours, base);
  Require(with_base.bytes == ours && with_base.conflicts.empty(), "a side merged with the base");
  Require(vell::MergeMapSources(base, base, theirs).conflicts.empty(),
          "only one side changed: no conflict");
  if (merge.conflicts.empty() && merge.notes.empty() && CheckErrors(merge.bytes) > 0) {
    Require(CheckErrors(base) > 0 || CheckErrors(ours) > 0 || CheckErrors(theirs) > 0,
            "a clean merge of versions without errors has none");
  }
  return 0;
}
