/*
 * Turns a decoded level, or a list of changes, into a finished HTML page in memory and then puts
 * it in place with one whole-file replacement, passing errors back as text.
 */
#include "view/html_writer.h"

#include "runtime/whole_file.h"
#include "view/html_check_report.h"
#include "view/html_page.h"

namespace vell {
namespace {

// The map sources of a level are a few hundred kilobytes; this is far above any of them.
constexpr size_t kLargestMapSource = 64 << 20;

// ReplaceWholeFile reports success as a bool; here success becomes the empty text that callers
// test for.
std::string Replaced(const std::string& path, const std::string& bytes) {
  std::string error;
  return ReplaceWholeFile(path, bytes, error) ? std::string() : error;
}

}  // namespace

std::string WriteLevelPage(const std::string& path, const Level& level, const Selection& selection,
                           const std::optional<std::string>& report_path, std::string& note) {
  note.clear();
  if (!report_path) return Replaced(path, LevelPage(level, selection, nullptr));
  CheckReport report;
  std::string error;
  // An unreadable report ends the work before a page is written, while an unreadable map source
  // below costs just the marks.
  if (!ReadCheckReport(*report_path, report, error)) return error;
  std::string source;
  if (ReadWholeFile(report.file, kLargestMapSource, source, error)) {
    PlaceProblems(source, report);
  } else {
    note = error + ": the problems of " + *report_path + " are listed, not marked on cells";
  }
  return Replaced(path, LevelPage(level, selection, &report));
}

std::string WriteDiffPage(const std::string& path, const Level& old_level, const Level& new_level,
                          const std::vector<LevelChange>& changes, const std::string& stem) {
  return Replaced(path, DiffPage(old_level, new_level, changes, stem));
}

}  // namespace vell
