/*
 * Builds the two complete HTML documents, one for a level and one for the changes between two
 * levels. Both start from Common, add their own data under keys the script reads, and pass the
 * result to Page, which places data, style and script in one text.
 */
#include "view/html_page.h"

#include "view/area_picture.h"
#include "view/html_diff_data.h"
#include "view/html_level_data.h"
#include "view/html_script.h"

namespace vell {
namespace {

// The page loads nothing: no address, no file, no font. Its own script and styles stand
// inline; its pictures are drawn by that script.
constexpr const char* kPolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:";

// Each character is replaced once, so the "&" of an entity just written is not escaped again.
// Single quotes stay as they are, so the result suits element text and attributes in double
// quotes.
std::string HtmlText(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The data element stands before the script, so it is already in the document when the script
// runs. The title is escaped as HTML but the data is not, since entities are not decoded inside a
// script element. Style and script go in unchanged and must not contain their own closing tags.
std::string Page(const std::string& title, const PageData& data) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
         std::string(kPolicy) +
         "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         HtmlText(title) + "</title>\n<style>\n" + kPageStyle + "</style>\n</head>\n<body>\n" +
         "<noscript>This page draws the level with its script: allow scripts to see it."
         "</noscript>\n<script type=\"application/json\" id=\"page-data\">" +
         ScriptData(data) + "</script>\n<script>\n" + kPageScript + "</script>\n</body>\n</html>\n";
}

// The size limits travel with the looks, so the script works with the same values as the C++ code.
PageData Common(const char* page) {
  return {{"page", page},
          {"looks", CellLooksData()},
          {"smallestMarkedCell", kSmallestMarkedCell},
          {"smallestLabelledCell", kSmallestLabelledCell}};
}

}  // namespace

std::string LevelPage(const Level& level, const Selection& selection, const CheckReport* report) {
  PageData data = Common("level");
  const std::string name = TextValue(level.name);
  data["level"] = name;
  PageData areas = PageData::array();
  // A level may have no main area, so it is tested before the selection.
  if (level.main_area && selection.ShowsArea(0)) areas.push_back(AreaData(*level.main_area));
  for (const Level::Area& area : level.sub_areas) {
    if (selection.ShowsArea(area.number)) areas.push_back(AreaData(area));
  }
  data["areas"] = std::move(areas);
  PageData cities = PageData::array();
  for (const Level::City& city : level.cities) {
    if (selection.ShowsCity(city.number)) cities.push_back(CityData(city));
  }
  data["cities"] = std::move(cities);
  // Without a report this is null. A report given here should have been through PlaceProblems
  // already.
  data["check"] = report ? CheckReportData(*report) : PageData();
  return Page(name + " · vellview", data);
}

std::string DiffPage(const Level& old_level, const Level& new_level,
                     const std::vector<LevelChange>& changes, const std::string& stem) {
  PageData data = Common("diff");
  data["level"] = TextValue(stem);
  data["old"] = TextValue(old_level.name);
  data["new"] = TextValue(new_level.name);
  // Holds the new level's cities alone; one that exists only in the old level is not in this list.
  PageData cities = PageData::array();
  for (const Level::City& city : new_level.cities) cities.push_back(CityData(city));
  data["cities"] = std::move(cities);
  data["diff"] = DiffData(old_level, new_level, changes, stem);
  return Page(TextValue(stem) + " changes · vellview", data);
}

}  // namespace vell
