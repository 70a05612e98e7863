// Template dialogs run by a dialog procedure: what the procedure hears, the
// controls by handle and id, and who ends the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_menu.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

// The ids have to match the settings template in the resources that the fixture installs, since
// the dialog and each control are looked up by number alone.
constexpr UINT IDD_SETTINGS = 300;
constexpr int IDC_NAME = 1001, IDC_COUNT = 1002, IDC_BOLD = 1003, IDC_KIND = 1007,
              IDC_COLOURS = 1008;

// What the procedure saw and what it read back at OK.
struct Seen {
  LPARAM initParam = 0;
  HWND initFocus = nullptr;
  std::vector<std::pair<int, int>> commands;  // (id, code)
  std::string name;
  UINT count = 0;
  // Starts FALSE so that a TRUE at the end can only come from a successful GetDlgItemInt.
  BOOL countOk = FALSE;
  UINT bold = 0;
  // -1 cannot be mistaken for a choice, because 0 is already the first entry of the combo box.
  LRESULT kind = -1;
  std::string colour;
  bool refuseOk = false;  // leaves IDOK to the dialog
};
// A dialog procedure is a plain function, so it reaches the fixture's record through this pointer.
// SettingsProc uses it unchecked, so it must be set before any dialog with that procedure opens.
Seen* g_seen = nullptr;

// TRUE means the message is dealt with, FALSE leaves it to the dialog. The procedure fills the
// controls at WM_INITDIALOG, logs the commands it hears, and at IDOK reads the controls back
// before ending the dialog.
INT_PTR CALLBACK SettingsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_INITDIALOG:
      g_seen->initParam = l;
      // With WM_INITDIALOG, WPARAM carries the control about to get the default focus; returning
      // TRUE below accepts that choice.
      g_seen->initFocus = reinterpret_cast<HWND>(w);
      SetDlgItemText(dlg, IDC_NAME, "Plan");
      SetDlgItemInt(dlg, IDC_COUNT, 3, TRUE);
      CheckDlgButton(dlg, IDC_BOLD, BST_CHECKED);
      for (const char* k : {"Flow", "Data", "State"}) {
        SendDlgItemMessage(dlg, IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(k));
      }
      // The index counts from zero in the order of insertion, so 1 is "Data". In a sorted list it
      // would be "Flow", and the test would notice.
      SendDlgItemMessage(dlg, IDC_KIND, CB_SETCURSEL, 1, 0);
      for (const char* c : {"Red", "Green", "Blue"}) {
        SendDlgItemMessage(dlg, IDC_COLOURS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
      }
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(w);
      // The edits' focus notices come and go with the window's focus.
      if (HIWORD(w) != EN_SETFOCUS && HIWORD(w) != EN_KILLFOCUS)
        g_seen->commands.emplace_back(id, HIWORD(w));
      // With refuseOk set, IDOK skips this block and reaches the FALSE below, so nothing is read
      // and EndDialog is not called.
      if (id == IDOK && !g_seen->refuseOk) {
        char buffer[64];
        GetDlgItemText(dlg, IDC_NAME, buffer, sizeof buffer);
        g_seen->name = buffer;
        g_seen->count = GetDlgItemInt(dlg, IDC_COUNT, &g_seen->countOk, FALSE);
        g_seen->bold = IsDlgButtonChecked(dlg, IDC_BOLD);
        g_seen->kind = SendDlgItemMessage(dlg, IDC_KIND, CB_GETCURSEL, 0, 0);
        const LRESULT sel = SendDlgItemMessage(dlg, IDC_COLOURS, LB_GETCURSEL, 0, 0);
        const LRESULT len = SendDlgItemMessage(dlg, IDC_COLOURS, LB_GETTEXTLEN, sel, 0);
        // Without a selection sel is negative and there is no text to fetch. LB_GETTEXT takes no
        // buffer size, so the length is checked first: at most 62 characters and the terminator go
        // into the 64 bytes.
        if (sel >= 0 && len >= 0 && len < 63) {
          SendDlgItemMessage(dlg, IDC_COLOURS, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(buffer));
          g_seen->colour = buffer;
        }
        // 77 is no button id, so a caller that gets it knows the result came from this call and
        // not from a default for OK.
        EndDialog(dlg, 77);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// Goes from the Qt dialog to its window object and from there to the control. It throws when
// either is missing, since a reference cannot be null. Callers cast the result statically, so the
// id must belong to a control of the type they name.
CWnd& ItemOf(QDialog& d, int id) {
  CWnd* dialog = CWnd::FromOwnWidget(&d);
  CWnd* item = dialog != nullptr ? dialog->GetDlgItem(id) : nullptr;
  if (item == nullptr) throw std::runtime_error("no control " + std::to_string(id));
  return *item;
}

// Every test gets its own record, scripted message box and installed resources. As members, the
// last two are set up before SetUp runs and released after TearDown.
class DialogProc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(FindModule("qtdialog_test"), nullptr);
    g_seen = &seen;
  }
  void TearDown() override {
    ResetProcDialogs();
    ResetCommonDialogs();
    // Cleared last, after both resets, because SettingsProc would dereference a null pointer.
    g_seen = nullptr;
  }
  ScopedResourceHandle resources{FindModule("qtdialog_test")};
  ScopedService<ScriptedMessageBox> box;
  Seen seen;
};

}  // namespace

