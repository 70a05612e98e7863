/*
 * Runs the arrow dictionary dialog: a sorted tree of the arrows of the model gp_cm beside edit
 * fields for the arrow picked in it. The dialog procedure passes messages to Init and Command, and
 * the handlers share file-level state, so only one such dialog can run at a time. Load copies the
 * current arrow from the model into the form and controls, and Store writes the controls back. Any
 * change of arrow has to store first, then move the current index, then load. The global g_icomid
 * brings the starting arrow in and takes the last current one out.
 */
#include "modelstudio/dictionaries/arrow_dictionary_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/dictionaries/core/arrow_dictionary.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/object_dictionary_dialog.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/purge_dialogs.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dlgproc.h"
#include "platform/qt/qt_sfttree.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::dictionaries::ArrowForm;

namespace {

// kClose has the value of IDCANCEL, so a Cancel command ends in the Close case, which stores the
// edits instead of dropping them.
enum : int {
  kName = 545,
  kTree = 692,
  kDefinition = 573,
  kNote = 546,
  kAuthor = 587,
  kOtherText = 584,
  kAdd = 646,
  kUndo = 820,
  kDelete = 648,
  kClose = 2,
  kClear = 694,
  kArrowData = 741,
  kImport = 742,
  kPurge = 556,
  kUdp = 841,
  kHelp = 9,
  kExpandDefinition = 50301,
  kExpandNote = 50306,
};
// The position here is the field index into ArrowForm's text and modified arrays. The status text
// stays last, because Load's loop stops before it and leaves it to ShowStatus.
constexpr int kFieldIds[pm::dictionaries::kArrFieldCount] = {kName, kDefinition, kNote, kAuthor,
                                                             kOtherText};
// Travels in the high word of wParam, where Command reads a notification code.
constexpr WORD kTreeSelChange = 5;

// The tree tells the dialog of each selection the user makes.
class ArrowTree : public CSftTree {
 public:
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& e) override {
    // SendMessage returns only after Command has stored the old arrow and loaded the new one.
    if (e.code == pm::platform::ui::TreeNotify::kSelChange && GetParent())
      GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(kTree, kTreeSelChange),
                               reinterpret_cast<LPARAM>(GetSafeHwnd()));
    return FALSE;
  }
};

sModel* s_model = nullptr;
// Index into s_model->icoms, or -1 for no current arrow. It is a slot number, not a position in
// the tree.
int s_current = -1;
int s_treePos = -1;
// The values last loaded. The status radios change its code directly, while the texts in it go
// stale as the user types; ReadForm joins the two.
ArrowForm s_form;
// Set by Store for the RenameEntry call that follows it.
bool s_nameChanged = false;
// True while code fills the controls, so that Command does not take a radio set by ShowStatus for
// a click of the user.
bool s_loading = false;
std::unique_ptr<ArrowTree> s_tree;
void (*s_importEax)(HWND) = nullptr;

