#ifndef VELL_VIEW_PNG_VIEW_H_
#define VELL_VIEW_PNG_VIEW_H_

#include <string>
#include <vector>

#include "view/area_picture.h"
#include "view/level.h"
#include "view/selection.h"

namespace vell {

struct PngsWritten {
  std::vector<std::string> paths;  // the images written, in order
  std::string error;               // why the next one could not be, naming it
};

// Writes each selected area of `level` into `folder` as NAME-SUB1.png to NAME-SUB3.png
// and NAME-MAIN.png (NAME the base name's file part), drawn in `style`, and for the whole
// level NAME-OVERVIEW.png. The folder is made when it does not exist. Each
// image takes its name only when it is whole: one that fails leaves no file, and the
// writing stops there.
PngsWritten WriteLevelPngs(const std::string& folder, const Level& level,
                           const Selection& selection, PictureStyle style);

// Writes each selected area that `old_level` and `new_level` both have and whose cells
// differ as NAME-SUB1-DIFF.png ... NAME-MAIN-DIFF.png: the new area, the cells that did
// not change faded, the ones that did outlined.
PngsWritten WriteDiffPngs(const std::string& folder, const Level& old_level, const Level& new_level,
                          const Selection& selection, PictureStyle style);

}  // namespace vell

#endif  // VELL_VIEW_PNG_VIEW_H_
