#include "lsp/diagnostics.h"

#include <algorithm>

#include "lsp/protocol_places.h"

namespace vell::lsp {
namespace {

constexpr int kError = 1;
constexpr int kWarning = 2;

}  // namespace

nlohmann::json DiagnosticsOf(Document& document, PositionEncoding encoding) {
  const CheckResult& check = document.Check();
  nlohmann::json diagnostics = nlohmann::json::array();
  for (const Problem& problem : check.problems) {
    if (diagnostics.size() == kMaxDiagnostics) break;
    const CheckInfo& info = InfoOf(problem.check);
    nlohmann::json related = nlohmann::json::array();
    for (const RelatedPlace& place : problem.related) {
      related.push_back({{"location", LocationJson(document, place.place, encoding)},
                         {"message", place.message}});
    }
    nlohmann::json diagnostic = {
        {"range", RangeJson(document, problem.place, encoding)},
        {"severity", info.severity == Severity::kError ? kError : kWarning},
        {"code", std::string(info.name)},
        {"source", "vellmake"},
        {"message", problem.message},
    };
    if (!related.empty()) diagnostic["relatedInformation"] = std::move(related);
    diagnostics.push_back(std::move(diagnostic));
  }
  // The check keeps the first problems of the source and counts the rest.
  const size_t shown = diagnostics.size();
  if (const size_t more = check.problems.size() - shown + static_cast<size_t>(check.unlisted);
      more > 0 && shown > 0) {
    const Problem& at = check.problems[std::min(shown, check.problems.size() - 1)];
    diagnostics.push_back({{"range", RangeJson(document, at.place, encoding)},
                           {"severity", kWarning},
                           {"source", "vellmake"},
                           {"message", std::to_string(more) + " more problems not shown"}});
  }
  nlohmann::json params = {{"uri", document.uri()}, {"diagnostics", std::move(diagnostics)}};
  params["version"] = document.version();
  return params;
}

}  // namespace vell::lsp