std::string Text(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  const int length = GetWindowTextLength(control);
  if (length <= 0) return std::string();
  // One character more than the length leaves room for the terminator that GetWindowText writes;
  // the later resize cuts it off, with anything unused.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowText(control, text.data(), length + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}
void SetModified(HWND dialog, int id, bool modified) {
  SendDlgItemMessage(dialog, id, EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}
ArrowForm ReadForm(HWND dialog) {
  // Starting from s_form keeps the status code, which no edit field holds.
  ArrowForm form = s_form;
  for (int f = 0; f < pm::dictionaries::kArrFieldCount; ++f) {
    form.text[f] = Text(dialog, kFieldIds[f]);
    form.modified[f] = SendDlgItemMessage(dialog, kFieldIds[f], EM_GETMODIFY, 0, 0) != 0;
  }
  return form;
}

// Shows the loaded status: the radio of its code and field 584, open for
// text only with the code "other".
void ShowStatus(HWND dialog) {
  s_loading = true;
  // Code 5 is "other", the one status with a free text. For the rest the field is emptied as well
  // as disabled.
  if (s_form.statusCode == 5) {
    EnableWindow(GetDlgItem(dialog, kOtherText), TRUE);
    set_dlgitem_str(dialog, kOtherText, s_form.text[pm::dictionaries::kArrOtherStatus].c_str());
  } else {
    EnableWindow(GetDlgItem(dialog, kOtherText), FALSE);
    set_dlgitem_str(dialog, kOtherText, "");
  }
  const int code = s_form.statusCode;
  // Codes 0 and 1 both check the first radio; from there the code counts up, so 3 gives 581 and 5
  // gives 583.
  CheckRadioButton(dialog, 579, 583, code <= 1 ? 579 : 578 + code);
  s_loading = false;
}

void Load(HWND dialog) {
  s_form = pm::dictionaries::LoadArrowForm(s_model, s_current, s_form);
  s_loading = true;
  for (int f = 0; f < pm::dictionaries::kArrOtherStatus; ++f) {
    set_dlgitem_str(dialog, kFieldIds[f], s_form.text[f].c_str());
    // Filling a field is not an edit by the user, so its flag is cleared after the text is set.
    SetModified(dialog, kFieldIds[f], false);
  }
  s_loading = false;
  if (s_tree && s_current >= 0 && s_model->icoms[s_current].name) {
    const int item = find_tree_item_by_name(s_tree.get(), s_model->icoms[s_current].name);
    if (item >= 0) s_tree->SetSelection(item);
  }
  ShowStatus(dialog);
  // Has to follow ShowStatus, which writes this field.
  SetModified(dialog, kOtherText, false);
}

void Store(HWND dialog, bool add) {
  // Reset before the early return, so that RenameEntry never acts on the result of an earlier
  // Store.
  s_nameChanged = false;
  if (s_current < 0) return;
  s_nameChanged = pm::dictionaries::StoreArrowForm(s_model, s_current, ReadForm(dialog), add);
}

// The renamed arrow's entry goes to its sorted place and is selected.
void RenameEntry() {
  if (!s_nameChanged || !s_tree || s_current < 0) return;
  for (int i = 0; i < s_tree->GetCount(); ++i) {
    // Found by the slot number in the item data, since the entry still shows the old name.
    if (s_tree->GetItemData(i) != s_current) continue;
    s_tree->DeleteItem(i);
    const std::string text = pm::dictionaries::ArrowListText(s_model, s_current);
    const int at = insert_sfttree_sorted(s_tree.get(), text.c_str());
    if (at >= 0) {
      s_tree->SetItemData(at, s_current);
      s_tree->SetSelection(at);
    }
    // The deletion and insertion have shifted the positions, so the loop must not go on.
    break;
  }
}

void TakeSelection() {
  if (!s_tree) return;
  s_treePos = s_tree->GetSelection();
  if (s_treePos >= 0) {
    const LONG data = s_tree->GetItemData(s_treePos);
    // Without a selection, or on an entry with data -1, the current arrow stays as it was.
    if (data != -1) s_current = static_cast<int>(data);
  }
}

// Every live arrow, each at its alphabetical place, nothing selected.
void FillTree(HWND) {
  if (!s_tree) return;
  s_tree->DeleteAllItems();
  // Sorted once and appended: the order of inserting each at its sorted
  // place (an entry goes before those equal to it), without the quadratic
  // search of inserting ten thousand arrows one by one.
  const auto entries = pm::dictionaries::ArrowListEntries(s_model, 0);
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = bstrcmpi(entries[a].text.c_str(), entries[b].text.c_str());
    // Equal texts go in reverse order: of entries 2 and 5 with the same text, 5 comes first, as if
    // inserted before 2.
    return c != 0 ? c < 0 : a > b;
  });
  for (size_t i : order) {
    const int at = s_tree->InsertItem(s_tree->GetCount(), 0, entries[i].text);
    if (at >= 0) s_tree->SetItemData(at, entries[i].data);
  }
  s_tree->SetSelection(-1);
}

void Add(HWND dialog) {
  // With every flag set, Store gets all fields as modified, also those the user never touched.
  for (int id : {kName, kDefinition, kNote, kAuthor, kOtherText}) SetModified(dialog, id, true);
  char* name = update_dlgitem_str(dialog, kName, nullptr);
  if (!name) return;
  const int found = find_icom_by_list_name(s_model, name, 0);
  if (found < 0) {
    const int icom = new_icom(s_model);
    if (icom < 0) {
      farzfree(name);
      return;
    }
    // The model takes over the name string here, so this branch must not free it; the other paths
    // do.
    s_model->icoms[icom].name = name;
    s_current = icom;
    const int at = insert_sfttree_sorted(s_tree.get(), name);
    if (at >= 0) {
      s_tree->SetItemData(at, icom);
      s_tree->SetSelection(at);
    }
    Store(dialog, true);
  } else {
    farzfree(name);
    s_current = found;
    // A name already in the list makes no second arrow; the fields go to the existing one.
    Store(dialog, false);
    RenameEntry();
  }
  TakeSelection();
  Load(dialog);
}

