// Dictionary grids over the program's own row wrappers: the activity
// dictionary with a list UDP, and the attribute dictionary.
#include <gtest/gtest.h>

#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/entity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/purge_dialogs.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/udp.h"

#include <QDialog>

namespace pm::test {
namespace {

// Fixture for grids built over real wrappers. The wrapper layer asks one registered host for the
// UDP iterators of its cells, and this fixture is that host for as long as a test runs. A test
// that replaces the host or keeps a core beyond the fixture breaks this pairing.
class WrapperGridTest : public DictionaryGridTest {
 protected:
  // The constructor body runs after the members are built, so the address registered here already
  // belongs to a complete iterators_ object.
  WrapperGridTest() { pm::propframework::SetWrapperUdpHost(&iterators_); }
  ~WrapperGridTest() override {
    // The core is an inherited member and would otherwise be destroyed only after iterators_ is
    // gone and the host is reset. Dropping it first lets its cells still hand their iterators back
    // through the host.
    core.reset();
    pm::propframework::ResetWrapperHosts();
  }
  // Activity iterators of the grid cells, moved on with SetObject.
  struct ActivityIterators : pm::propframework::NoWrapperUdps {
    // Each call allocates a new iterator. It is given back through freeUdpIter, which deletes it,
    // so the two must stay a new and delete pair.
    XVBaseObjectUdpIter* makeActivityUdpIter(const XVModel& m, int id) override {
      return new XVActivityUdpIter(m, id);
    }
    // Re-aims the iterator that the cell already has at another activity, with no allocation and
    // no change of owner.
    void retargetActivityUdpIter(XVBaseObjectUdpIter* it, int id) override { it->SetObject(id); }
    void freeUdpIter(XVBaseObjectUdpIter* it) override { delete it; }
  } iterators_;
};

// Edits, a deletion and a creation are left pending together, then saved once with a list UDP that
// has no values. Save must report failure and still have applied all three.
TEST_F(WrapperGridTest, ActivityDictionaryEditsNamesDeletesAndCreatesAndKeepsEditsOnEmptyLists) {
  // The records are made in the order Paint, Cut, Drill, but the grid lists them by name. Cut is
  // therefore row 1, Drill row 2, Paint row 3, and the empty row is row 4; the row numbers below
  // rely on that.
  const int paint = Rec(model, "Paint");
  const int cut = Rec(model, "Cut");
  const int drill = Rec(model, "Drill");
  // A multiple-selection text list without members.
  auto* members = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  // The zeroed list structure has no members, which is the condition that Save complains about
  // later. A negative result would mean that no UDP was inserted, and the checks on column 11
  // would have no column to look at.
  const int udf =
      insert_udf(-1, "Tools", XVUdpDataType::kTextList, 0x80, nullptr, members, nullptr);
  ASSERT_GE(udf, 0);
  XVAllActivitiesListIter names(model);
  ActivityDTWrapper wrapper(model);
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &names, &wrapper);
  core = std::make_unique<CDictionaryCore>(rows.get(), 1, nullptr);
  core->Initialize();
  core->LoadDictionary();
  CDictionaryCore& g = *core;
  // Columns count from 1, so with ten fixed columns the UDP is column 11, the index used for it in
  // the rest of the test.
  ASSERT_EQ(g.GetColCount(), 11u) << "ten columns and the UDP";
  EXPECT_EQ(g.GetColumnDescription(11)->GetTitle(), "Tools");
  EXPECT_TRUE(g.GetColumnDescription(11)->IsUdpColumn());
  EXPECT_EQ(g.GetColumnObject(11), g.GetColumnDescription(11));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cut", "Drill", "Paint", ""}));

