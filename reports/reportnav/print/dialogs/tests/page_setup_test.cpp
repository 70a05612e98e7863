// The page set-up sheet run from the print dialog by a user: its column of
// buttons and schematic, Restore, the Layout page's orientation, margins
// and line weights, and what OK stores in the job's profile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/gdi/font_enum.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/print/core/node_printing.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/print/dialogs/page_setup.h"
#include "reports/reportnav/print/dialogs/print_commands.h"
#include "reports/reportnav/print/dialogs/print_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::print;

// Works the sheet with simulated clicks, typed text and command messages, then reads back the
// job's profile. Each test hangs a small output node under the display folder and opens the print
// dialog on it; a click on the set-up button there opens the sheet as a nested modal dialog. The
// installed dialog driver is called once for each of the two, and a depth counter tells them
// apart. Checks on the live sheet therefore run inside that click, and checks on stored values run
// after it has returned. Font tests also swap in a fixed font catalogue and put the old one back.
class PageSetupTest : public print_test::PrintTest {
 protected:
  // The base fixture comes first and the system folders last. Output attaches its nodes to
  // Folders().display, so the folders must exist before a test body runs.
  void SetUp() override {
    PrintTest::SetUp();
    pm::platform::JoinResourceChain(BrowserModule());
    InstallNodePrinting();
    InstallPrintCommands();
    CreateSystemFolders();
  }
  // Undoes SetUp in reverse: the folders go while the browser's module is still in the resource
  // chain, and the base fixture goes last.
  void TearDown() override {
    DestroySystemFolders();
    pm::platform::LeaveResourceChain(BrowserModule());
    PrintTest::TearDown();
  }
  // Builds a table of three columns with "x" in each cell, names it, and wraps it in a report and
  // then in a node placed last under the display folder. The tests use the returned pointer but do
  // not delete it.
  COutputBrowseNode* Output(const char* name, int rows) {
    std::vector<std::vector<const char*>> data(rows, std::vector<const char*>(3, "x"));
    HRTM table = MakeTable({"Name", "City", "Amount"}, data);
    rtm_rename(table, name);
    auto* node = new COutputBrowseNode(MakeReport(table));
    node->AttachToParent(Folders().display, kAttachLast);
    return node;
  }
  // A negative x selects the default spot, 6 pixels in from the left edge at half height, where a
  // radio button has its mark. Push buttons are clicked at an explicit point such as (10, 5).
  static void Click(CWnd* w, QPoint at = QPoint(-1, -1)) {
    QWidget* q = w->GetWidget();
    if (at.x() < 0) at = QPoint(6, q->height() / 2);
    QTest::mouseClick(q, Qt::LeftButton, {}, at);
  }
  static bool Enabled(CWnd* w) { return w->IsWindowEnabled() != FALSE; }
  // Gives -1 when the job has no value for the column, so a comparison with an expected margin or
  // pen number fails instead of reading an unset value.
  static LONG Profile(CPrintJob* job, const char* column) {
    RtmValue v;
    return job->GetProfileValue(column, v) ? v.AsLong() : -1;
  }
  // The print dialog's "Page Set&up..." with the sheet driven by `steps`;
  // answers the sheet's end code through the print dialog's state.
  void RunSheet(COutputBrowseNode* node, const std::function<void(CPageSetupSheet&)>& steps,
                const std::function<void(CPrintJob*)>& after, int printEnd = IDCANCEL) {
    CPrintDlg dlg(nullptr, node);
    // Counts driver calls: 0 is the print dialog, 1 is the sheet opened from it.
    int depth = 0;
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
      if (depth++ == 0) {
        // This click returns only when the sheet's own modal loop has ended. By then the nested
        // driver call has run `steps`, so `after` sees the job as the sheet left it.
        Click(dlg.GetDlgItem(IDC_PRINT_SETUP), QPoint(10, 5));
        after(dlg.Job());
        // The sheet can end the print dialog as well; its window is then gone and there is no
        // button left to click.
        if (dlg.GetSafeHwnd() != nullptr) Click(dlg.GetDlgItem(printEnd), QPoint(10, 5));
        return;
      }
      // The sheet is the active modal window's owner of the Layout page.
      CPageSetupSheet* sheet = CPageSetupSheet::Running();
      // ASSERT leaves just this lambda, not the test, so a test that needs proof that its steps
      // ran has to record it itself.
      ASSERT_NE(sheet, nullptr);
      steps(*sheet);
    });
    dlg.DoModal();
    // The driver captures `dlg` and `depth` by reference, so it has to be replaced before they go
    // out of scope.
    pm::platform::ui::SetDialogDriver(previous);
  }
};

