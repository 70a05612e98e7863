// The Reference Object Type and Data Usage Editor dialogs offscreen: the
// title and choices by object kind and flags, the refusals of the usage
// editor, and what its tree and Arrow Data button do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/proppages/base/data_box_name_dlg.h"
#include "modelstudio/proppages/data_usage_tree.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "uiresources/uiresources.h"

namespace {

namespace dlg = pm::test::dialogs;
using pm::proppages::DataUsageTreeCtl;

// The dialog driver, the tree factory and the arrow editor call are global hooks. The destructor
// replaces them with empty functions, because the ones set by a test capture that test's fixture
// and would dangle in the next test.
class ReferenceDialogsTest : public pm::test::DictionariesTest {
 protected:
  // The scoped handle and _rcInst both get the same resource module before a test body builds its
  // first dialog.
  ReferenceDialogsTest() : resources_(GetRC_Handle()) { _rcInst = GetRC_Handle(); }
  ~ReferenceDialogsTest() override {
    pm::platform::ui::SetDialogDriver({});
    pm::proppages::SetDataUsageTreeFactory({});
    pm::proppages::SetArrowDataEditorCall({});
  }
  // Runs a dialog modally with `drive` acting on it (it must close it).
  template <class D>
  INT_PTR Run(D& dialog, const std::function<void(QDialog&)>& drive) {
    // The driver is offered whichever dialog comes up, so it compares the widget's own window with
    // the dialog under test and ignores others, such as a box raised on the way. Capturing by
    // reference is sound here because the driver is cleared again before Run returns.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (CWnd::FromOwnWidget(&d) == &dialog) drive(d);
    });
    const INT_PTR result = dialog.DoModal();
    pm::platform::ui::SetDialogDriver({});
    return result;
  }
  pm::platform::ScopedResourceHandle resources_;
};

