// The data usage check tree over a real IDEF0 page: one activity with an
// input, a control and a mechanism arrow, each carrying an entity with two
// attributes.
#include "modelstudio/diagramkinds/gv_ck_tree_ctl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/ck_tree_states.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_frame.h"
#include "procdata/tests/arrow_fixture.h"
#include "uiresources/uiresources.h"

using namespace pm::platform::ui;

namespace pm::test {
namespace {

class CheckTreeTest : public ArrowTest {
 protected:
  CheckTreeTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    act = new_activ(m_);
    // The line break in the name lets the Fill test see that the carriage return is removed.
    m_->acts[act].name = procdata::DupText("Pack\r\nOrder");
    AddBox(0, act, 100, 200, 300, 260);
    // The three segments end on different sides of the box: the input at its left edge x = 100,
    // the control at its top y = 200 and the mechanism at its bottom y = 260.
    input = Arrow(
        "Orders", [&](int link) { return H(0, 230, 20, 100, link); }, false);
    control = Arrow(
        "Rules", [&](int link) { return V(0, 150, 20, 200, link); }, false);
    mechanism = Arrow(
        "Clerk", [&](int link) { return V(0, 250, 400, 260, link); }, false);
    int existed = 0;
    ent = new_ent(m_, "Order", 0, &existed, 0, -1);
    atts[0] = new_ea(m_, "Number", ent, 0, &existed, 1);
    atts[1] = new_ea(m_, "Date", ent, 0, &existed, 1);
    // Each arrow gets one association for the entity as a whole, with -1 as the attribute, and one
    // for each of the two attributes.
    for (int arrow : {input, control, mechanism}) {
      add_arrow_assoc(m_, 0, arrow, ent, -1, nullptr, 0, 0, 0);
      for (int att : atts) add_arrow_assoc(m_, 0, arrow, ent, att, nullptr, 0, 0, 0);
    }
  }
  // A named arrow whose segment the maker adds; the segment ends at the box.
  template <class Make>
  int Arrow(const char* name, Make make, bool starts) {
    const int net = NamedNet(0, name);
    const int link = new_link(Dgr(0), net);
    make(link);
    const int arrow = Page(0)->nets[net].icom;
    // The maker may have added a vertical or a horizontal segment, so both tables are searched for
    // the link. starts chooses which end is tied to the activity: the source if true, the sink if
    // false.
    for (int k = 0; k < Page(0)->nvsegs; ++k) {
      if (Page(0)->vsegs[k].lnk == link) {
        (starts ? Page(0)->vsegs[k].src_actid : Page(0)->vsegs[k].snk_actid) = act;
      }
    }
    for (int k = 0; k < Page(0)->nhsegs; ++k) {
      if (Page(0)->hsegs[k].lnk == link) {
        (starts ? Page(0)->hsegs[k].src_actid : Page(0)->hsegs[k].snk_actid) = act;
      }
    }
    return arrow;
  }
  // The item of an arrow, its entity and the entity's attributes.
  int ArrowItem(int arrow) {
    // Arrows stand at level 1 below the activity, with the arrow's number as item data. The result
    // is -1 if the arrow is not listed, which the restriction test relies on.
    for (int i = 0; i < tree.GetCount(); ++i)
      if (tree.GetItemLevel(i) == 1 && tree.GetItemData(i) == arrow) return i;
    return -1;
  }
  // The first child is enough because each arrow carries a single entity.
  int EntityItem(int arrow) { return tree.Model().FirstChild(ArrowItem(arrow)); }
  int AttributeItem(int arrow, int k) {
    int a = tree.Model().FirstChild(EntityItem(arrow));
    while (k-- > 0 && a >= 0) a = tree.Model().NextSibling(a);
    return a;
  }
  // States of the four usage columns. On an entity, 0 is unset and 1 the entity alone; 2 and 3 add
  // some or all attributes; 4 and 5 are all or some attributes without the entity. 6 is a cell
  // that is not available.
  std::vector<int> Row(int item) {
    std::vector<int> states;
    for (int c = 1; c <= 4; ++c) states.push_back(tree.GetCellState(item, c));
    return states;
  }
  // Finds the usage record of an arrow in the given role. -1 means there is no record, while 0 is
  // a record whose four usage bits are all clear.
  int CrudBits(int arrow, char role) {
    for (int r = 0; r < m_->crudslots; ++r) {
      const sCrud& c = m_->cruds[r];
      if (c.icom == arrow && c.act == act && c.key3 == ent && (c.arrtype & 0x7F) == role)
        return c.cflags & 0x0F;
    }
    return -1;
  }

