#ifndef VELL_VIEW_HTML_SCRIPT_H_
#define VELL_VIEW_HTML_SCRIPT_H_

namespace vell {

// The script of vellview's pages. It reads the page's data (the element "page-data") and
// builds the page from it: a tab for each area, drawn on a canvas from the cells at the
// largest whole number of screen pixels a cell that lets the whole area show, with rulers;
// the cell under the pointer, or the one chosen with the keyboard, described beside it;
// the cities, the problems of a check report, or the changes of a diff. Links to
// "#main/36/10" open the page at that cell.
extern const char kPageScript[];

// The page's styles.
extern const char kPageStyle[];

}  // namespace vell

#endif  // VELL_VIEW_HTML_SCRIPT_H_
