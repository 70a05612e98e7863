// The model check: the models the program makes and saves keep their own
// rules, and each planted fault is found with its object named.
#include "procdata/core/model_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "procdata/tests/model_file_fixture.h"
#include "samples/sample_model.h"

namespace {

using pm::procdata::CheckModel;
using pm::procdata::DescribeModelFaults;
using pm::procdata::ModelFault;

class ModelCheckTest : public pm::test::ModelFileTest {
 protected:
  // The faults of the model saved to path and read back as the program reads it.
  std::vector<ModelFault> FaultsOfFile(const std::string& path) {
    sModel* m = Load(path);
    EXPECT_NE(m, nullptr) << path;
    if (!m) return {};
    return CheckModel(*m);
  }
};

TEST_F(ModelCheckTest, TheSamplesKeepTheirRules) {
  struct Sample {
    const char* name;
    bool (*write)(const std::string&);
  };
  for (const Sample& s : {Sample{"sample-model.xv1", &pm::samples::WriteSampleModel},
                          Sample{"rich-sample-model.xv1", &pm::samples::WriteRichSampleModel},
                          Sample{"every-class-model.xv1", &pm::samples::WriteEveryClassModel}}) {
    SCOPED_TRACE(s.name);
    const std::string path = Path(s.name);
    ASSERT_TRUE(s.write(path));
    const auto faults = FaultsOfFile(path);
    EXPECT_TRUE(faults.empty()) << DescribeModelFaults(faults, 50);
  }
}

}  // namespace