// Deletes the arrow the tree highlights, nothing without one: neither the
// arrow the name field or a button named nor the diagram's arrow is taken
// for it. The entry now at its place (or the one before) becomes the
// highlighted and current arrow; with none the form is empty.
void Delete(HWND dialog) {
  if (!s_tree) return;
  const int pos = s_tree->GetSelection();
  if (pos < 0) return;
  const LONG data = s_tree->GetItemData(pos);
  // The slot is checked before use: it must lie within the table and be in use.
  if (data < 0 || data >= s_model->icomslots || !s_model->icoms[data].inuse) return;
  const int deleted = static_cast<int>(data);
  // A nonzero result means the arrow was not deleted, and tree and form stay untouched.
  if (del_icom_if_unused(s_model, deleted)) return;
  if (g_icomid == deleted) g_icomid = -1;
  // With -1 Store does nothing, so the fields of the deleted arrow cannot be written back to its
  // slot.
  s_current = -1;
  s_tree->DeleteItem(pos);
  // With three entries, deleting position 2 leaves two and selects 1; deleting the only entry
  // gives -1 and clears the selection.
  const int at = pos < s_tree->GetCount() ? pos : pos - 1;
  if (at >= 0 && at < s_tree->GetCount()) {
    s_tree->SetSelection(at);
    s_current = static_cast<int>(s_tree->GetItemData(at));
  } else {
    s_tree->SetSelection(-1);
  }
  Load(dialog);
}

void Clear(HWND dialog) {
  s_loading = true;
  for (int id : {kNote, kDefinition, kAuthor, kOtherText}) {
    set_dlgitem_str(dialog, id, "");
    // Marked as modified so that the next Store writes the empty texts. Until then the model is
    // unchanged and Undo brings the old values back. The name is left alone.
    SetModified(dialog, id, true);
  }
  s_loading = false;
  s_form.statusCode = 0;
  s_form.text[pm::dictionaries::kArrOtherStatus].clear();
  ShowStatus(dialog);
}

// Arrow Data and UDP: the arrow whose name the field holds, else 10178.
int NamedArrow(HWND dialog, int button) {
  SetFocus(GetDlgItem(dialog, button));
  SetModified(dialog, kName, true);
  char* name = get_dlgitem_str(dialog, kName);
  const int icom = name ? find_icom_by_name(s_model, name, 0) : -1;
  farzfree(name);
  if (icom < 0) {
    AfxMessageBox(LoadMsgStr(kStrNoArrowNameSelected), MB_OK | MB_ICONEXCLAMATION,
                  pm::platform::kHelpOfTheString);
    return -1;
  }
  // Both indexes move to the named arrow, which need not be the one highlighted in the tree.
  s_current = g_icomid = icom;
  return icom;
}

void ArrowData(HWND dialog) {
  const int icom = NamedArrow(dialog, kArrowData);
  if (icom < 0) return;
  g_helpid = kHelpArrowDataEditor;
  {
    // The inner block destroys the dialog object before the help id returns to the dictionary's.
    CXVArrowDataDlg data(XVModel(s_model),
                         s_model->icoms[icom].name ? s_model->icoms[icom].name : "",
                         CWnd::FromHandle(dialog));
    data.DoModal();
  }
  g_helpid = pm::platform::HelpIdOfNumber(IDD_ARROW_DICTIONARY);
  g_icomid = s_current;
  // Reads the arrow again, to show what the editor may have changed in the model.
  Load(dialog);
}

void Udp(HWND dialog) {
  const int icom = NamedArrow(dialog, kUdp);
  if (icom < 0) return;
  edit_arrow_udps(XVModel(s_model), icom, dialog);
  g_helpid = pm::platform::HelpIdOfNumber(IDD_ARROW_DICTIONARY);
  g_icomid = icom;
}

BOOL Init(HWND dialog) {
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (int id : {kName, kDefinition, kNote, kOtherText, kAuthor, kTree})
    SendDlgItemMessage(dialog, id, WM_SETFONT, font, TRUE);
  s_current = g_icomid;
  s_treePos = -1;
  s_nameChanged = false;
  // Set before FillTree and Load, which both read it.
  s_model = gp_cm;
  s_form = ArrowForm{};
  s_tree = std::make_unique<ArrowTree>();
  s_tree->SubclassDlgItem(kTree, CWnd::FromHandle(dialog));
  set_dlgitem_str(dialog, kName, "");
  FillTree(dialog);
  // Comes after FillTree, which clears the selection; Load then highlights the starting arrow.
  if (s_current >= 0) Load(dialog);
  gs_fontdlgtxt = static_cast<char*>(farzfree(gs_fontdlgtxt));
  return TRUE;
}

