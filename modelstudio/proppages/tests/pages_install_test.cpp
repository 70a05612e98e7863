// The sheets' page factory after the program installs the pages: the pages
// built here come by template, other requests reach the factory installed
// before.
#include "modelstudio/proppages/pages_install.h"

#include <gtest/gtest.h>

#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

namespace {

class StandInPage : public CXVBasePropertyPage {
 public:
  explicit StandInPage(UINT id) : CXVBasePropertyPage(0, id) {}
  void LoadObject(XVBaseWrapper*) override {}
  BOOL StoreObject(XVBaseWrapper*, CXVPropertySheet*) override { return TRUE; }
};

TEST(PagesInstall, TheFactoryMakesThesePagesAndAsksTheEarlierOneForOthers) {
  pm::proppages::ResetPageFactory();
  UINT asked = 0;
  pm::proppages::SetPageFactory([&](UINT id, UINT, UINT) {
    asked = id;
    return id == 999 ? std::make_unique<StandInPage>(id) : nullptr;
  });
  pm::proppages::InstallPages();
  for (UINT id : {505u, 512u, 515u, 520u, 521u, 523u, 526u, 547u, 554u}) {
    SCOPED_TRACE(id);
    auto page = pm::proppages::MakePage(id, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsPage(id));
    EXPECT_EQ(asked, 0u) << "made here";
  }
  auto other = pm::proppages::MakePage(999, 16127, 14316);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(asked, 999u);
  pm::proppages::ResetPageFactory();
}

}  // namespace