  CGXGridDriver d(g);
  d.ShowRows(1, 4);               // the window paints the rows before they are edited
  ASSERT_TRUE(d.Activate(3, 1));  // Paint
  // Five backspaces erase the five letters of Paint before the new name is typed.
  d.Type(std::string(5, '\b') + "Prime");
  ASSERT_TRUE(d.Enter());
  ASSERT_TRUE(d.Activate(2, 1));  // Drill
  // Deleting only marks the record. The row keeps its place, so the empty row is still row 4 in
  // the next step.
  g.DeleteCurrentRow();
  EXPECT_EQ(g.GetRowRecord(2)->GetState(), CDictionaryRecord::kDeleted);
  ASSERT_TRUE(d.Activate(4, 1));
  d.Type("Bore");
  ASSERT_TRUE(d.Enter());
  EXPECT_EQ(g.GetRowCount(), 5u) << "a new empty row follows the new one";

  // The answer is queued before Save, because the message box opens inside that call and needs a
  // reply at once.
  box_->Answer(IDOK);  // the list without members
  EXPECT_FALSE(g.Save());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "The list UDP: Tools\nhas no list values. You must either add list values\nor delete "
            "the UDP defintion before performing this operation.");
  // The edits stand in the model all the same.
  EXPECT_STREQ(model->acts[paint].name, "Prime");
  EXPECT_STREQ(model->acts[cut].name, "Cut");
  // Save moves the record from kDeleted to kDeletionApplied and leaves its id in place, so the row
  // can still be traced to the activity it stood for.
  EXPECT_EQ(g.GetRowRecord(2)->GetState(), CDictionaryRecord::kDeletionApplied);
  EXPECT_EQ(g.GetRowRecord(2)->GetId(), drill);
  // Slots can be free or nameless, so both are filtered out before the name is compared.
  for (int a = 0; a < model->actslots; ++a)
    if (model->acts[a].inuse && model->acts[a].name) {
      EXPECT_STRNE(model->acts[a].name, "Drill");
    }
  // Row 4 began as the empty row. A non-negative id shows that Save created an activity for it and
  // wrote the index back into the record.
  const long bore = g.GetRowRecord(4)->GetId();
  ASSERT_GE(bore, 0);
  EXPECT_STREQ(model->acts[bore].name, "Bore");
  std::string layout;
  XVModel(model).GetModelOption("Activity", layout);
  EXPECT_NE(layout.find("RowHeight1;"), std::string::npos);
  EXPECT_EQ(layout.find("Tools"), std::string::npos);

  // Closing frees the selections that multiple-selection cells keep, of
  // every loaded row and the empty row (the leak check sees the rest).
  g.LoadAllRowCells();
  for (ROWCOL r = 1; r <= g.GetRowCount(); ++r) {
    CGXStyle s;
    // A separate bit vector is allocated for each cell and handed over with the style. Nothing in
    // the test deletes it, so closing the grid has to.
    s.SetItemDataPtr(new RWBitVec(4));
    g.StoreStyleRowCol(r, 11, s, gxOverride);
  }
  // Destroying the core here, with names and wrapper still in scope, makes the cleanup of column
  // 11 part of the test itself.
  core.reset();
}

// Two rows may both be called ID because they belong to different entities, so a name is checked
// within its entity and not over the whole dictionary.
TEST_F(WrapperGridTest, AttributeDictionaryKeepsNamesPerEntity) {
  int existed = 0;
  const int order = new_ent(model, "Order", 0, &existed, 0, -1);
  const int item = new_ent(model, "Item", 0, &existed, 0, -1);
  ASSERT_GE(order, 0);
  ASSERT_GE(item, 0);
  // Two attributes named ID, one per entity, and Qty of Item.
  auto attribute = [&](const char* name, int entity) {
    int known = 0;
    return new_ea(model, name, entity, 0, &known, 1);
  };
  const int id1 = attribute("ID", order);
  const int id2 = attribute("ID", item);
  const int qty = attribute("Qty", item);
  TestEntityStrategy::Install();
  RowList list;
  // Each row pairs the attribute's name with its index in the model. The order given here is the
  // row order, which makes Qty row 3.
  for (int a : {id1, id2, qty}) list.items.emplace_back(model->atts[a].name, static_cast<DWORD>(a));
  AttributeDTWrapper wrapper(model);
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &list, &wrapper);
  core = std::make_unique<CDictionaryCore>(rows.get(), 10, nullptr);
  core->Initialize();
  core->LoadDictionary();
  EXPECT_EQ(Names(), (std::vector<std::string>{"ID", "ID", "Qty", ""}));
  // Renaming Qty (of Item) to ID is refused; to Id (case counts) it is not.
  CGXGridDriver d(*core);
  d.ShowRows(1, 4);
  ASSERT_TRUE(d.Activate(3, 1));
  d.Type(std::string(3, '\b') + "ID");
  box_->Answer(IDOK);
  EXPECT_FALSE(d.Enter());
  EXPECT_EQ(Shown().size(), 1u);
  // A refused edit puts Qty back, so three backspaces are needed again; without them the text
  // would become QtyId.
  d.Type(std::string(3, '\b') + "Id");  // the old name is back in the editor
  EXPECT_TRUE(d.Enter());
  EXPECT_TRUE(core->Save());
  EXPECT_STREQ(model->atts[qty].name, "Id");
}