// One sheet session whose steps build on each other: what is still set when OK is clicked is what
// the second callback expects in the profile.
TEST_F(PageSetupTest, LayoutChangesLightTheSchematicAndOkStoresThem) {
  COutputBrowseNode* node = Output("Orders", 40);
  // Filled in by the first callback and compared in the second, to show that the sheet edits the
  // print dialog's own job and not another one.
  CPrintJob* job = nullptr;
  RunSheet(
      node,
      [&](CPageSetupSheet& sheet) {
        job = sheet.Job();
        CLayoutPage& page = sheet.Layout();
        // The column of buttons and the square schematic at its foot.
        CWnd* restore = sheet.GetDlgItem(IDC_SETUP_RESTORE);
        ASSERT_NE(restore, nullptr);
        // Nothing has been changed yet, so there is nothing to restore.
        EXPECT_FALSE(Enabled(restore));
        RECT pageArea = sheet.GetPageAreaRect(), schematic{}, print{};
        sheet.Schematic().GetWindowRect(&schematic);
        sheet.GetDlgItem(IDC_SETUP_PRINT)->GetWindowRect(&print);
        // GetWindowRect answers in screen coordinates; both rectangles are converted so that they
        // can be compared with the page area, which is in the sheet's client coordinates.
        sheet.ScreenToClient(&schematic);
        sheet.ScreenToClient(&print);
        EXPECT_EQ(schematic.right - schematic.left, schematic::kSide);
        EXPECT_EQ(schematic.bottom - schematic.top, schematic::kSide);
        EXPECT_GE(print.left, pageArea.right);
        EXPECT_GT(schematic.top, print.bottom);
        // Centred on the print dialog.
        RECT owner{}, placed{};
        // The top-level window around the sheet's parent widget is the print dialog, the window
        // the sheet should be centred on.
        CWnd::FromWidget(sheet.GetWidget()->parentWidget()->window())->GetWindowRect(&owner);
        sheet.GetWindowRect(&placed);
        // One pixel of slack covers integer halving: edges 100 and 301 have their middle at 200.5
        // but give 200.
        EXPECT_LE(std::abs((owner.left + owner.right) / 2 - (placed.left + placed.right) / 2), 1)
            << owner.left << "-" << owner.right << " " << placed.left << "-" << placed.right;
        EXPECT_LE(std::abs((owner.top + owner.bottom) / 2 - (placed.top + placed.bottom) / 2), 1)
            << owner.top << "-" << owner.bottom << " " << placed.top << "-" << placed.bottom;
        // Landscape: Restore lights up, the schematic highlights the page.
        Click(page.GetDlgItem(IDC_LAYOUT_LANDSCAPE));
        EXPECT_TRUE(Enabled(restore));
        EXPECT_EQ(sheet.Schematic().Highlight(), schematic::kFrame);
        RtmValue v;
        // Read from the sheet before OK, so this is the pending value and not yet the stored one.
        ASSERT_TRUE(sheet.GetProperty(kProfileOptions, v));
        EXPECT_TRUE(v.AsLong() & kOptLandscape);
        sheet.GetWidget()->grab().save("/tmp/page_setup_landscape.png");
        // Restore discards it and is disabled again.
        Click(restore, QPoint(10, 5));
        EXPECT_FALSE(Enabled(restore));
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_LAYOUT_PORTRAIT));
        // Landscape is chosen a second time because Restore has just dropped it, and the stored
        // options are expected to contain it.
        Click(page.GetDlgItem(IDC_LAYOUT_LANDSCAPE));
        // A bad margin: 6207 once, the value kept, spin beeps.
        CMarginBox& left = page.Box(IDC_LAYOUT_LEFT_MARGIN);
        const LONG before = left.Value();
        // The comma makes this text invalid as a margin. The answer to the message box is set up
        // before the focus moves, because the box comes up during that move and must be closed
        // there.
        left.Edit().SetWindowText("1,5");
        Box().Answer(IDOK);
        // Leaving the edit for another control, as a user tabs on.
        left.Edit().SetFocus();
        page.Box(IDC_LAYOUT_TOP).Edit().SetFocus();
        QApplication::processEvents();
        // The focus change may not reach the edit when the test window is not active. The
        // notification is sent by hand only if no error is pending yet; a second one could raise a
        // second box, and exactly one is expected at the end.
        if (!left.ErrorPending())
          left.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MARGIN_EDIT, EN_KILLFOCUS), 0);
        EXPECT_TRUE(left.ErrorPending());
        EXPECT_EQ(left.Value(), before);
        // Typed 1 inch on every side.
        for (int id :
             {IDC_LAYOUT_LEFT_MARGIN, IDC_LAYOUT_TOP, IDC_LAYOUT_RIGHT_MARGIN, IDC_LAYOUT_BOTTOM}) {
          // Margins are held in hundredths of a millimetre: 1 inch is 25.4 mm, so 2540. A valid
          // entry also clears the error left pending on the left margin, and the text is rewritten
          // with two decimals.
          CMarginBox& box = page.Box(id);
          box.Edit().SetWindowText("1 \"");
          box.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MARGIN_EDIT, EN_KILLFOCUS), 0);
          EXPECT_FALSE(box.ErrorPending()) << id;
          EXPECT_EQ(box.Value(), 2540) << id;
          EXPECT_EQ(box.Edit().GetWindowText(), "1.00 \"");
        }
        // The highlight follows the margin committed last, and the bottom one ends the list above.
        EXPECT_EQ(sheet.Schematic().Highlight(), schematic::kBottomMargin);
        // Spin up from 1 inch on the top box: a quarter inch more.
        CMarginBox& top = page.Box(IDC_LAYOUT_TOP);
        QWidget* spin = top.Spin().GetWidget();
        // Two pixels below the top edge is inside the upper arrow, so this steps up. A quarter
        // inch is 635, and 2540 + 635 = 3175.
        QTest::mousePress(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
        QTest::mouseRelease(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
        EXPECT_EQ(top.Value(), 3175);
        // A heavy border.
        Click(page.GetDlgItem(IDC_LAYOUT_HEAVY));
        EXPECT_EQ(sheet.Schematic().Highlight(), schematic::kBorder);
        sheet.GetWidget()->grab().save("/tmp/page_setup_layout.png");
        Click(sheet.GetDlgItem(IDC_SETUP_OK), QPoint(10, 5));
      },
      [&](CPrintJob* stored) {
        ASSERT_EQ(stored, job);
        ASSERT_NE(job, nullptr);
        // The one box of the whole run is the refusal of "1,5"; the four valid margins and the
        // spin raised none.
        EXPECT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(Profile(job, kProfileOptions) & kOptLandscape);
        EXPECT_EQ(Profile(job, kProfileLeftMargin), 2540);
        // Only the top margin carries the extra quarter inch; left and bottom stay at the typed
        // inch.
        EXPECT_EQ(Profile(job, kProfileTopMargin), 3175);
        EXPECT_EQ(Profile(job, kProfileBottomMargin), 2540);
        // The heavy choice is stored as pen 3; the normal one is stored as 2, as the next test
        // shows.
        EXPECT_EQ(Profile(job, kProfileBorderPen), 3);
      });
}

