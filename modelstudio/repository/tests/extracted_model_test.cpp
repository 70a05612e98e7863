// The name visitor on a framework model that the extractor builds from a
// small process model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/coremeta/gv_walker.h"
#include "framework/procconvert/tests/procconvert_fixture.h"
#include "framework/procmeta/mb_model.h"
#include "modelstudio/repository/xv_name_visitor.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace xvtest {
namespace {

using procconvert_test::ConvertTest;
using procconvert_test::TestModel;

// Draws a tiny process model in memory, lets the extractor turn it into a framework model and
// compares the names that the visitor gives to its objects. The objects are reached by a
// depth-first walk and their names grouped by type number, so each kind is checked separately. The
// resource handle is set after the base fixture's setup and before any name is asked for.
class ExtractedModelTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    _rcInst = GetRC_Handle();
  }
};

TEST_F(ExtractedModelTest, ObjectsOfAnExtractedModelAreNamed) {
  TestModel t;
  const int a = t.Activity(0);
  t.acts[a].name = const_cast<char*>("Ship");
  // Lives on the stack and is only pointed to by the activity, so it must stay in scope until the
  // extraction is done.
  sAcost cost{};
  cost.ccent = -1;
  t.acts[a].costs = &cost;
  t.acts[a].ncosts = 1;
  const int context = t.Diagram(0);
  t.Box(context, a);
  t.Diagram(1, a, context);
  t.Bind();
  xvDataExtractor x(&t.m, 1);
  ASSERT_EQ(x.BuildModel(), xvDataExtractor::Success) << xvDataExtractorProbe(x).Failure();
  // The test takes over the model here, which is why it expunges it at the end.
  MBModel* model = x.AdoptModel();
  ASSERT_NE(model, nullptr);

  std::map<std::int16_t, std::vector<std::string>> names;
  GVDepthFirstWalker walk(model, nullptr);
  // Stops a walk that never finishes, so a faulty traversal fails the comparisons below and does
  // not hang.
  int guard = 0;
  while (walk.Traverse() == KWTTrue && ++guard < 10000) {
    // A new visitor for each object, so a name left from the previous one cannot pass for the
    // next.
    CArdelNameVisitor visitor;
    walk.GetValue()->AcceptVisitor(&visitor);
    names[walk.GetValue()->GetType()].push_back(visitor.GetName().data());
  }
  EXPECT_EQ(names[989], std::vector<std::string>{"[Unnamed Cost] on [Ship]"});
  EXPECT_EQ(names[995], std::vector<std::string>{"Ship"}) << "the box";
  std::vector<std::string> borders = names[994];
  // Sorted because the order of the walk is not under test. Two diagrams with four borders each
  // give eight names, every side twice.
  std::sort(borders.begin(), borders.end());
  EXPECT_EQ(borders, (std::vector<std::string>{"Bottom", "Bottom", "Left", "Left", "Right", "Right",
                                               "Top", "Top"}))
      << "four named borders on each diagram";
  std::vector<std::string> diagrams = names[1000];
  std::sort(diagrams.begin(), diagrams.end());
  EXPECT_EQ(diagrams, (std::vector<std::string>{"", "Ship"}))
      << "the decomposition takes its activity's name, the context diagram has none";
  model->Expunge(KWTFalse);
}

}  // namespace
}  // namespace xvtest
