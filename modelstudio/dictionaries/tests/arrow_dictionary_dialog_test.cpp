// The arrow dictionary editor as a user meets it offscreen: opened by the
// frame's command, the tree, keys typed into the fields, Enter in the name
// field, Add, Delete, Clear and Arrow Data, with scripted message boxes.
#include "modelstudio/dictionaries/arrow_dictionary_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/core/tests/editor_fixture.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_sfttree.h"
#include "procdata/core/globals.h"

namespace {

using namespace pm::platform::ui;
using pm::test::dialogs::Click;
using pm::test::dialogs::ItemOf;
using pm::test::dialogs::Key;
using pm::test::dialogs::Picture;
using pm::test::dialogs::TextOf;

// Drives the arrow dictionary editor through synthetic input and checks both what the dialog shows
// and what it leaves in the model. A test prepares arrows in the model where it needs them, then
// hands Run a lambda that works the open dialog; the model is checked once Run has returned.
// Dialog contents wanted after closing, such as the tree's entries, are copied out inside the
// lambda. Controls are addressed by numeric id through ItemOf, which throws when one is missing.
// Type replaces a field's text: it selects all, deletes, then sends one key event per character.
void Type(QDialog& d, int id, const std::string& text) {
  QWidget* w = ItemOf(d, id).GetWidget();
  w->setFocus();
  Key(w, Qt::Key_A, Qt::ControlModifier);
  Key(w, Qt::Key_Delete);
  for (char c : text) Key(w, 0, Qt::NoModifier, QString(QChar::fromLatin1(c)));
}
// The cast is unchecked, so control 692 has to be a tree; ItemOf only guards against a missing
// control, not one of another class.
CSftTree& Tree(QDialog& d) { return static_cast<CSftTree&>(ItemOf(d, 692)); }
// Texts come out in row order, so comparing the result with a list checks the sorting as well as
// the contents.
std::vector<std::string> Entries(QDialog& d) {
  std::vector<std::string> out;
  for (int i = 0; i < Tree(d).GetCount(); ++i) out.push_back(Tree(d).GetItemText(i));
  return out;
}

using Lists = std::vector<std::string>;

class ArrowDictionaryTest : public pm::test::DictionaryEditorTest {
 protected:
  // Runs anew for every test, because gtest builds a fresh fixture object each time, and has to
  // come before Run can open the dialog by its id.
  ArrowDictionaryTest() { pm::dictionaries::InstallDictionaryEditors(); }
  ~ArrowDictionaryTest() override {
    // Run clears the driver itself on a normal return; this also covers a driver that threw, for
    // instance from ItemOf, and so left a lambda behind that refers to Run's dead locals.
    SetDialogDriver({});
    pm::shell::SetTemplateDialogFactory(IDD_ARROW_DICTIONARY, nullptr);
  }