// Sets up its own driver instead of using RunSheet, since the presentation must be chosen before
// the sheet opens and the print dialog's result is examined after it closes.
TEST_F(PageSetupTest, IndentedHasNoColumnDividersAndPrintEndsTheDialog) {
  COutputBrowseNode* node = Output("Orders", 10);
  CPrintDlg dlg(nullptr, node);
  int depth = 0;
  bool checked = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    if (depth++ == 0) {
      Click(dlg.GetDlgItem(IDC_PRINT_INDENTED));
      Click(dlg.GetDlgItem(IDC_PRINT_SETUP), QPoint(10, 5));
      return;
    }
    CPageSetupSheet* sheet = CPageSetupSheet::Running();
    ASSERT_NE(sheet, nullptr);
    auto* list = static_cast<CComboBox*>(sheet->Layout().GetDlgItem(IDC_LAYOUT_LINE));
    // The line list is shorter for the indented presentation, which was clicked in the print
    // dialog and not in the sheet. So the sheet has to know of a choice that is not yet confirmed
    // there.
    EXPECT_EQ(list->GetCount(), 2);
    // Only a line weight changes, yet the print dialog's presentation is stored.
    Click(sheet->Layout().GetDlgItem(IDC_LAYOUT_NORMAL));
    // Shows that the nested call got past its ASSERT; without it a sheet that never opened could
    // go unnoticed here.
    checked = true;
    Box().Answer(IDOK);  // the flat sample has no structure to indent
    // Preview in the sheet ends both dialogs. That is why the outer call clicks no end button, and
    // why DoModal gives IDOK with the preview flag set.
    Click(sheet->GetDlgItem(IDC_SETUP_PREVIEW), QPoint(10, 5));
  });
  const int result = static_cast<int>(dlg.DoModal());
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(dlg.PreviewRequested());
  // Read from the node and not from the dialog, to show that the job was handed over when the
  // dialog ended.
  auto* job = static_cast<CPrintJob*>(node->GetPrintJob());
  ASSERT_NE(job, nullptr);
  EXPECT_TRUE(Profile(job, kProfileOptions) & kOptIndented);
  EXPECT_EQ(Profile(job, kProfileBorderPen), 2);
}

