/*
 * Reads a check's JSON report, ties its problems to cities and drawing cells, and turns the result
 * into data for the page. Reading checks the form of the document through small helpers that
 * throw, and ReadCheckReport turns what they throw into its error text. PlaceProblems works on a
 * report already read and must run before CheckReportData, or the page gets no cells and no
 * cities.
 */
#include "view/html_check_report.h"

#include <algorithm>

#include "area/area_grid.h"
#include "reading/outline_keeper.h"
#include "runtime/whole_file.h"

namespace vell {
namespace {

// A report lists each problem of a map source once; even a large broken one stays far
// below this.
constexpr size_t kLargestReport = 64 << 20;

using Json = nlohmann::json;

// The member `name` of `object`, which must be of the type `Json` calls `type`.
const Json& Member(const Json& object, const char* name, Json::value_t type) {
  const auto found = object.find(name);
  // The parser gives a number without a minus sign the type number_unsigned, so comparing types
  // directly would refuse "line": 12. is_number_integer accepts both integer types and still
  // refuses 1.5.
  const bool number_wanted = type == Json::value_t::number_integer;
  if (found == object.end() ||
      (number_wanted ? !found->is_number_integer() : found->type() != type)) {
    throw std::runtime_error(std::string("no ") + (number_wanted ? "number" : "text") + " \"" +
                             name + "\"");
  }
  return *found;
}

int64_t Number(const Json& object, const char* name) {
  return Member(object, name, Json::value_t::number_integer).get<int64_t>();
}

std::string Text(const Json& object, const char* name) {
  return Member(object, name, Json::value_t::string).get<std::string>();
}

const Json& List(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_array())
    throw std::runtime_error(std::string("no list \"") + name + "\"");
  return *found;
}

CheckReport::Place PlaceOf(const Json& object) {
  if (!object.is_object()) throw std::runtime_error("a place that is no object");
  // The message stays empty here: a problem keeps its own beside its place, and Read fills it in
  // for related places.
  return {Number(object, "line"), Number(object, "column"), Number(object, "end_column"), ""};
}

void Read(const Json& document, CheckReport& report) {
  if (!document.is_object()) throw std::runtime_error("no object");
  report.file = Text(document, "file");
  for (const Json& entry : List(document, "problems")) {
    CheckReport::Problem problem;
    // PlaceOf comes first because it also checks that the entry is an object.
    problem.place = PlaceOf(entry);
    problem.severity = Text(entry, "severity");
    problem.check = Text(entry, "check");
    problem.message = Text(entry, "message");
    for (const Json& related : List(entry, "related")) {
      problem.related.push_back(PlaceOf(related));
      problem.related.back().message = Text(related, "message");
    }
    report.problems.push_back(std::move(problem));
  }
  report.errors = Number(document, "errors");
  report.warnings = Number(document, "warnings");
}

PageData PlaceData(const CheckReport::Place& place) {
  return {{"line", place.line}, {"column", place.column}, {"endColumn", place.end_column}};
}

}  // namespace

bool ReadCheckReport(const std::string& path, CheckReport& report, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(path, kLargestReport, bytes, error)) return false;
  // Starts from an empty report, so no problems of an earlier reading remain. A file that cannot
  // be read leaves the caller's report as it was, but a failure further down may leave it partly
  // filled.
  report = CheckReport();
  try {
    Read(Json::parse(bytes), report);
  } catch (const std::exception& problem) {
    // nlohmann's own messages begin with its name and an error number: keep what it found.
    std::string what = problem.what();
    // "[json.exception.parse_error.101] parse error at ..." is cut to "parse error at ...". The
    // messages thrown by the helpers above do not begin with "[json" and stay whole.
    if (const size_t end = what.find("] "); what.rfind("[json", 0) == 0 && end != what.npos)
      what = what.substr(end + 2);
    error = path + ": no report of vellmake --check --format=json: " + what;
    return false;
  }
  return true;
}

void PlaceProblems(std::string_view source, CheckReport& report) {
  const LevelOutline outline = ReadOutline(source);
  for (CheckReport::Problem& problem : report.problems) {
    // Clearing first lets the same report be placed again without listing its cells twice.
    problem.cells.clear();
    const LevelOutline::City* city = outline.CityAt(problem.place.line);
    problem.city = city ? city->number : -1;
    const auto grid_row = outline.GridRowAt(problem.place.line);
    // The city is already set at this point, so a problem in a city block keeps it though it has
    // no cells.
    if (!grid_row) continue;
    const GridBlock& block = outline.grids[grid_row->first];
    // The end column lies after the stretch, so columns 5 to 8 mark cells 5, 6 and 7. Columns 101
    // to 103 both clamp to 100 and mark that one cell. An empty stretch, 5 to 5, still marks cell
    // 5, because the last column is never below the first.
    const int64_t first = std::clamp<int64_t>(problem.place.column, 1, AreaGrid::kColumns);
    const int64_t last =
        std::clamp<int64_t>(problem.place.end_column - 1, first, AreaGrid::kColumns);
    for (int64_t column = first; column <= last; ++column)
      problem.cells.push_back({block.number, grid_row->second, static_cast<int>(column)});
  }
}

PageData CheckReportData(const CheckReport& report) {
  PageData problems = PageData::array();
  for (const CheckReport::Problem& problem : report.problems) {
    PageData related = PageData::array();
    for (const CheckReport::Place& place : problem.related) {
      PageData entry = PlaceData(place);
      entry["message"] = place.message;
      related.push_back(std::move(entry));
    }
    PageData cells = PageData::array();
    for (const CheckReport::Cell& cell : problem.cells)
      cells.push_back({{"area", AreaId(cell.area)}, {"row", cell.row}, {"column", cell.column}});
    PageData entry = PlaceData(problem.place);
    entry["severity"] = problem.severity;
    entry["check"] = problem.check;
    entry["message"] = problem.message;
    entry["related"] = std::move(related);
    entry["cells"] = std::move(cells);
    // An empty PageData is null in JSON, which tells "no city" from a city number.
    entry["city"] = problem.city >= 0 ? PageData(problem.city) : PageData();
    problems.push_back(std::move(entry));
  }
  return {{"file", report.file},
          {"problems", std::move(problems)},
          {"errors", report.errors},
          {"warnings", report.warnings}};
}

}  // namespace vell
