// Removing what a model cannot do without: the model object itself, its
// palette, the new-model defaults and the application object refuse
// removal through the base class's call (as the automation makes it), mark
// nothing below them, and a commit afterwards leaves the model whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/testing/test_env.h"
#include "procdata/core/model_check.h"
#include "procdata/core/xvpp.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_tree.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

// The number of objects of the subtree marked for deletion.
int Marked(ZQBase* object) {
  int n = object->ToDelete() ? 1 : 0;
  if (auto* children = dynamic_cast<ZQChildren*>(object))
    for (ZQBase* child : children->GetChildArray()) n += Marked(child);
  return n;
}

ZQBase* ChildOfClass(ZQModel* zq, ZQClassId classId) {
  for (ZQBase* child : zq->GetChildArray())
    if (child->GetObjectType() == classId) return child;
  return nullptr;
}

// What removing the model or its palette would have taken.
std::string Contents(const sModel* m) {
  std::string s = std::to_string(m->nacts) + " activities, " + std::to_string(m->ndgrs) +
                  " diagrams, " + std::to_string(m->nicoms) + " arrows, " +
                  std::to_string(m->ncostctrs) + " cost centres, " + std::to_string(m->nents) +
                  " entities, " + std::to_string(m->nudfs) + " UDPs, ";
  s += std::to_string(m->pal ? m->pal->palNumEntries : -1) + " colours";
  for (int i = 0; m->pal && i < m->pal->palNumEntries; ++i)
    s += " " + std::to_string(m->pal->palPalEntry[i].peRed);
  return s;
}

class ZQRootRemovalTest : public ZQTest {
 protected:
  void SetUp() override { ASSERT_EQ(NGInit1(), 1); }
  void TearDown() override {
    delete tree;
    tree = nullptr;
    NGUnInit1();
  }
  sModel* OpenRichSample() {
    const std::string path = (TempDir() / "zq-root.xv1").string();
    EXPECT_TRUE(pm::samples::WriteRichSampleModel(path));
    EXPECT_EQ(xvpp_read_model(path.c_str()), 1);
    return gp_cm;
  }
  ZQModel* tree = nullptr;
};

TEST_F(ZQRootRemovalTest, TheModelAndItsPaletteRefuseRemovalAndTheCommitKeepsThemWhole) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  const std::string before = Contents(m);
  tree = new ZQModel(m);
  GenerateZQModel(tree);
  ASSERT_GT(tree->GetChildCount(), 10);

  // As the automation removes an object: through the base's call.
  ZQBase* root = tree;
  EXPECT_FALSE(root->DeleteThisObject(TRUE));
  EXPECT_EQ(Marked(tree), 0) << "the refused removal marked objects below the model";
  ZQBase* palette = ChildOfClass(tree, ZQPalette::kClassId);
  ASSERT_NE(palette, nullptr);
  EXPECT_FALSE(palette->DeleteThisObject(TRUE));
  EXPECT_EQ(Marked(tree), 0) << "the refused removal marked the palette or its colors";

  // A commit afterwards writes the model back as it was.
  tree->SetDirty();
  ZQModel* committed = CommitZQModel(tree);
  ASSERT_NE(committed, nullptr);
  tree = committed;
  EXPECT_EQ(Contents(m), before);
  const auto faults = pm::procdata::CheckModel(*m);
  EXPECT_TRUE(faults.empty()) << pm::procdata::DescribeModelFaults(faults, 20);
  EXPECT_NE(ChildOfClass(tree, ZQPalette::kClassId), nullptr);
}

TEST_F(ZQRootRemovalTest, TheDefaultsAndTheApplicationRefuseRemoval) {
  sModel* m = OpenRichSample();
  ASSERT_NE(m, nullptr);
  ZQNewModelDefaults defaults(m);
  ZQApplication application;
  for (ZQBase* object : {static_cast<ZQBase*>(&defaults), static_cast<ZQBase*>(&application)}) {
    EXPECT_FALSE(object->DeleteThisObject(TRUE));
    EXPECT_FALSE(object->ToDelete());
  }
}

}  // namespace
}  // namespace pm::test
