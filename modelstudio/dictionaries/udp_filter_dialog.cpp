/*
 * Runs the modal dialog that edits one UDP filter: a set of keywords, the choice between every and
 * any, and the without-keywords flag. edit_udp_filter opens it, InitFilter fills the shared
 * g_filter from the loaded filter, and OnCommand changes that copy until OK hands it to
 * StoreUdpFilter or Cancel drops it. The state is a single global, so two of these dialogs must
 * not be open at once. A keyword is known by its slot in the model's name table, which is also its
 * bit number in the set.
 */
#include "modelstudio/dictionaries/udp_filter_dialog.h"

#include <algorithm>

#include "modelstudio/dictionaries/core/udp_filter.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"

namespace {

constexpr int kKeywords = 12031;
constexpr int kEvery = 798;
constexpr int kAny = 800;
constexpr int kWithoutKeywords = 523;
constexpr int kSelectAll = 525;
constexpr int kClearAll = 694;
constexpr int kHelp = 9;

// The open dialog's state: the filter it edits and the working copy of
// that filter's keyword set, written into the model only by OK.
struct FilterState {
  sModel* model = nullptr;
  int filter = -1;
  RWBitVec keywords;
  bool every = false;
};
FilterState g_filter;

LRESULT Send(HWND dialog, int id, UINT message, WPARAM w = 0, LPARAM l = 0) {
  return SendDlgItemMessage(dialog, id, message, w, l);
}

// Rows and slots drift apart once a nameless slot is skipped: with names in slots 0 and 2 only,
// the list has two rows but the second keyword is still bit 2. The slot therefore travels as the
// row's item data. Without a model the list is just emptied.
void FillKeywords(HWND dialog) {
  sModel* m = g_filter.model;
  Send(dialog, kKeywords, LB_RESETCONTENT);
  for (int s = 0; m && m->udpcat_names && s < m->udpcatslots; ++s) {
    if (!m->udpcat_names[s]) continue;
    const auto row =
        Send(dialog, kKeywords, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m->udpcat_names[s]));
    Send(dialog, kKeywords, LB_SETITEMDATA, static_cast<WPARAM>(row), s);
    if (g_filter.keywords.testBit(static_cast<std::size_t>(s)))
      Send(dialog, kKeywords, LB_SETSEL, TRUE, row);
  }
}

void InitFilter(HWND dialog) {
  Send(dialog, kKeywords, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
       FALSE);
  center_window(CWnd::FromHandle(dialog));
  // Has to run before the Loaded... calls below, which read the filter it brings in.
  load_udp_filter();
  g_filter = FilterState{};
  g_filter.model = gp_cm;
  g_filter.filter = pm::dictionaries::CurrentUdpFilter();
  const pm::uiresources::StringId caption = pm::dictionaries::UdpFilterCaption(g_filter.filter);
  SetWindowText(dialog, LoadMsgStr(caption));
  g_helpid = pm::uiresources::HelpIdOfString(caption);
  const std::size_t slots =
      static_cast<std::size_t>(g_filter.model ? std::max(g_filter.model->udpcatslots, 0) : 0);
  const RWBitVec* loaded = pm::dictionaries::LoadedUdpFilterSet();
  g_filter.keywords = loaded ? *loaded : RWBitVec(slots);
  // The model may have gained keywords since the filter was saved. A set of 5 bits with 8 slots
  // grows to 8, so that each slot has a bit to test and set; a longer set is left as it is.
  if (g_filter.keywords.length() < slots) pm::dictionaries::ResizeBits(g_filter.keywords, slots);
  g_filter.every = pm::dictionaries::LoadedEveryFlag();
  CheckDlgButton(dialog, kWithoutKeywords,
                 pm::dictionaries::LoadedWithoutKeywordsFlag() ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(dialog, kEvery, kAny, g_filter.every ? kEvery : kAny);
  FillKeywords(dialog);
}

void OnCommand(HWND dialog, int id, WORD code) {
  switch (id) {
    case kEvery:
      g_filter.every = true;
      return;
    case kAny:
      g_filter.every = false;
      return;
    case kKeywords:
      if (code == LBN_SELCHANGE) {
        // The notification does not name the row, so the caret row is taken as the one just
        // toggled, and only its bit follows the selection.
        const auto caret = static_cast<int>(Send(dialog, kKeywords, LB_GETCARETINDEX));
        const auto slot = static_cast<std::size_t>(Send(dialog, kKeywords, LB_GETITEMDATA, caret));
        if (Send(dialog, kKeywords, LB_GETSEL, caret) > 0)
          g_filter.keywords.setBit(slot);
        else
          g_filter.keywords.clearBit(slot);
      }
      return;
    case kSelectAll:
    case kClearAll:
      // The set is rebuilt at its old length with each bit equal to the comparison, so Select All
      // also sets the bits of nameless slots. Refilling the list then shows the new selection.
      g_filter.keywords = RWBitVec(g_filter.keywords.length(), id == kSelectAll);
      FillKeywords(dialog);
      return;
    case kHelp:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(g_helpid, HELP_CONTEXT);
      return;
    case IDOK:
      // The store reads g_filter, so it must come before the reset. The without-keywords box is
      // not tracked while the dialog is open; its state is read only here.
      pm::dictionaries::StoreUdpFilter(g_filter.model, g_filter.filter, g_filter.keywords,
                                       g_filter.every,
                                       IsDlgButtonChecked(dialog, kWithoutKeywords) == BST_CHECKED);
      g_filter = FilterState{};
      EndDialog(dialog, IDOK);
      return;
    case IDCANCEL:
      g_filter = FilterState{};
      EndDialog(dialog, IDCANCEL);
      return;
    default:
      return;
  }
}

}  // namespace

INT_PTR edit_udp_filter(HWND parent) {
  // InitFilter replaces g_helpid with the topic of the caption, so the caller's value is kept here
  // and put back once the modal dialog has ended.
  const pm::platform::HelpId savedHelp = g_helpid;
  g_helpid = pm::uiresources::kHelpUdpDictionaryEditor;
  const INT_PTR result =
      DialogBoxParam(_rcInst, MAKEINTRESOURCE(449), parent, &UdpFilterDlgProc, 0);
  g_helpid = savedHelp;
  return result;
}

INT_PTR CALLBACK UdpFilterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitFilter(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  return FALSE;
}
