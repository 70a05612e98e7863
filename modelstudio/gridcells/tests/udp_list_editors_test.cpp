// The UDP list-value editor and the UDP keyword dictionary as a user meets
// them: items edited in place with real keys, buttons and keys pressed,
// boxes answered, files chosen, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/gridcells/udp_category_dlg.h"
#include "modelstudio/gridcells/udp_list_editor_dlg.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_udp_list_push_btn.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/startup.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace {

using Rows = std::vector<std::string>;

// Sends the press and the release straight to the widget, whichever one has the focus. sendEvent
// delivers at once, so the handler has finished by the time this returns and a test can check the
// effect on its next line.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// Common ground of both editors: a current model, a scripted message box and one way to run a
// dialog modally. The dialog keeps control inside DoModal, so a test passes its steps as a
// callback, which runs while the dialog is open.
class ListEditorsTest : public pm::test::GridcellsTest {
 protected:
  // No test hands the model to its dialog, so the current model has to be set before one is built.
  ListEditorsTest() { gp_cm = m; }
  // The body runs before the members are destroyed, so the scripted box can still be questioned
  // here. The dialog driver has to go because it refers to locals of a Run call that has returned,
  // and the sort type is a global that a test may have changed.
  ~ListEditorsTest() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    pm::platform::ui::ResetCommonDialogs();
    SetCurrentSortType(kSortText);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(box->Errors().empty()) << box->Errors().front();
    // An answer still pending means that a box a test expected did not appear, so a forgotten box
    // fails the test even without a check of its own.
    EXPECT_EQ(box->Pending(), 0u);
  }

  // Runs the dialog; `drive` acts on it and must close it.
  template <class Dialog>
  INT_PTR Run(Dialog& dialog, const std::function<void(Dialog&)>& drive,
              const std::function<void(QFileDialog&)>& files = nullptr) {
    bool shown = false;
    // A file dialog opens while `drive` is still running, after a press on Export or Import, so
    // this callback is then entered a second time from inside the first. Dialogs that are neither
    // a file dialog nor the one under test are left alone.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (auto* f = dynamic_cast<QFileDialog*>(&d)) {
        if (files) files(*f);
        return;
      }
      if (&d != dialog.Dialog()) return;
      shown = true;
      drive(dialog);
    });
    const INT_PTR result = dialog.DoModal();
    // The checks sit inside `drive`. If the dialog did not open they would be skipped silently,
    // and this turns that into a failure.
    EXPECT_TRUE(shown);
    return result;
  }

  // Takes the rows as displayed, including the empty new-item row at the end. That is why the
  // expected lists below finish with "".
  static Rows Items(const SECListBoxEditor& e) {
    Rows out;
    for (int i = 0; i < e.GetCount(); ++i) out.push_back(e.GetItemText(i));
    return out;
  }
  // Item data is unsigned and as wide as a pointer. Going through the signed type of the same
  // width first brings negative ids back, so a stored -1 reads as -1.
  static int Data(const SECListBoxEditor& e, int i) {
    return static_cast<int>(static_cast<LONG_PTR>(e.GetItemData(i)));
  }
  // Types into the field of the item being edited and presses Enter.
  static void Type(SECListBoxEditor& e, const std::string& text) {
    // The field is there only while an item is being edited, so F2 or Insert has to come first. A
    // failed ASSERT leaves just this function; the calling test goes on.
    QWidget* field = e.EditField();
    ASSERT_NE(field, nullptr);
    // The key code is 0 and the character travels in the event's text, which is what a Qt edit
    // field inserts.
    for (char c : text) Key(field, 0, Qt::NoModifier, QString(QChar(c)));
    Key(field, Qt::Key_Return);
  }
  // F2 on the item, the new text typed over the old one.
  static void Edit(SECListBoxEditor& e, int index, const std::string& text) {
    // F2 acts on the current item, so the selection has to be made before the key is sent.
    e.SetCurSel(index);
    Key(e.GetWidget(), Qt::Key_F2);
    Type(e, text);
  }
  static void New(SECListBoxEditor& e, const std::string& text) {
    Key(e.GetWidget(), Qt::Key_Insert);
    Type(e, text);
  }
  static void Delete(SECListBoxEditor& e, int index) {
    e.SetCurSel(index);
    Key(e.GetWidget(), Qt::Key_Delete);
  }
  // The cast is unchecked: id must be that of a button the dialog has.
  static void Press(CDialog& d, int id) { static_cast<CButton*>(d.GetDlgItem(id))->Click(); }
  // The picture goes to the folder named by PM_SCREENSHOT_DIR, or to the test's temporary folder
  // when the variable is not set.
  void Grab(CDialog& d, const char* file) {
    const QImage image = d.GetWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::string path =
        (dir ? std::string(dir) + "/" : pm::test::TempDir().string() + "/") + file;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  }
  // The texts pile up over the whole test, across several dialogs too. Tests therefore compare the
  // full list, take back() or use an index.
  Rows Boxes() const {
    Rows out;
    for (const auto& c : box->Calls()) out.push_back(c.text);
    return out;
  }
  // A value on the activity that selects one member of definition d.
  void Use(int d, short member) {
    // The member is given by its position in the definition, from 0: Use(udf, 1) on {"Red",
    // longText} selects longText. With a count of one the position is held directly in `one`.
    sIudf value{};
    value.udf = d;
    value.val.sel.count = 1;
    value.val.sel.one = member;
    add_audf(m, act, &value, 0);
  }

  // Declared as a member so that it outlives the destructor's body, which still reads it.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  pm::platform::ScopedResourceHandle resources{GetRC_Handle()};
};