TEST_F(DialogProc, ProcedureFillsControlsByIdAndReadsTheDriversValuesAtOk) {
  std::string shownName, shownCount, shownKind;
  int shownBold = -1;
  // The driver plays the user while DialogBoxParam is still running. It first copies what the
  // procedure filled in, then changes the controls, and clicks OK last because that ends the
  // dialog.
  SetDialogDriver([&](QDialog& d) {
    shownName = static_cast<CEdit&>(ItemOf(d, IDC_NAME)).GetText();
    shownCount = static_cast<CEdit&>(ItemOf(d, IDC_COUNT)).GetText();
    shownBold = static_cast<CButton&>(ItemOf(d, IDC_BOLD)).GetCheck();
    static_cast<CComboBox&>(ItemOf(d, IDC_KIND))
        .GetLBText(static_cast<CComboBox&>(ItemOf(d, IDC_KIND)).GetCurSel(), shownKind);
    static_cast<CEdit&>(ItemOf(d, IDC_NAME)).SetText("Sales");
    static_cast<CEdit&>(ItemOf(d, IDC_COUNT)).SetText("12");
    // The box was checked at initialisation, so one click unchecks it and BST_UNCHECKED is
    // expected at OK.
    static_cast<CButton&>(ItemOf(d, IDC_BOLD)).Click();
    // Index 2 is "State". Choosing must also send the CBN_SELCHANGE that is looked for in the
    // command log below.
    static_cast<CComboBox&>(ItemOf(d, IDC_KIND)).Choose(2);
    static_cast<CListBox&>(ItemOf(d, IDC_COLOURS)).Choose(1);
    static_cast<CButton&>(ItemOf(d, IDOK)).Click();
  });
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, &SettingsProc, 4711),
            77);
  EXPECT_EQ(seen.initParam, 4711);
  EXPECT_NE(seen.initFocus, nullptr);  // the first control that takes the focus
  EXPECT_EQ(shownName, "Plan");
  EXPECT_EQ(shownCount, "3");
  EXPECT_EQ(shownBold, BST_CHECKED);
  EXPECT_EQ(shownKind, "Data");
  EXPECT_EQ(seen.name, "Sales");
  EXPECT_EQ(seen.count, 12u);
  EXPECT_TRUE(seen.countOk);
  EXPECT_EQ(seen.bold, static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(seen.kind, 2);
  EXPECT_EQ(seen.colour, "Green");
  // Control notifications come as (id, code): the check box's click and
  // the combo's change, before OK.
  ASSERT_GE(seen.commands.size(), 3u);
  EXPECT_NE(std::find(seen.commands.begin(), seen.commands.end(),
                      std::pair<int, int>(IDC_BOLD, BN_CLICKED)),
            seen.commands.end());
  EXPECT_NE(std::find(seen.commands.begin(), seen.commands.end(),
                      std::pair<int, int>(IDC_KIND, CBN_SELCHANGE)),
            seen.commands.end());
  // The procedure ends the dialog while handling this command, so no other may follow it.
  EXPECT_EQ(seen.commands.back(), (std::pair<int, int>(IDOK, BN_CLICKED)));
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(DialogProc, CancelComesAsACommandFromTheButtonEscapeAndTheCloseBox) {
  for (const char* how : {"button", "escape", "close box"}) {
    SCOPED_TRACE(how);
    // The three rounds share one fixture, so commands of an earlier round must not satisfy the
    // checks of a later one. Assigning keeps the address, and g_seen stays valid.
    seen = Seen{};
    SetDialogDriver([&](QDialog& d) {
      if (std::string(how) == "button") {
        static_cast<CButton&>(ItemOf(d, IDCANCEL)).Click();
      } else if (std::string(how) == "escape") {
        // QDialog itself calls reject() for the Escape key.
        d.reject();
      } else {
        d.close();
      }
    });
    EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, &SettingsProc), IDCANCEL);
    ASSERT_FALSE(seen.commands.empty());
    // Only the id is compared; the notification code may differ between the three ways.
    EXPECT_EQ(seen.commands.back().first, IDCANCEL);
  }
}

