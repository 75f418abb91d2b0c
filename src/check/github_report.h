#ifndef VELL_CHECK_GITHUB_REPORT_H_
#define VELL_CHECK_GITHUB_REPORT_H_

#include <string>

#include "check/check_report.h"

namespace vell {

// What the check found in the map source `file` as workflow commands, one line a problem,
// which a CI service shows as annotations on the lines of the change:
//   ::error file=LEV1.MAP,line=9,col=1,endColumn=4,title=store-not-closed::the store ...
// The related places follow the message, each on a line of its own within it. A column
// counts bytes from 1; the end column is the last one. Nothing when there is no problem.
std::string ProblemsAsGithub(const std::string& file, const CheckResult& result,
                             const ReportStyle& style);

}  // namespace vell

#endif  // VELL_CHECK_GITHUB_REPORT_H_
