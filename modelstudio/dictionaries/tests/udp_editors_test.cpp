// The UDP dictionary editor and the UDP filter as a user meets them:
// rows chosen, fields typed, buttons pressed and boxes answered, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/tests/udp_fixture.h"
#include "modelstudio/dictionaries/udp_dictionary_editor.h"
#include "modelstudio/dictionaries/udp_filter_dialog.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"
#include "procdata/core/intl.h"
#include "procdata/geometry/startup.h"

namespace pm::test {
namespace {

// Opens the dialogs themselves and works them from a callback that receives each dialog as it
// comes up. The call that opened the dialog returns once the callback has closed it, so checks of
// rows and messages stand inside the callback and checks of the model after it. Controls are
// reached by their numbers, and the answer to a message is given before the click that raises it.
// The filter tests share the editor's fixture and pick the filter through global variables, which
// the fixture restores at the end.
constexpr int kName = 643, kDefinitions = 15000, kDatatype = 12032, kAdd = 646, kUpdate = 647;
constexpr int kUp = 699, kDown = 524, kKeywords = 12031, kMembers = 12008, kNewKeyword = 584;
constexpr int kAddKeyword = 12034, kNewMember = 12026, kAddMember = 12036;
constexpr int kDeleteMembers = 12037, kBrowse = 12013, kClose = 2;

const char* const kEditorTitle = "User Defined Property Dictionary Editor";

class UdpEditorsTest : public UdpTest {
 protected:
  UdpEditorsTest() {
    // Fills the type names that the dialogs show. Entry 0 is empty and entry i takes string i - 1
    // of the table, so entry 1 holds the first name and the type choices count from 1.
    for (int i = 0; i < 19; ++i) {
      // The table owns its strings, so the old one is freed before its place is refilled for this
      // test.
      farzfree(g_dtypestxt[i]);
      g_dtypestxt[i] =
          pm::procdata::DupText(i ? LoadMsgStr(pm::uiresources::NextString(
                                        pm::uiresources::kStrText, static_cast<UINT>(i - 1)))
                                  : "");
    }
    // The object's address keeps the folder apart from that of any other live fixture. An address
    // can come round again, so whatever stands there already is removed first.
    docs_ = std::filesystem::path(::testing::TempDir()) /
            ("udp_docs_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(docs_);
    // Points the documents folder at the test's own directory; the last argument lets it replace a
    // value already in the environment.
    setenv("XDG_DOCUMENTS_DIR", docs_.c_str(), 1);
  }
  ~UdpEditorsTest() override {
    // The installed driver refers to local variables of a call that has returned by now, so it
    // must not be run for a later dialog.
    pm::platform::ui::SetDialogDriver(nullptr);
    unsetenv("XDG_DOCUMENTS_DIR");
    // Puts the globals back for the next test, in the order in which saved_ took them.
    g_activid = saved_[0];
    g_icomid = saved_[1];
    g_disporrpt = saved_[2];
    // Applies to each test of the fixture. The message after << is evaluated only when the check
    // fails, so front() is not called on an empty list.
    EXPECT_TRUE(box_->Errors().empty()) << box_->Errors().front();
  }

  // Runs the editor; `drive` acts on it and must close it. File dialogs
  // opened meanwhile go to `files`.
  void RunEditor(const std::function<void(HWND)>& drive,
                 const std::function<void(QFileDialog&)>& files = nullptr) {
    bool shown = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      // The driver is called for the file dialog that Browse opens from within the editor as well,
      // so that case is sorted out first.
      if (auto* f = dynamic_cast<QFileDialog*>(&d)) {
        if (files) files(*f);
        return;
      }
      // Dialogs with another title are left alone; `drive` is meant for the editor.
      if (d.windowTitle().toStdString() != kEditorTitle) return;
      shown = true;
      drive(CWnd::FromOwnWidget(&d)->GetSafeHwnd());
    });
    edit_udp_dictionary(nullptr);
    // Without this an editor that did not open would let the test pass, since none of the checks
    // in `drive` would have run.
    EXPECT_TRUE(shown);
  }
  // The helpers below cast the result to the control class they need without checking it, so an id
  // must belong to a control of that class.
  static CWnd* Item(HWND h, int id) { return CWnd::FromHandle(GetDlgItem(h, id)); }
  static void Click(HWND h, int id) { static_cast<CButton*>(Item(h, id))->Click(); }
  static void Type(HWND h, int id, const char* text) {
    static_cast<CEdit*>(Item(h, id))->SetText(text);
  }
  static void ChooseRow(HWND h, int id, int row) {
    static_cast<CListBox*>(Item(h, id))->Choose(row);
  }
  // Takes the type code, which starts at 1, while the rows of the box start at 0: code 8 is row 7.
  static void ChooseType(HWND h, int choice) {
    static_cast<CComboBox*>(Item(h, kDatatype))->Choose(choice - 1);
  }
  // A click on a row of a multiple-selection list: it toggles and gets the caret.
  static void ToggleRow(HWND h, int id, int row) {
    auto* l = qobject_cast<QListWidget*>(Item(h, id)->GetWidget());
    l->setCurrentRow(row, QItemSelectionModel::Toggle);
  }
  // Returns the texts in the order in which the list shows them, so a comparison checks sorting as
  // well as content.
  static std::vector<std::string> Rows(HWND h, int id) {
    auto* list = static_cast<CListBox*>(Item(h, id));
    std::vector<std::string> out;
    for (int i = 0; i < list->GetCount(); ++i) {
      std::string t;
      list->GetText(i, t);
      out.push_back(t);
    }
    return out;
  }
  static std::string ComboText(HWND h) {
    auto* c = static_cast<CComboBox*>(Item(h, kDatatype));
    std::string t;
    c->GetLBText(c->GetCurSel(), t);
    return t;
  }
  // Presses Enter in a field, as the keyboard does.
  static void Enter(HWND h, int id) {
    QWidget* w = Item(h, id)->GetWidget();
    // The field gets the focus first, so that the dialog knows which control the Enter is for.
    // sendEvent delivers at once and does not take over the event, so both events can live on the
    // stack and the effect is there on return.
    SetFocus(GetDlgItem(h, id));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
  // Saves a picture of the dialog, in PM_SCREENSHOT_DIR if that is set and otherwise in the test's
  // temporary directory. A failed assertion here ends this helper, not the test that called it.
  void Grab(HWND h, const char* file) {
    const QImage image = CWnd::FromHandle(h)->GetWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    RecordProperty("screenshot", path);
  }
  // Gives an empty text when no box was shown, so a comparison then fails instead of reading from
  // an empty list.
  std::string LastBox() const { return Shown().empty() ? "" : Shown().back(); }
  void Answer(int answer) { box_->Answer(answer); }

  std::filesystem::path docs_;
  // Copied while the fixture is being built, before a test body can change the globals.
  int saved_[3] = {g_activid, g_icomid, g_disporrpt};
};

// Values refer to a definition by its index. Inserting "New" at 3 pushes D3 to 4 and D4 to 5, and
// the activity's values have to be renumbered with them or they would land on the wrong property.
TEST_F(UdpEditorsTest, AddAfterTheSelectedRowKeepsEveryValueOnItsUdp) {
  for (const char* n : {"D0", "D1", "D2", "D3", "D4"}) Def(n, XVUdpDataType::kInteger);
  const int a = Activity({IntegerValue(3, 33), IntegerValue(4, 44)});
  RunEditor([&](HWND h) {
    // Row 2 is D2, so the new definition goes in at row 3 and becomes the selected one.
    ChooseRow(h, kDefinitions, 2);
    Type(h, kName, "New");
    Click(h, kAdd);
    EXPECT_EQ(Rows(h, kDefinitions),
              (std::vector<std::string>{"D0", "D1", "D2", "New", "D3", "D4"}));
    EXPECT_EQ(static_cast<CListBox*>(Item(h, kDefinitions))->GetCurSel(), 3);
    Grab(h, "udp_dictionary_editor.png");
    Click(h, kClose);
  });
  EXPECT_EQ(Name(3), "New");
  EXPECT_EQ(Name(m->acts[a].udis[0].udf), "D3");
  EXPECT_EQ(Name(m->acts[a].udis[1].udf), "D4");
  EXPECT_TRUE(Shown().empty());
}

// Definition names are compared with case, so "cost" may stand beside "Cost". Keywords are
// compared without case and with the outer blanks cut off, so "  finance " clashes with "Finance"
// and "  Time " is stored as "Time".
TEST_F(UdpEditorsTest, NamesMayDifferInCaseKeywordsMayNot) {
  Def("Cost", XVUdpDataType::kText);
  AddUDPCategory(m, "Finance");
  // Taken before the editor runs, to show that the new keyword fitted into the existing slots
  // without the table growing.
  const int slots = m->udpcatslots;
  RunEditor([&](HWND h) {
    Type(h, kName, "cost");
    Click(h, kAdd);
    Type(h, kName, "Cost");
    Answer(IDOK);
    Click(h, kAdd);
    EXPECT_EQ(LastBox(), "Name already defined.");
    Answer(IDOK);
    Type(h, kNewKeyword, "  finance ");
    Click(h, kAddKeyword);
    EXPECT_EQ(LastBox(),
              "There is already a UDP Keyword with the same name.  Please use another name.");
    Type(h, kNewKeyword, "  Time ");
    Click(h, kAddKeyword);
    EXPECT_EQ(Rows(h, kKeywords), (std::vector<std::string>{"Finance", "Time"}));
    Click(h, kClose);
  });
  EXPECT_EQ(find_udf_by_name(m, "cost"), 1);
  EXPECT_EQ(m->udpcatslots, slots);
  EXPECT_EQ(AddUDPCategory(m, "Time"), 1) << "made by the editor in the next free slot";
}

// A move past either end brings a message. A move that succeeds takes the selection along, so
// pressing the button again would move the same definition.
TEST_F(UdpEditorsTest, MovesStopAtTheEndsAndFollowTheDefinition) {
  for (const char* n : {"A", "B", "C"}) Def(n, XVUdpDataType::kText);
  RunEditor([&](HWND h) {
    struct Case {
      int row, button;
      const char* text;
    };
    for (const Case& c : {Case{0, kUp, "Selected UDP is already at top."},
                          Case{2, kDown, "Selected UDP is already at bottom."}}) {
      SCOPED_TRACE(c.text);
      ChooseRow(h, kDefinitions, c.row);
      Answer(IDOK);
      Click(h, c.button);
      EXPECT_EQ(LastBox(), c.text);
    }
    ChooseRow(h, kDefinitions, 0);
    Click(h, kDown);
    EXPECT_EQ(Rows(h, kDefinitions), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(static_cast<CListBox*>(Item(h, kDefinitions))->GetCurSel(), 1);
    Click(h, kClose);
  });
  EXPECT_EQ(Name(0), "B");
}

// The update is split: the type is refused because an activity has a value of it, and the box goes
// back to "Integer", while the name changed in the same step is accepted.
TEST_F(UdpEditorsTest, ATypeChangeOfAUsedUdpIsRefusedAndTheOldTypeReturns) {
  const int u = Def("Count", XVUdpDataType::kInteger);
  Activity({IntegerValue(u, 5)});
  RunEditor([&](HWND h) {
    ChooseRow(h, kDefinitions, 0);
    Type(h, kName, "Total");
    ChooseType(h, 1);
    Answer(IDOK);
    Click(h, kUpdate);
    EXPECT_EQ(LastBox(), "Property is in use.  Datatype cannot be changed.");
    EXPECT_EQ(ComboText(h), "Integer");
    Click(h, kClose);
  });
  EXPECT_EQ(m->udfs[u].type, XVUdpDataType::kInteger);
  EXPECT_EQ(Name(u), "Total") << "the new name stays";
}

TEST_F(UdpEditorsTest, MultipleToSingleSelectionAsksAndKeepsTheFirstMember) {
  const int u = Def("Tags", XVUdpDataType::kTextList, 0x80);
  Members(u, {"a", "b", "c"});
  // The members are chosen in the order 2, 0. What survives the change to single selection is the
  // first in that stored order, index 2, and not the lowest index.
  const int a = Activity({Selection(u, {2, 0})});
  RunEditor([&](HWND h) {
    ChooseRow(h, kDefinitions, 0);
    EXPECT_EQ(ComboText(h), "Text List (Multiple selections)");
    ChooseType(h, 8);
    // Yes lets the change go ahead; the question is put because the activity's second choice will
    // be dropped.
    Answer(IDYES);
    Click(h, kUpdate);
    EXPECT_EQ(LastBox(), "Existing Multi-selections will be lost. Do you wish to continue?");
    EXPECT_EQ(ComboText(h), "Text List (Single selection)");
    Click(h, kClose);
  });
  EXPECT_EQ(is_multisel_udf(m, u), 0);
  const auto& sel = m->acts[a].udis[0].val.sel;
  EXPECT_EQ(sel.count, 1);
  EXPECT_EQ(sel.one, 2);
}

TEST_F(UdpEditorsTest, CloseStaysOpenForAListWithoutMembersAndEnterAddsAMember) {
  RunEditor([&](HWND h) {
    Type(h, kName, "Sizes");
    ChooseType(h, 9);
    Click(h, kAdd);
    Answer(IDOK);
    // The close is refused while the list has no members, so the dialog is still there for the
    // steps that follow.
    Click(h, kClose);
    EXPECT_EQ(LastBox(),
              "The list UDP: Sizes\nhas no list values. You must either add list values\nor "
              "delete the UDP defintion before performing this operation.");
    Type(h, kNewMember, "12");
    // Enter in this field acts as the button that adds a member, not as the one that adds a
    // definition, although the name field is still filled in.
    Enter(h, kNewMember);
    Type(h, kNewMember, "5");
    Enter(h, kNewMember);
    // Entered as 12 and then 5, shown as 5 and then 12: the order is numeric, where a text sort
    // would put "12" first.
    EXPECT_EQ(Rows(h, kMembers), (std::vector<std::string>{"5", "12"}));
    EXPECT_EQ(Rows(h, kDefinitions), (std::vector<std::string>{"Sizes"})) << "no UDP added";
    Click(h, kClose);
  });
  ASSERT_EQ(m->nudfs, 1);
  EXPECT_EQ(m->udfs[0].list->nstr, 2);
}

TEST_F(UdpEditorsTest, DeleteMembersTakesTheFirstHundredSelectedRows) {
  const int u = Def("Numbers", XVUdpDataType::kIntegerList);
  // Added one at a time, so the values 0 to 119 match their member indexes before the deletion.
  for (int i = 0; i < 120; ++i) Members(u, {std::to_string(i).c_str()});
  RunEditor([&](HWND h) {
    ChooseRow(h, kDefinitions, 0);
    ASSERT_EQ(Rows(h, kMembers).size(), 120u);
    // An index of -1 applies the message to all rows of the list at once, so 120 rows are
    // selected.
    SendDlgItemMessage(h, kMembers, LB_SETSEL, TRUE, -1);
    // One press removes at most a hundred rows: 0 to 99 go, and 100 to 119 stay although they were
    // selected too.
    Click(h, kDeleteMembers);
    const std::vector<std::string> left = Rows(h, kMembers);
    ASSERT_EQ(left.size(), 20u);
    EXPECT_EQ(left.front(), "100");
    EXPECT_EQ(left.back(), "119");
    // The rows carry the renumbered member indexes.
    const int data = static_cast<int>(SendDlgItemMessage(h, kMembers, LB_GETITEMDATA, 0, 0));
    EXPECT_EQ(data, 0);
    Click(h, kClose);
  });
  EXPECT_EQ(m->udfs[u].list->nstr, 20);
  EXPECT_EQ(m->udfs[u].list->n, 20) << "both counts of the list's values";
  // The stored values have moved up with the rows, so the first one is now 100.
  EXPECT_EQ(static_cast<LONG*>(m->udfs[u].list->vals)[0], 100);
}

TEST_F(UdpEditorsTest, KeywordClicksGoIntoTheNewUdp) {
  const int k = AddUDPCategory(m, "Finance");
  RunEditor([&](HWND h) {
    // The keyword is switched on before the definition exists; adding the definition takes over
    // the choice as it stands in the list.
    ToggleRow(h, kKeywords, 0);
    Type(h, kName, "Budget");
    Click(h, kAdd);
    Click(h, kClose);
  });
  EXPECT_TRUE(m->udfs[0].catbits->testBit(static_cast<std::size_t>(k)));
}

TEST_F(UdpEditorsTest, BrowseStartsInTheDocumentsFolderThenInTheLastProgramsFolder) {
  const std::filesystem::path tools = docs_ / "tools";
  std::filesystem::create_directories(tools);
  // Creates the program that the file dialog is to pick. The temporary stream is closed at the end
  // of the statement, so the file is complete before the dialog opens.
  std::ofstream(tools / "report").put('x');
  const int u = Def("Run", XVUdpDataType::kCommandList);
  std::vector<std::string> startedIn, filters;
  RunEditor(
      [&](HWND h) {
        ChooseRow(h, kDefinitions, 0);
        Click(h, kBrowse);
        EXPECT_EQ(static_cast<CEdit*>(Item(h, kNewMember))->GetText(), (tools / "report").string());
        Click(h, kAddMember);
        Click(h, kBrowse);
        Click(h, kClose);
      },
      [&](QFileDialog& f) {
        startedIn.push_back(f.directory().absolutePath().toStdString());
        filters.push_back(f.selectedNameFilter().toStdString());
        // The first dialog picks the program and the second is cancelled; the second is opened
        // just to see where it starts.
        if (startedIn.size() == 1) {
          f.selectFile(QString::fromStdString((tools / "report").string()));
          // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
          // is virtual, so the file dialog's own version still runs.
          static_cast<QDialog&>(f).accept();
        } else {
          f.reject();
        }
      });
  ASSERT_EQ(startedIn.size(), 2u);
  // The path is brought to its plain form, since the temporary directory's name may hold doubled
  // separators that the dialog does not report.
  EXPECT_EQ(startedIn[0], std::filesystem::path(docs_).lexically_normal().string());
  EXPECT_EQ(startedIn[1], tools.string());
  EXPECT_EQ(filters[0], "All Files (*.*)");
  // The folder of the chosen program is kept in the profile, and cancelling the second dialog does
  // not alter it.
  EXPECT_EQ(GetDefaultSectProfileString("exepath", ""), tools.string());
  EXPECT_EQ(m->udfs[u].list->nstr, 1);
}

// --- the filter ---

class UdpFilterDialogTest : public UdpEditorsTest {
 protected:
  // Runs the filter dialog of the context; `drive` acts on it and closes it.
  INT_PTR RunFilter(const std::function<void(HWND, QDialog&)>& drive) {
    // There is no check of the title here: `drive` gets any dialog that comes up, so it must not
    // open a second one.
    pm::platform::ui::SetDialogDriver(
        [&](QDialog& d) { drive(CWnd::FromOwnWidget(&d)->GetSafeHwnd(), d); });
    // Passes on the button that closed the dialog, IDOK or IDCANCEL.
    return edit_udp_filter(nullptr);
  }
};

TEST_F(UdpFilterDialogTest, ArrowReportFilterOkChangesOnlyItsOwnBits) {
  const int a = AddUDPCategory(m, "Alpha");
  const int b = AddUDPCategory(m, "Beta");
  // 0xAA is 10101010 in bits. The arrow report's setting sits in the top two, so after OK these
  // change from 10 to 01, while the low six must still read 101010, which is 0x2A.
  m->magic = 0xAA;
  // These three globals decide which filter the dialog edits. Here it is the arrow report's, whose
  // keywords are in set 3.
  g_activid = -1;
  g_icomid = 0;
  g_disporrpt = 1;
  std::string caption;
  EXPECT_EQ(RunFilter([&](HWND h, QDialog& d) {
              caption = d.windowTitle().toStdString();
              EXPECT_EQ(Rows(h, kKeywords), (std::vector<std::string>{"Alpha", "Beta"}));
              ToggleRow(h, kKeywords, 0);  // Alpha off
              Click(h, 798);               // every
              Click(h, 523);               // without keywords off
              Grab(h, "udp_filter.png");
              Click(h, IDOK);
            }),
            IDOK);
  EXPECT_EQ(caption, "Arrow Report UDP Filter");
  EXPECT_EQ(m->magic & 0x3F, 0x2A);
  EXPECT_EQ(m->magic >> 6, 1);
  // Alpha was switched off in the dialog, so its bit leaves set 3. Beta was not touched and stays.
  EXPECT_FALSE(m->catsets[3]->testBit(static_cast<std::size_t>(a)));
  EXPECT_TRUE(m->catsets[3]->testBit(static_cast<std::size_t>(b)));
  EXPECT_TRUE(m->catsets[1]->testBit(static_cast<std::size_t>(a))) << "other filters keep theirs";
}

// Clears the keywords and changes an option before cancelling, so both the keyword set and the
// option byte would show a change that got through.
TEST_F(UdpFilterDialogTest, CancelKeepsTheModelsKeywordSet) {
  const int a = AddUDPCategory(m, "Alpha");
  g_activid = 0;
  g_disporrpt = 0;
  const BYTE before = m->magic;
  EXPECT_EQ(RunFilter([&](HWND h, QDialog&) {
              ToggleRow(h, kKeywords, 0);
              Click(h, 694);  // clear all
              Click(h, 798);
              Click(h, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_TRUE(m->catsets[0]->testBit(static_cast<std::size_t>(a)));
  EXPECT_EQ(m->magic, before);
}

// Deleting a keyword leaves its bit in the filter's set. OK in the filter rewrites the set from
// the keywords that still exist, which drops the stale bit even though the user changed nothing
// there.
TEST_F(UdpFilterDialogTest, OkClearsTheBitOfAKeywordDeletedInTheEditor) {
  const int kept = AddUDPCategory(m, "Kept");
  const int gone = AddUDPCategory(m, "Gone");
  RunEditor([&](HWND h) {
    ToggleRow(h, kKeywords, 0);  // "Gone" sorts first
    Click(h, 12035);
    Click(h, kClose);
  });
  EXPECT_TRUE(m->catsets[0]->testBit(static_cast<std::size_t>(gone))) << "deleting keeps the bit";
  // Selects the filter whose keywords are in set 0, the set checked before and after.
  g_activid = 0;
  g_disporrpt = 0;
  RunFilter([&](HWND h, QDialog&) {
    EXPECT_EQ(Rows(h, kKeywords), (std::vector<std::string>{"Kept"}));
    Click(h, IDOK);
  });
  EXPECT_FALSE(m->catsets[0]->testBit(static_cast<std::size_t>(gone)));
  EXPECT_TRUE(m->catsets[0]->testBit(static_cast<std::size_t>(kept)));
}

}  // namespace
}  // namespace pm::test
