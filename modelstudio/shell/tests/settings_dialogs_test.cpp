// The model's Draw Style page in a property sheet and the Preferences
// dialog, driven offscreen through the dialog driver.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/model_draw_style_page.h"
#include "modelstudio/shell/preferences_dialog.h"
#include "modelstudio/shell/shell_install.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"
#include "uiresources/uiresources.h"

namespace {

// Opens the Draw Style page and the Preferences dialog modally, clicks their controls and checks
// what ends up in the model, the globals, the settings object and the profile. A callback given to
// SetDialogDriver before the modal call acts while the dialog is open and has to close it, or the
// call would not return. Repaints and chart layouts go to recording hosts that append to the two
// lists here. Much of this state is global, so the fixture resets it around each test, and tests
// that start from a particular value set it first.
std::vector<HWND> g_repainted;
std::vector<_sCww*> g_laidOut;

// The diagram windows repainted and the charts laid out by the dialogs.
class RecordingWindows : public pm::shell::NoMainWindow {
 public:
  void invalidateWindow(HWND hwnd, bool) override { g_repainted.push_back(hwnd); }
};
class RecordingLayout : public pm::shell::NodeTreeLayoutHost {
 public:
  void layoutNodeTree(_sCww* ww) override { g_laidOut.push_back(ww); }
};

// Holds the resource handle, the settings object and a model made on demand. The recording hosts
// are members, so they live as long as they are installed.
class SettingsDialogsTest : public ::testing::Test {
 protected:
  SettingsDialogsTest() : resources_(GetRC_Handle()) {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    pm::shell::ResetXVModelState();
    g_repainted.clear();
    g_laidOut.clear();
    pm::shell::SetMainWindowHost(&windows_);
    pm::shell::SetNodeTreeLayoutHost(&layout_);
    // Set after the reset so that each test starts from a known delimiter; tests compare against
    // it to see whether a change was noticed.
    gs_OrgBoxDelimiter = pm::procdata::DupText(" -- ");
  }
  ~SettingsDialogsTest() override {
    // The driver is a lambda that captures the test's local variables by reference, and those are
    // already gone here.
    pm::platform::ui::SetDialogDriver(nullptr);
    // One test points this at a window record on its own stack, so it is cleared before the model
    // is freed.
    g_cww = nullptr;
    if (model_) free_model(model_);
    pm::shell::ResetXVModelState();
    pm::procdata::ResetProcData();
  }

  // Creates the model on first use and returns the same one afterwards; the destructor frees it.
  // The trailing carriage return in the name lets the page test show that it is stripped for
  // display.
  sModel* Model() {
    if (!model_) {
      model_ = new_bare_model(1);
      farzfree(model_->name);
      model_->name = pm::procdata::DupText("Plant\r");
    }
    return model_;
  }

  // Runs the preferences dialog with `drive` acting on it, then presses
  // the button `press`.
  INT_PTR RunPreferences(const std::function<void(CPreferencesDialog&)>& drive, int press = IDOK) {
    // The driver receives the Qt dialog, while `drive` gets this object, whose control ids the
    // tests use.
    CPreferencesDialog dialog(nullptr, &settings_);
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (grab_) Grab(d, "preferences.png");
      drive(dialog);
      // Pressed after `drive` returns, so `drive` must leave the dialog open. A failed assertion
      // in `drive` leaves only that lambda, so the button is still pressed and DoModal still
      // returns.
      static_cast<CButton*>(dialog.GetDlgItem(press))->Click();
    });
    return dialog.DoModal();
  }

  // The cast is unchecked, so the id must belong to a button.
  static CButton* Button(CDialog& d, int id) { return static_cast<CButton*>(d.GetDlgItem(id)); }

  // The dialog as a picture (PM_SCREENSHOT_DIR keeps it).
  void Grab(QDialog& d, const char* name) {
    const QImage image = d.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Without the variable the picture goes to the test temp directory, which already ends in a
    // separator; that is why only the other branch adds a slash.
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::string path =
        (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    RecordProperty("screenshot", path);
  }

  // Declared first so that the resource handle is in place before the other members and the
  // constructor body.
  pm::platform::ScopedResourceHandle resources_;
  pm::shell::CArdel2Settings settings_;
  sModel* model_ = nullptr;
  // ResetXVModelState puts the default hosts back.
  RecordingWindows windows_;
  RecordingLayout layout_;
  bool grab_ = false;
};

