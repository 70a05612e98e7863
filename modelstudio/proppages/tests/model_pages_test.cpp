// The model's pages, the page setup and header/footer pages and the
// Auto-Save Setup dialog, driven offscreen as a user does.
#include <QApplication>
#include <string>

#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/proppages/auto_save_dlg.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/header_footer_pages.h"
#include "modelstudio/proppages/model_pages.h"
#include "modelstudio/proppages/model_pages_install.h"
#include "modelstudio/proppages/page_setup_pages.h"
#include "modelstudio/proppages/tests/page_test_support.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/geometry/startup.h"

using namespace pm::test;

namespace {

class ModelPagesTest : public PageTest {
 protected:
  // The edit loses the focus, as tabbing away does.
  static void Leave(CWnd& page, int id) {
    // SendMessage returns after the page has handled the notification, so a test can read the
    // edits on the next line. The control id goes in the low word of wParam and the notification
    // code in the high word. The id must name a control of the page, since the looked-up pointer
    // is used at once.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
  }
  static int Combo(CWnd& page, int id) {
    return static_cast<CComboBox*>(page.GetDlgItem(id))->GetCurSel();
  }
  static std::string ComboText(CWnd& page, int id) {
    auto* combo = static_cast<CComboBox*>(page.GetDlgItem(id));
    std::string text;
    // GetCurSel is negative when nothing is selected. The text then stays empty instead of being
    // asked for at a bad index.
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    return text;
  }
};

// A model wrapper that counts its display updates.
class CountingModelWrapper : public Fake<>, public XVModel {
 public:
  explicit CountingModelWrapper(sModel* model) : XVModel(model) {}
  // Counts the calls and draws nothing, so a test can say exactly how often a store refreshes the
  // display.
  void UpdateDisplay() override { ++updates; }
  int updates = 0;
};

}  // namespace

