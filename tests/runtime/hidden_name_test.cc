#include "runtime/hidden_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vell {
namespace {

TEST(HiddenNameTest, AHiddenNameBesideTheFile) {
  EXPECT_EQ(HiddenNameBeside("LEV1.CTY", "spare"), ".LEV1.CTY.spare");
  EXPECT_EQ(HiddenNameBeside("/tmp/levels/LEV1.CTY", "x1y2z3"), "/tmp/levels/.LEV1.CTY.x1y2z3");
}

// A file name near the limit: the hidden name is cut to fit, stays the same for the same file,
// and differs for files that differ only at the end of their names.
TEST(HiddenNameTest, ALongNameIsCutToFitAndStaysDistinct) {
  const std::string base(251, 'L');
  const std::string cities = HiddenNameBeside("/tmp/" + base + ".CTY", "spare");
  const std::string sub_areas = HiddenNameBeside("/tmp/" + base + ".SUB", "spare");
  for (const std::string& name : {cities, sub_areas}) {
    ASSERT_EQ(name.substr(0, 6), "/tmp/.");
    EXPECT_EQ(name.size() - 5, 255u);
    EXPECT_EQ(name.substr(name.size() - 6), ".spare");
  }
  EXPECT_NE(cities, sub_areas);
  EXPECT_EQ(HiddenNameBeside("/tmp/" + base + ".CTY", "spare"), cities);
  EXPECT_EQ(HiddenNameBeside("/tmp/" + std::string(247, 'L'), "spare").size() - 5, 254u);
}

}  // namespace
}  // namespace vell
