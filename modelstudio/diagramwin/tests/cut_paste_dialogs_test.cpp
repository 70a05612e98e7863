// The paste confirmation and the visual difference dialogs offscreen: the
// rows shown or hidden, the merge options read from and written to the
// target model, and the two diagram lists.
#include "modelstudio/diagramwin/cut_paste_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"
#include "procdata/tests/diagram_fixture.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

using pm::platform::ui::SetDialogDriver;

// Runs the two dialogs on the diagram tree of the base fixture. Confirm scripts a whole
// confirmation, from showing it to the button that ends it, and leaves in helpMeanwhile what was
// seen on the way.
class CutPasteDialogsTest : public DiagramTest {
 protected:
  CutPasteDialogsTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    BuildTree();
    gp_cm = m;
    // These globals outlive a test, and the tests compare them with exact values, so each starts
    // from the same state.
    g_ovwflg = 0, g_mrgdicts = 0, g_nomrgarrs = 0, g_inadialog = 0,
    g_helpid = pm::uiresources::kHelpNone;
  }
  ~CutPasteDialogsTest() override {
    SetDialogDriver({});
    // The difference test points this at a window of its own model, which must not be seen after
    // the test.
    g_cww = nullptr;
  }
  // Runs the confirmation; `drive` sees the dialog, then `press` ends it.
  int Confirm(const pm::shell::CutPasteConfirm& info, int press,
              const std::function<void(CDialog&)>& drive) {
    // The order matters: the globals are read while the dialog shows, `drive` makes its changes,
    // the picture is taken with them, and the click comes last because it ends the dialog.
    SetDialogDriver([&](QDialog& q) {
      auto* d = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q));
      ASSERT_NE(d, nullptr);
      EXPECT_GE(g_inadialog, 1);
      helpMeanwhile = g_helpid;
      if (drive) drive(*d);
      if (grabAs) Grab(q, grabAs);
      static_cast<CButton*>(d->GetDlgItem(press))->Click();
    });
    return confirm_cut_paste(nullptr, info);
  }
  // A control the template lacks counts as not shown, just like a hidden one. Where the difference
  // matters, the test asks GetDlgItem for null itself.
  static bool Shown(CDialog& d, UINT id) {
    CWnd* w = d.GetDlgItem(id);
    return w && w->IsWindowVisible();
  }
  void Grab(QDialog& q, const char* file) {
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    // Only the folder from the environment gets a separator, since gtest's TempDir already ends
    // with one.
    const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
    EXPECT_TRUE(q.grab().toImage().save(QString::fromStdString(path), "PNG")) << path;
  }

  CWinApp app_{"Cut Paste Dialogs Test"};
  pm::platform::ScopedResourceHandle resources_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  pm::platform::HelpId helpMeanwhile{};
  // The picture's file name for the next Confirm; null takes no picture.
  const char* grabAs = nullptr;
};

TEST_F(CutPasteDialogsTest, PlainFormShowsItsRowsAndChangesNoOptionEvenOnOk) {
  pm::shell::CutPasteConfirm info;
  info.source = m;
  info.target = nullptr;
  info.activity = kids[0];
  info.sourceDiagram = d1;
  info.prompt = pm::shell::kNoCutPastePrompt;
  // Both options start at values other than 0, so that an OK which wrote the missing check boxes
  // back as unticked would show below.
  g_ovwflg = 1;
  g_nomrgarrs = 0x04;
  const int answer = Confirm(info, IDOK, [&](CDialog& d) {
    EXPECT_EQ(d.GetDlgItemText(CCutPasteDlg::IDC_ACTIVITY), "Cut");
    EXPECT_EQ(d.GetDlgItemText(CCutPasteDlg::IDC_SOURCE_MODEL), "Plant");
    EXPECT_TRUE(Shown(d, CCutPasteDlg::IDC_SOURCE_DIAGRAM));
    EXPECT_FALSE(Shown(d, CCutPasteDlg::IDC_TARGET_MODEL)) << "no target model";
    EXPECT_FALSE(Shown(d, CCutPasteDlg::IDC_TARGET_DIAGRAM_LABEL));
    EXPECT_EQ(d.GetDlgItem(CCutPasteDlg::IDC_OVERWRITE), nullptr) << "template 411";
    EXPECT_EQ(d.GetWindowText(), "Confirm Cut & Paste");
  });
  EXPECT_EQ(answer, 0);
  // The help id changes only while the dialog shows, hence the copy taken by the driver.
  EXPECT_EQ(helpMeanwhile, pm::uiresources::kHelpConfirmCutPaste);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_EQ(g_inadialog, 0);
  EXPECT_EQ(g_ovwflg, 1);
  EXPECT_EQ(g_nomrgarrs, 0x04);
}