TEST_F(ModelPagesTest, GeneralPageRefusesAnEmptyNameAndFillsInitials) {
  sModel* model = NewModel();
  XVModelWrapper wrapper(model, nullptr);
  CXVModelGeneralPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  // The answer is queued before the sheet runs, because the first OK below, with an empty name,
  // brings up a message box.
  box_->Answer(IDOK);
  bool focusInName = false;
  std::string initials, kept;
  RunSheet(sheet, 0, [&](QDialog& d) {
    Retype(page, CXVModelGeneralPropPage::IDC_NAME_EDIT, "");
    Retype(page, CXVModelGeneralPropPage::IDC_INITIALS, "");
    Retype(page, CXVModelGeneralPropPage::IDC_AUTHOR, "Ann Lee Smith");
    // Leaving the author edit fills empty initials from the first letters of the words, "Ann Lee
    // Smith" giving "ALS". That is why the initials are emptied first. The second Leave below
    // finds "AX" already there and must not replace it.
    Leave(page, CXVModelGeneralPropPage::IDC_AUTHOR);
    initials = EditOf(page, CXVModelGeneralPropPage::IDC_INITIALS).GetText();
    Retype(page, CXVModelGeneralPropPage::IDC_INITIALS, "AX");
    Leave(page, CXVModelGeneralPropPage::IDC_AUTHOR);
    kept = EditOf(page, CXVModelGeneralPropPage::IDC_INITIALS).GetText();
    GrabToPng(d, "model_general_page_542.png");
    // This OK is refused for the empty name, so the sheet stays up. The focus must be read before
    // the name is typed in and the second OK closes the sheet.
    ButtonOf(sheet, IDOK).Click();
    focusInName = ::GetFocus() == page.GetDlgItem(CXVModelGeneralPropPage::IDC_NAME_EDIT)->m_hWnd;
    Retype(page, CXVModelGeneralPropPage::IDC_NAME_EDIT, "Orders");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(initials, "ALS");
  EXPECT_EQ(kept, "AX");
  // An assert, not an expect: the next lines index the first call and need it to exist.
  ASSERT_FALSE(box_->Calls().empty());
  EXPECT_EQ(box_->Calls()[0].stringId, 13142u);
  // Bits 4 to 7 of a message box type hold the icon. The mask drops the button flags, so the icon
  // is compared by itself.
  EXPECT_EQ(box_->Calls()[0].type & 0xF0, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(focusInName);
  std::string name, stored;
  // The values are read back from the model through new wrappers, so they show what the store
  // wrote and not what the page still holds.
  XVModel(model).GetName(name);
  XVModel(model).GetAuthorInitials(stored);
  EXPECT_EQ(name, "Orders");
  EXPECT_EQ(stored, "AX");
}

TEST_F(ModelPagesTest, AbcUnitsOfNewModelsShowTheDefaultsAndKeepThePlacement) {
  XVNewModelWrapper wrapper;
  // An XVModel without a model works on the same defaults that the new-model wrapper offers to the
  // page, so setting them here decides what the page opens with.
  XVModel defaults;
  defaults.SetCurrencySymbol("$");
  defaults.SetCurrencyPlacement(2);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Page and sheet are made anew in both rounds, so the second round has to load what the first
    // one stored.
    CXVModelABCUnitsPropPage page;
    CXVPropertySheet sheet(&wrapper, 14133, 34000);
    sheet.AddObjectPage(&page);
    std::string diagrams, reports, placement;
    RunSheet(sheet, 0, [&](QDialog& d) {
      diagrams = EditOf(page, CXVModelABCUnitsPropPage::IDC_DGR_DECIMALS).GetText();
      reports = EditOf(page, CXVModelABCUnitsPropPage::IDC_RPT_DECIMALS).GetText();
      placement = ComboText(page, CXVModelABCUnitsPropPage::IDC_PLACEMENT);
      if (round == 0) {
        GrabToPng(d, "model_abc_units_page_546.png");
        // Choose counts from zero while the stored placement counts from one. Index 3 is stored as
        // 4, and the second round shows it as "1 $".
        static_cast<CComboBox*>(page.GetDlgItem(CXVModelABCUnitsPropPage::IDC_PLACEMENT))
            ->Choose(3);
        ButtonOf(sheet, IDOK).Click();
      } else {
        // Cancel stores nothing, so the profile value checked after the loop is still the one from
        // the first round.
        ButtonOf(sheet, IDCANCEL).Click();
      }
    });
    EXPECT_EQ(diagrams, "0");
    EXPECT_EQ(reports, "2");
    EXPECT_EQ(placement, round == 0 ? "$ 1" : "1 $");
  }
  EXPECT_EQ(GetDefaultSectProfileInt("currplace", 0), 4);
}

TEST_F(ModelPagesTest, DisplayStoreUpdatesTheDisplayOnceAfterTheSettings) {
  sModel* model = NewModel();
  CountingModelWrapper wrapper(model);
  CXVModelDisplayPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  bool unitsEnabled = true;
  RunSheet(sheet, 0, [&](QDialog& d) {
    // Clicked only when checked, so the box ends up off whatever the model starts with. The unit
    // control depends on it and must then be disabled.
    if (ButtonOf(page, CXVModelDisplayPropPage::IDC_ABC_DATA).GetCheck() == BST_CHECKED) {
      ButtonOf(page, CXVModelDisplayPropPage::IDC_ABC_DATA).Click();
    }
    unitsEnabled = Enabled(page, CXVModelDisplayPropPage::IDC_ABC_UNIT);
    // Toggling the shadows gives the page a change to store even if the ABC data was already off.
    ButtonOf(page, CXVModelDisplayPropPage::IDC_SHADOWS).Click();
    GrabToPng(d, "model_display_page_544.png");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_FALSE(unitsEnabled);
  // The page's store and the sheet's accept each update the display once.
  EXPECT_EQ(wrapper.updates, 2);
  // Stored directly, without the sheet's accept, the page adds one update, from 2 to 3. This
  // separates the page's share from the sheet's.
  EXPECT_TRUE(page.StoreObject(&wrapper, &sheet));
  EXPECT_EQ(wrapper.updates, 3);
  EXPECT_FALSE(XVModel(model).GetShowABCData());
}

TEST_F(ModelPagesTest, NumberingKeepsDotsForADiagramOfTenBoxes) {
  sModel* model = NewModel();
  const int top = TopActivity(model);
  const int d = NewDiagram(model, top, 0);
  // Ten boxes in a row, at x = 100, 220 and so on up to 1180. The count matters to the test,
  // because the page is asked below for numbers without dots on this diagram.
  for (int i = 0; i < 10; ++i) Box(model, d, Rec(model, "Step"), true, 100 + 120 * i, 100);
  XVModelWrapper wrapper(model, nullptr);
  CXVModelPresentationPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  RunSheet(sheet, 0, [&](QDialog& dlg) {
    ButtonOf(page, CXVModelPresentationPropPage::IDC_DGR_NUMBERING).Click();  // no dots
    GrabToPng(dlg, "model_numbering_page_543.png");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(XVModel(model).GetDiagramNumberingConvention(), 1);
}

TEST_F(ModelPagesTest, LayoutStoresNoSortingWithoutAutomaticSpacing) {
  XVNewModelWrapper wrapper;
  XVModel defaults;
  // Both settings start on, so the click below really turns the spacing off and the sorting has a
  // value to lose.
  defaults.SetAutoSpaceArrows(TRUE);
  defaults.SetSortArrows(TRUE);
  CXVModelLayoutPropPage page;
  CXVPropertySheet sheet(&wrapper, 14133, 34000);
  sheet.AddObjectPage(&page);
  bool sortEnabled = true;
  RunSheet(sheet, 0, [&](QDialog&) {
    // Turning the spacing off disables the sort box. The store then writes the sorting as off,
    // although the sort box itself was not clicked.
    ButtonOf(page, CXVModelLayoutPropPage::IDC_AUTO_SPACE).Click();
    sortEnabled = Enabled(page, CXVModelLayoutPropPage::IDC_SORT);
    ButtonOf(page, CXVModelLayoutPropPage::IDC_BREAK).Click();
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_FALSE(sortEnabled);
  EXPECT_FALSE(defaults.GetSortArrows());
  EXPECT_EQ(defaults.GetArrowBreak(), 1);
}

TEST_F(ModelPagesTest, NewModelHeaderFooterShowsTheDefaultFieldsAndStoresThemBack) {
  XVNewModelWrapper wrapper;
  CNewModelHdrFtrPPage page;
  CXVPropertySheet sheet(&wrapper, 14133, 34000);
  sheet.AddObjectPage(&page);
  std::vector<std::string> shown;
  RunSheet(sheet, 0, [&](QDialog& d) {
    // The six combos have consecutive ids from 56400, in the order in which the fields are stored.
    for (int slot = 0; slot < 6; ++slot) shown.push_back(ComboText(page, 56400 + slot));
    GrabToPng(d, "header_footer_page_564.png");
    // Marks the page as modified without touching a field, so OK stores the same fields that were
    // shown.
    page.OnDataChanged();
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"Project Name", "(none)", "Model Name", "Diagram Name",
                                             "(none)", "Date & Time"}));
  // One number for each slot, in slot order, with 0 for "(none)". Read against the texts above, 2
  // is "Project Name", 1 "Model Name", 3 "Diagram Name" and 8 "Date & Time".
  EXPECT_EQ(GetDefaultSectProfileString("HdrFootFields", ""), "2 0 1 3 0 8");
}

TEST_F(ModelPagesTest, PageSetupInMillimetresLeavesUntouchedEditsAlone) {
  // A4 across, in millimetres: 1109 shows "282", which would read back 1110.
  WriteDefaultSectProfileInt("inchormm", 1);
  g_skoffx = 0;
  g_skoffy = 0;
  // Sizes are kept in hundredths of an inch. 1109 is 281.7 mm and shows as "282", while 282 mm
  // would come back as 1110.2. One needless round trip would therefore change the stored width.
  g_skwdt = 1109;
  g_skhgt = 767;
  g_aawdt = 1109;
  g_aahgt = 767;
  g_idefkit = 0;
  g_ideftitle = 0;
  XVNewModelWrapper wrapper;
  CNewModelPageSetup page;
  CXVPropertySheet sheet(&wrapper, 14133, 34000);
  sheet.AddObjectPage(&page);
  bool a4 = false;
  std::string width;
  RunSheet(sheet, 0, [&](QDialog& d) {
    // Each edit loses the focus with nothing typed. The page must not convert the rounded text
    // back on the way out, or the width would become 1110 and the sheet would no longer match A4.
    for (int id = 56300; id <= 56305; ++id) Leave(page, id);
    a4 = ButtonOf(page, 56309).GetCheck() == BST_CHECKED;
    width = EditOf(page, 56302).GetText();
    GrabToPng(d, "page_setup_563.png");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_TRUE(a4);
  EXPECT_EQ(width, "282");
  EXPECT_EQ(g_skwdt, 1109);
}

TEST_F(ModelPagesTest, PageSetupTypingKeepsDigitsAndTheKitHeaderFillsTheSheet) {
  // 0 opens the page in inches, so the later click on the millimetre button is a real change. OK
  // then stores 1.
  WriteDefaultSectProfileInt("inchormm", 0);
  g_skoffx = 0;
  g_skoffy = 0;
  g_skwdt = 1040;
  g_skhgt = 790;
  g_aawdt = 1040;
  g_aahgt = 790;
  g_idefkit = 0;
  g_ideftitle = 0;
  XVNewModelWrapper wrapper;
  CNewModelPageSetup page;
  CXVPropertySheet sheet(&wrapper, 14133, 34000);
  sheet.AddObjectPage(&page);
  std::string typed, afterMm;
  int caretStart = -1, caretEnd = -1;
  bool custom = false;
  RunSheet(sheet, 0, [&](QDialog&) {
    Retype(page, 56300, "12");
    // An empty selection between the two digits. A refused letter must leave both the text "12"
    // and the caret at 1, whereas a rewrite of the whole text could move the caret.
    EditOf(page, 56300).SetSel(1, 1);
    TypeInto(*page.GetDlgItem(56300), "x");
    typed = EditOf(page, 56300).GetText();
    EditOf(page, 56300).GetSel(caretStart, caretEnd);
    // The offset goes back to 0 and is taken over by Leave before the header is switched on, so
    // the numbers checked below start from the full sheet.
    Retype(page, 56300, "0");
    Leave(page, 56300);
    ButtonOf(page, CXVBasePageSetup::IDC_HEADER).Click();
    ButtonOf(page, CXVBasePageSetup::IDC_MM).Click();
    custom = ButtonOf(page, pm::proppages::kCustomSheet).GetCheck() == BST_CHECKED;
    // The width is now shown in millimetres: 1040 hundredths of an inch are 264.16 mm, shown as
    // "264".
    afterMm = EditOf(page, 56302).GetText();
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(typed, "12");
  EXPECT_EQ(caretEnd, 1);
  EXPECT_TRUE(custom);
  EXPECT_EQ(afterMm, "264");
  EXPECT_EQ(g_idefkit, 1);
  // The header takes a strip of 88 from the top. The vertical offset becomes 88 and the height
  // shrinks by the same amount, 790 - 88 = 702.
  EXPECT_EQ(g_skoffy, 88);
  EXPECT_EQ(g_aahgt, 702);
  EXPECT_EQ(GetDefaultSectProfileInt("inchormm", 0), 1);
}

TEST_F(ModelPagesTest, AutoSaveDialogKeepsOutOfRangeValuesOpen) {
  struct Case {
    const char* minutes;
    const char* queue;
    bool closes;
  };
  // 100 minutes and a queue of 0 are each refused, with the other value valid, so each case tests
  // one limit. Zero minutes is a valid entry.
  for (const Case& c : {Case{"100", "5", false}, Case{"10", "0", false}, Case{"0", "3", true}}) {
    SCOPED_TRACE(c.minutes);
    // An answer is queued only for the cases that show a message, so none is left over for the
    // case that closes.
    if (!c.closes) box_->Answer(IDOK);  // the range message
    CAutoSaveDlg dialog(nullptr, 10, 5, CAutoSaveDlg::kQueue);
    bool stillOpen = false;
    // The driver must be set before DoModal, which does not return until the dialog closes. It may
    // capture the locals by reference because it runs while they are alive.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      Retype(dialog, CAutoSaveDlg::IDC_MINUTES, c.minutes);
      Retype(dialog, CAutoSaveDlg::IDC_QUEUE_COUNT, c.queue);
      ButtonOf(dialog, IDOK).Click();
      stillOpen = d.isVisible();
      // A refused dialog has to be cancelled here, or DoModal would not return.
      if (stillOpen) ButtonOf(dialog, IDCANCEL).Click();
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(result == IDOK, c.closes);
    EXPECT_EQ(stillOpen, !c.closes);
  }
  EXPECT_TRUE(box_->Errors().empty());
  // One message for each of the two refused cases and none for the accepted one.
  EXPECT_EQ(box_->Calls().size(), 2u);
}

TEST_F(ModelPagesTest, AutoSaveSetupThroughTheFrameCallTableLowersTheNextCopy) {
  pm::proppages::InstallModelPages();
  // Ten copies with number 7 next. Lowering the queue to 3 must bring that number into the new
  // range.
  g_queuemod = 10;
  g_queuenext = 7;
  int queue = 10, minutes = 5, mode = CAutoSaveDlg::kSaveAs;
  bool queueEditable = true;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    // The dialog object is made inside RunAutoSaveSetupDialog, so the driver gets at it through
    // the Qt dialog it is handed.
    queueEditable = Enabled(*CWnd::FromOwnWidget(&d), CAutoSaveDlg::IDC_QUEUE_COUNT);
    // The dialog opens in save-as mode with the queue count disabled. Queue mode has to be chosen
    // before a count can be typed.
    ButtonOf(*CWnd::FromOwnWidget(&d), CAutoSaveDlg::IDC_QUEUE).Click();
    Retype(*CWnd::FromOwnWidget(&d), CAutoSaveDlg::IDC_QUEUE_COUNT, "3");
    Retype(*CWnd::FromOwnWidget(&d), CAutoSaveDlg::IDC_MINUTES, "0");
    GrabToPng(d, "auto_save_455.png");
    ButtonOf(*CWnd::FromOwnWidget(&d), IDOK).Click();
  });
  // The three values go in as the dialog's start values and come back changed after OK.
  ASSERT_EQ(pm::proppages::RunAutoSaveSetupDialog(&queue, &minutes, &mode), IDOK);
  EXPECT_FALSE(queueEditable);
  EXPECT_EQ(queue, 3);
  EXPECT_EQ(minutes, 0);
  EXPECT_EQ(mode, CAutoSaveDlg::kQueue);
  pm::shell::ApplyAutosaveSetup(nullptr, queue, minutes, mode);
  // 7 does not fit a queue of 3 and becomes the last number, 3 - 1 = 2. It is not wrapped round,
  // which would give 7 mod 3 = 1.
  EXPECT_EQ(g_queuenext, 2);
  pm::proppages::ResetPageFactory();
}

TEST_F(ModelPagesTest, TheFactoryMakesEachSourceOfPageSetupAndHeaderFooter) {
  // Reset before installing, so the test does not depend on what an earlier one left in the
  // factory.
  pm::proppages::ResetPageFactory();
  pm::proppages::InstallModelPages();
  using pm::proppages::MakePage;
  // The optional third argument picks the source: left out it gives the current page, 1 the new
  // diagram's and 2 the new model's. The made page lives until the end of the statement, so the
  // cast pointer may be compared but not kept.
  EXPECT_NE(dynamic_cast<CCurrentPageSetup*>(MakePage(563, 14417).get()), nullptr);
  EXPECT_NE(dynamic_cast<CNewDiagramPageSetup*>(MakePage(563, 14417, 1).get()), nullptr);
  EXPECT_NE(dynamic_cast<CNewModelPageSetup*>(MakePage(563, 14417, 2).get()), nullptr);
  EXPECT_NE(dynamic_cast<CCurrentHdrFtrPPage*>(MakePage(564, 0).get()), nullptr);
  EXPECT_NE(dynamic_cast<CNewModelHdrFtrPPage*>(MakePage(564, 0, 2).get()), nullptr);
  for (UINT id : {541u, 542u, 543u, 544u, 545u, 546u}) {
    SCOPED_TRACE(id);
    auto page = MakePage(id, 0);
    // Stops here on a missing page, because the next line calls into it.
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsPage(id));
  }
  pm::proppages::ResetPageFactory();
}

TEST_F(ModelPagesTest, NumberingMovesTheNextUowNumberPastUsedOnes) {
  sModel* model = NewModel(kMethIdef3);
  const int top = TopActivity(model);
  const int d = NewDiagram(model, top, 0, kDiagDecomposition, 0, kMethIdef3);
  for (int number : {5, 6}) {
    const int box = Box(model, d, Rec(model, "Unit"), true, 100 + 150 * number, 100);
    // The numbers are written straight into the model's box records, so 5 and 6 are taken before
    // the page opens.
    model->dgrs[d].page->dabs[box].boxnum = number;
  }
  XVModelWrapper wrapper(model, nullptr);
  CXVModelPresentationPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  RunSheet(sheet, 0, [&](QDialog&) {
    // The typed 5 is taken and so is 6, so the store moves on to 7, the first free number.
    Retype(page, CXVModelPresentationPropPage::IDC_NEXT_UOW, "5");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(XVModel(model).GetNextUOWNumber(), 7);
}
