#include "lsp/diagnostics.h"

#include <algorithm>
#include <utility>

#include "lsp/protocol.h"
#include "lsp/protocol_places.h"

namespace vell::lsp {
namespace {

using nlohmann::json;

std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The parts of a key, each written so that no two keys of other parts are alike: a
// number as its 8 bytes, a text after its length.
void AddNumber(std::string& key, int64_t number) {
  key.append(reinterpret_cast<const char*>(&number), sizeof number);
}

void AddText(std::string& key, std::string_view text) {
  AddNumber(key, static_cast<int64_t>(text.size()));
  key += text;
}

// A place, and the bytes that its editor's columns depend on: those of its line up to
// the character after it, or, for a line past the end, the last line's.
void AddPlace(std::string& key, const Document& document, const SourcePlace& place) {
  AddNumber(key, place.line);
  AddNumber(key, place.begin);
  AddNumber(key, place.end);
  const int64_t lines = document.lines().size();
  if (place.line < 1 || place.line > lines) {
    AddNumber(key, lines);
    AddText(key, document.Line(lines - 1));
  } else {
    const std::string_view text = document.Line(place.line - 1);
    const int64_t end = std::clamp<int64_t>(place.end + 4, 0, static_cast<int64_t>(text.size()));
    AddText(key, text.substr(0, static_cast<size_t>(end)));
  }
}

// All that a problem's diagnostic is made of: equal keys make equal JSON.
std::string KeyOf(const Document& document, const Problem& problem) {
  std::string key;
  key.reserve(128 + problem.message.size());
  AddNumber(key, static_cast<int64_t>(problem.check));
  AddPlace(key, document, problem.place);
  AddText(key, problem.message);
  for (const RelatedPlace& related : problem.related) {
    AddPlace(key, document, related.place);
    AddText(key, related.message);
  }
  return key;
}

// The last diagnostic of a list cut short, at `at`: the first problem not shown, or the
// last shown where the check kept no more.
json MoreJson(const Document& document, const Problem& at, int64_t more,
              PositionEncoding encoding) {
  return {{"range", RangeJson(document, at.place, encoding)},
          {"severity", protocol::kSeverityWarning},
          {"source", "vellmake"},
          {"message", std::to_string(more) + " more problems not shown"}};
}

}  // namespace

json DiagnosticJson(const Document& document, const Problem& problem, PositionEncoding encoding) {
  const CheckInfo& info = InfoOf(problem.check);
  json related = json::array();
  for (const RelatedPlace& place : problem.related) {
    related.push_back(
        {{"location", LocationJson(document, place.place, encoding)}, {"message", place.message}});
  }
  json diagnostic = {
      {"range", RangeJson(document, problem.place, encoding)},
      {"severity",
       info.severity == Severity::kError ? protocol::kSeverityError : protocol::kSeverityWarning},
      {"code", std::string(info.name)},
      {"source", "vellmake"},
      {"message", problem.message},
  };
  if (!related.empty()) diagnostic["relatedInformation"] = std::move(related);
  return diagnostic;
}

std::optional<std::string> DiagnosticsMessage(Document& document, PositionEncoding encoding) {
  const CheckResult& check = document.Check();
  Document::Published& published = document.published();
  std::unordered_map<std::string, std::string> json_of;
  std::vector<std::string> diagnostics;
  const size_t shown = std::min(check.problems.size(), kMaxDiagnostics);
  diagnostics.reserve(shown + 1);
  for (size_t i = 0; i < shown; ++i) {
    const Problem& problem = check.problems[i];
    std::string key = KeyOf(document, problem);
    std::string text;
    if (const auto found = published.json_of.find(key); found != published.json_of.end()) {
      text = std::move(found->second);
      published.json_of.erase(found);
    } else if (const auto again = json_of.find(key); again != json_of.end()) {
      text = again->second;
    } else {
      text = Dump(DiagnosticJson(document, problem, encoding));
    }
    diagnostics.push_back(text);
    json_of.emplace(std::move(key), std::move(text));
  }
  // The check keeps the first problems of the source and counts the rest.
  const int64_t more = static_cast<int64_t>(check.problems.size() - shown) + check.unlisted;
  if (more > 0 && shown > 0) {
    const Problem& at = check.problems[std::min(shown, check.problems.size() - 1)];
    diagnostics.push_back(Dump(MoreJson(document, at, more, encoding)));
  }
  published.json_of = std::move(json_of);
  if (published.sent && diagnostics == published.diagnostics) return std::nullopt;

  std::string message =
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)";
  for (size_t i = 0; i < diagnostics.size(); ++i) {
    if (i > 0) message += ',';
    message += diagnostics[i];
  }
  message += "],\"uri\":" + Dump(document.uri()) +
             ",\"version\":" + std::to_string(document.version()) + "}}";
  published.diagnostics = std::move(diagnostics);
  published.sent = true;
  return message;
}

}  // namespace vell::lsp