  // Runs the editor as the frame's command does (no current arrow).
  INT_PTR Run(std::function<void(QDialog&)> driver) {
    // The lambda captures by reference, so it may be installed only while this call of Run is
    // active.
    SetDialogDriver([&](QDialog& d) {
      driver(d);
      // A driver that leaves the dialog open has it closed here through control 2 (IDCANCEL), so
      // the modal run can end; one that closed it already is left alone.
      if (d.isVisible()) Click(d, 2);
    });
    // The global outlives a run, so it is reset before each opening; otherwise an index left by an
    // earlier run could count as the current arrow.
    g_icomid = -1;
    const INT_PTR result = pm::shell::RunTemplateDialog(IDD_ARROW_DICTIONARY);
    SetDialogDriver({});
    return result;
  }
  // A failed ASSERT_GE leaves only this helper, not the calling driver, which goes on with its
  // next step.
  void Select(QDialog& d, const char* text) {
    const int item = find_tree_item_by_name(&Tree(d), text);
    ASSERT_GE(item, 0) << text;
    Tree(d).SetSelection(item);
    // The command message is sent by hand after the selection is set, so that the dialog's
    // handling of a selection runs as well.
    CWnd::FromOwnWidget(&d)->SendMessage(WM_COMMAND, MAKEWPARAM(692, 5), 0);
  }
};

TEST_F(ArrowDictionaryTest, OpenedFromTheMenuTheFormIsEmptyAndNothingIsSelected) {
  Icom(m_, "Parts");
  Icom(m_, "Orders");
  // The lambda does not close the dialog, so Run's click on control 2 does, and the answer
  // expected from the whole run is still 1.
  EXPECT_EQ(Run([&](QDialog& d) {
              EXPECT_EQ(d.windowTitle().toStdString(), "Arrow Dictionary Editor");
              EXPECT_EQ(Entries(d), (Lists{"Orders", "Parts"}));
              EXPECT_EQ(Tree(d).GetSelection(), -1);
              EXPECT_EQ(TextOf(d, 545), "");
              EXPECT_EQ(TextOf(d, 573), "");
              EXPECT_EQ(TextOf(d, 587), "");
              Picture(d, "dictionaries_arrow_dictionary.png");
            }),
            1);
}

// The tree lists arrows alphabetically ignoring case; of names equal but
// for case the later arrow comes first, and each entry keeps its arrow.
TEST_F(ArrowDictionaryTest, TheTreeIsSortedIgnoringCaseWithLaterEqualNamesFirst) {
  // The indices are kept so that the item data can be compared too: correct texts alone would not
  // show that an entry carries its own arrow.
  const int beta = Icom(m_, "beta");
  const int alpha = Icom(m_, "Alpha");
  const int alpha2 = Icom(m_, "alpha");
  const int beta2 = Icom(m_, "Beta");
  Run([&](QDialog& d) {
    EXPECT_EQ(Entries(d), (Lists{"alpha", "Alpha", "Beta", "beta"}));
    std::vector<LONG> data;
    for (int i = 0; i < Tree(d).GetCount(); ++i) data.push_back(Tree(d).GetItemData(i));
    EXPECT_EQ(data, (std::vector<LONG>{alpha2, alpha, beta2, beta}));
  });
}

TEST_F(ArrowDictionaryTest, AddWithAnExistingNameInOtherCaseOverwritesThatArrow) {
  const int orders = Icom(m_, "Orders");
  m_->icoms[orders].defn = pm::procdata::DupText("old");
  Icom(m_, "Parts");
  // Taken before the run: an unchanged count afterwards shows that Add wrote into the existing
  // arrow instead of appending one.
  const int count = m_->nicoms;
  Lists after;
  Run([&](QDialog& d) {
    Type(d, 545, "ORDERS");
    Type(d, 573, "new definition");
    Type(d, 546, "new note");
    Type(d, 587, "Someone");
    Click(d, 646);
    after = Entries(d);
  });
  EXPECT_EQ(m_->nicoms, count);
  EXPECT_STREQ(m_->icoms[orders].name, "ORDERS");
  EXPECT_STREQ(m_->icoms[orders].defn, "new definition");
  // An ASSERT, because the next line dereferences the note.
  ASSERT_NE(m_->icoms[orders].notes, nullptr);
  EXPECT_STREQ(m_->icoms[orders].notes->note, "new note");
  EXPECT_STREQ(m_->icoms[orders].author, "Someone");
  EXPECT_EQ(after, (Lists{"ORDERS", "Parts"}));
}

TEST_F(ArrowDictionaryTest, AddWithTheListTextOfAnUnnamedArrowNamesIt) {
  Icom(m_, "Orders");
  const int unnamed = Icom(m_, nullptr);
  // The list text of an unnamed arrow is built from its index, for example "Untitled Arrow 1" for
  // index 1.
  const std::string text = "Untitled Arrow " + std::to_string(unnamed);
  const int count = m_->nicoms;
  Run([&](QDialog& d) {
    Type(d, 545, text);
    Click(d, 646);
  });
  EXPECT_EQ(m_->nicoms, count);
  EXPECT_EQ(m_->icoms[unnamed].name, text);
}

TEST_F(ArrowDictionaryTest, AnArrowAddedInAFreshEditorGetsNoStatusOfItsOwn) {
  Run([&](QDialog& d) {
    Type(d, 545, "Fresh");
    Click(d, 646);
  });
  const int fresh = find_icom_by_name(m_, "Fresh", 0);
  // Guards the indexing below, since a name that is not found gives a negative index.
  ASSERT_GE(fresh, 0);
  EXPECT_EQ(m_->icoms[fresh].status, nullptr);
  EXPECT_EQ(m_->icoms[fresh].author, nullptr);
}

TEST_F(ArrowDictionaryTest, EnterInTheNameFieldRunsAdd) {
  Run([&](QDialog& d) {
    QWidget* name = ItemOf(d, 545).GetWidget();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    Type(d, 545, "Typed");
    // The focus notification is sent by hand before Return. Add is not clicked, so the arrow can
    // exist only if Return in the name field ran it.
    CWnd::FromOwnWidget(&d)->SendMessage(WM_COMMAND, MAKEWPARAM(545, EN_SETFOCUS), 0);
    Key(name, Qt::Key_Return, Qt::NoModifier, "\r");
  });
  EXPECT_GE(find_icom_by_name(m_, "Typed", 0), 0);
}

TEST_F(ArrowDictionaryTest, DeletingRefusesAnArrowInUseAndTheOnlyArrowLeavesAnEmptyTree) {
  const int used = Icom(m_, "Used");
  const int box = Rec(m_, nullptr, 4, 2);
  // The box's reference to the arrow is what puts the arrow in use, so the later delete must be
  // refused.
  m_->acts[box].xref = used;
  m_->acts[box].name = m_->icoms[used].name;
  // Queued before the run, because the message comes up inside the click on Delete.
  box_->Answer(IDOK);
  Run([&](QDialog& d) {
    Select(d, "Used");
    Click(d, 648);
  });
  EXPECT_EQ(Shown(), (Lists{"Arrow name is in use.\nCannot delete it."}));
  EXPECT_TRUE(m_->icoms[used].inuse);

  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  // The loop above freed the models, so m_ has to point to a new one before it is used again.
  m_ = NewModel();
  const int only = Icom(m_, "Only");
  // Starts with a marker entry, so an empty list at the end proves that the tree was read and not
  // that the driver never ran.
  Lists after{"not read"};
  std::string name;
  Run([&](QDialog& d) {
    Select(d, "Only");
    Click(d, 648);
    after = Entries(d);
    name = TextOf(d, 545);
  });
  EXPECT_TRUE(after.empty());
  EXPECT_EQ(name, "");
  EXPECT_FALSE(m_->icoms[only].inuse);
  EXPECT_EQ(g_icomid, -1);
}

TEST_F(ArrowDictionaryTest, ArrowDataWithAnUnknownNameShowsTheMessage) {
  Icom(m_, "Orders");
  box_->Answer(IDOK);
  Run([&](QDialog& d) {
    Type(d, 545, "Nobody");
    Click(d, 741);
  });
  EXPECT_EQ(Shown(), (Lists{"No arrow name selected."}));
}

TEST_F(ArrowDictionaryTest, ClearShowsWorkingAndStoresNoStatus) {
  const int a = Icom(m_, "Orders");
  m_->icoms[a].status = pm::procdata::DupText("Custom");
  // Both start as the opposite of what is expected, so a driver that does not run fails the test.
  bool working = false, otherEnabled = true;
  Run([&](QDialog& d) {
    Select(d, "Orders");
    EXPECT_EQ(TextOf(d, 584), "Custom");
    Click(d, 694);
    const HWND h = CWnd::FromOwnWidget(&d)->GetSafeHwnd();
    working = IsDlgButtonChecked(h, 579) == 1;
    otherEnabled = ItemOf(d, 584).IsWindowEnabled() != FALSE;
  });
  EXPECT_TRUE(working);
  EXPECT_FALSE(otherEnabled);
  // The stored status goes from "Custom" to null while the dialog shows control 579 checked:
  // Working is kept as the absence of a status text.
  EXPECT_EQ(m_->icoms[a].status, nullptr);
  EXPECT_EQ(m_->icoms[a].defn, nullptr);
  EXPECT_STREQ(m_->icoms[a].name, "Orders");
}

}  // namespace
