// The external reference editor as a user meets it offscreen: the kind
// radios, the lists, the typed name, OK and Cancel, on small models with
// boxes, reusable records and a border arrow end.
#include "modelstudio/dictionaries/external_reference_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/shell/ardel2app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"

namespace {

using namespace pm::platform::ui;
using pm::test::dialogs::Click;
using pm::test::dialogs::ItemOf;
using pm::test::dialogs::Key;
using pm::test::dialogs::Picture;

// Selects and deletes the old text, then sends one key event per character. The key code is 0
// because the edit inserts the event's text; an empty string just clears the field.
void Type(QDialog& d, int id, const std::string& text) {
  QWidget* w = ItemOf(d, id).GetWidget();
  w->setFocus();
  Key(w, Qt::Key_A, Qt::ControlModifier);
  Key(w, Qt::Key_Delete);
  for (char c : text) Key(w, 0, Qt::NoModifier, QString(QChar::fromLatin1(c)));
}
// The match is on the whole text. A failed ASSERT leaves only this helper, so the driver goes on
// with its next step and the failure is reported all the same.
void Choose(QDialog& d, int id, const char* text) {
  auto& list = static_cast<CListBox&>(ItemOf(d, id));
  const int row = list.FindStringExact(-1, text);
  ASSERT_GE(row, 0) << text;
  list.Choose(row);
}

constexpr BYTE kDataStore = 4;
constexpr BYTE kExternal = 5;

// The dialog takes its input from the g_ globals and leaves its result in them. Tests set them
// through Run and read g_activid and g_atyp afterwards: in these tests g_atyp comes back as 2 for
// an arrow's name, 4 for a name of its own and 0 after a refusal or Cancel.
class ExternalReferenceTest : public pm::test::DictionariesTest {
 protected:
  ExternalReferenceTest() {
    m_ = NewModel(kMethDfd);
    g_cww = nullptr;
  }
  ~ExternalReferenceTest() override { SetDialogDriver({}); }

  // Opens the editor on a box (edit type 0) or a segment; answers whether
  // it was still open after the driver's last step.
  bool Run(BYTE objectType, int activid, std::function<void(QDialog&)> driver, int editType = 0,
           int editIdx = -1) {
    // The globals must be set before the dialog opens. An edit type of 1 goes with a segment index
    // in editIdx; for a box the index stays -1.
    g_atyp = objectType;
    g_activid = activid;
    g_edittype = editType;
    g_editidx = editIdx;
    bool open = false;
    SetDialogDriver([&](QDialog& d) {
      driver(d);
      // Visibility is sampled before the cleanup click. An accepted OK has already closed the
      // dialog and gives false; a refused one gives true, and the click on Cancel then lets the
      // modal call return.
      open = d.isVisible();
      if (open) Click(d, IDCANCEL);
    });
    // The call is expected to return 1 after OK and after Cancel alike, so callers tell the two
    // apart by the result of Run.
    EXPECT_EQ(dialog_box_with_help(IDD_EXTERNAL_REFERENCE, static_cast<HWND>(nullptr),
                                   &extref_dlg_proc, 0, pm::platform::kNoHelp),
              1);
    // The driver holds references to locals of this call and must not stay registered after it.
    SetDialogDriver({});
    return open;
  }
  // A reusable record of the object type with its own name.
  int Named(const char* name, BYTE type) { return Rec(m_, name, type, 4, -1, 1); }

