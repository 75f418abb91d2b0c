/*
 * Writes the conflicts of a merge as lines of text and turns such lines back into problems of a
 * check. ConflictReportLine and ParseConflictReport are two halves of one format and must change
 * together. For a check, AddReportedConflicts reads the report beside the map source, and
 * AddConflictsOfReport parses it and merges the conflicts into the result's problems.
 */
#include "check/conflict_report.h"

#include <algorithm>
#include <cctype>

#include "runtime/file_bytes.h"
#include "text/display_text.h"

namespace vell {
namespace {

// Shared by the writer and the parser, which splits a line at its first occurrence: the place
// stands before it, the text after it.
constexpr std::string_view kMark = ": conflict: ";

// No merge of a map source lists more conflicts than this could hold.
constexpr uint64_t kLongestReport = 64 << 20;

// The number of the digits after the last ":" of `text` (which is cut there), or -1.
int64_t LastNumber(std::string_view& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return -1;
  const std::string_view digits = text.substr(colon + 1);
  // At most nine digits keeps the value below 1000000000, so std::stoll cannot throw for a number
  // out of range.
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return -1;
  }
  text = text.substr(0, colon);
  return std::stoll(std::string(digits));
}

}  // namespace

std::string ConflictReportPath(const std::string& map_source) { return map_source + ".conflicts"; }

std::string ConflictReportLine(const std::string& file, int64_t line, int column,
                               const std::string& text) {
  return DisplayText(file) + ":" + std::to_string(line) + ":" + std::to_string(column) +
         std::string(kMark) + text + "\n";
}

std::vector<ReportedConflict> ParseConflictReport(std::string_view bytes) {
  std::vector<ReportedConflict> conflicts;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t mark = line.find(kMark);
    if (mark == std::string_view::npos) continue;
    std::string_view place = line.substr(0, mark);
    const int64_t column = LastNumber(place);
    // Numbers come off the end, so the column must be taken first: "LEV1.MAP:409:10" gives 10 and
    // leaves "LEV1.MAP:409", which then gives 409. Colons earlier in the file name do no harm.
    const int64_t number = LastNumber(place);
    if (column < 1 || number < 1) continue;
    conflicts.push_back(
        {number, static_cast<int>(column), std::string(line.substr(mark + kMark.size()))});
  }
  return conflicts;
}

void AddConflictsOfReport(std::string_view bytes, const std::string& shown, CheckResult& result) {
  for (const ReportedConflict& conflict : ParseConflictReport(bytes)) {
    // Columns count from 1 and places from 0, so column 10 marks the one byte from 9 up to 10.
    const int64_t begin = conflict.column - 1;
    Problem problem{Check::kMergeConflict,
                    {conflict.line, begin, begin + 1},
                    "merge conflict: " + conflict.text +
                        "; ours stands here until you resolve it and remove " + shown,
                    {}};
    // After the problems of earlier places, so that the list stays in the order of places.
    const auto at =
        std::find_if(result.problems.begin(), result.problems.end(), [&](const Problem& other) {
          return other.place.line > conflict.line ||
                 (other.place.line == conflict.line && other.place.begin > begin);
        });
    result.problems.insert(at, std::move(problem));
    // Counted by hand, in step with the kError severity of kMergeConflict in the check table.
    ++result.errors;
  }
}

void AddReportedConflicts(const std::string& map_source, const std::string& shown,
                          CheckResult& result, std::FILE* err) {
  const FileBytes report = ReadFileBytes(ConflictReportPath(map_source), kLongestReport);
  if (!report.exists) return;
  if (!report.readable() || report.size > kLongestReport) {
    std::fprintf(
        err, "vellmake: %s: %s\n", DisplayText(shown).c_str(),
        report.readable() ? "too long to be a report of conflicts" : report.Reason().c_str());
    return;
  }
  AddConflictsOfReport(report.bytes, shown, result);
}

}  // namespace vell