// Covers the header template and the page number's place in one session, ending with OK so that
// both reach the profile.
TEST_F(PageSetupTest, TextPageFieldMenuPositionsAndStore) {
  COutputBrowseNode* node = Output("Orders", 10);
  RunSheet(
      node,
      [&](CPageSetupSheet& sheet) {
        // The Text tab, reached as a user does (the sheet's tab bar).
        ASSERT_TRUE(sheet.SetActivePage(&sheet.Text()));
        CTextPage& page = sheet.Text();
        auto* element = static_cast<CComboBox*>(page.GetDlgItem(IDC_TEXT_ELEMENT));
        ASSERT_EQ(element->GetCount(), 4);
        // Top and bottom are closed to the element selected at first; they open below once the
        // page number is chosen.
        EXPECT_FALSE(Enabled(page.GetDlgItem(IDC_TEXT_TOP)));
        // Header: "%TitleDetails" checks its own entry and not the shorter one.
        element->Choose(1);
        EXPECT_EQ(sheet.Schematic().Highlight(), schematic::kHeader);
        // Thirteen characters and a blank, 14 in all, which is the caret position used below.
        page.SetDlgItemText(IDC_TEXT_TEMPLATE, "%TitleDetails ");
        // Menu commands are derived from a field's index in the table, so both indices are looked
        // up by full name. -1 means the name is absent and stops the test before it is used as an
        // index.
        int title = -1, details = -1;
        for (int i = 0; i < kTemplateFieldCount; ++i) {
          if (std::string(kTemplateFields[i].name) == "%Title") title = i;
          if (std::string(kTemplateFields[i].name) == "%TitleDetails") details = i;
        }
        ASSERT_GE(title, 0);
        ASSERT_GE(details, 0);
        for (const CTextPage::Field& f : page.FieldMenu()) {
          // "%Title" is a prefix of "%TitleDetails", so a plain substring search would wrongly
          // check this entry too.
          if (f.command == FieldMenuCommand(title)) {
            EXPECT_FALSE(f.checked);
          }
          if (f.command == FieldMenuCommand(details)) {
            EXPECT_TRUE(f.checked);
          }
        }
        // "&Title" inserts at the caret (the end); the checked field is removed.
        auto* edit = static_cast<CEdit*>(page.GetDlgItem(IDC_TEXT_TEMPLATE));
        edit->SetSel(14, 14);
        page.SendMessage(WM_COMMAND, NumberOf(FieldMenuCommand(title)), 0);
        EXPECT_EQ(page.GetDlgItemText(IDC_TEXT_TEMPLATE), "%TitleDetails %Title");
        // Only the 13 characters of the field go; the blank after it stays, hence the leading
        // space here and in the stored template.
        page.SendMessage(WM_COMMAND, NumberOf(FieldMenuCommand(details)), 0);
        EXPECT_EQ(page.GetDlgItemText(IDC_TEXT_TEMPLATE), " %Title");
        EXPECT_TRUE(Enabled(sheet.GetDlgItem(IDC_SETUP_RESTORE)));
        // The page number takes top or bottom.
        element->Choose(3);
        EXPECT_TRUE(Enabled(page.GetDlgItem(IDC_TEXT_TOP)));
        Click(page.GetDlgItem(IDC_TEXT_TOP));
        auto* align = static_cast<CComboBox*>(page.GetDlgItem(IDC_TEXT_ALIGNMENT));
        align->Choose(2);  // "Right"
        sheet.GetWidget()->grab().save("/tmp/page_setup_text.png");
        Click(sheet.GetDlgItem(IDC_SETUP_OK), QPoint(10, 5));
      },
      [&](CPrintJob* job) {
        ASSERT_NE(job, nullptr);
        RtmValue v;
        ASSERT_TRUE(job->GetProfileValue(kProfileHeaderTemplate, v));
        EXPECT_STREQ(v.AsText(), " %Title");
        // Vertical place and alignment share one number: top together with "Right" is expected as
        // 9.
        EXPECT_EQ(Profile(job, kProfilePageNoPosition), 0x08 | 1);
      });
}