  sModel* m_ = nullptr;
};

// The arrow already has a reference record bound to it. Choosing that arrow has to find the record
// and return its id, not add a second one.
TEST_F(ExternalReferenceTest, AnArrowWithAReusableReferenceBindsToThatReference) {
  const int arrow = Icom(m_, "Orders");
  const int ref = Rec(m_, nullptr, kExternal, 2, -1, 1);
  m_->acts[ref].xref = arrow;
  // The record points at the arrow's own name string and holds no copy, so both show the same
  // text.
  m_->acts[ref].name = m_->icoms[arrow].name;
  const int count = m_->nacts;
  EXPECT_FALSE(Run(kExternal, -1, [](QDialog& d) {
    Click(d, 710);
    Choose(d, 743, "Orders");
    Picture(d, "dictionaries_external_reference_arrow.png");
    Click(d, IDOK);
  }));
  EXPECT_EQ(g_activid, ref);
  EXPECT_EQ(g_atyp, 2);
  EXPECT_EQ(m_->nacts, count);
}

// Two blanks typed between the words count as the one blank already there, so the stored name
// stays as it was. A difference in case is a real change and is written to the same record.
TEST_F(ExternalReferenceTest, TheSameNameWithOtherBlanksChangesNothingAnotherCaseRenames) {
  struct Case {
    const char* typed;
    const char* after;
  };
  for (const Case& c :
       {Case{"Customer  File", "Customer File"}, Case{"customer file", "customer file"}}) {
    SCOPED_TRACE(c.typed);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // Every case starts from a new model, because the record left by the first case would
    // otherwise stand beside the second one under the same name.
    m_ = NewModel(kMethDfd);
    const int a = Named("Customer File", kDataStore);
    const int count = m_->nacts;
    EXPECT_FALSE(Run(kDataStore, a, [&](QDialog& d) {
      Type(d, 829, c.typed);
      Click(d, IDOK);
    }));
    EXPECT_STREQ(m_->acts[a].name, c.after);
    EXPECT_EQ(m_->nacts, count);
    EXPECT_EQ(g_activid, a);
  }
}

TEST_F(ExternalReferenceTest, AnEmptyOtherNameIsRefusedAndTheDialogStaysOpen) {
  // The reply is queued before the dialog runs, since the message appears inside the click on OK.
  box_->Answer(IDOK);
  const int count = m_->nacts;
  EXPECT_TRUE(Run(kExternal, -1, [](QDialog& d) {
    Click(d, 712);
    Type(d, 829, "   ");
    Click(d, IDOK);
  }));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Please specify a valid name."}));
  EXPECT_EQ(g_atyp, 0);
  EXPECT_EQ(m_->nacts, count);
}

// Both cases run in one model. The unused record is returned as it is and the count stays. The
// used one stands in a box already, so a further record is made whose orig points at it, and the
// count grows by one.
TEST_F(ExternalReferenceTest, ANewBoxTakesAnUnusedRecordAndGetsAnInstanceOfAUsedOne) {
  for (bool used : {false, true}) {
    SCOPED_TRACE(used ? "used" : "unused");
    const int s = Named(used ? "Used Store" : "Free Store", kDataStore);
    // Placing the record in a box on diagram 0 is what makes it used.
    if (used) Box(m_, 0, s, false);
    const int count = m_->nacts;
    EXPECT_FALSE(Run(kDataStore, -1, [&](QDialog& d) {
      Choose(d, 544, m_->acts[s].name);
      Click(d, IDOK);
    }));
    if (!used) {
      EXPECT_EQ(g_activid, s);
      EXPECT_EQ(m_->nacts, count);
    } else {
      ASSERT_NE(g_activid, s);
      ASSERT_GE(g_activid, 0);
      EXPECT_EQ(m_->acts[g_activid].orig, s);
      EXPECT_EQ(m_->nacts, count + 1);
    }
    EXPECT_EQ(g_atyp, 4);
  }
}

// The record being edited takes the new name, while its instance inherits the old name and the
// definition and stands alone afterwards: both end with orig at -1.
TEST_F(ExternalReferenceTest, RenamingASharedRecordMovesItsContentsToItsFirstInstance) {
  const int a = Named("Shared", kDataStore);
  m_->acts[a].defn = pm::procdata::DupText("kept with the others");
  // The instance has no name of its own and refers to the shared record through orig.
  const int instance = Rec(m_, nullptr, kDataStore, 4, a, -1);
  EXPECT_FALSE(Run(kDataStore, a, [](QDialog& d) {
    Type(d, 829, "Renamed");
    Click(d, IDOK);
  }));
  EXPECT_STREQ(m_->acts[a].name, "Renamed");
  EXPECT_EQ(m_->acts[a].orig, -1);
  EXPECT_STREQ(m_->acts[instance].name, "Shared");
  EXPECT_STREQ(m_->acts[instance].defn, "kept with the others");
  EXPECT_EQ(m_->acts[instance].orig, -1);
}

TEST_F(ExternalReferenceTest, OkOnABorderArrowStartMarksItAReferenceToTheRecord) {
  MakeCurrent(m_, 0);
  const int link = Link(m_, 0, -1, 0);
  // The segment starts with label byte 0x20. After OK it is 0x26, so the bits 0x06 were added and
  // 0x20 was kept.
  const int seg = HSeg(m_, 0, -1, -1, link, 0x20);
  EXPECT_FALSE(Run(
      kExternal, -1,
      [](QDialog& d) {
        Click(d, 712);
        Type(d, 829, "Bank");
        Click(d, IDOK);
      },
      1, seg));
  // No record called Bank existed before, so the lookup also proves that OK created one. The link
  // must then carry exactly this id in labref.
  const int bank = find_actid_by_name(m_, "Bank", kExternal);
  ASSERT_GE(bank, 0);
  const sPage* p = m_->dgrs[0].page;
  EXPECT_EQ(p->hsegs[seg].labd, 0x26);
  EXPECT_EQ(p->links[link].lkflags & 3, 2);
  EXPECT_EQ(p->links[link].labref, bank);
  // For a segment the result goes into the segment and its link, and g_activid keeps the -1 it was
  // given.
  EXPECT_EQ(g_activid, -1);
}

// Starts from the state that a successful OK leaves behind, with label byte 0x26 and labref set,
// so any write by Cancel would show up.
TEST_F(ExternalReferenceTest, CancelChangesNoRecordSegmentOrLink) {
  MakeCurrent(m_, 0);
  const int a = Named("Bank", kExternal);
  const int link = Link(m_, 0, a, 2);
  const int seg = HSeg(m_, 0, -1, -1, link, 0x26);
  const int count = m_->nacts;
  // The driver types but presses no button. The dialog is still open when it returns, and Run
  // itself clicks Cancel.
  EXPECT_TRUE(Run(
      kExternal, -1, [](QDialog& d) { Type(d, 829, "Other Bank"); }, 1, seg));
  EXPECT_EQ(g_atyp, 0);
  EXPECT_EQ(m_->nacts, count);
  EXPECT_STREQ(m_->acts[a].name, "Bank");
  EXPECT_EQ(m_->dgrs[0].page->hsegs[seg].labd, 0x26);
  EXPECT_EQ(m_->dgrs[0].page->links[link].labref, a);
}

TEST_F(ExternalReferenceTest, CaptionAndHelpFollowTheMethod) {
  struct Case {
    BYTE method;
    BYTE type;
    const char* caption;
    pm::platform::HelpId help;
  };
  // The type chooses the caption, while the help topic also depends on the method: an external
  // reference has the same caption in both methods but help 16008 under DFD and 466 under IDEF0.
  for (const Case& c :
       {Case{kMethIdef3, 6, "Referent", pm::platform::HelpIdOfNumber(13014)},
        Case{kMethDfd, kDataStore, "Data Store", pm::platform::HelpIdOfNumber(14296)},
        Case{kMethDfd, kExternal, "External Reference", pm::platform::HelpIdOfNumber(16008)},
        Case{kMethIdef0, kExternal, "External Reference", pm::platform::HelpIdOfNumber(466)}}) {
    SCOPED_TRACE(c.caption);
    // The method is written into diagram 0 before that diagram is made current, so the dialog
    // opens under the method of this case.
    m_->dgrs[0].meth = c.method;
    MakeCurrent(m_, 0);
    std::string caption;
    pm::platform::HelpId help{};
    Run(c.type, -1, [&](QDialog& d) {
      caption = d.windowTitle().toStdString();
      // The help id is read while the dialog is open, together with the caption, because both
      // describe the open dialog.
      help = g_helpid;
    });
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(help, c.help);
  }
}

}  // namespace