// --- Draw Style page ---

TEST_F(SettingsDialogsTest, DrawStyleLoadsShapeAndBitmapWithNameAndAbcAndStoresItBack) {
  XVModelWrapper wrapper(Model(), nullptr);
  // 0x2B holds 3 in its low three bits, which selects 46302 + 3 = 46305. The bits 0x08 and 0x20
  // are set and 0x10 is clear, matching 46311 and 46313 checked and 46312 not.
  model_->pgflags = 0x2B;
  model_->pgflags4 = 3;
  CModelDrawStylePropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  // Shows that the driver ran; otherwise the checks inside it would be skipped without a failure.
  bool shown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    shown = true;
    Grab(d, "draw_style_page.png");
    EXPECT_EQ(page.GetCaption(), "Draw Style");
    EXPECT_EQ(page.GetDlgItemText(46301), "Plant") << "the name without its carriage return";
    EXPECT_EQ(page.GetDlgItemText(46300), "Model Name:");
    for (int id = 46302; id <= 46306; ++id)
      EXPECT_EQ(page.IsDlgButtonChecked(id), id == 46305 ? 1u : 0u) << id;
    for (int id = 46307; id <= 46310; ++id)
      EXPECT_EQ(page.IsDlgButtonChecked(id), id == 46310 ? 1u : 0u)
          << "a stored 3 shows as Defer To Diagram: " << id;
    EXPECT_EQ(page.IsDlgButtonChecked(46311), 1u);
    EXPECT_EQ(page.IsDlgButtonChecked(46312), 0u);
    EXPECT_EQ(page.IsDlgButtonChecked(46313), 1u);
    // Filling the controls must not count as an edit, since a modified page is stored on OK.
    EXPECT_FALSE(page.IsModified());
    Button(page, 46310)->Click();  // the checked one again: nothing else changes
    // The click marks the page modified although the selection stays the same, and that is enough
    // for OK to write the style back.
    EXPECT_TRUE(page.IsModified());
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(sheet.RunModal(0), IDOK);
  EXPECT_TRUE(shown);
  EXPECT_EQ(model_->pgflags, 0x2B);
  // The fourth button, 46310, shows a stored 3 but is written as 4, so a stored page changes this
  // value without any visible change.
  EXPECT_EQ(model_->pgflags4, 4) << "Defer To Diagram is stored as 4";
}

TEST_F(SettingsDialogsTest, DrawStyleStoresTheCheckedButtonsAndBoxes) {
  XVModelWrapper wrapper(Model(), nullptr);
  model_->pgflags = 0x00;
  model_->pgflags4 = 0;
  CModelDrawStylePropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    Button(page, 46306)->Click();
    Button(page, 46309)->Click();
    Button(page, 46312)->Click();
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(sheet.RunModal(0), IDOK);
  // 46306 is the fifth style button and gives 4, and 46312 adds 0x10, which makes 0x14.
  EXPECT_EQ(model_->pgflags, 0x14);
  // 46309 - 46307 = 2; the other three buttons store their position counted from 0.
  EXPECT_EQ(model_->pgflags4, 2);
}

