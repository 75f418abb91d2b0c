/*
 * Turns vellview's arguments into a ViewOptions, or into a text saying what is wrong with them.
 * ParseViewOptions walks the arguments once: OptionOf finds the option in kOptions and its value,
 * Apply checks that value and stores it, and operands are collected in their order.
 * CombinationProblem then judges the result as a whole, so its checks do not depend on the order
 * of the options. An empty text means success at each step; the first problem ends the parse and
 * leaves the options partly filled.
 */
#include "view/view_options.h"

#include <algorithm>
#include <charconv>

#include "text/command_line.h"
#include "text/text.h"
#include "view/area_picture.h"
#include "view/level.h"

namespace vell {
namespace {

// `text` as a whole number from `lowest` to `highest`, written in decimal digits only.
std::optional<int> Number(const std::string& text, int lowest, int highest) {
  // The digit test refuses a minus sign, which from_chars would accept. The empty text needs its
  // own test, since it holds no wrong character to find.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for an int sets `error` and leaves `value` at 0, which would pass as a city
  // number if only the range were tested. Leading zeros are accepted: "007" is 7.
  if (error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

struct Option {
  const char* name;  // "--json"
  char letter;       // 'j'; 0 for none
  bool takes_value;
};

// Apply goes by these names, so a new entry needs a branch there too. `takes_value` means that a
// value is required; --color is marked false because its value is optional, and OptionOf makes an
// exception for it.
constexpr Option kOptions[] = {
    {"--json", 'j', false},    {"--map", 'm', false},       {"--png", 'p', true},
    {"--city", 'c', true},     {"--area", 'a', true},       {"--scale", 's', true},
    {"--color", 0, false},     {"--diff", 'd', false},      {"--help", 'h', false},
    {"--version", 'V', false}, {"--grid", 'g', false},      {"--columns", 0, true},
    {"--html", 0, true},       {"--check-report", 0, true},
};

// "A-B", two column numbers from 1 to 100, A not after B.
std::optional<ColumnRange> Columns(const std::string& text) {
  // Splits at the first dash: "10-20" gives 10 and 20, and "5-5" a single column. In "1-2-3" the
  // second part is "2-3", which Number refuses, as it does the empty first part of "-5".
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const std::optional<int> first = Number(text.substr(0, dash), 1, 100);
  const std::optional<int> last = Number(text.substr(dash + 1), 1, 100);
  if (!first || !last || *first > *last) return std::nullopt;
  return ColumnRange{*first, *last};
}

// Reads `*value` without a test for the options that take one, relying on OptionOf to have
// supplied it. An option given twice keeps its last value.
std::string Apply(const Option& option, const std::optional<std::string>& value,
                  ViewOptions& options) {
  const std::string name = option.name;
  if (name == "--json" || name == "--map") {
    const auto wanted = name == "--json" ? ViewOptions::Output::kJson : ViewOptions::Output::kMap;
    // Repeating --json is accepted; only a change from one form to the other is refused.
    if (options.output != ViewOptions::Output::kText && options.output != wanted)
      return "--json and --map exclude each other";
    options.output = wanted;
  } else if (name == "--png") {
    options.png_folder = *value;
  } else if (name == "--html") {
    options.html_file = *value;
  } else if (name == "--check-report") {
    options.check_report = *value;
  } else if (name == "--city") {
    const std::optional<int> number = Number(*value, 0, 9);
    if (!number) return "--city wants a city number from 0 to 9, not '" + *value + "'";
    options.selection.city = *number;
  } else if (name == "--area") {
    options.selection.area = ParseArea(*value);
    if (!options.selection.area) return AreaWanted(*value);
  } else if (name == "--scale") {
    // A refused number leaves the field empty, but the parse ends there with the message.
    options.scale = Number(*value, 1, kLargestScale);
    if (!options.scale) {
      return "--scale wants a number of pixels from 1 to " + std::to_string(kLargestScale) +
             ", not '" + *value + "'";
    }
  } else if (name == "--color") {
    // As elsewhere, --color alone asks for colours.
    const std::string when = value.value_or("always");
    if (when == "auto") {
      options.colors = ViewOptions::Colors::kAuto;
    } else if (when == "always") {
      options.colors = ViewOptions::Colors::kAlways;
    } else if (when == "never") {
      options.colors = ViewOptions::Colors::kNever;
    } else {
      return "--color wants auto, always or never, not '" + when + "'";
    }
  } else if (name == "--grid") {
    options.grid = true;
  } else if (name == "--columns") {
    options.columns = Columns(*value);
    if (!options.columns) {
      return "--columns wants two columns from 1 to 100, the first not after the second, as "
             "A-B, not '" +
             *value + "'";
    }
  } else if (name == "--diff") {
    options.diff = true;
  } else if (name == "--help") {
    options.help = true;
  } else if (name == "--version") {
    options.version = true;
  }
  return {};
}

// The option that `arguments[i]` names, and its value: the rest of the argument, or
// the next argument where the option takes one (`i` then moves on to it). What is wrong
// with it, or empty.
std::string OptionOf(const std::vector<std::string>& arguments, size_t& i, const Option*& option,
                     std::optional<std::string>& value) {
  // The caller passes only arguments of two or more characters that start with a dash, so index 1
  // exists.
  const std::string& argument = arguments[i];
  option = nullptr;
  if (argument[1] == '-') {
    const size_t equals = argument.find('=');
    // Without an equals sign the position is npos, and substr then takes the whole argument.
    const std::string name = argument.substr(0, equals);
    for (const Option& candidate : kOptions) {
      if (name == candidate.name) option = &candidate;
    }
    if (!option) return "unknown option " + name;
    if (equals != std::string::npos) {
      // This lets "--color=never" through while "--json=x" is refused. "--png=" counts as having a
      // value, an empty one.
      if (!option->takes_value && name != "--color") return name + " takes no value";
      value = argument.substr(equals + 1);
    }
  } else {
    for (const Option& candidate : kOptions) {
      if (candidate.letter && argument[1] == candidate.letter) option = &candidate;
    }
    if (!option) return std::string("unknown option -") + argument[1];
    // Letters cannot be bundled: "-c2" is option c with the value "2", but "-jm" is refused
    // because -j takes no value.
    if (argument.size() > 2) {
      if (!option->takes_value) return std::string("-") + argument[1] + " takes no value";
      value = argument.substr(2);
    }
  }
  // The next argument is taken as it stands, even with a leading dash, so "--png -j" names a
  // folder "-j". Moving `i` also moves the caller's loop, which keeps the value from being read
  // again as an operand.
  if (option->takes_value && !value) {
    if (i + 1 == arguments.size()) return std::string(option->name) + " wants a value";
    value = arguments[++i];
  }
  return {};
}

// What is wrong with the options and operands together, or empty.
std::string CombinationProblem(const ViewOptions& options) {
  // Help and version skip the checks below, so they work without a level.
  if (options.help || options.version) return {};
  if (options.diff) {
    if (options.output == ViewOptions::Output::kMap) return "--diff and --map exclude each other";
    if (options.operands.size() != 2) return "--diff compares two levels: OLD NEW";
  } else if (options.operands.empty()) {
    return "which level?";
  } else if (options.operands.size() > 1 && options.output != ViewOptions::Output::kText) {
    return options.output == ViewOptions::Output::kJson ? "--json shows one level at a time"
                                                        : "--map writes one level at a time";
  }
  if (options.scale && !options.png_folder) return "--scale goes with --png";
  if (options.html_file && options.output != ViewOptions::Output::kText) {
    return options.output == ViewOptions::Output::kJson ? "--html and --json exclude each other"
                                                        : "--html and --map exclude each other";
  }
  if (options.check_report && (!options.html_file || options.diff))
    return "--check-report goes with --html, for one level";
  if (options.html_file && !options.diff && options.operands.size() > 1)
    return "--html writes one level at a time";
  if (options.grid && !options.png_folder) return "--grid goes with --png";
  // One file among the operands is enough to refuse --columns, because a single file is shown as a
  // listing and not through ShowLevel, which takes the column range.
  const bool files =
      std::any_of(options.operands.begin(), options.operands.end(),
                  [](const std::string& operand) { return LevelFileOfName(operand); });
  if (options.columns &&
      (options.diff || options.png_folder || options.output != ViewOptions::Output::kText ||
       options.html_file || files)) {
    return "--columns goes with the text view of a level";
  }
  return {};
}

}  // namespace

std::string ParseViewOptions(const std::vector<std::string>& arguments, ViewOptions& options) {
  bool options_end = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument count as operands, and so does everything after "--", such
    // as a level whose name starts with a dash.
    if (options_end || argument.size() < 2 || argument[0] != '-') {
      options.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_end = true;
      continue;
    }
    const Option* option = nullptr;
    std::optional<std::string> value;
    // An empty problem guarantees that `option` was found, which the dereference in the next step
    // needs.
    if (std::string problem = OptionOf(arguments, i, option, value); !problem.empty())
      return problem;
    if (std::string problem = Apply(*option, value, options); !problem.empty()) return problem;
  }
  // Has to wait for the last argument, since operands and options may come in any order.
  return CombinationProblem(options);
}

}  // namespace vell
