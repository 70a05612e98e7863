// The activation road: the methodology objects registered at start-up, and
// the sheets the hit handlers build (pages in order, help context, start
// page), run through a recording page factory and a sheet runner that
// only looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/propframework/hit_handlers.h"
#include "modelstudio/propframework/methodology_uis.h"
#include "modelstudio/propframework/tests/hit_handler_fixture.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/globals.h"

namespace {

using pm::propframework::DiagramWindow;
using pm::test::FakeWindow;
using pm::test::HitHandlersTest;

TEST_F(HitHandlersTest, StartUpRegistersTheFiveKindsWithTheirObjectKinds) {
  const XVMethodologyRegistry& registry = GetMethodologyRegistry();
  ASSERT_EQ(registry.size(), 5u);
  const std::vector<std::vector<int>> kinds = {
      {0, 1, 12, 13, 14, 17, 18, 19, 20},
      {0, 1, 5, 6, 7, 8, 9, 10, 12, 13, 14, 17, 18, 19, 20},
      {0, 1, 2, 3, 4, 11, 12, 13, 14, 17, 18, 19, 20},
      {0, 1, 2, 3, 4, 11, 12, 13, 14, 16, 17, 19},
      {0, 17, 19, 21}};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(registry.count(k));
    std::vector<int> registered;
    for (const auto& entry : registry.at(k)->GetHandlers()) registered.push_back(entry.first);
    EXPECT_EQ(registered, kinds[k]);
    EXPECT_EQ(registry.at(k)->FindHandler(15), nullptr);
  }
  // One handler object per methodology: the model handlers differ; the
  // three kinds of a data box reach one object.
  EXPECT_NE(registry.at(0)->FindHandler(19), registry.at(1)->FindHandler(19));
  EXPECT_EQ(registry.at(1)->FindHandler(8), registry.at(1)->FindHandler(10));
  EXPECT_EQ(registry.at(1)->FindHandler(5), registry.at(1)->FindHandler(7));
  EXPECT_EQ(registry.at(2)->FindHandler(2), registry.at(2)->FindHandler(4));
}

TEST_F(HitHandlersTest, ActivitySheetsHaveTheirPagesInOrder) {
  const std::vector<UINT> plain = {501, 503, 505, 512, 515, 557, 514, 506, 560, 459};
  const std::vector<UINT> withUow = {501, 503, 505, 512, 515, 557, 514, 508, 506, 560, 459};
  struct Case {
    BYTE meth;
    bool setting;
    std::vector<UINT> pages;
  };
  const std::vector<Case> cases = {{kMethIdef0, false, plain},
                                   {kMethIdef0, true, withUow},
                                   {kMethDfd, false, plain},
                                   {kMethIdef3, false, withUow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.meth) << " " << c.setting);
    BuildKindTree(c.meth);
    uow = c.setting;
    runs.clear();
    FakeWindow window(m, d1);
    const int box = BoxOf(d1, kids[0]);
    EXPECT_EQ(DispatchMethodologyHit(c.meth, 1, 514, box, 5, 5, &window), 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pages, c.pages);
    EXPECT_EQ(runs[0].help, 33000u);
    EXPECT_EQ(runs[0].start, 514u);
    EXPECT_EQ(window.invalidated, (std::vector<long>{box, box})) << "before and after";
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

TEST_F(HitHandlersTest, ModelAndNodeTreeSheets) {
  BuildKindTree(kMethIdef0);
  FakeWindow window(m, d1);
  EXPECT_EQ(DispatchMethodologyHit(0, 19, 546, -1, 0, 0, &window), 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].help, 31000u);
  EXPECT_EQ(runs[0].start, 546u) << "the cost units page first";
  EXPECT_EQ(runs[0].pages,
            (std::vector<UINT>{542, 541, 503, 506, 505, 543, 544, 545, 546, 563, 564, 565, 0}))
      << "the box shapes page before the model draw style page";
  EXPECT_EQ(DispatchMethodologyHit(0, 18, 0, -1, 0, 0, &window), 1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].help, 39000u);
  EXPECT_EQ(runs[1].pages, (std::vector<UINT>{547, 521, 505, 548, 512, 563, 564}));
}

TEST_F(HitHandlersTest, NodeTreeWizardRefusesAModelWithoutDecompositions) {
  m = NewModel(kMethIdef0);
  FakeWindow window(m, 0);
  XVNewNodeTreeHitHandler wizard;
  wizard.Handle(0, -1, 0, 0, &window);
  EXPECT_EQ(
      refusals,
      (std::vector<pm::uiresources::StringId>{pm::uiresources::kStrModelContainsNoDecomposition}));
  EXPECT_TRUE(runs.empty());
}

TEST_F(HitHandlersTest, MissingObjectsRunNothing) {
  BuildKindTree(kMethIdef0);
  FakeWindow none(nullptr, -1);
  FakeWindow window(m, d1);
  EXPECT_EQ(DispatchMethodologyHit(0, 1, 0, 0, 0, 0, &none), 1);
  EXPECT_EQ(DispatchMethodologyHit(0, 1, 0, 99, 0, 0, &window), 1) << "no such box";
  EXPECT_EQ(DispatchMethodologyHit(4, 12, 0, 0, 0, 0, &window), 0) << "no arrows on charts";
  EXPECT_TRUE(runs.empty());
}

}  // namespace