TEST_F(DialogProc, CommandsTheProcedureLeavesDoNotEndTheDialog) {
  seen.refuseOk = true;
  bool openAfterOk = false;
  SetDialogDriver([&](QDialog& d) {
    static_cast<CButton&>(ItemOf(d, IDOK)).Click();
    // Taken inside the driver, between the two clicks, because the dialog is over once DialogBox
    // returns.
    openAfterOk = d.isVisible() && CWnd::FromOwnWidget(&d) != nullptr;
    static_cast<CButton&>(ItemOf(d, IDCANCEL)).Click();
  });
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, &SettingsProc), IDCANCEL);
  EXPECT_TRUE(openAfterOk);
  EXPECT_TRUE(seen.name.empty());  // no exchange of its own either
}

TEST_F(DialogProc, BadArgumentsAnswerMinusOneOrNull) {
  // The failures in turn: an unknown template number, a missing procedure, an unknown template
  // name, and null window handles.
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(4242), nullptr, &SettingsProc), -1);
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, nullptr), -1);
  EXPECT_EQ(CreateDialog(nullptr, "NOSUCHBOX", nullptr, &SettingsProc), nullptr);
  EXPECT_FALSE(EndDialog(nullptr, 1));
  // Filled beforehand so that the empty string below proves the failing call wrote a terminator.
  char buffer[4] = "xyz";
  EXPECT_EQ(GetDlgItemText(nullptr, 1, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(SendDlgItemMessage(nullptr, 1, LB_GETCOUNT, 0, 0), 0);
  // Starts TRUE, so the FALSE checked below must have been written by the call.
  BOOL ok = TRUE;
  EXPECT_EQ(GetDlgItemInt(nullptr, 1, &ok, TRUE), 0u);
  EXPECT_FALSE(ok);
}

// The modeless cancel box of a print job: filled at initialisation, it
// enables its parent again and destroys itself on any command.
namespace {
HWND g_parent = nullptr;
bool g_userAbort = false;
HWND g_cancelBox = nullptr;
// LPARAM carries the document name as a pointer, read only during WM_INITDIALOG. Any command
// counts as a cancel, whatever its id.
INT_PTR CALLBACK CancelProc(HWND dlg, UINT msg, WPARAM, LPARAM l) {
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowText(dlg, "Modeller");
      SetDlgItemText(dlg, 811, reinterpret_cast<LPCSTR>(l));
      SetDlgItemText(dlg, 812, "Office printer");
      return TRUE;
    case WM_COMMAND:
      g_userAbort = true;
      // The parent is enabled before the box goes. In the other order Windows would find the owner
      // still disabled and could activate some other window.
      EnableWindow(g_parent, TRUE);
      DestroyWindow(dlg);
      g_cancelBox = nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}
}  // namespace

TEST_F(DialogProc, ModelessBoxByNameDestroysItselfFromItsOwnButton) {
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget));
  g_parent = parent.m_hWnd;
  g_userAbort = false;
  EXPECT_FALSE(EnableWindow(g_parent, FALSE));  // was enabled
  EXPECT_FALSE(IsWindowEnabled(g_parent));
  static const char kDocument[] = "Model Report";
  g_cancelBox = CreateDialogParam(nullptr, "CancelBox", g_parent, &CancelProc,
                                  reinterpret_cast<LPARAM>(kDocument));
  ASSERT_NE(g_cancelBox, nullptr);
  // CancelProc sets g_cancelBox to null, so the handle is kept here for the IsWindow check after
  // the click.
  const HWND box = g_cancelBox;
  EXPECT_TRUE(IsWindowVisible(box));  // the template is WS_VISIBLE
  char text[64];
  EXPECT_EQ(GetWindowText(box, text, sizeof text), 8);
  EXPECT_STREQ(text, "Modeller");
  GetDlgItemText(box, 811, text, sizeof text);
  EXPECT_STREQ(text, "Model Report");
  EXPECT_EQ(GetWindowTextLength(GetDlgItem(box, 812)), 14);

  auto* cancel = dynamic_cast<CButton*>(CWnd::FromHandle(GetDlgItem(box, IDCANCEL)));
  ASSERT_NE(cancel, nullptr);
  cancel->Click();
  EXPECT_TRUE(g_userAbort);
  // The handle is invalid as soon as the click returns, although the Qt objects live on until
  // events are processed.
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(g_cancelBox, nullptr);
  EXPECT_TRUE(IsWindowEnabled(g_parent));
  QApplication::processEvents();  // the widgets and the dialog object go now
  parent.DestroyWindow();
}