TEST_F(ReferenceDialogsTest, TitleAndChoicesFollowTheKindAndTheFlags) {
  struct Case {
    int kind;
    BOOL arrow, entity;
    UINT current;
    const char* title;
  };
  // Kinds 7 and 6 each have a title of their own, while 5 and 0 share "Referent Types". The flags
  // vary independently of the title, so the rows also cover one, both and neither of the optional
  // choices being enabled.
  const Case cases[] = {
      {7, TRUE, FALSE, CDataBoxNameDlg::kArrow, "Datastore Types"},
      {6, FALSE, TRUE, CDataBoxNameDlg::kEntity, "External Types"},
      {5, TRUE, TRUE, CDataBoxNameDlg::kOther, "Referent Types"},
      {0, FALSE, FALSE, CDataBoxNameDlg::kOther, "Referent Types"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    CDataBoxNameDlg dialog(c.kind, c.arrow, c.entity, c.current);
    std::string title;
    bool arrowOn = false, entityOn = false, otherOn = false;
    UINT checked = 0;
    Run(dialog, [&](QDialog& d) {
      title = d.windowTitle().toStdString();
      arrowOn = dlg::ItemOf(d, CDataBoxNameDlg::IDC_TYPE_ARROW).IsWindowEnabled();
      entityOn = dlg::ItemOf(d, CDataBoxNameDlg::IDC_TYPE_ENTITY).IsWindowEnabled();
      otherOn = dlg::ItemOf(d, CDataBoxNameDlg::IDC_TYPE_OTHER).IsWindowEnabled();
      // Packs the ids of the checked buttons into one number, so a single comparison also catches
      // none or several. One checked button gives 49001; with 49000 and 49001 both checked the
      // result wraps in 32 bits to 605081705, which matches no single id.
      for (UINT id : {49000u, 49001u, 49002u})
        if (dialog.IsDlgButtonChecked(static_cast<int>(id))) checked = checked * 100000 + id;
      if (c.kind == 7) dlg::Picture(d, "proppages_reference_object_type.png");
      dlg::Click(d, IDCANCEL);
    });
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(arrowOn, c.arrow != FALSE);
    EXPECT_EQ(entityOn, c.entity != FALSE);
    EXPECT_TRUE(otherOn);
    EXPECT_EQ(checked, c.current == CDataBoxNameDlg::kEntity  ? 49000u
                       : c.current == CDataBoxNameDlg::kArrow ? 49001u
                                                              : 49002u);
  }
}

// Arrow is the initial choice, so the click has to move the check and not just add one. Both the
// selection and the button state are asked for after the modal loop has ended.
TEST_F(ReferenceDialogsTest, AClickedChoiceIsTheSelectionAfterOk) {
  CDataBoxNameDlg dialog(7, TRUE, TRUE, CDataBoxNameDlg::kArrow);
  EXPECT_EQ(Run(dialog,
                [](QDialog& d) {
                  dlg::Click(d, CDataBoxNameDlg::IDC_TYPE_ENTITY);
                  dlg::Click(d, IDOK);
                }),
            IDOK);
  EXPECT_EQ(dialog.GetSelection(), CDataBoxNameDlg::kEntity);
  EXPECT_FALSE(dialog.IsDlgButtonChecked(CDataBoxNameDlg::IDC_TYPE_ARROW));
}

// A tree double: records what the dialog asks of it.
class RecordingTree : public DataUsageTreeCtl {
 public:
  // The log is borrowed from the fixture and not owned, so its entries can still be read after the
  // dialog has dropped the tree.
  explicit RecordingTree(std::vector<std::string>* log) : log_(log) {}
  void Attach(CWnd*, UINT id) override { log_->push_back("attach " + std::to_string(id)); }
  void Fill(sModel*, LONG focus, BYTE kind) override {
    log_->push_back("fill " + std::to_string(focus) + " " + std::to_string(kind));
  }
  void Store() override { log_->push_back("store"); }
  void Free() override { log_->push_back("free"); }
  void Empty() override { log_->push_back("empty"); }
  // A negative current stands for no selection: the answer is FALSE and neither output is written.
  BOOL CurrentArrow(LONG* arrow, LONG* root) override {
    if (current < 0) return FALSE;
    *arrow = current;
    *root = root_;
    return TRUE;
  }
  LONG current = -1, root_ = -1;

 private:
  std::vector<std::string>* log_;
};

// Tree calls and editor calls go into the same log, which is what lets a test check their order
// relative to each other.
class DataUsageTest : public ReferenceDialogsTest {
 protected:
  DataUsageTest() {
    m_ = NewModel();
    // Ownership of the tree passes to the caller through the unique_ptr. The raw tree_ pointer is
    // kept only for steering the double, is replaced with each new dialog, and must not be used
    // once that dialog is gone.
    pm::proppages::SetDataUsageTreeFactory([this] {
      auto tree = std::make_unique<RecordingTree>(&log_);
      tree_ = tree.get();
      return tree;
    });
    pm::proppages::SetArrowDataEditorCall([this](sModel*, const char* arrow, CWnd*) {
      log_.push_back(std::string("editor ") + (arrow ? arrow : "<none>") + " help " +
                     std::to_string(pm::platform::NumberOf(g_helpid)));
    });
  }
  sModel* m_ = nullptr;
  std::vector<std::string> log_;
  RecordingTree* tree_ = nullptr;
};

TEST_F(DataUsageTest, AModelWithoutEntitiesArrowsOrArrowDataIsRefusedInThatOrder) {
  struct Case {
    bool entities, arrows, data;
    UINT message;
    const char* text;
  };
  // The second row has arrows and arrow data but no entities and still expects 11015, which proves
  // that the entity check comes first. The last two rows do the same for arrows before arrow data.
  const Case cases[] = {
      {false, false, false, 11015, "Entity/Attribute dictionary is empty."},
      {false, true, true, 11015, "Entity/Attribute dictionary is empty."},
      {true, false, false, 14245, "Arrow dictionary is empty."},
      {true, true, false, 14246, "No arrow data exists."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The counters are set directly, without creating dictionary entries, because a refusal
    // depends only on whether each is zero.
    m_->nents = c.entities ? 1 : 0;
    m_->nicoms = c.arrows ? 1 : 0;
    m_->nassocs = c.data ? 1 : 0;
    EXPECT_EQ(CDataUsageTree::RefusalOf(m_), c.message);
    log_.clear();
    ExpectBox();
    CDataUsageTree dialog(m_, 0, 1);
    bool shown = false;
    EXPECT_EQ(Run(dialog,
                  [&](QDialog& d) {
                    shown = d.isVisible();
                    // If the dialog did come up by mistake, Cancel closes it, so the test fails on
                    // the visibility check below instead of hanging in the modal loop.
                    if (shown) dlg::Click(d, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Shown().back(), c.text);
    // The mask 0xF0 keeps the icon bits of the box type and drops the button bits below them.
    EXPECT_EQ(box_->Calls().back().type & 0xF0, static_cast<UINT>(MB_ICONEXCLAMATION));
    // No tree was attached or filled.
    EXPECT_TRUE(log_.empty());
  }
}

TEST_F(DataUsageTest, ArrowDataStoresRunsTheEditorAndRefillsOkStoresCancelFrees) {
  const int orders = Icom(m_, "Orders");
  Ent(m_, "Customer");
  m_->nassocs = 1;
  const pm::platform::HelpId before = g_helpid;
  CDataUsageTree dialog(m_, 3, 2);
  Run(dialog, [&](QDialog& d) {
    dlg::Picture(d, "proppages_data_usage_editor.png");
    dlg::Click(d, CDataUsageTree::IDC_ARROW_DATA);  // nothing selected
    // The second click now finds a selected arrow: the editor gets its name, "Orders", and the
    // refill uses root 7 as the focus in place of the original 3.
    tree_->current = orders;
    tree_->root_ = 7;
    dlg::Click(d, CDataUsageTree::IDC_ARROW_DATA);
    dlg::Click(d, IDOK);
  });
  EXPECT_EQ(log_,
            (std::vector<std::string>{"attach 12179", "fill 3 2", "store", "editor <none> help 460",
                                      "empty", "fill -1 2", "store", "editor Orders help 460",
                                      "empty", "fill 7 2", "store"}));
  // Help id 460 is in force only while the editor call runs; afterwards the former value is back.
  EXPECT_EQ(g_helpid, before);
  EXPECT_EQ(dialog.GetFocusObject(), 7);
  log_.clear();
  // Cancel must log free and no store, so edits held by the tree are not written.
  CDataUsageTree cancelled(m_, 3, 2);
  Run(cancelled, [](QDialog& d) { dlg::Click(d, IDCANCEL); });
  EXPECT_EQ(log_, (std::vector<std::string>{"attach 12179", "fill 3 2", "free"}));
}

}  // namespace