// --- the list-value editor ---

class ListValueEditorTest : public ListEditorsTest {
 protected:
  // A value list as the dictionary grid holds a text list's members.
  void Fill(const Rows& texts) {
    SetCurrentSortType(kSortText);
    // Ids follow the order of the arguments, so Fill({"Blue", "Red"}) gives Blue 0 and Red 1.
    // These are the numbers the tests expect as item data, and they match the member positions
    // that Use takes.
    int id = 0;
    for (const std::string& t : texts)
      list.AddValue(CListEditCtrlData(t, 0, id++, 0, pm::uiresources::kStrUseAllInstancesMember));
  }
  // A new dialog is built on the same list for each call, so a second run starts from whatever the
  // first one left there. Kind 1 is a text list; the integer test passes 3.
  INT_PTR RunEditor(const std::function<void(CUDPListEditorDlg&)>& drive, int kind = 1) {
    CUDPListEditorDlg dialog(nullptr, &list, kind, udf, "Colours");
    return Run<CUDPListEditorDlg>(dialog, drive);
  }
  // Matches the exact case and returns the first hit, or null. The pointer leads into the list
  // itself, so it should not be kept across another run of the editor.
  const CListEditCtrlData* Find(const std::string& text) const {
    for (std::size_t i = 0; i < list.entries(); ++i)
      if (list[i].m_text == text) return &list[i];
    return nullptr;
  }
  CEditCtrlDataList list;
  CEditCtrlDataList list_;
  // With -1 there is no definition behind the list, and deleting a member raises no question about
  // its use. Tests about members in use put a real definition here.
  int udf = -1;
};

