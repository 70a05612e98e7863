/*
 * Reads, writes and fills dialog controls addressed by window handle and control id. Texts come
 * back as heap strings that the caller owns and frees with farzfree. The fill functions get
 * ready-made entries from pm::dictionaries and put them into a list box, combo box or tree,
 * storing each entry's data with its line so that a selection can be traced back to its object;
 * fill_open_models_list instead walks the chain of open models itself. The sorted inserts look for
 * the place by a linear scan and so rely on the control being in order already. Where a control is
 * missing or of another kind, the fill functions skip it.
 */
#include "modelstudio/dictionaries/dialog_helpers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "platform/core/services.h"
#include "platform/core/window_scroll.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::dictionaries::ListEntry;

namespace {

// Draw actions and states of owner drawing beyond those the window layer names.
constexpr UINT kOdaSelect = 0x2;
constexpr UINT kOdaFocus = 0x4;
constexpr UINT kOdsGrayed = 0x0002;
// The expand buttons' bitmap: drawn without inset or frame.
constexpr int kExpandButtonBase = 13009;

// Null when the window behind the id is not a T, so the result must be tested before use.
template <typename T>
T* Control(HWND dialog, int id) {
  return dynamic_cast<T*>(CWnd::FromHandle(GetDlgItem(dialog, id)));
}
template <typename T>
T* Window(HWND window) {
  return dynamic_cast<T*>(CWnd::FromHandle(window));
}

// The size includes the terminating zero. Returns null when the allocation fails; otherwise the
// caller owns the copy.
char* HeapCopy(const std::string& s) {
  auto* out = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (out) std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

// Empties a list or combo and adds the entries in order with their data.
template <typename List>
int FillList(List* list, const std::vector<ListEntry>& entries) {
  list->ResetContent();
  for (const ListEntry& e : entries) {
    const int at = list->AddString(e.text.c_str());
    // A negative index means the line was not added. The cast through the signed LONG_PTR keeps a
    // negative value such as -1 intact in the pointer-wide item data.
    if (at >= 0) list->SetItemData(at, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(e.data)));
  }
  // This is the number of entries given, not of lines that were really added.
  return static_cast<int>(entries.size());
}

void FillTree(CSftTree* tree, const std::vector<ListEntry>& entries) {
  tree->DeleteAllItems();
  // Inserting at the current count appends, so the tree keeps the order of the entries.
  for (const ListEntry& e : entries) tree->InsertItem(tree->GetCount(), 0, e.text, e.data);
}

std::string ListBoxText(const CListBox* box, int i) {
  std::string text;
  box->GetText(i, text);
  return text;
}

}  // namespace

void set_dlgitem_str(HWND dialog, int id, const char* text) {
  SetDlgItemText(dialog, id, text ? text : "");
}

// An empty control gives null, not an empty string. Trailing blanks are stripped before the copy
// is made.
char* get_dlgitem_str(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  const int length = GetWindowTextLength(control);
  if (length <= 0) return nullptr;
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowText(control, buffer.data(), length + 1);
  strip_trailing_blanks(buffer.data(), length);
  return HeapCopy(buffer.data());
}

// The caller must store the returned pointer. An unmodified control returns the old string
// untouched; a modified one sets g_chflg and frees the old string, so the pointer passed in is
// dead afterwards.
char* update_dlgitem_str(HWND dialog, int id, char* stored) {
  if (SendDlgItemMessage(dialog, id, EM_GETMODIFY, 0, 0) == 0) return stored;
  g_chflg = 1;
  return replace_dlgitem_str(dialog, id, stored);
}

char* replace_dlgitem_str(HWND dialog, int id, char* stored) {
  char* text = get_dlgitem_str(dialog, id);
  farzfree(stored);
  return text;
}

// Unlike get_dlgitem_str, this keeps trailing blanks.
char* get_window_text_alloc(CWnd* window) {
  if (!window) return nullptr;
  const std::string text = window->GetWindowText();
  return text.empty() ? nullptr : HeapCopy(text);
}

LONG get_dlgitem_long(HWND dialog, int id, int* converted) {
  char buffer[39] = {};
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  long value = 0;
  const int n = std::sscanf(buffer, "%ld", &value);
  // sscanf returns a negative value for an empty text, reported here as 0. Trailing characters do
  // not count as failure: "12abc" gives 12 with converted set to 1.
  if (converted) *converted = n < 0 ? 0 : n;
  return n == 1 ? static_cast<LONG>(value) : 0;
}

