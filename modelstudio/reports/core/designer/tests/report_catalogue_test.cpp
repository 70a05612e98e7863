// The property trees of the report object catalogue: which codes have a
// tree, preset ticks, exclusive sort groups, id bands and the UDP group.
#include "modelstudio/reports/core/designer/report_catalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/resources.h"

namespace {

using pm::reports::build_report_tree;

class CatalogueTest : public pm::test::ShellModelTest {};

const CArdelTreeNode* Find(const CArdelTreeNode* n, std::int32_t id) {
  if (n->GetData().m_nId == id) return n;
  for (std::size_t i = 0; i < n->GetChildCount(); ++i) {
    if (const CArdelTreeNode* f = Find(n->GetChild(i), id)) return f;
  }
  return nullptr;
}

void Walk(const CArdelTreeNode* n, const std::function<void(const CArdelTreeNode*)>& f) {
  f(n);
  for (std::size_t i = 0; i < n->GetChildCount(); ++i) Walk(n->GetChild(i), f);
}

void AddUdps(sModel* m) {
  // Slot 0 free, slot 1 of type 14, slot 2 a type-3 "Owner".
  farzfree(m->udfs);
  m->udfslots = 3;
  m->nudfs = 1;
  m->udfs = static_cast<sUdf*>(farzmalloc(sizeof(sUdf) * 3));
  m->udfs[1].name = pm::procdata::DupText("Odd");
  m->udfs[1].type = 14;
  m->udfs[2].name = pm::procdata::DupText("Owner");
  m->udfs[2].type = 3;
}

TEST_F(CatalogueTest, CodesWithoutTreesAndTheResourceModule) {
  NewModel();
  const HINSTANCE before = AfxGetResourceHandle();
  for (std::int32_t code : {53, 54, 60, 1, 2, -1000, 0, 70}) {
    EXPECT_EQ(nullptr, build_report_tree(code)) << code;
    EXPECT_EQ(before, AfxGetResourceHandle());
  }
  EXPECT_EQ(nullptr, CreateArdelMOP(nullptr));
  for (std::int32_t code : {51, 52, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68, 69}) {
    std::unique_ptr<CArdelTree> tree(build_report_tree(code));
    ASSERT_NE(nullptr, tree) << code;
    EXPECT_EQ(code, tree->GetRoot()->GetData().m_nId);
    EXPECT_EQ(0, tree->GetRoot()->GetData().m_bSelected);
    EXPECT_EQ(before, AfxGetResourceHandle());
  }
}

TEST_F(CatalogueTest, ModelTreeIsFourteenPresetLeaves) {
  NewModel();
  std::unique_ptr<CArdelTree> tree(build_report_tree(62));
  const CArdelTreeNode* root = tree->GetRoot();
  EXPECT_EQ("Model", root->GetData().m_strName);
  EXPECT_EQ(0, root->GetData().m_nIcon);
  ASSERT_EQ(14u, root->GetChildCount());
  for (std::size_t i = 0; i < 14; ++i) {
    const STreeNodeInfo& info = root->GetChild(i)->GetData();
    EXPECT_EQ(0u, root->GetChild(i)->GetChildCount());
    EXPECT_EQ(info.m_strName != "Viewpoint", info.m_bSelected != 0) << info.m_strName;
  }
  EXPECT_EQ("Property", root->GetChild(0)->GetData().m_strName);
  std::unique_ptr<CArdelTree> diagram(build_report_tree(69));
  EXPECT_EQ(11u, diagram->GetRoot()->GetChildCount());
  EXPECT_EQ("C-Number", Find(diagram->GetRoot(), 1204)->GetData().m_strName);
}

TEST_F(CatalogueTest, UdpGroupsKeepTheirBandAndGaps) {
  sModel* m = NewModel();
  {
    std::unique_ptr<CArdelTree> none(build_report_tree(51));
    EXPECT_EQ(nullptr, Find(none->GetRoot(), 20000));
  }
  AddUdps(m);
  struct Case {
    std::int32_t code, band;
  };
  for (const Case c : {Case{51, 0}, Case{52, 40000}, Case{56, 80000}, Case{58, 120000},
                       Case{61, 160000}, Case{59, 220000 - 20000}, Case{55, 0}}) {
    std::unique_ptr<CArdelTree> tree(build_report_tree(c.code));
    const CArdelTreeNode* group = Find(tree->GetRoot(), c.band + 20000);
    ASSERT_NE(nullptr, group) << c.code;
    EXPECT_EQ("UDP", group->GetData().m_strName);
    EXPECT_EQ(23071, group->GetData().m_nIcon);
    ASSERT_EQ(1u, group->GetChildCount()) << c.code;
    const STreeNodeInfo& udp = group->GetChild(0)->GetData();
    EXPECT_EQ(c.band + 20003, udp.m_nId);
    EXPECT_EQ("Owner", udp.m_strName);
    EXPECT_EQ(3, udp.m_nKind);
    EXPECT_EQ(0, udp.m_nIcon);
  }
}

TEST_F(CatalogueTest, SortGroupsHaveOnePresetExclusiveChoice) {
  NewModel();
  for (std::int32_t code : {51, 64}) {
    std::unique_ptr<CArdelTree> tree(build_report_tree(code));
    int groups = 0;
    Walk(tree->GetRoot(), [&](const CArdelTreeNode* n) {
      const int id = n->GetData().m_nId;
      if (id != 10001 && id != 10100) return;
      ++groups;
      int preset = 0;
      for (std::size_t i = 0; i < n->GetChildCount(); ++i) {
        EXPECT_EQ(1, n->GetChild(i)->GetData().m_bExclusive);
        preset += n->GetChild(i)->GetData().m_bSelected;
      }
      EXPECT_EQ(1, preset) << code << " " << id;
    });
    EXPECT_EQ(code == 51 ? 1 : 2, groups);
  }
  // Data Usage presets nothing but its two default sort orders.
  std::unique_ptr<CArdelTree> usage(build_report_tree(64));
  std::vector<int> selected;
  Walk(usage->GetRoot(), [&](const CArdelTreeNode* n) {
    if (n->GetData().m_bSelected) selected.push_back(n->GetData().m_nId);
  });
  EXPECT_EQ(std::vector<int>({10005, 10101}), selected);
}

TEST_F(CatalogueTest, ActivityTreeShape) {
  NewModel();
  std::unique_ptr<CArdelTree> tree(build_report_tree(51));
  const CArdelTreeNode* root = tree->GetRoot();
  EXPECT_EQ(23063, root->GetData().m_nIcon);
  std::vector<int> top;
  for (std::size_t i = 0; i < root->GetChildCount(); ++i)
    top.push_back(root->GetChild(i)->GetData().m_nId);
  EXPECT_EQ(std::vector<int>({10001, 101, 102, 132, 133, 103, 104, 105, 106, 107, 108, 109, 110,
                              111,   112, 115, 118, 121, 124, 130, 127, 128, 129, 131, 64,  70}),
            top);
  EXPECT_EQ("Number", Find(root, 102)->GetData().m_strName);
  EXPECT_EQ(23080, Find(root, 1405)->GetData().m_nIcon);
  EXPECT_EQ(6u, Find(root, 70)->GetChildCount());
  std::unique_ptr<CArdelTree> junction(build_report_tree(59));
  EXPECT_EQ("Number", Find(junction->GetRoot(), 200902)->GetData().m_strName);
  EXPECT_EQ(nullptr, Find(junction->GetRoot(), 200102));
  std::unique_ptr<CArdelTree> referent(build_report_tree(61));
  EXPECT_EQ(nullptr, Find(referent->GetRoot(), 160102));
  EXPECT_NE(nullptr, Find(referent->GetRoot(), 161706));
}

}  // namespace
