/*
 * Turns the problems found in map sources into text or JSON, and passes the other formats to their
 * own writers. Report serves one map source; TotalLine and ReportsAsJson sum up several. Both take
 * severities and counts through the Shown functions, so that treating warnings as errors changes
 * them all alike. JSON needs a step on each side of the library's dump: file names are first made
 * valid UTF-8, and their odd bytes become escapes in the finished text.
 */
#include "check/check_report.h"

#include <nlohmann/json.hpp>

#include "check/check_text.h"
#include "check/github_report.h"
#include "check/problem_list.h"
#include "check/sarif_report.h"
#include "text/display_text.h"

namespace vell {
namespace {

// Only 1 takes the singular: "1 error", but "0 errors" and "2 errors".
std::string Counted(int64_t count, std::string_view one) {
  return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

// A place of line `line`, bytes `begin` to `end`, as the JSON report gives it.
void PutPlace(nlohmann::ordered_json& json, int64_t line, int64_t begin, int64_t end) {
  json["line"] = line;
  // Byte offsets count from 0 and columns from 1, so bytes 4 to 7 give columns 5 and 8.
  json["column"] = begin + 1;
  json["end_column"] = end + 1;
}

nlohmann::ordered_json FixJson(const Fix& fix) {
  nlohmann::ordered_json edits = nlohmann::ordered_json::array();
  for (const TextEdit& edit : fix.edits) {
    edits.push_back({{"line", edit.line},
                     {"column", edit.begin + 1},
                     {"end_line", edit.end_line},
                     {"end_column", edit.end + 1},
                     {"text", edit.text}});
  }
  return {{"title", fix.title}, {"edits", edits}};
}

// nlohmann_json writes only UTF-8, and a file name is bytes: in a document, each byte of a
// name that is no UTF-8 stands as the character U+10FF00 + the byte (of the last private
// use plane), which WithFileNameBytes writes as the escape \udcXX once the document is
// text.
constexpr std::string_view kStandInLead = "\xF4\x8F";

std::string FileNameInDocument(std::string_view bytes) {
  std::string name;
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A length of 0 marks a byte that starts no valid sequence. A valid sequence is copied whole,
    // so its later bytes are not taken for stray ones.
    const size_t sequence = byte >= 0x80 ? Utf8SequenceAt(bytes, i) : 0;
    if (sequence > 0) {
      name += bytes.substr(i, sequence);
      i += sequence;
    } else if (byte >= 0x80) {
      name += kStandInLead;
      // The byte's top two bits go into this character and its low six into the next: 0xE9 gives
      // 0xBF 0xA9, which completes U+10FFE9.
      name += static_cast<char>(0xBC | (byte >> 6));
      name += static_cast<char>(0x80 | (byte & 0x3F));
      ++i;
    } else {
      name += static_cast<char>(byte);
      ++i;
    }
  }
  return name;
}

// `text`, a document, with the stand-ins in the values of its "file" keys written as the
// escapes of the bytes they stand for.
std::string WithFileNameBytes(std::string text) {
  static constexpr char kHex[] = "0123456789abcdef";
  constexpr std::string_view kKey = "\"file\": \"";
  // The pattern relies on the indented dump, which puts one space after the colon. Text inside a
  // value cannot match it, because its quotes are escaped there.
  for (size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at)) {
    at += kKey.size();
    // The value ends at the first quote that no backslash escapes.
    for (; at < text.size() && text[at] != '"'; ++at) {
      // Steps over the escaped character as well, so that \" does not end the value early.
      if (text[at] == '\\') {
        ++at;
      } else if (text.compare(at, kStandInLead.size(), kStandInLead) == 0 && at + 3 < text.size()) {
        const auto byte =
            static_cast<unsigned char>(((text[at + 2] & 0x03) << 6) | (text[at + 3] & 0x3F));
        const std::string escape = std::string("\\udc") + kHex[byte >> 4] + kHex[byte & 15];
        text.replace(at, 4, escape);
        // Four bytes became six characters. This stops on the last of them, since the loop's own
        // step moves past it.
        at += escape.size() - 1;
      }
    }
  }
  return text;
}

nlohmann::ordered_json ProblemsDocument(const std::string& file, const CheckResult& result,
                                        const ReportStyle& style) {
  nlohmann::ordered_json problems = nlohmann::ordered_json::array();
  for (const Problem& problem : result.problems) {
    nlohmann::ordered_json related = nlohmann::ordered_json::array();
    for (const RelatedPlace& place : problem.related) {
      nlohmann::ordered_json json;
      PutPlace(json, place.place.line, place.place.begin, place.place.end);
      json["message"] = place.message;
      related.push_back(std::move(json));
    }
    nlohmann::ordered_json json;
    PutPlace(json, problem.place.line, problem.place.begin, problem.place.end);
    json["severity"] = SeverityName(ShownSeverity(problem, style));
    json["check"] = InfoOf(problem.check).name;
    json["message"] = problem.message;
    json["related"] = std::move(related);
    // The key is left out when there is no fix, whereas "related" is always present, if only as an
    // empty array.
    if (problem.fix) json["fix"] = FixJson(*problem.fix);
    problems.push_back(std::move(json));
  }
  // WithFileNameBytes finds names by this exact "file" key, so the two must change together.
  return {{"file", FileNameInDocument(file)},
          {"problems", problems},
          {"errors", ShownErrors(result, style)},
          {"warnings", ShownWarnings(result, style)},
          {"unlisted", result.unlisted}};
}

}  // namespace

