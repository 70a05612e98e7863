/*
 * Holds the diagram printer's two settings blocks and the window side of the abort dialog.
 * SetDiagramPrinter replaces both blocks, TakeDefaultDiagramPrinter fills them through it, and the
 * orientation functions work directly in gh_devmode. The dialog and its owner are kept in two file
 * globals set on opening. Cancel destroys the dialog while the print may still hold its handle, so
 * the calls that take a window check it first.
 */
#include "modelstudio/drawing/diagram_printing_window.h"

#include <algorithm>

#include "modelstudio/drawing/core/diagram_printing.h"
#include "platform/core/services.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/report_print.h"

namespace pm::drawing {
namespace {

// Null while no dialog is open; Cancel clears it as well as closeAbortDialog.
HWND g_abortDialog = nullptr;
HWND g_abortOwner = nullptr;

}  // namespace

std::optional<short> DiagramPrinterOrientation() {
  const auto* dm = static_cast<const PMDEVMODE*>(gh_devmode);
  return dm ? std::optional<short>(dm->dmOrientation) : std::nullopt;
}
void TurnDiagramPrinter(short orientation) {
  // Changes the block in place, so the next context made from gh_devmode gets the new orientation.
  if (auto* dm = static_cast<PMDEVMODE*>(gh_devmode)) dm->dmOrientation = orientation;
}

namespace {

// The abort dialog: the printer's device and port, and Cancel, which stops
// the job after the current page and closes the dialog.
INT_PTR CALLBACK PrintDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char* device = nullptr;
      char* driver = nullptr;
      char* port = nullptr;
      // When there is no profile, the two items keep the text of the dialog template.
      if (GetPrintProfile(&device, &driver, &port)) {
        SetDlgItemText(dialog, 812, device);
        SetDlgItemText(dialog, 813, port);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL) {
        // Cancel only raises the flag here; the job itself is ended by the code that reads it.
        g_bUserAbort = 1;
        // The owner is enabled before the dialog is destroyed, since Windows would otherwise
        // activate some other window in place of a disabled owner.
        if (g_abortOwner) EnableWindow(g_abortOwner, TRUE);
        g_abortDialog = nullptr;
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

HWND DiagramPrintingWindows::openAbortDialog(HWND owner) {
  g_abortOwner = owner;
  // The dialog is modeless, so this returns at once and printing goes on while it is shown.
  g_abortDialog = CreateDialog(_rcInst, "PrintDlgBox", owner, &PrintDlgProc);
  if (g_abortDialog) ShowWindow(g_abortDialog, SW_SHOW);
  return g_abortDialog;
}
void DiagramPrintingWindows::setAbortCaption(HWND dialog, const char* text) {
  if (dialog && IsWindow(dialog)) SetWindowText(dialog, text);
}
void DiagramPrintingWindows::setAbortItem(HWND dialog, int item, const char* text) {
  if (dialog && IsWindow(dialog)) SetDlgItemText(dialog, item, text);
}
void DiagramPrintingWindows::closeAbortDialog(HWND dialog) {
  // After Cancel the window is already gone, and only the owner is left to clear.
  if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
  if (dialog == g_abortDialog) g_abortDialog = nullptr;
  g_abortOwner = nullptr;
}
void DiagramPrintingWindows::enableWindow(HWND window, BOOL on) {
  if (window && IsWindow(window)) EnableWindow(window, on);
}
ABORTPROC DiagramPrintingWindows::abortProc() { return &AbortProc; }

HDC DiagramPrinterContext() { return pm::procdata::ui::PrinterContextFor(gh_devnames, gh_devmode); }

void SetDiagramPrinter(const std::string& driver, const std::string& device,
                       const std::string& port, const PMDEVMODE* settings) {
  gh_devnames = farzfree(gh_devnames);
  gh_devmode = farzfree(gh_devmode);
  gh_devnames = pm::procdata::ui::MakeDevNames(driver, device, port);
  // Without settings gh_devmode stays null, and the printer then has no orientation to report.
  if (settings) {
    auto* dm = static_cast<PMDEVMODE*>(farzmalloc(sizeof(PMDEVMODE)));
    // The settings are copied, so the caller's structure may be a local, as in
    // TakeDefaultDiagramPrinter.
    if (dm) *dm = *settings;
    gh_devmode = dm;
  }
}

HWND PrintAbortDialog() { return g_abortDialog; }

std::optional<short> TakeDefaultDiagramPrinter(const pm::platform::ui::PrinterSettings& defaults) {
  // Freed before the name is looked at, so a default printer without a name also removes the
  // previous one.
  gh_devnames = farzfree(gh_devnames);
  gh_devmode = farzfree(gh_devmode);
  if (defaults.printerName.empty()) return std::nullopt;
  PMDEVMODE dm{};
  // dmOrientation is 1 for portrait and 2 for landscape.
  dm.dmOrientation = defaults.landscape ? 2 : 1;
  dm.dmPaperWidthMm = static_cast<short>(defaults.paperWidthMm);
  dm.dmPaperHeightMm = static_cast<short>(defaults.paperHeightMm);
  // At least one copy: a count of 0 or less becomes 1.
  dm.dmCopies = static_cast<short>(std::max(1, defaults.copies));
  SetDiagramPrinter("", defaults.printerName, "", &dm);
  // The block is null when its allocation failed, and no orientation is answered then.
  if (!gh_devmode) return std::nullopt;
  return dm.dmOrientation;
}

}  // namespace pm::drawing