// OK on an untouched page stores nothing, so a model whose stored style the
// page would write back in another form keeps it.
TEST_F(SettingsDialogsTest, DrawStyleUntouchedStoresNothing) {
  XVModelWrapper wrapper(Model(), nullptr);
  model_->pgflags = 0x2B;
  model_->pgflags4 = 3;
  CModelDrawStylePropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  pm::platform::ui::SetDialogDriver([&](QDialog&) { sheet.PressButton(PSBTN_OK); });
  EXPECT_EQ(sheet.RunModal(0), IDOK);
  // The same start values as in the first test, where a click turned this 3 into 4. Here the page
  // was never modified, so the 3 survives.
  EXPECT_EQ(model_->pgflags4, 3);
}

TEST_F(SettingsDialogsTest, DrawStyleWithoutTheStylePropertyLoadsNothingAndRefusesToStore) {
  XVNewModelWrapper defaults;
  CModelDrawStylePropPage page;
  // A marker value: finding it unchanged after LoadObject shows that the load wrote nothing.
  page.m_nDiagramStyle = 2;
  page.LoadObject(&defaults);
  EXPECT_EQ(page.m_nDiagramStyle, 2);
  EXPECT_FALSE(page.StoreObject(&defaults, nullptr));
  XVModelWrapper noModel(nullptr, nullptr);
  EXPECT_FALSE(noModel.SetDiagramDrawStyle(1)) << "the model wrapper keeps nothing without a model";
  EXPECT_EQ(noModel.GetModelDrawStyle(), 0);
}

// --- Preferences ---

TEST_F(SettingsDialogsTest, PreferencesShowsTheSettingsAndDisablesTheDialectForStandardIdl) {
  // 66 is 64 for standard IDL plus dialect 2. The list counts from 0, so dialect 2 is entry 1.
  g_metawiz = 66;
  // 5 is 1 + 4, so 38206 and 38208 are checked and 38207, which stands for 2, is not.
  g_idloutflgs = 5;
  settings_.m_bDisplayUOWProp = 1;
  settings_.m_bShowUDPMarker = 0;
  settings_.m_bShowJunctionNumbers = 1;
  settings_.m_bUseModelColors = 0;
  WriteDefaultSectProfileInt("winsonload", 1);
  grab_ = true;
  const INT_PTR result = RunPreferences(
      [&](CPreferencesDialog& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(38204));
        // An assertion, because the entries are read by index right after it.
        ASSERT_EQ(combo->GetCount(), 3);
        std::string text;
        combo->GetLBText(0, text);
        EXPECT_EQ(text, "AIOwin");
        EXPECT_EQ(combo->GetCurSel(), 1) << "Meta stays selected";
        EXPECT_FALSE(combo->IsWindowEnabled());
        EXPECT_EQ(d.IsDlgButtonChecked(38202), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(38200), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(38201), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(38209), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(38210), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(38211), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(38206), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(38207), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(38208), 1u);
        EXPECT_EQ(d.GetDlgItemText(38212), " -- ");
        // The list follows the two radio buttons at once, while the dialog is open, and not only
        // on OK.
        Button(d, 38203)->Click();
        EXPECT_TRUE(combo->IsWindowEnabled());
        Button(d, 38202)->Click();
        EXPECT_FALSE(combo->IsWindowEnabled());
      },
      IDCANCEL);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(g_metawiz, 66) << "Cancel changes nothing";
}

TEST_F(SettingsDialogsTest, StandardIdlAfterMetaKeepsTheDialectBits) {
  // Without the 64 the dialect applies, so 38203 is checked and the list is enabled.
  g_metawiz = 2;
  RunPreferences([&](CPreferencesDialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(38203), 1u);
    EXPECT_TRUE(d.GetDlgItem(38204)->IsWindowEnabled());
    Button(d, 38202)->Click();
  });
  // 2 + 64 = 66: the dialect stays in the low bits, so switching back later finds it again.
  EXPECT_EQ(g_metawiz, 66);
  RunPreferences([&](CPreferencesDialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(38202), 1u);
    EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(38204))->GetCurSel(), 1);
    Button(d, 38203)->Click();
    // Entry 2 is dialect 3, and leaving standard IDL drops the 64, so exactly 3 is stored.
    static_cast<CComboBox*>(d.GetDlgItem(38204))->Choose(2);
  });
  EXPECT_EQ(g_metawiz, 3) << "non-standard: the dialect number alone";
}

