// The zoom button opens the text field editor with texts made from its
// page's caption; the number edit takes back each keystroke that leaves no
// number; CXVEdit marks its page changed as the user types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/gridcells/xv_zoom_button.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

using namespace pm::platform::ui;

namespace {

// Each character goes out as a key press with key code 0, so the control sees it only through the
// event's text. sendEvent delivers straight to the widget and returns once the press is handled,
// so the caller can read the control's state at once.
void TypeInto(CWnd& control, const std::string& keys) {
  for (char c : keys) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(control.GetWidget(), &press);
  }
}

// The definition page's template with a zoom button and a CXVEdit on it.
class DefinitionPage : public CXVBasePropertyPage {
 public:
  DefinitionPage() : CXVBasePropertyPage(0, 503) {}
  CXVZoomButton zoom;
  CXVEdit edit;
  // The base runs first because both controls are created as children of this page; its result is
  // passed on unchanged.
  BOOL OnInitDialog() override {
    const BOOL r = CXVBasePropertyPage::OnInitDialog();
    edit.Create("", 0x10000000, RECT{5, 5, 200, 25}, this, 4100);
    zoom.Create("BLOWUP", 0x10000000 | BS_OWNERDRAW, RECT{205, 5, 225, 25}, this, 4101);
    zoom.SetTarget(4101, &edit, nullptr, nullptr);
    return r;
  }
  void LoadObject(XVBaseWrapper*) override {}
  BOOL StoreObject(XVBaseWrapper*, CXVPropertySheet*) override { return TRUE; }
};

class Wrapper : public XVBaseWrapper {
 public:
  void UpdateDisplay() override {}
};

class SmallEditsTest : public ::testing::Test {
 protected:
  SmallEditsTest() : resources_(GetRC_Handle()) { _rcInst = GetRC_Handle(); }
  void TearDown() override { ResetCommonDialogs(); }
  CWinApp app_{"Small Edits Test"};
  pm::platform::ScopedResourceHandle resources_;
};

}  // namespace

TEST_F(SmallEditsTest, ZoomButtonTitlesTheEditorAfterThePageAndRestoresTheHelpContext) {
  Wrapper wrapper;
  DefinitionPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  // A value that differs from the editor's own context, so the checks below can tell the switch
  // and the return apart.
  g_helpid = pm::platform::HelpIdOfNumber(77);
  std::string title;
  pm::platform::HelpId helpMeanwhile{};
  // Starts as TRUE, so the FALSE expected at the end has to come from OpenTextEditor.
  BOOL answer = TRUE;
  bool modifiedByTyping = false;
  // RunModal returns only after the sheet closes, so the work happens in this driver. It must
  // install the second driver before calling OpenTextEditor, which blocks in the same way until
  // the inner one clicks OK. Cancelling the sheet comes last and lets RunModal return.
  SetDialogDriver([&](QDialog& d) {
    TypeInto(page.edit, "x");
    modifiedByTyping = page.IsModified() != FALSE;
    SetDialogDriver([&](QDialog& editor) {
      title = editor.windowTitle().toStdString();
      helpMeanwhile = g_helpid;
      static_cast<CButton*>(CWnd::FromOwnWidget(&editor)->GetDlgItem(IDOK))->Click();
    });
    answer = page.zoom.OpenTextEditor();
    (void)d;
    static_cast<CButton*>(sheet.GetDlgItem(IDCANCEL))->Click();
  });
  sheet.RunModal(0);
  EXPECT_TRUE(modifiedByTyping);
  EXPECT_EQ(title, "Definition Editor");
  EXPECT_EQ(helpMeanwhile, pm::uiresources::kHelpTextFieldEditor);
  EXPECT_EQ(g_helpid, pm::platform::HelpIdOfNumber(77));
  EXPECT_FALSE(answer);                             // OK without a change
  EXPECT_EQ(page.zoom.GetPrompt(), "Definition:");  // the editor's label
  EXPECT_EQ(page.zoom.GetTitle(), "Definition Editor");
}

TEST_F(SmallEditsTest, NumberEditTakesBackEachKeystrokeThatLeavesNoNumber) {
  // The point and the comma for this test; the library's own texts (which
  // it frees) come back afterwards.
  static char thousand[] = ",", decimal[] = ".";
  // The member initialisers save the library's pointers when restore is created, so it has to
  // stand before the two assignments below. The destructor also runs when an ASSERT leaves the
  // test early.
  struct Restore {
    char* thousand = g_intl.sthousand;
    char* decimal = g_intl.sdecimal;
    ~Restore() {
      g_intl.sthousand = thousand;
      g_intl.sdecimal = decimal;
    }
  } restore;
  g_intl.sthousand = thousand;
  g_intl.sdecimal = decimal;
  struct Case {
    BOOL decimalMode;
    int negative;
    const char* typed;
    const char* kept;
  };
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget()));
  int id = 10;
  // Refusal goes key by key, not for the whole text: in "1-2" the minus would leave "1-", so it is
  // dropped and the 2 still arrives, giving "12". In "1.2.3" only the second point goes, giving
  // "1.23". Leading blanks stay, a trailing one does not, and a minus is taken only where negative
  // is 1, not for 0 or 2.
  for (const Case& c :
       {Case{0, 1, "  -12", "  -12"}, Case{0, 1, "1-2", "12"}, Case{0, 1, "12 ", "12"},
        Case{0, 1, "1.5", "15"}, Case{0, 0, "-3", "3"}, Case{0, 2, "-3", "3"},
        Case{1, 1, "1,234.5", "1,234.5"}, Case{1, 1, "1.2.3", "1.23"}}) {
    SCOPED_TRACE(c.typed);
    CXVNumEdit edit(c.decimalMode, c.negative);
    ASSERT_TRUE(edit.Create("", 0x10000000, RECT{0, 0, 100, 20}, &parent, ++id));
    TypeInto(edit, c.typed);
    EXPECT_EQ(edit.GetText(), c.kept);
    edit.DestroyWindow();
  }
  parent.DestroyWindow();
}