  // Members are built in the order they are declared, so the application exists before the tree.
  CWinApp app_{"Check Tree Test"};
  platform::ScopedResourceHandle resources_;
  // The tree takes its header texts from the program's strings when made.
  int strings_ = (_rcInst = GetRC_Handle(), 0);
  // Must stay below strings_, whose initialiser sets _rcInst; the assignment in the constructor's
  // body would come too late for the header texts.
  CGVCkTreeCtl tree;
  int act = -1, input = -1, control = -1, mechanism = -1, ent = -1, atts[2] = {-1, -1};
};

TEST_F(CheckTreeTest, FillListsTheActivityOpenedDownToItsAttributes) {
  // The last argument turns the role restrictions on; 0 offers all cells.
  tree.Fill(m_, act, 0);
  ASSERT_GE(tree.GetCount(), 1);
  EXPECT_EQ(tree.GetItemText(0), "Pack\nOrder") << "without carriage returns";
  EXPECT_TRUE(tree.IsExpanded(0));
  EXPECT_EQ(tree.GetSelection(), 0);
  ASSERT_GE(ArrowItem(input), 0);
  ASSERT_GE(ArrowItem(control), 0);
  ASSERT_GE(ArrowItem(mechanism), 0) << "without restrictions mechanisms are listed";
  EXPECT_EQ(tree.GetItemText(EntityItem(input)), "  Order");
  EXPECT_EQ(tree.GetItemText(AttributeItem(input, 1)), "  Date");
  EXPECT_EQ(Row(EntityItem(input)), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Row(ArrowItem(input)), (std::vector<int>{6, 6, 6, 6})) << "arrow rows have no cells";
  // FALSE ends the session as Cancel does and discards the clicks.
  tree.WriteBack(FALSE);
}

TEST_F(CheckTreeTest, EntityReadClickedThreeTimesGoesOneThreeZero) {
  tree.Fill(m_, act, 0);
  const int e = EntityItem(input);
  std::vector<int> entity, attributes;
  for (int i = 0; i < 3; ++i) {
    tree.ClickCell(e, 2);
    entity.push_back(tree.GetCellState(e, 2));
    // The sum over both attributes: 0 is neither, 2 is both. The first click sets the entity
    // alone, the second brings in its attributes and the third clears everything.
    attributes.push_back(tree.GetCellState(AttributeItem(input, 0), 2) +
                         tree.GetCellState(AttributeItem(input, 1), 2));
  }
  EXPECT_EQ(entity, (std::vector<int>{1, 3, 0}));
  EXPECT_EQ(attributes, (std::vector<int>{0, 2, 0}));
  tree.WriteBack(FALSE);
}

TEST_F(CheckTreeTest, AttributesShowOnTheEntityAndCreateTogglesLeaveThemAlone) {
  tree.Fill(m_, act, 0);
  const int e = EntityItem(input);
  // Reading an attribute also sets the entity's own read mark, which remains after both attributes
  // are cleared again: hence 2 here and 1 at the end, not 5 and 0.
  tree.ClickCell(AttributeItem(input, 0), 2);
  EXPECT_EQ(tree.GetCellState(e, 2), 2) << "one of two";
  tree.ClickCell(AttributeItem(input, 1), 2);
  EXPECT_EQ(tree.GetCellState(e, 2), 3) << "both";
  tree.ClickCell(AttributeItem(input, 0), 2);
  tree.ClickCell(AttributeItem(input, 1), 2);
  EXPECT_EQ(tree.GetCellState(e, 2), 1) << "none again: the entity alone";

  // In the first column attributes do not set the entity, so two set attributes show as 4.
  // Clicking the entity then changes only its own mark: 4 becomes 3, and later 2 becomes 5.
  tree.ClickCell(AttributeItem(input, 0), 1);
  tree.ClickCell(AttributeItem(input, 1), 1);
  EXPECT_EQ(tree.GetCellState(e, 1), 4) << "all attributes, entity not set";
  tree.ClickCell(e, 1);
  EXPECT_EQ(tree.GetCellState(e, 1), 3);
  tree.ClickCell(AttributeItem(input, 1), 1);
  EXPECT_EQ(tree.GetCellState(e, 1), 2);
  tree.ClickCell(e, 1);
  EXPECT_EQ(tree.GetCellState(e, 1), 5);
  EXPECT_EQ(tree.GetCellState(AttributeItem(input, 0), 1), 1) << "attributes untouched";
  // The second column is worth bit 2. The entity still has its read mark from above, while its
  // create mark was just taken away.
  EXPECT_EQ(tree.GetCRUDBits(e), 2) << "only R is set on the entity";
  EXPECT_EQ(tree.GetIRUNBits(AttributeItem(input, 0)), 1) << "I set, R cleared again";
  tree.WriteBack(FALSE);
}

TEST_F(CheckTreeTest, RestrictionsOfferOnlyWhatTheArrowRoleAllows) {
  tree.Fill(m_, act, 1);
  EXPECT_LT(ArrowItem(mechanism), 0) << "mechanisms are not listed";
  // With restrictions a control offers only the second column, and an input the second and third.
  EXPECT_EQ(Row(EntityItem(control)), (std::vector<int>{6, 0, 6, 6}));
  EXPECT_EQ(Row(EntityItem(input)), (std::vector<int>{6, 0, 0, 6}));
  EXPECT_EQ(Row(AttributeItem(input, 0)), (std::vector<int>{6, 0, 0, 6}));
  tree.ClickCell(EntityItem(control), 1);
  EXPECT_EQ(tree.GetCellState(EntityItem(control), 1), 6) << "a not available cell ignores clicks";
  tree.WriteBack(FALSE);
}

TEST_F(CheckTreeTest, CancelChangesNothingAndOkAddsOnlyRecordsWithBits) {
  // Bits 2 and 4 belong to columns 2 and 3, so the row loads as 0, 1, 1, 0. The count is taken
  // after this record is added.
  add_crud(m_, act, control, 'C', ent, 2 | 4, nullptr, 0);
  const int records = m_->ncruds;
  tree.Fill(m_, act, 0);
  EXPECT_EQ(Row(EntityItem(control)), (std::vector<int>{0, 1, 1, 0})) << "loaded from the record";
  tree.ClickCell(EntityItem(input), 2);
  tree.WriteBack(FALSE);
  EXPECT_EQ(m_->ncruds, records) << "Cancel";
  EXPECT_EQ(CrudBits(control, 'C'), 2 | 4);

  tree.Fill(m_, act, 0);
  tree.ClickCell(EntityItem(control), 2);  // 1 -> 3 (all attributes)
  tree.ClickCell(EntityItem(control), 2);  // -> 0
  tree.ClickCell(EntityItem(control), 3);  // 1 -> 3
  tree.ClickCell(EntityItem(control), 3);  // -> 0
  tree.WriteBack(TRUE);
  // The record stays with no bits set; clearing its cells does not remove it.
  EXPECT_EQ(CrudBits(control, 'C'), 0) << "cleared cells store zero bits";
  EXPECT_EQ(m_->ncruds, records) << "and add nothing";
  // The attributes were set on the way through state 3 and cleared again, so they must leave no
  // records of their own.
  EXPECT_EQ(m_->nirun, 0);

  tree.Fill(m_, act, 0);
  tree.ClickCell(EntityItem(input), 2);
  tree.WriteBack(TRUE);
  EXPECT_EQ(CrudBits(input, 'I'), 2);
  // One click on the input's entity adds exactly one record, and none for the cells left empty.
  EXPECT_EQ(m_->ncruds, records + 1);
}

TEST_F(CheckTreeTest, ATrackingModelMarksOnlyChangedBits) {
  add_crud(m_, act, control, 'C', ent, 2, nullptr, 0);
  m_->mflags |= kModelMergeControl | kModelMergeSub;
  tree.Fill(m_, act, 0);
  // Stores without a single click, so the bits written equal those loaded.
  tree.WriteBack(TRUE);
  // The same pointer is read again after the second write, so the change has to land in this
  // record.
  const sCrud* record = nullptr;
  for (int r = 0; r < m_->crudslots; ++r)
    if (m_->cruds[r].icom == control) record = &m_->cruds[r];
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->arrtype & kCrudChanged, 0) << "unchanged bits mark nothing";
  EXPECT_EQ(m_->icoms[control].inuse & 0x20, 0);
  for (int a = 0; a < m_->assocslots; ++a) EXPECT_EQ(m_->assocs[a].aflags & kAssocChanged, 0);