// A cancel box that greys the close command of its system menu.
namespace {
int g_closes = 0;
INT_PTR CALLBACK NoCloseProc(HWND dlg, UINT msg, WPARAM w, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      return TRUE;
    case WM_CLOSE:
      ++g_closes;
      // FALSE leaves the close to the dialog, which turns it into the IDCANCEL command handled
      // below; hence the result 5.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(w) == IDCANCEL) EndDialog(dlg, 5);
      return TRUE;
    default:
      return FALSE;
  }
}
}  // namespace

TEST_F(DialogProc, GrayedCloseOfTheSystemMenuKeepsTheDialogOpenAgainstTheCloseBox) {
  g_closes = 0;
  bool openAfterClose = false;
  SetDialogDriver([&](QDialog& d) {
    // This close meets the grayed command, so it must neither reach the procedure nor hide the
    // dialog.
    d.close();
    openAfterClose = d.isVisible();
    const HWND self = CWnd::FromOwnWidget(&d)->m_hWnd;
    EXPECT_EQ(GetSystemMenu(self, TRUE), nullptr);  // back as made: closes again
    d.close();
  });
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, &NoCloseProc), 5);
  EXPECT_TRUE(openAfterClose);
  EXPECT_EQ(g_closes, 1);  // only the second close reached the procedure

  // EndDialog still ends it while the close command is grayed.
  SetDialogDriver([&](QDialog& d) { static_cast<CButton&>(ItemOf(d, IDCANCEL)).Click(); });
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), nullptr, &NoCloseProc), 5);
  EXPECT_EQ(GetSystemMenu(nullptr, FALSE), nullptr);
}