BOOL Command(HWND dialog, WPARAM wParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id >= 579 && id <= 583) {
    if (!s_loading && code == BN_CLICKED) status_radio_cmd(dialog, &s_form.statusCode, id);
    return TRUE;
  }
  switch (id) {
    case kName:
      if (code == EN_SETFOCUS) SendMessage(dialog, DM_SETDEFID, kAdd, 0);
      // IDOK has no case below, so Enter adds an arrow only while the name field has the focus.
      if (code == EN_KILLFOCUS) SendMessage(dialog, DM_SETDEFID, IDOK, 0);
      return TRUE;
    case kTree:
      if (code != 1 && code != kTreeSelChange) return TRUE;
      // The order matters: Store and RenameEntry still work on the old arrow, and TakeSelection
      // then moves s_current to the new one.
      Store(dialog, false);
      RenameEntry();
      TakeSelection();
      Load(dialog);
      return TRUE;
    case kClose:
      Store(dialog, false);
      // With no current arrow, g_icomid keeps its value.
      if (s_current >= 0) g_icomid = s_current;
      dirty_mod(s_model);
      EndDialog(dialog, 1);
      return TRUE;
    case kUndo:
      // Goes back to what the model holds, so edits already stored by a change of selection stay.
      if (s_current >= 0) Load(dialog);
      return TRUE;
    case kAdd:
      Add(dialog);
      return TRUE;
    case kDelete:
      Delete(dialog);
      return TRUE;
    case kClear:
      Clear(dialog);
      return TRUE;
    case kExpandDefinition:
      zoom_dlgitem_text(dialog, kDefinition, MsgText(kStrArrowDefinition).c_str());
      return TRUE;
    case kExpandNote:
      zoom_dlgitem_text(dialog, kNote, MsgText(kStrArrowNote).c_str());
      return TRUE;
    case kArrowData:
      ArrowData(dialog);
      return TRUE;
    case kImport:
      SetFocus(GetDlgItem(dialog, kImport));
      g_helpid = kHelpImportOpen;
      // Without an installed dialog, Import only moves the focus.
      if (s_importEax) s_importEax(dialog);
      g_helpid = pm::platform::HelpIdOfNumber(IDD_ARROW_DICTIONARY);
      return TRUE;
    case kPurge: {
      g_helpid = kHelpPurge;
      {
        COldStylePurgeDlg purge(MsgText(kStrArrow2).c_str(), 1, CWnd::FromHandle(dialog));
        purge.DoModal();
      }
      g_helpid = pm::platform::HelpIdOfNumber(IDD_ARROW_DICTIONARY);
      FillTree(dialog);
      // The purge may have freed the current arrow's slot, so it is checked before Load reads it.
      // Load also restores the highlight that FillTree cleared.
      if (s_current >= 0 && s_current < s_model->icomslots && !s_model->icoms[s_current].inuse)
        s_current = -1;
      if (s_current >= 0) Load(dialog);
      return TRUE;
    }
    case kUdp:
      Udp(dialog);
      return TRUE;
    case kHelp:
      // g_helpid is set around each nested dialog, so Help opens the topic current at that moment.
      if (CArdel2App* app = ArdelApp()) app->WinHelp(g_helpid, HELP_CONTEXT);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK arrowdict_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return Init(dialog);
    case WM_COMMAND:
      return Command(dialog, wParam);
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item) draw_item_bitmap(item, 13009, 1, 2);
      // Returns FALSE even after drawing, so the message counts as not handled.
      return FALSE;
    }
    default:
      return FALSE;
  }
}

namespace pm::dictionaries {
// The caller owns the dialog. gp_cm and g_icomid are read only at WM_INITDIALOG, so they need to
// be right when it is run, not when it is made.
std::unique_ptr<CDialog> MakeArrowDictionaryDialog() {
  return pm::platform::ui::MakeProcDialog(_rcInst, IDD_ARROW_DICTIONARY, AfxGetMainWnd(),
                                          &arrowdict_dlg_proc);
}
// The pointer outlives any one dialog and stays until replaced; null turns the import off.
void SetImportEaxDialog(void (*dialog)(HWND parent)) { s_importEax = dialog; }
}  // namespace pm::dictionaries
