// The cost centre list in name order and the wrapper's delete questions.
#include "modelstudio/proppages/core/cost_centres.h"

#include <gtest/gtest.h>

#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "uiresources/help_ids.h"

using namespace pm::proppages;

namespace {

// The names are added in an order that is neither alphabetical nor by byte value: bytes would give
// Packing, Warehouse, assembly. ids_ keeps the table index of each in the order added, and box_
// records message boxes and answers them from a script.
class CostCentresTest : public pm::test::ShellModelTest {
 protected:
  CostCentresTest() {
    SetCostHost(nullptr);
    m_ = NewModel();
    for (const char* name : {"Warehouse", "assembly", "Packing"}) ids_.push_back(AddCcent(name));
  }
  ~CostCentresTest() override {
    SetCostHost(nullptr);
    // The help id is a global that the delete test changes; put back here so that later tests do
    // not run in purge mode.
    g_helpid = pm::platform::kNoHelp;
  }
  int AddCcent(const char* name) {
    int slot = 0;
    while (slot < m_->costctrslots && m_->costctrs[slot].inuse) ++slot;
    if (slot == m_->costctrslots) {
      m_->costctrs = static_cast<sCcent*>(
          farzrecalloc(m_->costctrs, m_->costctrslots, m_->costctrslots + 1, sizeof(sCcent)));
      ++m_->costctrslots;
    }
    ++m_->ncostctrs;
    m_->costctrs[slot] = sCcent{};
    m_->costctrs[slot].name = pm::procdata::DupText(name);
    m_->costctrs[slot].inuse = 1;
    return slot;
  }
  sModel* m_ = nullptr;
  std::vector<int> ids_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

}  // namespace

TEST_F(CostCentresTest, ListGivesNamesInOrderWithTheirIndexes) {
  XVCostCenterListIter list(m_);
  list.Reset();
  std::vector<std::string> names;
  std::vector<DWORD> tags;
  // The increment comes before the first read, so Reset leaves the list ahead of its first entry.
  while (++list) {
    names.push_back(list.GetCurrent());
    tags.push_back(list.GetTag());
  }
  // The collation order of names, not their byte order.
  EXPECT_EQ(names, (std::vector<std::string>{"assembly", "Packing", "Warehouse"}));
  // The tags are table indexes and travel with their names, so they come out as the second, third
  // and first added.
  EXPECT_EQ(tags, (std::vector<DWORD>{static_cast<DWORD>(ids_[1]), static_cast<DWORD>(ids_[2]),
                                      static_cast<DWORD>(ids_[0])}));
}

// The two answers are independent: after No, ConfirmDelete is false but CanDelete stays true.
// Under the purge help id no question comes, and a cost centre with costs cannot be deleted.
TEST_F(CostCentresTest, DeletingACostedCostCentreAsksFirst) {
  struct Case {
    const char* name;
    int inUse;
    pm::platform::HelpId help;
    BOOL ask;
    int answer;  // 0: no question expected
    BOOL confirmed;
    BOOL canDelete;
  };
  const Case cases[] = {
      {"costed, Yes", 1, pm::platform::kNoHelp, TRUE, IDYES, TRUE, TRUE},
      {"costed, No", 1, pm::platform::kNoHelp, TRUE, IDNO, FALSE, TRUE},
      {"not asked", 1, pm::platform::kNoHelp, FALSE, 0, TRUE, TRUE},
      {"without costs", 0, pm::platform::kNoHelp, TRUE, 0, TRUE, TRUE},
      {"purge, costed", 1, pm::uiresources::kHelpPurge, TRUE, 0, TRUE, FALSE},
      {"purge, without costs", 0, pm::uiresources::kHelpPurge, TRUE, 0, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct InUse : LeafCosts {
      int inUse = 0;
      int ccentInUse(sModel*, int) override { return inUse; }
    } costs;
    costs.inUse = c.inUse;
    SetCostHost(&costs);
    g_helpid = c.help;
    XVCostDictionaryWrapper wrapper(m_);
    ASSERT_TRUE(wrapper.SetObjectId(ids_[0]));
    // Calls add up over the cases, so each one is counted from here.
    const size_t before = box_->Calls().size();
    // An answer is queued only where a question is expected; a spare one could be taken by a later
    // case.
    if (c.answer) box_->Answer(c.answer);
    EXPECT_EQ(wrapper.ConfirmDelete(c.ask), c.confirmed);
    EXPECT_EQ(wrapper.CanDelete(), c.canDelete);
    ASSERT_EQ(box_->Calls().size(), before + (c.answer ? 1 : 0));
    if (c.answer) {
      const auto& call = box_->Calls().back();
      EXPECT_NE(call.text.find("Cost Center\n\nWarehouse\n\nand all"), std::string::npos);
      // The mask 0xF0 picks the icon bits out of the message box type.
      EXPECT_EQ(call.type & 0xF0, static_cast<UINT>(MB_ICONQUESTION));
    }
  }
}

TEST_F(CostCentresTest, DeletionsRunWhenTheWrapperGoesLastFirst) {
  struct Removals : LeafCosts {
    std::vector<int> removed;
    void delCcent(sModel*, int ccent) override { removed.push_back(ccent); }
  } costs;
  // The host is declared outside the wrapper's block because the wrapper calls delCcent while it
  // is destroyed.
  SetCostHost(&costs);
  const std::vector<int>& removed = costs.removed;
  {
    XVCostDictionaryWrapper wrapper(m_);
    EXPECT_FALSE(wrapper.SetObjectId(99));
    for (int id : {ids_[0], ids_[2]}) {
      ASSERT_TRUE(wrapper.SetObjectId(id));
      EXPECT_TRUE(wrapper.DeleteObject());
      // Each delete leaves the wrapper without an object, so the next one has to be selected anew.
      EXPECT_EQ(wrapper.GetObjectId(), -1);
    }
    EXPECT_TRUE(removed.empty());
    EXPECT_FALSE(wrapper.CreateObject()) << "no cost centre is made without the costing code";
  }
  EXPECT_EQ(removed, (std::vector<int>{ids_[2], ids_[0]}));
}