TEST_F(CutPasteDialogsTest, OptionsStartFromTheTargetModelAndOkWritesThemToBoth) {
  pm::shell::CutPasteConfirm info;
  info.source = m;
  info.target = m;
  info.targetDiagram = d2;
  info.flags = 1;
  // The model and the global disagree on purpose: data stores can come up ticked only if the
  // options are read from the target model.
  m->mflags = 0x08;
  g_nomrgarrs = 0;
  g_mrgdicts = 1;
  grabAs = "cut_paste_options.png";
  const int answer = Confirm(info, IDOK, [&](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(CCutPasteDlg::IDC_RENAME_DATA_STORES));
    EXPECT_FALSE(d.IsDlgButtonChecked(CCutPasteDlg::IDC_RENAME_ARROWS));
    EXPECT_TRUE(d.IsDlgButtonChecked(CCutPasteDlg::IDC_WHOLE_DICTIONARIES));
    EXPECT_EQ(d.GetWindowText(), "Continue with merge?");
    d.CheckDlgButton(CCutPasteDlg::IDC_RENAME_EXTERNALS, 1);
    d.CheckDlgButton(CCutPasteDlg::IDC_OVERWRITE, 1);
  });
  EXPECT_EQ(answer, 0);
  // The mask 0x1C covers the three rename options. Data stores were 0x08 from the start, ticking
  // externals adds 0x10, and arrows, 0x04, stays clear: 0x18.
  EXPECT_EQ(m->mflags & 0x1C, 0x18u);
  EXPECT_EQ(g_nomrgarrs & 0x1C, 0x18);
  EXPECT_EQ(g_ovwflg, 1);
  // Keeps the second run from writing over the first one's picture.
  grabAs = nullptr;
  // Cancel answers 1 and changes nothing.
  const int cancelled = Confirm(
      info, IDCANCEL, [](CDialog& d) { d.CheckDlgButton(CCutPasteDlg::IDC_RENAME_ARROWS, 1); });
  EXPECT_EQ(cancelled, 1);
  // The arrows box was ticked before Cancel; had it been written, the value would be 0x1C.
  EXPECT_EQ(m->mflags & 0x1C, 0x18u);
}

TEST_F(CutPasteDialogsTest, DifferenceDialogOffersTheCurrentDiagramOnBothSides) {
  // The diagram is opened first, as its window is read from the table on the next line, and the
  // dialog takes its starting choice from the current window when it is constructed.
  Open(m, d1);
  g_cww = m->dgrs[d1].ww;
  CDlgVDiff dialog;
  EXPECT_EQ(dialog.m_pFirstModel, m);
  EXPECT_EQ(dialog.m_pSecondModel, m);
  EXPECT_EQ(dialog.m_nFirstDiagram, d1);
  EXPECT_EQ(dialog.m_nSecondDiagram, d1);
  SetDialogDriver([&](QDialog& q) {
    auto* first = dynamic_cast<CListBox*>(dialog.GetDlgItem(CDlgVDiff::IDC_FIRST_DIAGRAM));
    auto* second = dynamic_cast<CListBox*>(dialog.GetDlgItem(CDlgVDiff::IDC_SECOND_DIAGRAM));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetCount(), 3);
    // GetCurSel gives -1 without a selection, which must not reach GetItemData.
    ASSERT_GE(first->GetCurSel(), 0);
    // The row's item data holds the diagram's number, so the row itself need not match it.
    EXPECT_EQ(static_cast<int>(first->GetItemData(first->GetCurSel())), d1);
    EXPECT_EQ(second->GetCurSel(), first->GetCurSel());
    Grab(q, "visual_difference.png");
    static_cast<CButton*>(dialog.GetDlgItem(IDCANCEL))->Click();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace pm::test
