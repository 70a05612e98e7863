// The sample model, written by the model library and read back from its
// file, becomes a framework model with every diagram, box and arrow link.
#include <string>

#include "framework/procconvert/tests/procconvert_fixture.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_udp.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/startup.h"
#include "samples/sample_model.h"

namespace procconvert_test {
namespace {

using SampleTest = ModelLibraryTest;

TEST_F(SampleTest, TheSampleModelBecomesAFrameworkModelWithEveryDiagramBoxAndLink) {
  const std::string path = (pm::test::TempDir() / "sample-model.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  // LoadModelFile takes a writable char buffer, so it gets a copy and the const path stays as it
  // was.
  std::string name = path;
  sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(m, nullptr);
  {
    // The inner block destroys the extractor before free_model releases the records it was built
    // on.
    xvDataExtractor x(m, 1);
    ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
    // After the adoption the test holds the model itself, which is why it ends with its own
    // Expunge.
    MBModel* model = x.AdoptModel();
    const auto diagrams = Ownees(model, MBDiagram::kType);
    EXPECT_EQ(diagrams.size(), static_cast<std::size_t>(pm::samples::kSampleDiagramCount));
    std::size_t boxes = 0, links = 0, ended = 0;
    for (GVObject* d : diagrams) {
      for (GVObject* b : Ownees(d, MBBox::kType)) {
        ++boxes;
        EXPECT_NE(RefOf(b, 788), nullptr) << "every box shows its activity";
      }
      for (GVObject* scope : Ownees(d, MBArrowNameScope::kType))
        for (GVObject* link : Ownees(scope, MBArrowLink::kType)) {
          ++links;
          // A link counts as ended when both references are set. One half-connected link leaves
          // ended below links and fails the comparison after the loop.
          ended += RefOf(link, 944) != nullptr && RefOf(link, 940) != nullptr ? 1 : 0;
        }
    }
    // The sum is 8 over all diagrams together, so a box that landed in the wrong diagram would not
    // show here.
    EXPECT_EQ(boxes, 1u + 3 + 2 + 2);
    // Without this check a model with no links would pass the next one, as 0 equals 0.
    EXPECT_GT(links, 0u);
    EXPECT_EQ(ended, links) << "every link has both ends";
    EXPECT_EQ(Ownees(model, MBUDPDefinition::kType).size(), 3u);
    EXPECT_GT(Ownees(model, MBArrow::kType).size(), 0u);
    model->Expunge(KWTFalse);
  }
  free_model(m);
}

}  // namespace
}  // namespace procconvert_test