BOOL filter_int_edit(HWND dialog, WPARAM command, LPARAM, int allowMinus) {
  // An edit control sends EN_UPDATE after its text has changed but before it is redrawn, so a
  // rejected character is replaced before it shows.
  if (HIWORD(command) != EN_UPDATE) return FALSE;
  const int id = LOWORD(command);
  char buffer[60] = {};
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  const std::string filtered = pm::dictionaries::FilterIntText(buffer, allowMinus);
  const HWND control = GetDlgItem(dialog, id);
  std::vector<char> whole(static_cast<std::size_t>(GetWindowTextLength(control)) + 1, '\0');
  GetWindowText(control, whole.data(), static_cast<int>(whole.size()));
  // The filtered text comes from at most 59 characters but is compared with the whole text, so a
  // longer entry is cut as well. Setting the text below can raise EN_UPDATE again; this equality
  // test is what ends that.
  if (filtered == whole.data()) return FALSE;
  DWORD start = 0;
  SendMessage(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  // Steps the caret back over the character just dropped: if "12a3" with the caret at 3 is
  // filtered to "123", the caret goes to 2. The clamp keeps it inside the shortened text.
  const int caret = std::clamp(static_cast<int>(start) - 1, 0, static_cast<int>(filtered.size()));
  SetWindowText(control, filtered.c_str());
  SendMessage(control, EM_SETSEL, static_cast<WPARAM>(caret), caret);
  return TRUE;
}

int insert_sfttree_sorted(CSftTree* tree, const char* text) {
  if (!tree) return -1;
  const int pos = find_tree_insert_pos(tree->GetSafeHwnd(), text);
  tree->InsertItem(pos, 0, text ? text : "");
  return pos;
}

// Returns the first line that does not sort before the text, so a new item goes ahead of equal
// ones, or the count when it belongs at the end.
int find_tree_insert_pos(HWND window, const char* text) {
  CSftTree* tree = Window<CSftTree>(window);
  if (!tree) return -1;
  const int n = tree->GetCount();
  for (int i = 0; i < n; ++i)
    if (bstrcmpi(tree->GetItemText(i).c_str(), text) >= 0) return i;
  return n;
}

int insert_tree_sorted(HWND window, const char* text) {
  return insert_sfttree_sorted(Window<CSftTree>(window), text);
}

// Same scan as for trees, but ordered by skipwhitecmpi instead of bstrcmpi, so the two kinds of
// control may order the same names differently.
int find_box_insert_pos(HWND window, const char* text) {
  CListBox* box = Window<CListBox>(window);
  if (!box) return -1;
  const int n = box->GetCount();
  for (int i = 0; i < n; ++i)
    if (skipwhitecmpi(ListBoxText(box, i).c_str(), text) >= 0) return i;
  return n;
}

int insert_box_sorted(HWND window, const char* text) {
  CListBox* box = Window<CListBox>(window);
  if (!box) return -1;
  const int pos = find_box_insert_pos(window, text);
  box->InsertString(pos, text ? text : "");
  return pos;
}

// A null tree fails the loop condition at once and gives -1, like a name that is not found.
int find_tree_item_by_name(CSftTree* tree, const char* name) {
  for (int i = 0; tree && i < tree->GetCount(); ++i)
    if (bstrcmpi(tree->GetItemText(i).c_str(), name) == 0) return i;
  return -1;
}

int fill_open_models_list(HWND dialog, int id, int includeCurrent, int combo) {
  if (!gp_modelhead) {
    AfxMessageBox(LoadMsgStr(kStrNoModelsExist), MB_OK);
    return -1;
  }
  // Calling this can change global state: with no current model set, the first open one becomes
  // current.
  if (!gp_cm) gp_cm = gp_modelhead;
  std::vector<std::pair<std::string, sModel*>> models;
  for (sModel* m = gp_modelhead; m; m = m->next)
    if (m != gp_cm || includeCurrent)
      models.emplace_back(m->name && *m->name ? m->name : LoadMsgStr(kStrUnnamed), m);
  auto fill = [&](auto* list) {
    list->ResetContent();
    int select = 0;
    for (std::size_t i = 0; i < models.size(); ++i) {
      // The returned index is used for both the data and the selection, because a sorting control
      // need not put the name on line i.
      const int at = list->AddString(models[i].first.c_str());
      list->SetItemData(at, reinterpret_cast<DWORD_PTR>(models[i].second));
      if (models[i].second == gp_cm) select = at;
    }
    if (!models.empty()) list->SetCurSel(select);
  };
  if (combo) {
    if (auto* c = Control<CComboBox>(dialog, id)) fill(c);
  } else if (auto* l = Control<CListBox>(dialog, id)) {
    fill(l);
  }
  return static_cast<int>(models.size());
}

int fill_dgr_listbox(HWND dialog, int id, sModel* model, int filter, int includeFeo, int combo) {
  if (model_undefined(model)) return -1;
  const auto entries = pm::dictionaries::DiagramListEntries(model, filter, includeFeo);
  const bool active = model == gp_cm && g_cww && g_cww->model == model;
  auto fill = [&](auto* list) {
    FillList(list, entries);
    // The entry index serves as the line number, so the control must keep insertion order. A
    // diagram is selected only if the model is current and shown in the current window.
    for (std::size_t i = 0; active && i < entries.size(); ++i)
      if (entries[i].data == g_cww->dgrid) list->SetCurSel(static_cast<int>(i));
  };
  if (combo) {
    if (auto* c = Control<CComboBox>(dialog, id)) fill(c);
  } else if (auto* l = Control<CListBox>(dialog, id)) {
    fill(l);
  }
  return static_cast<int>(entries.size());
}

// Returns 0 on success, not the number of entries as the diagram and entity versions do; -1 means
// the model is undefined.
int fill_acts_listb(HWND dialog, int id, sModel* model, int kind) {
  if (model_undefined(model)) return -1;
  const auto entries = pm::dictionaries::ActivityListEntries(model, kind);
  if (auto* l = Control<CListBox>(dialog, id)) FillList(l, entries);
  return 0;
}

void fill_icoms_listb(HWND dialog, int id, sModel* model, int options) {
  if (model_undefined(model)) return;
  const auto entries = pm::dictionaries::ArrowListEntries(model, options);
  // Bit 1 of the options chooses the control: a list box when set, a tree otherwise. The full
  // options also go to ArrowListEntries.
  if (options & 1) {
    if (auto* l = Control<CListBox>(dialog, id)) FillList(l, entries);
  } else if (auto* t = Control<CSftTree>(dialog, id)) {
    FillTree(t, entries);
    t->SetSelection(-1);
  }
}

void add_icom_to_list(HWND list, sModel* model, int icom, int box) {
  // The index must lie within the model's slots and the slot must be in use; otherwise nothing is
  // added.
  if (!model || !model->icoms || icom < 0 || icom >= model->icomslots || !model->icoms[icom].inuse)
    return;
  const std::string text = pm::dictionaries::ArrowListText(model, icom);
  if (box) {
    if (auto* l = Window<CListBox>(list)) l->SetItemData(l->AddString(text.c_str()), icom);
  } else if (auto* t = Window<CSftTree>(list)) {
    t->InsertItem(t->GetCount(), 0, text, icom);
  }
}

int fill_ents_listb(HWND dialog, int id, sModel* model, int box) {
  if (model_undefined(model)) return -1;
  const auto entries = pm::dictionaries::EntityListEntries(model);
  if (box) {
    if (auto* l = Control<CListBox>(dialog, id)) {
      FillList(l, entries);
      // Index -1 clears the selection, so the filled list starts with nothing chosen.
      l->SetCurSel(-1);
    }
  } else if (auto* t = Control<CSftTree>(dialog, id)) {
    FillTree(t, entries);
    t->SetSelection(-1);
  }
  return static_cast<int>(entries.size());
}

// The first item with this data is selected and its index returned. Without a match the result is
// -1 and the selection stays as it was.
int select_combo_by_data(HWND dialog, int id, DWORD_PTR data) {
  auto* c = Control<CComboBox>(dialog, id);
  for (int i = 0; c && i < c->GetCount(); ++i)
    if (c->GetItemData(i) == data) {
      c->SetCurSel(i);
      return i;
    }
  return -1;
}

void center_window(CWnd* window) {
  if (!window) return;
  RECT r{}, work{};
  window->GetWindowRect(&r);
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // Half of the spare width: a 400 wide window in a 1920 wide work area gets x = 760. A window
  // larger than the area is held at 0, not pushed to a negative position.
  const int x = std::max(0, ((work.right - work.left) - (r.right - r.left)) / 2);
  const int y = std::max(0, ((work.bottom - work.top) - (r.bottom - r.top)) / 2);
  window->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

void draw_item_bitmap(const DRAWITEMSTRUCT* item, int base, int focusOffset, int selectedOffset) {
  if (!item || !(item->itemAction & (ODA_DRAWENTIRE | kOdaSelect | kOdaFocus))) return;
  int id = base;
  // Selection wins over focus: with base 100, focus offset 1 and selected offset 2, an item that
  // is both uses bitmap 102.
  if (item->itemState & ODS_SELECTED)
    id += selectedOffset;
  else if (item->itemState & ODS_FOCUS)
    id += focusOffset;
  HBITMAP bitmap = LoadBitmap(_rcInst, MAKEINTRESOURCE(id));
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  HDC dc = item->hDC;
  // With a null brush the frame drawn at the end is just an outline and leaves the bitmap inside
  // it visible.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  DWORD rop = SRCCOPY;
  // One pixel on each side is left free for the black frame, under the same condition that draws
  // it below. A 20 by 20 item then gets an 18 by 18 picture.
  const int inset = (selectedOffset == 0 || base == kExpandButtonBase) ? 0 : 1;
  const RECT& rc = item->rcItem;
  if (item->itemState & (ODS_DISABLED | kOdsGrayed)) {
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
    // SRCPAINT combines the bitmap with the gray just painted by OR: black pixels turn light gray
    // and white ones stay white, which gives the disabled look.
    rop = SRCPAINT;
    SelectObject(dc, GetStockObject(NULL_BRUSH));
  }
  StretchBlt(dc, rc.left + inset, rc.top + inset, (rc.right - rc.left) - 2 * inset,
             (rc.bottom - rc.top) - 2 * inset, memory, 0, 0, info.bmWidth, info.bmHeight, rop);
  if (selectedOffset != 0 && base != kExpandButtonBase) {
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
    SelectObject(dc, oldPen);
  }
  SelectObject(dc, oldBrush);
  // The bitmap has to leave the memory context before it is deleted, since GDI does not delete a
  // bitmap that is still selected into one.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  DeleteObject(bitmap);
}