  tree.Fill(m_, act, 0);
  // Adds bit 4 to the 2 already stored; this real change must mark both the record and its arrow.
  tree.ClickCell(EntityItem(control), 3);
  tree.WriteBack(TRUE);
  EXPECT_EQ(record->cflags & 0x0F, 2 | 4);
  EXPECT_NE(record->arrtype & kCrudChanged, 0);
  EXPECT_NE(m_->icoms[control].inuse & 0x20, 0);
}

TEST_F(CheckTreeTest, ExpandButtonFillsAnUnopenedActivityAndTheTreeShowsOffscreen) {
  // With -1 no activity is opened. The row gets a placeholder child, which gives the expand button
  // something to open until the real rows are filled in.
  tree.Fill(m_, -1, 0);
  ASSERT_EQ(tree.GetCount(), 2) << "the activity and its placeholder";
  EXPECT_EQ(tree.GetItemText(1), "D");
  // true stands for the Ctrl key held down.
  tree.ExpandButton(0, true);
  EXPECT_TRUE(tree.IsExpanded(0));
  EXPECT_GE(EntityItem(input), 0) << "Ctrl also fills the arrows";

  CWnd host;
  host.Attach(new QWidget);
  host.GetWidget()->resize(320, 240);
  host.GetWidget()->show();
  // The window is created only now, after the tree was filled, so the rows must exist
  // independently of a window.
  ASSERT_TRUE(tree.Create(WS_VISIBLE | WS_CHILD, RECT{4, 4, 316, 236}, &host, 12179));
  tree.Expand(ArrowItem(input), true);
  tree.ClickCell(AttributeItem(input, 0), 2);
  EXPECT_EQ(tree.Model().ColumnHeader(1), "C/I");
  // Lets pending show and paint events run before the picture is taken.
  QApplication::processEvents();
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  // TempDir already ends with a separator, so a slash is added only to the folder from the
  // environment.
  const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + "ck_tree.png";
  EXPECT_TRUE(host.GetWidget()->grab().toImage().save(QString::fromStdString(path), "PNG"));
  // The tree's window goes before its host does, and WriteBack must still work without one.
  tree.DestroyWindow();
  tree.WriteBack(FALSE);
}

}  // namespace
}  // namespace pm::test