// Follows one font choice from the controls to the spec string, the sheet's property and finally
// the profile.
TEST_F(PageSetupTest, FontsPageStoresTheSpecAndTheSheetAnswersItAtOnce) {
  using pm::platform::gdi::CatalogueFont;
  // A fixed catalogue makes the face list independent of the fonts installed on the machine. Arial
  // keeps the default type, and the search for a TrueType face below relies on it.
  CatalogueFont arial, system;
  arial.face = "Arial";
  system.face = "System";
  system.type = RASTER_FONTTYPE;
  auto previousFonts =
      pm::platform::gdi::SetFontCatalogue(std::make_shared<pm::platform::gdi::FixedFontCatalogue>(
          std::vector<CatalogueFont>{arial, system}));
  COutputBrowseNode* node = Output("Orders", 10);
  // Lives outside both callbacks: the first composes the expected spec, the second compares the
  // profile with it.
  std::string stored;
  RunSheet(
      node,
      [&](CPageSetupSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(&sheet.Fonts()));
        CFontPage& page = sheet.Fonts();
        auto* element = static_cast<CComboBox*>(page.GetDlgItem(IDC_FONT_ELEMENT));
        ASSERT_EQ(element->GetCount(), 4);
        element->Choose(2);  // headers and footers light together
        EXPECT_EQ(sheet.Schematic().Highlight(),
                  schematic::kHeader | schematic::kFooter | schematic::kPageNo);
        // Back to the title, whose font is the one changed and checked from here on.
        element->Choose(0);
        auto* faces = static_cast<CComboBox*>(page.GetDlgItem(IDC_FONT_FACE));
        int trueType = -1;
        // An entry's item data is its index in Families(), so the type is looked up through it and
        // not by the position in the list.
        for (int i = 0; i < faces->GetCount() && trueType < 0; ++i)
          if (page.Families()[faces->GetItemData(i)].type & TRUETYPE_FONTTYPE) trueType = i;
        ASSERT_GE(trueType, 0) << "the printer lists no TrueType face";
        faces->Choose(trueType);
        auto* sizes = static_cast<CComboBox*>(page.GetDlgItem(IDC_FONT_SIZE));
        ASSERT_EQ(sizes->GetCount(), 16);
        int twelve = -1;
        // The size is found by its item data, in whole points, so the test does not depend on
        // where 12 stands among the sixteen.
        for (int i = 0; i < sizes->GetCount(); ++i)
          if (sizes->GetItemData(i) == 12) twelve = i;
        sizes->Choose(twelve);
        // Bold and italic on (the stored title may be bold already).
        for (int id : {IDC_FONT_BOLD, IDC_FONT_ITALIC})
          if (!page.IsDlgButtonChecked(id)) Click(page.GetDlgItem(id));
        EXPECT_TRUE(page.IsDlgButtonChecked(IDC_FONT_BOLD) &&
                    page.IsDlgButtonChecked(IDC_FONT_ITALIC));
        std::string face;
        faces->GetLBText(trueType, face);
        // Face, size in tenths of a point and styles, joined by "^": 12 points become 120.
        stored = face + "^120^Bold^Italic";
        EXPECT_EQ(page.Current().spec, stored);
        RtmValue v;
        // The sheet already answers with the new font before OK is clicked.
        ASSERT_TRUE(sheet.GetProperty(kProfileTitleFont, v));
        EXPECT_EQ(std::string(v.AsText()), stored);
        EXPECT_NE(page.SampleFont(), nullptr);
        sheet.GetWidget()->grab().save("/tmp/page_setup_fonts.png");
        Click(sheet.GetDlgItem(IDC_SETUP_OK), QPoint(10, 5));
      },
      [&](CPrintJob* job) {
        ASSERT_NE(job, nullptr);
        RtmValue v;
        ASSERT_TRUE(job->GetProfileValue(kProfileTitleFont, v));
        EXPECT_EQ(std::string(v.AsText()), stored);
      });
  // The catalogue is global, so the previous one goes back for the tests that follow.
  pm::platform::gdi::SetFontCatalogue(previousFonts);
}

