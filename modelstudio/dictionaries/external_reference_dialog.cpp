/*
 * Runs the modal dialog that binds a box or an arrow end to an arrow, an entity or a reusable
 * named object. Init copies the globals into the s_ variables, asks StartExternalReference how to
 * open, and lays out the controls. Command then changes the choice and the lists as buttons are
 * pressed, and Ok packs the state into an ExternalReferenceEdit for ApplyExternalReference. The
 * state is file-level, so one dialog at a time can use it, and Init has to run before a command is
 * handled.
 */
#include "modelstudio/dictionaries/external_reference_dialog.h"

#include <cstring>
#include <string>

#include "modelstudio/dictionaries/core/external_reference.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/object_dictionary_dialog.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/box_records.h"
#include "platform/core/messages.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::dictionaries::ExternalReferenceOutcome;

namespace {

enum : int {
  kLabel = 634,
  kReusable = 544,
  kArrow = 710,
  kEntity = 711,
  kOther = 712,
  kName = 829,
  kExpand = 50204,
  kItems = 743,
  kHelp = 9,
};
constexpr int kExpandBitmap = 13009;

sModel* s_model = nullptr;
int s_type = 4;
// 2 is an arrow, 3 an entity, 4 a named object; 0 stands until the starting state or a radio
// button picks one.
int s_choice = 0;
int s_referenced = -1;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
void Show(HWND dialog, int id, bool show) {
  ShowWindow(Item(dialog, id), show ? SW_SHOW : SW_HIDE);
}
// Gives the item data of the selected row, which is a record index and not a list position.
// LB_GETCURSEL answers a negative LB_ERR without a selection, and that becomes -1.
int SelectedData(HWND dialog, int id) {
  const HWND list = Item(dialog, id);
  const LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (sel < 0) return -1;
  return static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

void ListLayout(HWND dialog, bool list) {
  Show(dialog, kItems, list);
  for (int id : {kName, kExpand, kReusable}) Show(dialog, id, !list);
}

// Reached with 2 or 3 alone, since both callers deal with 4 separately, so the else branch means
// entities.
void FillItems(HWND dialog, int choice) {
  if (choice == 2)
    fill_icoms_listb(dialog, kItems, s_model, 1);
  else
    fill_ents_listb(dialog, kItems, s_model, 1);
}

void Choose(HWND dialog, int choice) {
  s_choice = choice;
  if (choice == 4) {
    ListLayout(dialog, false);
    return;
  }
  FillItems(dialog, choice);
  // Selecting the first row gives OK a record to work with even if the user clicks nothing in the
  // list.
  SendDlgItemMessage(dialog, kItems, LB_SETCURSEL, 0, 0);
  ListLayout(dialog, true);
}

// An act of kind 2 or 3 takes its shown name from the arrow or entity it points to: kind 3 with
// xref 5 shows the name of ents[5]. An index out of range, in acts or through xref, gives nullptr.
const char* DisplayName(int id) {
  if (!s_model || id < 0 || id >= s_model->actslots) return nullptr;
  const sActiv& a = s_model->acts[id];
  if (a.kind == 2)
    return a.xref >= 0 && a.xref < s_model->icomslots ? s_model->icoms[a.xref].name : nullptr;
  if (a.kind == 3)
    return a.xref >= 0 && a.xref < s_model->entslots ? s_model->ents[a.xref].name : nullptr;
  return a.name;
}

HWND DiagramWindow() {
  if (!s_model || !g_cww || g_cww->dgrid < 0 || g_cww->dgrid >= s_model->dgrslots) return nullptr;
  return s_model->dgrs[g_cww->dgrid].hwnd;
}

// Edit type 0 repaints just the box at g_editidx, and nothing if that index is negative. For other
// types g_editidx is not a box, so the whole window is repainted.
void InvalidateEdited() {
  const HWND window = DiagramWindow();
  if (!window) return;
  if (g_edittype == 0 && g_editidx >= 0)
    pm::drawing::invalid_dab(s_model, window, g_editidx);
  else if (g_edittype != 0)
    InvalidateRect(window, nullptr, TRUE);
}

BOOL Init(HWND dialog) {
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (int id : {kReusable, kName, kItems}) SendDlgItemMessage(dialog, id, WM_SETFONT, font, 0);
  g_icomid = -1;
  s_referenced = -1;
  // g_atyp carries the object type in and the answer out. It is saved and cleared at once, so it
  // stays 0 until Ok writes a result.
  s_type = g_atyp;
  g_atyp = 0;
  s_choice = 0;
  s_model = g_cww && g_cww->model ? g_cww->model : gp_cm;
  const int method = s_model && g_cww && g_cww->dgrid >= 0 && g_cww->dgrid < s_model->dgrslots
                         ? s_model->dgrs[g_cww->dgrid].meth
                         : 0;
  pm::platform::HelpId help = pm::platform::HelpIdOfNumber(IDD_EXTERNAL_REFERENCE);
  if (method == 2 || method == 3) {
    help = kHelpReferent;
    SetWindowText(dialog, MsgText(kStrReferent2).c_str());
    set_dlgitem_str(dialog, kLabel, MsgText(kStrReusableReferent).c_str());
  } else if (method == 1) {
    help = s_type == 4 ? kHelpDataStore : kHelpExternalReference;
  }
  sPage* page = g_cww ? g_cww->page : nullptr;
  const auto start =
      pm::dictionaries::StartExternalReference(s_model, page, g_edittype, g_editidx, g_activid);
  if (g_edittype == 1 || g_edittype == 2) {
    g_icomid = start.icom;
    // Cleared only after StartExternalReference has read the incoming value.
    g_activid = -1;
  } else if (s_type == 4) {
    help = kHelpDataStore;
    SetWindowText(dialog, MsgText(kStrDataStore2).c_str());
    set_dlgitem_str(dialog, kLabel, MsgText(kStrReusableDataStore).c_str());
  }
  s_referenced = start.referenced;
  s_choice = start.choice;
  g_helpid = help;
  center_window(CWnd::FromHandle(dialog));
  fill_acts_listb(dialog, kReusable, s_model, s_type == 4 ? 2 : s_type == 5 ? 3 : 10);
  if (s_model) {
    EnableWindow(Item(dialog, kEntity), s_model->nents > 0);
    EnableWindow(Item(dialog, kArrow), s_model->nicoms > 0);
  }
  // A starting choice of 0 matches neither branch: no radio button is checked and the controls
  // stay as the template has them.
  if (s_choice == 2 || s_choice == 3) {
    CheckRadioButton(dialog, kArrow, kOther, s_choice == 2 ? kArrow : kEntity);
    FillItems(dialog, s_choice);
    if (s_referenced >= 0)
      find_list_item(Item(dialog, kItems), s_model->acts[s_referenced].xref, 1);
    ListLayout(dialog, true);
  } else if (s_choice == 4) {
    CheckRadioButton(dialog, kArrow, kOther, kOther);
    if (const char* name = s_referenced >= 0 ? s_model->acts[s_referenced].name : nullptr)
      set_dlgitem_str(dialog, kName, name);
    ListLayout(dialog, false);
  }
  return TRUE;
}

void Ok(HWND dialog) {
  // Marked before the model changes and again after binding, so both the old and the new look of
  // the box are repainted.
  InvalidateEdited();
  pm::dictionaries::ExternalReferenceEdit edit;
  edit.actid = g_activid;
  edit.objectType = s_type;
  edit.choice = s_choice;
  edit.selected = SelectedData(dialog, s_choice == 4 ? kReusable : kItems);
  char buffer[1024] = {};
  // The zeroed buffer leaves an empty name if nothing can be read; a name over 1023 characters is
  // cut.
  GetDlgItemText(dialog, kName, buffer, sizeof buffer);
  edit.typed = buffer;
  edit.editType = g_edittype;
  edit.editIdx = g_editidx;
  sPage* page = g_cww ? g_cww->page : nullptr;
  const auto result = pm::dictionaries::ApplyExternalReference(s_model, page, edit);
  // Leaves before g_atyp is written and the dialog ended, so the user can correct the entry.
  if (result.outcome == ExternalReferenceOutcome::kStayOpen) return;
  if (result.outcome == ExternalReferenceOutcome::kBound) {
    if (g_edittype == 0 && result.target >= 0) g_activid = result.target;
    if (g_cww) dirty_cdgr();
    InvalidateEdited();
    if (const HWND window = DiagramWindow()) UpdateWindow(window);
    g_chgborder = 0;
  }
  // Set for each outcome that closes the dialog, bound or not, from the choice the model rules
  // returned and not from s_choice.
  g_atyp = static_cast<BYTE>(result.choice);
  // The method tree shows the dictionary's objects: rebuilt where it exists.
  pm::shell::CurrentExplorerTreeHost().refreshMethodTree();
  EndDialog(dialog, 1);
}

BOOL Command(HWND dialog, WPARAM wParam) {
  const int id = LOWORD(wParam);
  switch (id) {
    case kArrow:
      Choose(dialog, 2);
      return TRUE;
    case kEntity:
      Choose(dialog, 3);
      return TRUE;
    case kOther:
      Choose(dialog, 4);
      return TRUE;
    case kReusable: {
      if (HIWORD(wParam) != SFTBOXN_SELCHANGE) return TRUE;
      const int record = SelectedData(dialog, kReusable);
      if (record < 0) return TRUE;
      if (const char* name = DisplayName(record)) set_dlgitem_str(dialog, kName, name);
      const BYTE kind = s_model->acts[record].kind;
      // Only a kind 4 act is itself the named object; the other kinds just lend their name to the
      // edit field.
      s_referenced = kind == 4 ? record : -1;
      return TRUE;
    }
    case kExpand:
      zoom_dlgitem_text(dialog, kName, MsgText(kStrName).c_str());
      return TRUE;
    case kHelp:
      if (CArdel2App* app = ArdelApp()) app->WinHelp(g_helpid, HELP_CONTEXT);
      return TRUE;
    case IDCANCEL:
      g_atyp = 0;
      EndDialog(dialog, 1);
      return TRUE;
    case IDOK:
      Ok(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK extref_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return Init(dialog);
    case WM_COMMAND:
      return Command(dialog, wParam);
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlID == static_cast<UINT>(kExpand))
        draw_item_bitmap(item, kExpandBitmap, 1, 2);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

namespace pm::dictionaries {
bool RunExternalReferenceDialog(HWND window) {
  const int before = g_activid;
  dialog_box_with_help(IDD_EXTERNAL_REFERENCE, window, &extref_dlg_proc, 0, pm::platform::kNoHelp);
  // The second test accepts an unchanged id as long as it is a real one: 3 before and 3 after is
  // true, -1 before and -1 after is false.
  return g_atyp != 0 && (g_activid != before || g_activid >= 0);
}
}  // namespace pm::dictionaries
