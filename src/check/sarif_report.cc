/*
 * Builds a SARIF log as a JSON tree and returns it as text. Both public report functions turn each
 * problem into a result through ResultOf, which draws on Location, Region and FixOf, and hand the
 * array to Log, which wraps it with the tool and its rules. The tree uses ordered_json, so keys
 * come out in the order they are written here.
 */
#include "check/sarif_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace vell {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSchema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";

// The doubled braces make an object: nlohmann reads a list of pairs that start with a string as
// keys and values.
Json Text(const std::string& text) { return {{"text", text}}; }

// Shifts byte offsets from 0 to columns from 1, the end still excluded: bytes 4 to 9 become
// columns 5 to 10. An empty stretch gives equal columns, which marks an insertion point. Without
// "endLine" a region ends on its start line.
Json Region(int64_t line, int64_t begin, int64_t end_line, int64_t end) {
  Json region = {{"startLine", line}, {"startColumn", begin + 1}};
  if (end_line != line) region["endLine"] = end_line;
  region["endColumn"] = end + 1;
  return region;
}

Json Location(const std::string& uri, const SourcePlace& place) {
  return {{"physicalLocation",
           {{"artifactLocation", {{"uri", uri}}},
            {"region", Region(place.line, place.begin, place.line, place.end)}}}};
}

// ResultOf writes the numeric value of a Check as "ruleIndex", so AllChecks must list the checks
// in the order of those values.
Json Rules() {
  Json rules = Json::array();
  for (const CheckInfo& check : AllChecks()) {
    rules.push_back({{"id", check.name},
                     {"name", check.name},
                     {"shortDescription", Text(std::string(check.meaning))},
                     {"defaultConfiguration", {{"level", SeverityName(check.severity)}}}});
  }
  return rules;
}

Json FixOf(const std::string& uri, const Fix& fix) {
  Json replacements = Json::array();
  for (const TextEdit& edit : fix.edits) {
    replacements.push_back(
        {{"deletedRegion", Region(edit.line, edit.begin, edit.end_line, edit.end)},
         {"insertedContent", Text(edit.text)}});
  }
  // Json::array is spelled out because a bare braced list could be taken for an object. All edits
  // go into one artifact change, as they concern the same file.
  return {{"description", Text(fix.title)},
          {"artifactChanges", Json::array({{{"artifactLocation", {{"uri", uri}}},
                                            {"replacements", std::move(replacements)}}})}};
}

// The level here comes from ShownSeverity and the style, so it can differ from the rule's default
// level.
Json ResultOf(const std::string& uri, const Problem& problem, const ReportStyle& style) {
  Json result = {{"ruleId", InfoOf(problem.check).name},
                 {"ruleIndex", static_cast<int>(problem.check)},
                 {"level", SeverityName(ShownSeverity(problem, style))},
                 {"message", Text(problem.message)},
                 {"locations", Json::array({Location(uri, problem.place)})}};
  if (!problem.related.empty()) {
    Json related = Json::array();
    for (size_t i = 0; i < problem.related.size(); ++i) {
      Json location = Location(uri, problem.related[i].place);
      // Ids count from 1 within each result: the first related place gets 1.
      location["id"] = i + 1;
      location["message"] = Text(problem.related[i].message);
      related.push_back(std::move(location));
    }
    result["relatedLocations"] = std::move(related);
  }
  if (problem.fix) result["fixes"] = Json::array({FixOf(uri, *problem.fix)});
  return result;
}

}  // namespace

std::string PathUri(const std::string& path) {
  std::string uri = path.starts_with('/') ? "file://" : "";
  // Unsigned, so that a byte from 0x80 up stays positive and prints as two hex digits, which
  // `escape` has room for beside the "%" and the final null.
  for (unsigned char byte : path) {
    const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                      byte == '~' || byte == '/';
    if (kept) {
      uri += static_cast<char>(byte);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", unsigned{byte});
      uri += escape;
    }
  }
  return uri;
}

namespace {

// The log of one run of vellmake whose results are `results`.
std::string Log(Json results) {
  const Json log = {
      {"$schema", kSchema},
      {"version", "2.1.0"},
      {"runs",
       Json::array(
           {{{"tool",
              {{"driver", {{"name", "vellmake"}, {"version", "1.00"}, {"rules", Rules()}}}}},
             {"columnKind", "unicodeCodePoints"},
             {"results", std::move(results)}}})}};
  // dump throws on a string that is not valid UTF-8, so the texts put into the tree must already
  // be.
  return log.dump(2) + "\n";
}

}  // namespace

std::string ProblemsAsSarif(const std::string& file, const CheckResult& result,
                            const ReportStyle& style) {
  const std::string uri = PathUri(file);
  // Starts as an array, since a default Json is null and a check without problems must still give
  // an empty list.
  Json results = Json::array();
  for (const Problem& problem : result.problems) results.push_back(ResultOf(uri, problem, style));
  return Log(std::move(results));
}

std::string ReportsAsSarif(const std::vector<FileReport>& reports, const ReportStyle& style) {
  Json results = Json::array();
  for (const FileReport& report : reports) {
    // A report with a reason adds no result, and the log does not mention its file.
    if (!report.reason.empty()) continue;
    const std::string uri = PathUri(report.file);
    for (const Problem& problem : report.result.problems)
      results.push_back(ResultOf(uri, problem, style));
  }
  return Log(std::move(results));
}

}  // namespace vell