// With warnings as errors, 2 errors and 3 warnings show as 5 and 0; otherwise they show as 2 and
// 3.
int64_t ShownErrors(const CheckResult& result, const ReportStyle& style) {
  return result.errors + (style.warnings_are_errors ? result.warnings : 0);
}

int64_t ShownWarnings(const CheckResult& result, const ReportStyle& style) {
  return style.warnings_are_errors ? 0 : result.warnings;
}

// Names match exactly, including case: "JSON" gives nullopt.
std::optional<ReportFormat> ReportFormatNamed(std::string_view name) {
  if (name == "text") return ReportFormat::kText;
  if (name == "json") return ReportFormat::kJson;
  if (name == "sarif") return ReportFormat::kSarif;
  if (name == "github") return ReportFormat::kGithub;
  return std::nullopt;
}

std::string_view SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

std::string Report(const std::string& file, const CheckResult& result, const ReportStyle& style) {
  switch (style.format) {
    case ReportFormat::kText:
      // Text leaves the switch for the return below it, which also covers a value outside the
      // enum.
      break;
    case ReportFormat::kJson:
      return ProblemsAsJson(file, result, style);
    case ReportFormat::kSarif:
      return ProblemsAsSarif(file, result, style);
    case ReportFormat::kGithub:
      return ProblemsAsGithub(file, result, style);
  }
  return ProblemsAsText(file, result, style);
}

Severity ShownSeverity(const Problem& problem, const ReportStyle& style) {
  return style.warnings_are_errors ? Severity::kError : InfoOf(problem.check).severity;
}

std::string ProblemsAsText(const std::string& file, const CheckResult& result,
                           const ReportStyle& style) {
  // With no problem listed the report is empty, without even the line of counts.
  if (result.problems.empty()) return {};
  const std::string shown_file = FileNameShown(file);
  std::string out;
  for (const Problem& problem : result.problems) {
    out += shown_file + ":" + std::to_string(problem.place.line) + ":" +
           std::to_string(problem.place.begin + 1) + ": " +
           std::string(SeverityName(ShownSeverity(problem, style))) + ": " + problem.message +
           " [" + std::string(InfoOf(problem.check).name) + "]\n";
  }
  if (result.unlisted > 0) {
    out += Counted(result.unlisted, "more problem") + " not listed: a check lists the first " +
           std::to_string(ProblemList::kKept) + " of a map source\n";
  }
  out += Counted(ShownErrors(result, style), "error") + ", " +
         Counted(ShownWarnings(result, style), "warning") + "\n";
  return out;
}

std::string ProblemsAsJson(const std::string& file, const CheckResult& result,
                           const ReportStyle& style) {
  return WithFileNameBytes(ProblemsDocument(file, result, style).dump(2) + "\n");
}

// Reads only each report's counts and reason, because CheckLevels has already cleared the problem
// lists of the map sources it printed.
std::string TotalLine(const std::vector<FileReport>& reports, const ReportStyle& style) {
  int64_t errors = 0;
  int64_t warnings = 0;
  int unread = 0;
  for (const FileReport& report : reports) {
    errors += ShownErrors(report.result, style);
    warnings += ShownWarnings(report.result, style);
    // A non-empty reason marks a map source that could not be read; it still counts in the number
    // of map sources.
    unread += !report.reason.empty();
  }
  std::string line = Counted(static_cast<int64_t>(reports.size()), "map source") + ": " +
                     Counted(errors, "error") + ", " + Counted(warnings, "warning");
  if (unread) line += "; " + std::to_string(unread) + " could not be read";
  return line + "\n";
}

std::string ReportsAsJson(const std::vector<FileReport>& reports, const ReportStyle& style) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  int64_t errors = 0;
  int64_t warnings = 0;
  for (const FileReport& report : reports) {
    // An unread map source keeps its place in the list, but with an "error" text in place of the
    // problems and counts, and adds nothing to the totals.
    if (!report.reason.empty()) {
      files.push_back({{"file", FileNameInDocument(report.file)}, {"error", report.reason}});
      continue;
    }
    files.push_back(ProblemsDocument(report.file, report.result, style));
    errors += ShownErrors(report.result, style);
    warnings += ShownWarnings(report.result, style);
  }
  const nlohmann::ordered_json document = {
      {"files", files}, {"errors", errors}, {"warnings", warnings}};
  // One pass over the finished text is enough, as it visits the "file" key of every entry.
  return WithFileNameBytes(document.dump(2) + "\n");
}

std::string CheckList() {
  std::string out;
  for (const CheckInfo& check : AllChecks()) {
    std::string name(check.name);
    // Pads to 24 characters but always leaves at least one space: a name of 10 becomes 24 long,
    // one of 30 becomes 31.
    name.resize(std::max<size_t>(name.size() + 1, 24), ' ');
    // The uneven gaps line up the meanings: "error" and four spaces take 9 characters, as do
    // "warning" and two.
    out += name + std::string(SeverityName(check.severity)) +
           (check.severity == Severity::kError ? "    " : "  ") + std::string(check.meaning) + "\n";
  }
  return out;
}

}  // namespace vell
