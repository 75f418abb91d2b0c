#include "check/check_report.h"

#include <nlohmann/json.hpp>

#include "check/github_report.h"
#include "check/sarif_report.h"
#include "text/display_text.h"

namespace vell {
namespace {

std::string Counted(int count, std::string_view one) {
  return std::to_string(count) + " " + std::string(one) + (count == 1 ? "" : "s");
}

}  // namespace

int ShownErrors(const CheckResult& result, const ReportStyle& style) {
  return result.errors + (style.warnings_are_errors ? result.warnings : 0);
}

int ShownWarnings(const CheckResult& result, const ReportStyle& style) {
  return style.warnings_are_errors ? 0 : result.warnings;
}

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
  if (result.problems.empty()) return {};
  const std::string shown_file = DisplayText(file);
  std::string out;
  for (const Problem& problem : result.problems) {
    out += shown_file + ":" + std::to_string(problem.place.line) + ":" +
           std::to_string(problem.place.begin + 1) + ": " +
           std::string(SeverityName(ShownSeverity(problem, style))) + ": " + problem.message +
           " [" + std::string(InfoOf(problem.check).name) + "]\n";
  }
  out += Counted(ShownErrors(result, style), "error") + ", " +
         Counted(ShownWarnings(result, style), "warning") + "\n";
  return out;
}

namespace {

nlohmann::ordered_json ProblemsDocument(const std::string& file, const CheckResult& result,
                                        const ReportStyle& style) {
  nlohmann::ordered_json problems = nlohmann::ordered_json::array();
  for (const Problem& problem : result.problems) {
    nlohmann::ordered_json related = nlohmann::ordered_json::array();
    for (const RelatedPlace& place : problem.related) {
      related.push_back({{"line", place.place.line},
                         {"column", place.place.begin + 1},
                         {"end_column", place.place.end + 1},
                         {"message", place.message}});
    }
    problems.push_back({{"line", problem.place.line},
                        {"column", problem.place.begin + 1},
                        {"end_column", problem.place.end + 1},
                        {"severity", SeverityName(ShownSeverity(problem, style))},
                        {"check", InfoOf(problem.check).name},
                        {"message", problem.message},
                        {"related", related}});
  }
  return {{"file", DisplayText(file)},
          {"problems", problems},
          {"errors", ShownErrors(result, style)},
          {"warnings", ShownWarnings(result, style)}};
}

}  // namespace

std::string ProblemsAsJson(const std::string& file, const CheckResult& result,
                           const ReportStyle& style) {
  return ProblemsDocument(file, result, style).dump(2) + "\n";
}

std::string TotalLine(const std::vector<FileReport>& reports, const ReportStyle& style) {
  int errors = 0;
  int warnings = 0;
  int unread = 0;
  for (const FileReport& report : reports) {
    errors += ShownErrors(report.result, style);
    warnings += ShownWarnings(report.result, style);
    unread += !report.reason.empty();
  }
  std::string line = Counted(static_cast<int>(reports.size()), "map source") + ": " +
                     Counted(errors, "error") + ", " + Counted(warnings, "warning");
  if (unread) line += "; " + std::to_string(unread) + " could not be read";
  return line + "\n";
}

std::string ReportsAsJson(const std::vector<FileReport>& reports, const ReportStyle& style) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  int errors = 0;
  int warnings = 0;
  for (const FileReport& report : reports) {
    if (!report.reason.empty()) {
      files.push_back({{"file", DisplayText(report.file)}, {"error", report.reason}});
      continue;
    }
    files.push_back(ProblemsDocument(report.file, report.result, style));
    errors += ShownErrors(report.result, style);
    warnings += ShownWarnings(report.result, style);
  }
  const nlohmann::ordered_json document = {
      {"files", files}, {"errors", errors}, {"warnings", warnings}};
  return document.dump(2) + "\n";
}

std::string CheckList() {
  std::string out;
  for (const CheckInfo& check : AllChecks()) {
    std::string name(check.name);
    name.resize(std::max<size_t>(name.size() + 1, 24), ' ');
    out += name + std::string(SeverityName(check.severity)) +
           (check.severity == Severity::kError ? "    " : "  ") + std::string(check.meaning) + "\n";
  }
  return out;
}

}  // namespace vell