TEST_F(SettingsDialogsTest, OkWritesProfileAndApplicationSettingsAndRebuildsExportBits) {
  g_metawiz = 64;
  g_idloutflgs = 0;
  RunPreferences([&](CPreferencesDialog& d) {
    // A click flips a box from its loaded state, so the results depend on the starting values: a
    // setting that was on ends at 0.
    for (int id : {38200, 38201, 38205, 38207, 38208, 38209}) Button(d, id)->Click();
  });
  EXPECT_EQ(GetDefaultSectProfileInt("winsonload", -1), 1);
  EXPECT_EQ(GetDefaultSectProfileInt("idlsort", -1), 1);
  // The bits started at 0, and 38207 and 38208 add 2 + 4.
  EXPECT_EQ(g_idloutflgs, 6);
  EXPECT_EQ(settings_.m_bDisplayUOWProp, 1);
  EXPECT_EQ(settings_.m_bUseModelColors, 0) << "the box was checked and got cleared";
  EXPECT_EQ(settings_.m_bShowUDPMarker, 1);
  EXPECT_STREQ(gs_OrgBoxDelimiter, " -- ");
  // The fallback text comes back only if the key was never written.
  EXPECT_EQ(GetDefaultSectProfileString("OrgBoxDelimiter", "unset"), "unset")
      << "an unchanged delimiter is not written";
}

TEST_F(SettingsDialogsTest, EmptyDelimiterIsStoredAsOneBlankBetweenApostrophes) {
  RunPreferences([&](CPreferencesDialog& d) { d.SetDlgItemText(38212, ""); });
  EXPECT_STREQ(gs_OrgBoxDelimiter, " ");
  // The profile text is three characters long while the global holds the bare blank, so the
  // apostrophes belong to the stored form only.
  EXPECT_EQ(GetDefaultSectProfileString("OrgBoxDelimiter", ""), "' '");
  EXPECT_TRUE(g_repainted.empty()) << "no current window: nothing is repainted";
}

TEST_F(SettingsDialogsTest, NewDelimiterRelaysOutAnOpenOrganizationChartOnly) {
  sModel* m = Model();
  // The model's own array is replaced, so it is freed first, and the slot and diagram counts are
  // set to match the new one.
  farzfree(m->dgrs);
  sDiagr* dgrs = static_cast<sDiagr*>(farzcalloc(2, sizeof(sDiagr)));
  m->dgrs = dgrs;
  m->dgrslots = 2;
  m->ndgrs = 2;
  dgrs[0].inuse = kDiagInUse;
  dgrs[0].meth = kMethIdef0;
  dgrs[0].hwnd = reinterpret_cast<HWND>(0x61);
  dgrs[1].inuse = kDiagInUse;
  dgrs[1].meth = kMethOrgChart;
  dgrs[1].kind = kDiagNodeTree;
  dgrs[1].hwnd = reinterpret_cast<HWND>(0x62);
  // Lives on this test's stack; the fixture's destructor clears g_cww before anything is freed.
  _sCww ww{};
  ww.model = m;
  ww.dgrs = dgrs;
  ww.dgrid = 0;
  g_cww = &ww;
  RunPreferences([&](CPreferencesDialog& d) { d.SetDlgItemText(38212, " / "); });
  EXPECT_TRUE(g_repainted.empty()) << "an IDEF0 diagram is current";
  // Moves the current diagram from the IDEF0 one to the organization chart; only the current
  // diagram decides whether a new delimiter causes a layout.
  ww.dgrid = 1;
  // A third text, because " / " is already stored and entering it again would be no change.
  RunPreferences([&](CPreferencesDialog& d) { d.SetDlgItemText(38212, " | "); });
  EXPECT_EQ(g_repainted, std::vector<HWND>{reinterpret_cast<HWND>(0x62)});
  EXPECT_EQ(g_laidOut, std::vector<_sCww*>{&ww});
  EXPECT_TRUE(dgrs[1].inuse & kDiagDrawingChanged);
  EXPECT_EQ(GetDefaultSectProfileString("OrgBoxDelimiter", ""), "' | '");
  // The handles are made up, so they are removed before the fixture frees the model that holds
  // these diagrams.
  for (int i = 0; i < 2; ++i) dgrs[i].hwnd = nullptr;
}

