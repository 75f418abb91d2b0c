#include "lsp/diagnostics.h"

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
    if (diagnostics.size() == kMaxDiagnostics) {
      const size_t more = check.problems.size() - kMaxDiagnostics;
      diagnostics.push_back({{"range", RangeJson(document, problem.place, encoding)},
                             {"severity", kWarning},
                             {"source", "vellmake"},
                             {"message", std::to_string(more) + " more problems not shown: " +
                                             "vellmake --check lists them all"}});
      break;
    }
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
  nlohmann::json params = {{"uri", document.uri()}, {"diagnostics", std::move(diagnostics)}};
  params["version"] = document.version();
  return params;
}

}  // namespace vell::lsp
