/*
 * Turns each listed problem into one line of output, in the order of the result; problems that
 * were only counted do not appear. File name, check name and message pass through Escaped, so none
 * of them can end the line or a property early.
 */
#include "check/github_report.h"

#include "text/display_text.h"

namespace vell {
namespace {

// A workflow command ends at its line's end, and its properties at ',' and '::': these
// characters are written as the service decodes them back.
std::string Escaped(const std::string& text, bool property) {
  std::string out;
  // One pass over the input, so the '%' of an escape is not escaped again: "50%" and a line feed
  // become "50%25%0A".
  for (char c : text) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      case ':':
        out += property ? "%3A" : ":";
        break;
      case ',':
        out += property ? "%2C" : ",";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string ProblemsAsGithub(const std::string& file, const CheckResult& result,
                             const ReportStyle& style) {
  const std::string shown_file = Escaped(DisplayText(file), true);
  std::string out;
  for (const Problem& problem : result.problems) {
    std::string message = problem.message;
    for (const RelatedPlace& place : problem.related)
      message += "\nline " + std::to_string(place.place.line) + ": " + place.message;
    out += "::" + std::string(SeverityName(ShownSeverity(problem, style))) + " file=" + shown_file +
           ",line=" + std::to_string(problem.place.line) +
           ",col=" + std::to_string(problem.place.begin + 1);
    // `end` is excluded and counts from 0, so it equals the last column counted from 1: bytes 0 to
    // 4 give col=1, endColumn=4. An empty range has no last byte.
    if (problem.place.end > problem.place.begin)
      out += ",endColumn=" + std::to_string(problem.place.end);
    out += ",title=" + Escaped(std::string(InfoOf(problem.check).name), true) +
           "::" + Escaped(message, false) + "\n";
  }
  return out;
}

}  // namespace vell