TEST_F(SettingsDialogsTest, ControlHelpTopicsAreTheControlIds) {
  // The dialog is never opened; the lookup works from the control id alone.
  CPreferencesDialog dialog(nullptr, &settings_);
  EXPECT_EQ(dialog.HelpTopicOf(38200), 38200u);
  EXPECT_EQ(dialog.HelpTopicOf(38212), 38212u);
  EXPECT_EQ(dialog.HelpTopicOf(IDOK), 382u);
  EXPECT_EQ(dialog.HelpTopicOf(IDCANCEL), 382u);
  // An id next to the known ones that has no topic gives 0, unlike OK and Cancel, which map to the
  // dialog's own 382.
  EXPECT_EQ(dialog.HelpTopicOf(38213), 0u);
}

// Context help opens the focused control's topic, or the dialog's own for
// OK and for controls the table does not name.
TEST_F(SettingsDialogsTest, ContextHelpOpensTheTopicOfTheFocusedControl) {
  // Records the help requests instead of opening help. It is declared before the dialog runs, so
  // it is in place when the requests arrive.
  struct HelpApp : CWinApp {
    HelpApp() : CWinApp("Settings Dialogs Test") {}
    void WinHelp(pm::platform::HelpId context, UINT) override {
      asked.push_back(pm::platform::NumberOf(context));
    }
    std::vector<DWORD_PTR> asked;
  } app;
  RunPreferences(
      [&](CPreferencesDialog& d) {
        // One control with a topic of its own, and OK, which falls back to the dialog's 382.
        for (int id : {38205, IDOK}) {
          d.GetDlgItem(id)->SetFocus();
          d.SendMessage(WM_COMMANDHELP, 0, 0);
        }
      },
      IDCANCEL);
  EXPECT_EQ(app.asked,
            (std::vector<DWORD_PTR>{HID_BASE_RESOURCE + 38205, HID_BASE_RESOURCE + 382}));
}

TEST_F(SettingsDialogsTest, FramePreferencesCommandRunsTheDialog) {
  // Saved because the handler table is global; the last line puts this handler back.
  const auto previous = pm::shell::GetFrameCommandHandler(pm::uiresources::kCmdToolsPreferences);
  pm::shell::InstallFrameCommands();
  pm::shell::InstallPreferences();
  // Installing the preferences replaced the fixture's recording host as well, so repaints would no
  // longer reach g_repainted in this test.
  EXPECT_EQ(dynamic_cast<pm::shell::NoMainWindow*>(&pm::shell::CurrentMainWindowHost()), nullptr)
      << "the frame's windows, not the test's or the default";
  bool shown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    shown = true;
    // Closes the dialog without storing, so the command changes no settings.
    d.reject();
  });
  const auto handler = pm::shell::GetFrameCommandHandler(pm::uiresources::kCmdToolsPreferences);
  ASSERT_NE(handler, nullptr);
  handler(pm::uiresources::kCmdToolsPreferences);
  EXPECT_TRUE(shown) << "25370 runs the Preferences dialog before its colour step";
  pm::shell::SetPreferencesDialog(nullptr);
  pm::shell::ResetFrameCommands();
  // Restored after the reset, so that the reset cannot remove it again.
  pm::shell::SetFrameCommandHandler(pm::uiresources::kCmdToolsPreferences, previous);
}

}  // namespace