// The four runs share one list and close with OK without an edit, so anything a run wrote by
// mistake would show in the next. Red stays in the list with its removed state but gets no row.
TEST_F(ListValueEditorTest, CaptionNamesTheKindHidesExportAndImportAndShowsTheMembers) {
  const std::pair<int, const char*> kinds[] = {{1, "Text UDP List Editor"},
                                               {4, "Real Number UDP List Editor"},
                                               {5, "Date UDP List Editor"},
                                               {6, "Command UDP List Editor"}};
  Fill({"Blue", "Red"});
  list[1].m_state = kListValueRemoved;  // "Red", deleted in an earlier edit
  for (const auto& entry : kinds) {
    const int kind = entry.first;
    const std::string caption = entry.second;
    SCOPED_TRACE(caption);
    const INT_PTR result = RunEditor(
        [&](CUDPListEditorDlg& d) {
          EXPECT_EQ(d.GetWindowText(), caption);
          EXPECT_EQ(d.Editor().GetText(), "Colours");
          // The dialog has both buttons but hides them for list values. The keyword dictionary
          // shows its Export button, as checked further down.
          EXPECT_TRUE(d.GetDlgItem(IDC_KEYWORD_EXPORT)->GetWidget()->isHidden());
          EXPECT_TRUE(d.GetDlgItem(IDC_KEYWORD_IMPORT)->GetWidget()->isHidden());
          EXPECT_EQ(Items(d.Editor()), (Rows{"Blue", ""}));
          EXPECT_EQ(Data(d.Editor(), 0), 0);
          // The new-item row carries -1, which keeps it apart from members read with an id of 0 or
          // more.
          EXPECT_EQ(Data(d.Editor(), 1), -1);
          EXPECT_EQ(d.Editor().GetCurSel(), 0);
          EXPECT_EQ(d.Editor().ButtonToolTip(SECListBoxEditor::kNew), "New (Insert)");
          EXPECT_EQ(d.Editor().ButtonToolTip(SECListBoxEditor::kMoveDown),
                    "Move Down (Alt+Down Arrow)");
          if (kind == 4) Grab(d, "udp_list_editor.png");
          Press(d, IDOK);
        },
        kind);
    // The result has three forms: 0 for OK with nothing changed, kListChanged for OK with changes,
    // and IDCANCEL.
    EXPECT_EQ(result, 0) << "OK without a change";
  }
  SetCurrentSortType(kSortText);
  EXPECT_EQ(list.entries(), 2u);
  EXPECT_EQ(list[0].m_state, kListValueAsRead);
}

