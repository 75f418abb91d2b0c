#ifndef VELL_VIEW_VIEW_OPTIONS_H_
#define VELL_VIEW_VIEW_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "view/selection.h"

namespace vell {

// vellview's command line.
struct ViewOptions {
  enum class Output { kText, kJson, kMap };
  enum class Colors { kAuto, kAlways, kNever };

  Output output = Output::kText;
  std::optional<std::string> png_folder;
  std::optional<int> scale;  // pixels a cell in the pictures, 1 to 32
  bool grid = false;         // the pictures with a grid
  std::optional<ColumnRange> columns;

  std::optional<std::string> html_file;     // --html: the page to write
  std::optional<std::string> check_report;  // --check-report: its problems on the page

  Selection selection;
  Colors colors = Colors::kAuto;
  bool diff = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> operands;  // the levels (or files), or OLD and NEW for --diff
};

// Reads the arguments after the program's name into `options`. Options may stand before
// or after the operands, up to "--"; a value follows its option ("--city 2", "-c 2")
// or is joined to it ("--city=2", "-c2"). Returns the empty text, or what is wrong with
// the command line, naming the option and the value: an unknown option, a value that is
// missing, out of range or no number, options that exclude each other, too few or too
// many operands (the text view and --png take several levels, --json and --map one). --help and
// --version need nothing else.
std::string ParseViewOptions(const std::vector<std::string>& arguments, ViewOptions& options);

}  // namespace vell

#endif  // VELL_VIEW_VIEW_OPTIONS_H_