// A stored face the printer does not list selects no face and no size, but
// the description still names the stored face and size; a raster face lists
// only the heights the printer enumerates (cell height less internal
// leading), and a face change keeps the nearest of them.
TEST_F(PageSetupTest, FontsPageUnlistedStoredFaceAndRasterHeights) {
  using pm::platform::gdi::CatalogueFont;
  CatalogueFont arial, system;
  arial.face = "Arial";
  system.face = "System";
  system.type = RASTER_FONTTYPE;
  auto previousFonts =
      pm::platform::gdi::SetFontCatalogue(std::make_shared<pm::platform::gdi::FixedFontCatalogue>(
          std::vector<CatalogueFont>{arial, system}));
  COutputBrowseNode* node = Output("Orders", 10);
  RunSheet(
      node,
      [&](CPageSetupSheet& sheet) {
        ASSERT_NE(sheet.Job(), nullptr);
        // Written straight into the job, without the page's knowledge; the page has to load its
        // settings again and then show them before its controls reflect this face.
        ASSERT_TRUE(sheet.Job()->SetProfileValue(kProfileTitleFont,
                                                 RtmValue::Text("Nowhere Sans^140^Bold")));
        ASSERT_TRUE(sheet.SetActivePage(&sheet.Fonts()));
        CFontPage& page = sheet.Fonts();
        page.LoadSettings();
        page.ShowSettings();
        auto* element = static_cast<CComboBox*>(page.GetDlgItem(IDC_FONT_ELEMENT));
        element->Choose(0);
        auto* faces = static_cast<CComboBox*>(page.GetDlgItem(IDC_FONT_FACE));
        auto* sizes = static_cast<CComboBox*>(page.GetDlgItem(IDC_FONT_SIZE));
        EXPECT_EQ(faces->GetCurSel(), -1);
        // The sizes belong to the selected face, so without a face the list is empty.
        EXPECT_EQ(sizes->GetCount(), 0);
        // The description comes from the stored spec and not from the lists: 140 tenths read as 14
        // pt.
        EXPECT_EQ(page.GetDlgItem(IDC_FONT_DESCRIPTION)->GetWindowText(),
                  "Nowhere Sans 14 pt Bold");
        sheet.GetWidget()->grab().save("/tmp/page_setup_fonts_unlisted.png");
        // The raster face: its enumerated heights only.
        int raster = -1;
        for (int i = 0; i < faces->GetCount() && raster < 0; ++i)
          if (!(page.Families()[faces->GetItemData(i)].type & TRUETYPE_FONTTYPE)) raster = i;
        ASSERT_GE(raster, 0);
        faces->Choose(raster);
        const auto& heights = page.Families()[faces->GetItemData(raster)].heights;
        ASSERT_FALSE(heights.empty());
        ASSERT_EQ(sizes->GetCount(), static_cast<int>(heights.size()));
        // The list mirrors the enumerated heights one for one and in the same order.
        for (int i = 0; i < sizes->GetCount(); ++i)
          EXPECT_EQ(static_cast<int>(sizes->GetItemData(i)), heights[static_cast<size_t>(i)]);
        // No size was selected before (the face was not listed): the nearest
        // to the default 10 points is chosen and stored.
        EXPECT_GE(sizes->GetCurSel(), 0);
        std::string face;
        faces->GetLBText(raster, face);
        // rfind with start 0 matches only at the beginning, so this requires the spec to start
        // with the new face followed by the separator.
        EXPECT_EQ(page.Current().spec.rfind(face + "^", 0), 0u) << page.Current().spec;
        // Cancel ends the sheet, so the second callback has no stored value to check.
        Click(sheet.GetDlgItem(IDC_SETUP_CANCEL), QPoint(10, 5));
      },
      [&](CPrintJob*) {});
  pm::platform::gdi::SetFontCatalogue(previousFonts);
}

}  // namespace