TEST_F(ListValueEditorTest, ADuplicateInOtherCaseIsRefusedAndTheOldTextReturns) {
  Fill({"Blue", "Red"});
  const INT_PTR result = RunEditor([&](CUDPListEditorDlg& d) {
    // The answer has to be queued before the key that raises the box, because the box is answered
    // from the script while that key is being handled.
    box->Answer(IDOK);
    Edit(d.Editor(), 1, "bLUE");
    EXPECT_EQ(Boxes(), (Rows{"There is already a list member with the same value.\nPlease use "
                             "another value."}));
    EXPECT_EQ(box->Calls()[0].type & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(Items(d.Editor()), (Rows{"Blue", "Red", ""}));
    // The refused text is dropped but the row keeps its id, so it still stands for the same
    // member.
    EXPECT_EQ(Data(d.Editor(), 1), 1) << "the item keeps its member";
    // Added as a new member: refused and gone.
    box->Answer(IDOK);
    // A refused new item has no old text to return to, so its row disappears. This path also has a
    // message of its own.
    New(d.Editor(), "RED");
    EXPECT_EQ(Boxes().back(), "List member already exists.");
    EXPECT_EQ(Items(d.Editor()), (Rows{"Blue", "Red", ""}));
    // Edited and put back: no change.
    Edit(d.Editor(), 0, "Navy");
    Edit(d.Editor(), 0, "Blue");
    Press(d, IDOK);
  });
  // Change is judged by the final texts and not by whether an edit took place: member 0 went from
  // Blue to Navy and back, and the two refused texts left nothing behind.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(list[0].m_state, kListValueAsRead);
  EXPECT_EQ(list[1].m_text, "Red");
}

// Red is in use as well, so the in-use question would also be due. The single expected box shows
// that the rule of at least one member is applied first.
TEST_F(ListValueEditorTest, DeletingTheOnlyMemberIsRefusedBeforeAnyQuestion) {
  udf = TextList({"Red"});
  Use(udf, 0);
  Fill({"Red"});
  RunEditor([&](CUDPListEditorDlg& d) {
    box->Answer(IDOK);
    Delete(d.Editor(), 0);
    EXPECT_EQ(Boxes(), (Rows{"The list must have at least one member."}));
    // The new-item row cannot be deleted either.
    box->Answer(IDOK);
    Delete(d.Editor(), 1);
    EXPECT_EQ(Boxes().back(), "No list members selected.");
    EXPECT_EQ(Items(d.Editor()), (Rows{"Red", ""}));
    Press(d, IDCANCEL);
  });
}

TEST_F(ListValueEditorTest, AMemberInUseAsksWithAtMost80CharactersOfIt) {
  const std::string longText(100, 'w');
  udf = TextList({"Red", longText.c_str()});
  Use(udf, 1);
  Fill({"Red", longText});
  // The list may not keep the order in which it was filled, so the row of the long text is looked
  // up instead of assumed.
  const int row = list[0].m_text == "Red" ? 1 : 0;
  const INT_PTR result = RunEditor([&](CUDPListEditorDlg& d) {
    box->Answer(IDNO);
    Delete(d.Editor(), row);
    // Three rows are the two members and the new-item row.
    EXPECT_EQ(d.Editor().GetCount(), 3) << "No keeps it";
    box->Answer(IDYES);
    Delete(d.Editor(), row);
    EXPECT_EQ(Items(d.Editor()), (Rows{"Red", ""}));
    Press(d, IDOK);
  });
  const std::string question = std::string(80, 'w') +
                               "\n\n is in use.  All instances of this member will be deleted "
                               "from activities and arrows.\n\nDo you want to delete anyway?";
  // The question comes up again after a No, as the refusal is not remembered. Only 80 of the 100
  // characters appear in it.
  EXPECT_EQ(Boxes(), (Rows{question, question}));
  EXPECT_EQ(box->Calls()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(result, kListChanged);
  // A member that was read from the model stays in the list, marked as removed, so whoever applies
  // the list can see what was deleted.
  EXPECT_EQ(Find(longText)->m_state, kListValueRemoved);
  EXPECT_EQ(Find("Red")->m_state, kListValueAsRead);
}

// New members count down from -3, clear of the -1 of the new-item row: Green gets -3, Pink -4 and
// Teal -5. Deleting Pink does not renumber Teal, so ids stay unique during a run.
TEST_F(ListValueEditorTest, NewMembersGetMinusThreeOnAndOneDeletedAgainLeavesNoTrace) {
  udf = TextList({"Red"});
  Fill({"Red"});
  const INT_PTR result = RunEditor([&](CUDPListEditorDlg& d) {
    New(d.Editor(), "Green");
    // The new-item row filled in is a new member too.
    d.Editor().SetCurSel(d.Editor().GetCount() - 1);
    Key(d.Editor().GetWidget(), Qt::Key_F2);
    // Stops before Enter so that the picture shows the open field. The "k" typed afterwards
    // completes Pink and closes it.
    for (char c : std::string("Pin"))
      Key(d.Editor().EditField(), 0, Qt::NoModifier, QString(QChar(c)));
    Grab(d, "udp_list_editor_editing.png");
    Type(d.Editor(), "k");
    New(d.Editor(), "Teal");
    EXPECT_EQ(Items(d.Editor()), (Rows{"Red", "Green", "Pink", "Teal", ""}));
    EXPECT_EQ(Data(d.Editor(), 1), -3);
    EXPECT_EQ(Data(d.Editor(), 2), -4);
    EXPECT_EQ(Data(d.Editor(), 3), -5);
    Delete(d.Editor(), 2);
    EXPECT_TRUE(Boxes().empty()) << "a member made here is in use nowhere";
    // Alt+Up moves Teal above Green; the new-item row stays last.
    d.Editor().SetCurSel(2);
    // After Pink is gone the rows are Red, Green, Teal and the empty one. Alt+Up lifts Teal to row
    // 1, the first Alt+Down returns it to row 2, and the second has no effect because it would
    // pass the new-item row.
    Key(d.Editor().GetWidget(), Qt::Key_Up, Qt::AltModifier);
    Key(d.Editor().GetWidget(), Qt::Key_Down, Qt::AltModifier);
    Key(d.Editor().GetWidget(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Items(d.Editor()), (Rows{"Red", "Green", "Teal", ""}));
    Press(d, IDOK);
  });
  EXPECT_EQ(result, kListChanged);
  ASSERT_EQ(list.entries(), 3u);
  // Pink did not exist before this run, so it vanishes completely instead of staying behind as a
  // removed member.
  EXPECT_EQ(Find("Pink"), nullptr);
  ASSERT_NE(Find("Green"), nullptr);
  EXPECT_EQ(Find("Green")->m_id, -3);
  EXPECT_EQ(Find("Green")->m_state, kListValueNew);
  EXPECT_EQ(Find("Teal")->m_id, -5);
}

TEST_F(ListValueEditorTest, EditsMarkChangedMembersAndCancelTouchesNothing) {
  Fill({"Blue", "Red"});
  // Rename, delete and add are all tried in one run. They touch just the rows of the dialog, and
  // Cancel throws the rows away without writing to the list.
  INT_PTR result = RunEditor([&](CUDPListEditorDlg& d) {
    Edit(d.Editor(), 1, "Rose");
    Delete(d.Editor(), 0);
    New(d.Editor(), "Lime");
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(list.entries(), 2u);
  EXPECT_EQ(list[1].m_text, "Red");
  EXPECT_EQ(list[0].m_state, kListValueAsRead);
  result = RunEditor([&](CUDPListEditorDlg& d) {
    Edit(d.Editor(), 1, "Rose");
    Press(d, IDOK);
  });
  EXPECT_EQ(result, kListChanged);
  EXPECT_EQ(Find("Rose")->m_state, kListValueChanged);
  // The id survives the new text. That makes this a rename of member 1 and not a deletion followed
  // by a new member.
  EXPECT_EQ(Find("Rose")->m_id, 1);
}

TEST_F(ListValueEditorTest, IntegerMembersAreCheckedAndNormalisedAsTyped) {
  // The order and the kind are set separately: the global sort type here, and kind 3 in the call
  // below.
  SetCurrentSortType(kSortInteger);
  list.AddValue(CListEditCtrlData("7", 0, 0, 0, pm::uiresources::kStrUseAllInstancesMember));
  const INT_PTR result = RunEditor(
      [&](CUDPListEditorDlg& d) {
        New(d.Editor(), "x");  // not a number: gone without a word
        New(d.Editor(), "  012");
        EXPECT_EQ(Items(d.Editor()), (Rows{"7", "12", ""}));
        // An existing item gets its old text "7" back, while the new item "x" above was removed.
        // Neither case shows a box.
        Edit(d.Editor(), 0, "abc");
        EXPECT_EQ(Items(d.Editor()), (Rows{"7", "12", ""}));
        EXPECT_TRUE(Boxes().empty());
        Press(d, IDOK);
      },
      3);
  EXPECT_EQ(result, kListChanged);
  ASSERT_NE(Find("12"), nullptr);
}

// Both editors: tool tips only with LBE_BUTTONS and LBE_TOOLTIPS, and the
// trailing row deleted only with LBE_DELETENEWROW.
TEST_F(ListValueEditorTest, EditorStylesDecideToolTipsAndDeletingTheNewItemRow) {
  struct Case {
    DWORD style;
    bool tips, deleteRow;
  };
  const Case cases[] = {{kListEditorStyle, true, false},
                        {kListEditorStyle & ~LBE_TOOLTIPS, false, false},
                        {kListEditorStyle & ~LBE_BUTTONS, false, false},
                        {kListEditorStyle | LBE_DELETENEWROW, true, true}};
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget()));
  // Every list box gets a number of its own, since the editor finds its list through the parent
  // and this id. Four styles for two editors use 101 to 108.
  UINT id = 100;
  for (const Case& c : cases) {
    for (int which = 0; which < 2; ++which) {
      SCOPED_TRACE(testing::Message() << std::hex << c.style << (which ? " keywords" : " members"));
      CListBox list;
      ASSERT_TRUE(list.Create("", 0x10000000, RECT{0, 0, 200, 200}, &parent, ++id));
      UDPListBoxEditor members(&list_, -1);
      CategoryListBoxEditor keywords(m);
      // The two editors are different types, so one branch is cast to the common base to give the
      // conditional a single type.
      SECListBoxEditor& e = which ? static_cast<SECListBoxEditor&>(keywords) : members;
      ASSERT_TRUE(e.Initialize(&parent, id, c.style));
      EXPECT_EQ(e.ButtonToolTip(SECListBoxEditor::kMoveUp), c.tips ? "Move Up (Alt+Up Arrow)" : "");
      for (const char* t : {"One", "Two", ""})
        e.SetItemData(e.AddString(t), static_cast<DWORD_PTR>(-1));
      // Boxes add up over the eight rounds, so the check compares against the count just before
      // the deletion.
      const std::size_t before = box->Calls().size();
      if (!c.deleteRow) box->Answer(IDOK);
      Delete(e, 2);
      EXPECT_EQ(box->Calls().size(), before + (c.deleteRow ? 0 : 1));
      if (!c.deleteRow) {
        EXPECT_EQ(Boxes().back(),
                  which ? "No classifications selected." : "No list members selected.");
      }
      EXPECT_EQ(Items(e), (Rows{"One", "Two", ""})) << "an empty row is kept in any case";
    }
  }
  parent.DestroyWindow();
}

// The cells are installed before the grid is initialised, so that the registered control is the
// module's own class. The cast proves the class, which a plain null check would not.
TEST_F(ListValueEditorTest, ThePushButtonCellIsRegisteredUnderItsOwnClass) {
  pm::gridcells::InstallGridCells();
  CXVBaseGridCore grid(nullptr);
  grid.Initialize();
  EXPECT_NE(
      dynamic_cast<XVCGXUDPListPushBtn*>(grid.GetRegisteredControl(NumberOf(kCtlUdpListButton))),
      nullptr);
  // The factory is global and this fixture's destructor does not clear it, so the test does it
  // itself.
  pm::gridcells::SetCellControlFactory({});
}

// --- the keyword dictionary ---

class KeywordDialogTest : public ListEditorsTest {
 protected:
  KeywordDialogTest() {
    // The name has to match the relative path "keywords/in.txt" used with WriteTempFile below, so
    // that the written file is the one chosen in the dialog.
    dir = pm::test::TempDir() / "keywords";
    std::filesystem::create_directories(dir);
  }
  INT_PTR RunDialog(const std::function<void(CUDPCategoryDlg&)>& drive,
                    const std::function<void(QFileDialog&)>& files = nullptr) {
    CUDPCategoryDlg dialog(nullptr, nullptr, FALSE);
    return Run<CUDPCategoryDlg>(dialog, drive, files);
  }
  static std::function<void(QFileDialog&)> Choose(const std::filesystem::path& path) {
    // The path is captured by value because the returned function is called later, when the
    // argument may be gone.
    return [path](QFileDialog& f) {
      f.selectFile(QString::fromStdString(path.string()));
      // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
      // base class. It is virtual, so the file dialog's own version still runs.
      static_cast<QDialog&>(f).accept();
    };
  }
  Rows Keywords() const {
    Rows out;
    // A deleted keyword leaves a null slot, which is skipped. A position in the result is
    // therefore not a slot number.
    for (int i = 0; i < m->udpcatslots; ++i)
      if (m->udpcat_names[i]) out.push_back(m->udpcat_names[i]);
    return out;
  }
  std::filesystem::path dir;
};

TEST_F(KeywordDialogTest, ExportWritesEveryListedKeywordWithCrLfAndRemembersTheFolder) {
  AddUDPCategory(m, "Cost");
  AddUDPCategory(m, "Time");
  const auto path = dir / "out.txt";
  RunDialog(
      [&](CUDPCategoryDlg& d) {
        EXPECT_EQ(d.Editor().GetText(), "Keywords:");
        EXPECT_EQ(d.GetWindowText(), "UDP Keyword Dictionary");
        EXPECT_FALSE(d.GetDlgItem(IDC_KEYWORD_EXPORT)->GetWidget()->isHidden());
        New(d.Editor(), "Quality");  // listed, not yet in the model
        Grab(d, "udp_keyword_dictionary.png");
        Press(d, IDC_KEYWORD_EXPORT);
        Press(d, IDCANCEL);
      },
      Choose(path));
  // The rows of the dialog are written and not the keywords of the model, so Quality is included.
  // The empty new-item row is left out, and the last line has its line end too.
  EXPECT_EQ(pm::test::ReadFile(path), "Cost\r\nTime\r\nQuality\r\n");
  // The folder alone is stored, without the file name, and it is kept although the dialog was
  // cancelled.
  EXPECT_EQ(GetDefaultSectProfileString("DICTIONARY_PATH", ""), dir.string());
  EXPECT_EQ(Keywords(), (Rows{"Cost", "Time"}));
}

TEST_F(KeywordDialogTest, AnEmptyListExportsAnEmptyFile) {
  const auto path = dir / "empty.txt";
  RunDialog(
      [&](CUDPCategoryDlg& d) {
        EXPECT_EQ(Items(d.Editor()), (Rows{""}));
        Press(d, IDC_KEYWORD_EXPORT);
        Press(d, IDOK);
      },
      Choose(path));
  ASSERT_TRUE(std::filesystem::exists(path));
  // The list holds just the new-item row, so not even a line end may be written.
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(KeywordDialogTest, AFailedExportShowsUnableToWrite) {
  AddUDPCategory(m, "Cost");
  const auto target = dir / "taken";
  std::filesystem::create_directories(target / "inside");  // a folder cannot be replaced
  RunDialog([&](CUDPCategoryDlg& d) {
    box->Answer(IDOK);
    // Called directly, without the button and its file dialog, so that the target can be a folder.
    d.ExportFile(target.string());
    Press(d, IDOK);
  });
  EXPECT_EQ(Boxes(), (Rows{"Unable to write to\n" + target.string() + ".\n\nExport aborted."}));
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
}

TEST_F(KeywordDialogTest, ImportAddsNewLinesSkipsListedOnesAndStopsAtABlankLine) {
  AddUDPCategory(m, "Cost");
  const auto path = dir / "in.txt";
  // Traced line by line: "cost" is skipped as Cost in other case, Time loses its CR, QUALITY is
  // added, "quality" repeats a line just imported, and the blank line ends the import with a box.
  // "After" is not reached, but the lines added earlier stay.
  const std::string bytes = "cost\nTime\r\nQUALITY\nquality\n\nAfter";
  pm::test::WriteTempFile("keywords/in.txt", bytes);
  RunDialog(
      [&](CUDPCategoryDlg& d) {
        box->Answer(IDOK);
        Press(d, IDC_KEYWORD_IMPORT);
        EXPECT_EQ(Boxes(), (Rows{"file read error"}));
        EXPECT_EQ(Items(d.Editor()), (Rows{"Cost", "Time", "QUALITY", ""}));
        EXPECT_EQ(Data(d.Editor(), 1), -1);
        Press(d, IDOK);
      },
      Choose(path));
  EXPECT_EQ(Keywords(), (Rows{"Cost", "Time", "QUALITY"}));
  EXPECT_EQ(GetDefaultSectProfileString("DICTIONARY_PATH", ""), dir.string());
  // A last line without a line end is read too.
  pm::test::WriteTempFile("keywords/in.txt", "Scope\nRisk");
  // No answer is queued here: unlike a blank line, the end of the file finishes the import without
  // a box.
  RunDialog([&](CUDPCategoryDlg& d) {
    d.ImportFile(path.string());
    Press(d, IDOK);
  });
  EXPECT_EQ(Keywords(), (Rows{"Cost", "Time", "QUALITY", "Scope", "Risk"}));
  RunDialog([&](CUDPCategoryDlg& d) {
    box->Answer(IDOK);
    d.ImportFile((dir / "missing.txt").string());
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(Boxes().back(), "Could not open file\n\n" + (dir / "missing.txt").string() + ".");
}

TEST_F(KeywordDialogTest, RenamesDuplicatesAndDeletionsApplyOnOkOnly) {
  const int cost = AddUDPCategory(m, "Cost");
  const int time = AddUDPCategory(m, "Time");
  const int used = AddUDPCategory(m, "Used");
  const int d0 = Def(XVUdpDataType::kText, "Owner", {used});
  (void)d0;
  INT_PTR result = RunDialog([&](CUDPCategoryDlg& d) {
    // The item being edited is left out of the comparison, or its own old text would count as a
    // duplicate.
    Edit(d.Editor(), 0, "COST");  // a change of case only does not count as a duplicate
    box->Answer(IDOK);
    Edit(d.Editor(), 1, "cost");
    EXPECT_EQ(Boxes(), (Rows{"There is already a UDP Keyword with the same name.  Please use "
                             "another name."}));
    EXPECT_EQ(Items(d.Editor()), (Rows{"COST", "Time", "Used", ""}));
    // The rows below move up after a deletion, so index 1 is first Time, then Used, and at last
    // the new-item row.
    Delete(d.Editor(), 1);  // unused: no question
    box->Answer(IDNO);
    Delete(d.Editor(), 1);  // "Used": asked, kept
    box->Answer(IDYES);
    Delete(d.Editor(), 1);
    box->Answer(IDOK);
    Delete(d.Editor(), 1);  // the new-item row
    EXPECT_EQ(Boxes().back(), "No classifications selected.");
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Keywords(), (Rows{"Cost", "Time", "Used"})) << "Cancel changes nothing";
  const std::string question =
      "There are UDPs associated with Keyword 'Used'.\n\nAre you sure you want to delete this "
      "Keyword?";
  // Box 0 is the duplicate message, boxes 1 and 2 are the question answered No and then Yes, and
  // box 3 reports the new-item row.
  EXPECT_EQ(Boxes()[1], question);
  // One answer is enough for the two deletions below, because Time is unused and goes without a
  // question.
  box->Answer(IDYES);
  result = RunDialog([&](CUDPCategoryDlg& d) {
    Edit(d.Editor(), 0, "COST");
    Delete(d.Editor(), 1);
    Delete(d.Editor(), 1);
    Press(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  // The rename keeps its slot. Definitions refer to keywords by slot number, so they follow the
  // new name without being touched.
  EXPECT_STREQ(m->udpcat_names[cost], "COST");
  EXPECT_EQ(m->udpcat_names[time], nullptr) << "an unused keyword deleted in the list goes";
  EXPECT_EQ(m->udpcat_names[used], nullptr);
  // The definition has to lose its bit along with the keyword, or it would still point at an empty
  // slot.
  EXPECT_FALSE(m->udfs[0].catbits->testBit(static_cast<std::size_t>(used)));
  EXPECT_NE(m->mflags & kModelChanged, 0u);
}

TEST_F(KeywordDialogTest, TheFrameCommandRunsTheDialogOnTheCurrentModelWithItsHelp) {
  pm::gridcells::InstallUdpKeywordCommand();
  const pm::shell::FrameCommandHandler handler =
      pm::shell::GetFrameCommandHandler(pm::uiresources::kCmdDictionaryUDPKeywords);
  ASSERT_NE(handler, nullptr);
  pm::platform::HelpId during{};
  int runs = 0;
  // The handler builds the dialog itself, so Run cannot be used. The help context is recorded here
  // because it has changed again by the time the handler returns.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++runs;
    during = g_helpid;
    d.reject();
  });
  gp_cm = nullptr;
  handler(pm::uiresources::kCmdDictionaryUDPKeywords);
  EXPECT_EQ(runs, 0) << "no model, no dialog";
  gp_cm = m;
  g_helpid = pm::platform::HelpIdOfNumber(77);
  handler(pm::uiresources::kCmdDictionaryUDPKeywords);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(pm::platform::NumberOf(during), 202u);
  // The context is cleared afterwards and not put back to the 77 set above.
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  // Command handlers are global too, and the fixture's destructor leaves them alone.
  pm::shell::ResetFrameCommands();
}

}  // namespace