// The entity column as its strategy shows it: the entity's name.
class EntityNameColumn : public CXVBaseStrategy {
 public:
  // The wrapper is cast to the entity interface once. A wrapper without that interface gives null,
  // and LoadCell then answers FALSE and leaves the cell alone.
  EntityNameColumn(CDictionaryCore* core, XVBaseWrapper* wrapper)
      : CXVBaseStrategy(core), entity_(dynamic_cast<XVBaseAttEntityListProp*>(wrapper)) {
    // The kind is what FindColumnOfKind(40) searches for in the test below.
    m_nKind = 40;
  }
  void SetupCell() override {}
  BOOL LoadCell() override {
    if (!entity_) return FALSE;
    std::string name;
    entity_->GetEntityDisplayName(name);
    return SetCellText(name);
  }
  // Storing and validating succeed without doing anything, so the column only displays.
  BOOL StoreCell() override { return TRUE; }
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseAttEntityListProp* entity_;
};

TEST_F(WrapperGridTest, PurgeOfAttributesListsEachAsEntityBackslashAttribute) {
  int existed = 0;
  const int order = new_ent(model, "Order", 0, &existed, 0, -1);
  const int item = new_ent(model, "Item", 0, &existed, 0, -1);
  int known = 0;
  const int id1 = new_ea(model, "ID", order, 0, &known, 1);
  const int qty = new_ea(model, "Qty", item, 0, &known, 1);
  // The maker is registered before the core is built, so that the entity column of this grid is an
  // EntityNameColumn.
  pm::dictionaries::SetStrategyMaker(
      "CXVEntityListStrategy", [](CDictionaryCore* c, XVBaseWrapper* w) {
        return std::unique_ptr<CXVBaseStrategy>(std::make_unique<EntityNameColumn>(c, w));
      });
  RowList list;
  for (int a : {id1, qty}) list.items.emplace_back(model->atts[a].name, static_cast<DWORD>(a));
  AttributeDTWrapper wrapper(model);
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &list, &wrapper);
  core = std::make_unique<CDictionaryCore>(rows.get(), 10, nullptr);
  core->Initialize();
  core->LoadDictionary();
  // Column 1 holds the attribute name. The entity column has to exist and come after it, yet the
  // purge list puts the entity first.
  ASSERT_GT(core->FindColumnOfKind(40), 1u);
  std::vector<std::string> lines;
  // The driver runs while Purge has its dialog open. It copies the list lines out, because the
  // list box is gone once the dialog closes, and rejects the dialog so that Purge returns false.
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q));
    auto* box = dialog ? dynamic_cast<CListBox*>(dialog->GetDlgItem(IDC_PURGE_LIST)) : nullptr;
    for (int i = 0; box && i < box->GetCount(); ++i) {
      std::string text;
      box->GetText(i, text);
      lines.push_back(text);
    }
    q.reject();
  });
  EXPECT_FALSE(core->Purge()) << "cancelled";
  // The driver refers to the local vector, so it is removed before that goes out of scope.
  pm::platform::ui::SetDialogDriver(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"Order \\ ID", "Item \\ Qty"}));
  // Cancelling must leave the grid as it was, with row 1 still visible.
  EXPECT_FALSE(core->IsRowHidden(1));
}

}  // namespace
}  // namespace pm::test
