/*
 * Runs the modal UDP dictionary editor: a dialog that lists the model's user-defined properties
 * and edits their names, data types, formats, keywords and list members. OnCommand routes each
 * button and list event to a handler, which changes the model directly and then brings the
 * affected list box into step, so closing the dialog undoes nothing. The handlers share g_editor:
 * the model, the index of the shown definition, the type chosen in the combo and a working set of
 * keyword bits. ShowDefinition loads a definition into the controls and the state. The public
 * helpers at the end take their dialog, model or control ids as arguments instead of reading
 * g_editor.
 */
#include "modelstudio/dictionaries/udp_dictionary_editor.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/udp.h"
#include "procdata/core/warning_message.h"
#include "procdata/geometry/startup.h"
#include "procdata/ui/dialogs.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using pm::procdata::IsListType;

// Controls of template 447.
constexpr int kName = 643;
constexpr int kDefinitions = 15000;
constexpr int kDatatype = 12032;
constexpr int kAdd = 646;
constexpr int kUpdate = 647;
constexpr int kUp = 699;
constexpr int kDown = 524;
constexpr int kDelete = 648;
constexpr int kDecimalsLabel = 589;
constexpr int kDecimals = 590;
constexpr int kLongDate = 719;
constexpr int kKeywords = 12031;
constexpr int kMembersLabel = 634;
constexpr int kMembers = 12008;
constexpr int kNewKeyword = 584;
constexpr int kAddKeyword = 12034;
constexpr int kDeleteKeywords = 12035;
constexpr int kNewMember = 12026;
constexpr int kAddMember = 12036;
constexpr int kDeleteMembers = 12037;
constexpr int kUpdateMember = 12025;
constexpr int kBrowse = 12013;
constexpr int kClose = 2;
constexpr int kHelp = 9;

// Modes of set_default_button: kDefaultSecond makes its second button the default, any other value
// the first.
constexpr int kDefaultFirst = 256;
constexpr int kDefaultSecond = 512;
// Delete Keywords and Delete Members handle this many selected rows at most.
constexpr int kMostRowsAtOnce = 100;
// A longer stored start folder is cut to this length before the file dialog gets it.
constexpr std::size_t kMostPathChars = 259;

// The open editor's state; one editor at a time.
struct EditorState {
  // Taken from gp_cm when the dialog opens and kept until it closes; the model is not owned here.
  sModel* model = nullptr;
  // One bit per keyword slot of the model. It is a working copy: clicks in the keyword list change
  // only this set until Add or Update applies it to a definition.
  std::unique_ptr<RWBitVec> keywords;
  // Index into model->udfs of the shown definition, -1 for none.
  int current = -1;
  // The type the combo shows. After a combo change it can differ from the type of the current
  // definition until Update is pressed.
  int type = 1;
  int multiple = 0;
};
EditorState g_editor;

LRESULT Send(HWND dialog, int id, UINT message, WPARAM w = 0, LPARAM l = 0) {
  return SendDlgItemMessage(dialog, id, message, w, l);
}
void Enable(HWND dialog, std::initializer_list<int> ids, bool on) {
  for (int id : ids) EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}
bool HasText(HWND dialog, int id) { return GetWindowTextLength(GetDlgItem(dialog, id)) > 0; }
LPARAM TextParam(const char* text) { return reinterpret_cast<LPARAM>(text); }

// Combo rows count from 0 and type choices from 1. With no selection CB_GETCURSEL gives -1, so the
// choice becomes 0 and is raised to 1. One choice stands for a type together with single or
// multiple selection, which split_udp_type_choice takes apart.
int ChoiceType(HWND dialog, int* multiple) {
  const int choice = static_cast<int>(Send(dialog, kDatatype, CB_GETCURSEL)) + 1;
  int type = 1;
  split_udp_type_choice(choice < 1 ? 1 : choice, &type, multiple);
  return type;
}

// Null when nothing is shown or the index has left the array. The pointer aims into the model's
// array, so handlers fetch it anew instead of keeping it in the state.
sUdf* Current() {
  sModel* m = g_editor.model;
  const int i = g_editor.current;
  return m && m->udfs && i >= 0 && i < m->nudfs ? &m->udfs[i] : nullptr;
}

void EnableFormatControls(HWND dialog, int type) {
  Enable(dialog, {kDecimalsLabel, kDecimals}, type == 7 || type == 12);
  Enable(dialog, {kLongDate}, type == 6 || type == 11);
}

void FillMembers(HWND dialog) {
  fill_udf_list_members(dialog, kMembers, g_editor.model, g_editor.current, nullptr, 0);
}

// The format byte of Add and Update: decimals for real types, the long-date
// setting for date types.
BYTE FormatOfChoice(HWND dialog, int type) {
  if (type == 7 || type == 12) {
    BOOL read = FALSE;
    const UINT n = GetDlgItemInt(dialog, kDecimals, &read, FALSE);
    // An empty or unreadable decimals field counts as 0 decimals.
    return set_udf_decimals_byte(0, read ? static_cast<int>(n) : 0);
  }
  // Read from the global, not from the check box: the kLongDate click and ShowDefinition keep the
  // two in step.
  if (type == 6 || type == 11) return g_plngdate ? 1 : 0;
  return 0;
}

// Makes `index` the current definition and loads its controls; an index out of range clears and
// disables them instead. AddUdp passes keepFormatControls so that the decimals and long-date
// setting just typed stay as they are.
void ShowDefinition(HWND dialog, int index, bool keepFormatControls = false) {
  sModel* m = g_editor.model;
  // Row -1 addresses the whole list box, so this clears the selection of every keyword at once.
  Send(dialog, kKeywords, LB_SETSEL, FALSE, -1);
  Send(dialog, kMembers, LB_RESETCONTENT);
  SetDlgItemText(dialog, kNewKeyword, "");
  SetDlgItemText(dialog, kNewMember, "");
  if (!m || index < 0 || index >= m->nudfs) {
    SetDlgItemText(dialog, kName, "");
    Enable(dialog,
           {kMembersLabel, kMembers, kAddMember, kDeleteMembers, kUpdateMember, kBrowse,
            kDecimalsLabel, kDecimals, kLongDate},
           false);
    // Same length, all bits clear: the next Add starts without keywords but can still set a bit
    // for every slot.
    if (g_editor.keywords) *g_editor.keywords = RWBitVec(g_editor.keywords->length());
    g_editor.current = -1;
    return;
  }
  const sUdf& u = m->udfs[index];
  g_editor.type = u.type;
  g_editor.multiple = is_multisel_byte(u.fmt) ? 1 : 0;
  // The reverse of ChoiceType: the one-based choice becomes a zero-based combo row.
  Send(dialog, kDatatype, CB_SETCURSEL, pm::dictionaries::UdpTypeChoice(u.type, u.fmt) - 1);
  SetDlgItemText(dialog, kName, u.name ? u.name : "");
  const bool list = IsListType(u.type);
  Enable(dialog, {kMembersLabel, kMembers, kAddMember, kDeleteMembers, kUpdateMember}, list);
  Enable(dialog, {kBrowse}, u.type == XVUdpDataType::kCommandList);
  EnableFormatControls(dialog, u.type);
  if (!keepFormatControls) {
    if (u.type == 6 || u.type == 11) {
      g_plngdate = static_cast<BYTE>(is_long_date_byte(u.fmt));
      CheckDlgButton(dialog, kLongDate, g_plngdate ? BST_CHECKED : BST_UNCHECKED);
    }
    if (u.type == 7 || u.type == 12)
      SetDlgItemInt(dialog, kDecimals, static_cast<UINT>(GetUDFDecimals(m, index)), FALSE);
  }
  // Must come before FillMembers below, which reads the current index from the state.
  g_editor.current = index;
  const std::size_t slots = static_cast<std::size_t>(std::max(m->udpcatslots, 0));
  g_editor.keywords = std::make_unique<RWBitVec>(u.catbits ? *u.catbits : RWBitVec(slots));
  // A definition's vector can be shorter than the model's slot count, for instance 3 bits when the
  // model has 5 slots. Widening the copy keeps the test of slot 4 in the loop below within range.
  if (g_editor.keywords->length() < slots) pm::dictionaries::ResizeBits(*g_editor.keywords, slots);
  const int rows = static_cast<int>(Send(dialog, kKeywords, LB_GETCOUNT));
  for (int r = 0; r < rows; ++r) {
    // The slot comes from the row's item data, because row number and slot need not agree.
    const auto slot = static_cast<std::size_t>(Send(dialog, kKeywords, LB_GETITEMDATA, r));
    if (g_editor.keywords->testBit(slot)) Send(dialog, kKeywords, LB_SETSEL, TRUE, r);
  }
  if (list) FillMembers(dialog);
}

// Rebuilds the definition list from the model and selects g_editor.current again. A caller that
// moves a definition sets the current index first, as MoveUdp does.
void RefillDefinitions(HWND dialog) {
  sModel* m = g_editor.model;
  const int cur = g_editor.current;
  // Read before the reset, which loses the scroll position.
  const int top = cur >= 0 ? static_cast<int>(Send(dialog, kDefinitions, LB_GETTOPINDEX)) : 0;
  Send(dialog, kDefinitions, LB_RESETCONTENT);
  for (int i = 0; m && m->udfs && i < m->nudfs; ++i) {
    const char* name = m->udfs[i].name;
    Send(dialog, kDefinitions, LB_ADDSTRING, 0, TextParam(name ? name : ""));
  }
  if (cur < 0 || !Current()) {
    Send(dialog, kDatatype, CB_SETCURSEL, 0);
    return;
  }
  const sUdf& u = *Current();
  g_editor.type = u.type;
  // Keeps the scroll position if the current row lies within the eight rows from `top`, otherwise
  // scrolls just far enough. With top 10, row 9 gives 9, row 17 leaves 10 and row 18 gives 11.
  const int shown = cur < top ? cur : (cur > top + 7 ? cur - 7 : top);
  Send(dialog, kDefinitions, LB_SETTOPINDEX, shown);
  Send(dialog, kDefinitions, LB_SETCURSEL, cur);
  Send(dialog, kDatatype, CB_SETCURSEL, pm::dictionaries::UdpTypeChoice(u.type, u.fmt) - 1);
  if (IsListType(u.type)) FillMembers(dialog);
}

void InitEditor(HWND dialog) {
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (int id : {kName, kDefinitions, kDatatype, kKeywords, kMembers, kNewKeyword, kNewMember})
    Send(dialog, id, WM_SETFONT, font, FALSE);
  center_window(CWnd::FromHandle(dialog));
  // Drops whatever an earlier run of the dialog left in the state.
  g_editor = EditorState{};
  g_editor.model = gp_cm;
  sModel* m = g_editor.model;
  g_editor.keywords =
      std::make_unique<RWBitVec>(static_cast<std::size_t>(m ? std::max(m->udpcatslots, 0) : 0));
  SetDlgItemInt(dialog, kDecimals, g_intl.idigits, FALSE);
  SetDlgItemText(dialog, kName, "");
  // The type names count from 1, so name i lands in combo row i - 1, which is what ChoiceType
  // expects. The second bound stops at entry 18 whatever the count says.
  for (int i = 1; i <= g_dtypecnt && i < 19; ++i)
    Send(dialog, kDatatype, CB_ADDSTRING, 0, TextParam(g_dtypestxt[i] ? g_dtypestxt[i] : ""));
  Send(dialog, kDatatype, CB_SETCURSEL, 0);
  for (int s = 0; m && m->udpcat_names && s < m->udpcatslots; ++s) {
    // A deleted keyword leaves a null name in its slot. With slots 0 and 2 named and 1 empty, the
    // list has two rows whose item data are 0 and 2.
    if (!m->udpcat_names[s]) continue;
    const auto row = Send(dialog, kKeywords, LB_ADDSTRING, 0, TextParam(m->udpcat_names[s]));
    Send(dialog, kKeywords, LB_SETITEMDATA, static_cast<WPARAM>(row), s);
  }
  Enable(dialog,
         {kMembersLabel, kMembers, kAddMember, kDeleteMembers, kUpdateMember, kBrowse, kLongDate,
          kDecimalsLabel, kDecimals},
         false);
  RefillDefinitions(dialog);
}

// Inserts a new definition after the selected one, or at the end when none is selected. Name,
// type, format and keywords come from the controls and the working set; nothing is changed if the
// name is empty or already taken.
void AddUdp(HWND dialog) {
  sModel* m = g_editor.model;
  if (!m) return;
  const int sel = static_cast<int>(Send(dialog, kDefinitions, LB_GETCURSEL));
  const int rows = static_cast<int>(Send(dialog, kDefinitions, LB_GETCOUNT));
  const int position = sel >= 0 ? sel + 1 : rows;
  char* name = get_dlgitem_str(dialog, kName);
  if (!name) {
    InformationMessage(kStrNewUDPNameSpecified);
    return;
  }
  if (find_udf_by_name(m, name) >= 0) {
    farzfree(name);
    InformationMessage(kStrNameAlreadyDefined);
    return;
  }
  int multiple = 0;
  const int type = ChoiceType(dialog, &multiple);
  // Only list types get a member list. insert_udf receives it, and it is freed here only when the
  // insertion fails.
  sUdfList* list =
      IsListType(type) ? static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList))) : nullptr;
  BYTE fmt = FormatOfChoice(dialog, type);
  // The top bit of the format byte marks multiple selection, next to the decimals or date setting
  // already in it.
  if (multiple) fmt = static_cast<BYTE>(fmt | 0x80);
  // insert_udf has no model parameter, so gp_cm points to the editor's model during the call. It
  // is put back before the result is tested, so the failure path restores it too.
  sModel* was = gp_cm;
  gp_cm = m;
  const int at = insert_udf(position, name, type, fmt, g_editor.keywords.get(), list, nullptr);
  gp_cm = was;
  if (at < 0) {
    farzfree(list);
    farzfree(name);
    return;
  }
  // The name is still needed for the list row, so it is freed only afterwards.
  Send(dialog, kDefinitions, LB_INSERTSTRING, static_cast<WPARAM>(at), TextParam(name));
  farzfree(name);
  Send(dialog, kDefinitions, LB_SETCURSEL, at);
  SetFocus(GetDlgItem(dialog, kDefinitions));
  ShowDefinition(dialog, at, true);
}

// Applies the controls to the selected definition in place. The name and keywords are taken over
// first; the type follows only if no object uses the definition, so a refused type change still
// leaves the new name and keywords.
void UpdateUdp(HWND dialog) {
  sModel* m = g_editor.model;
  const int sel = static_cast<int>(Send(dialog, kDefinitions, LB_GETCURSEL));
  if (!m || sel < 0 || sel >= m->nudfs) {
    InformationMessage(kStrNoUDPSelected);
    return;
  }
  char* name = get_dlgitem_str(dialog, kName);
  if (!name) {
    InformationMessage(kStrNewUDPNameSpecified);
    return;
  }
  for (int i = 0; i < m->nudfs; ++i) {
    // The definition's own row is skipped, otherwise an update that keeps the name would be
    // refused as a duplicate.
    if (i != sel && bstrcmp(m->udfs[i].name, name) == 0) {
      farzfree(name);
      InformationMessage(kStrNameAlreadyDefined);
      return;
    }
  }
  sUdf& u = m->udfs[sel];
  // The new text passes to the definition, so `name` must not be freed from here on.
  farzfree(u.name);
  u.name = name;
  delete u.catbits;
  u.catbits = new RWBitVec(*g_editor.keywords);
  int multiple = 0;
  const int type = ChoiceType(dialog, &multiple);
  // Read before set_multisel_udf below overwrites the flag; the check for lost selections needs
  // the old state.
  const bool hadMultiple = is_multisel_byte(u.fmt) != 0;
  const BYTE fmt = FormatOfChoice(dialog, type);
  set_udf_decimals(m, sel, udf_decimals_of_byte(fmt));
  set_multisel_udf(m, sel, multiple);
  if (type == u.type) {
    // Going from multiple to single selection cuts stored values down to one member. The user is
    // asked only if some value really holds several; any answer but Yes turns the multiple flag
    // back on.
    if (hadMultiple && !multiple) {
      const bool ask = pm::dictionaries::HasMultipleSelections(m, sel);
      if (ask && AfxMessageBox(LoadMsgStr(kStrExistingMultiSelectionsLost),
                               MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        set_multisel_udf(m, sel, 1);
      } else {
        pm::dictionaries::ReduceToSingleSelections(m, sel);
      }
    }
  } else if (isused_udf(m, sel)) {
    InformationMessage(kStrPropertyUseDatatypeCannot);
    // Shows the type that stays in force in place of the refused choice.
    Send(dialog, kDatatype, CB_SETCURSEL, pm::dictionaries::UdpTypeChoice(u.type, u.fmt) - 1);
  } else {
    // The old members go while u.type still names the type they were stored under; the new type is
    // written after that.
    if (IsListType(u.type) && u.list) {
      pm::procdata::FreeUdfList(u);
      u.list = nullptr;
      Send(dialog, kMembers, LB_RESETCONTENT);
    }
    u.type = static_cast<BYTE>(type);
    if (IsListType(type)) {
      set_udf_decimals(m, sel, udf_decimals_of_byte(fmt));
      set_multisel_udf(m, sel, multiple);
      u.list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
    }
  }
  dirty_mod(m);
  // A list box row cannot be renamed, so it is deleted and inserted again at the same place, which
  // also loses the selection set anew below.
  Send(dialog, kDefinitions, LB_DELETESTRING, static_cast<WPARAM>(sel));
  Send(dialog, kDefinitions, LB_INSERTSTRING, static_cast<WPARAM>(sel),
       TextParam(u.name ? u.name : ""));
  Send(dialog, kDefinitions, LB_SETCURSEL, sel);
  // Reloads the controls from the definition, so they show what was really stored, including a
  // refused type or a restored multiple flag.
  ShowDefinition(dialog, sel);
}

void DeleteUdp(HWND dialog) {
  sModel* m = g_editor.model;
  const int sel = static_cast<int>(Send(dialog, kDefinitions, LB_GETCURSEL));
  if (!m || sel < 0) {
    InformationMessage(kStrNoUDPSelected);
    return;
  }
  // When del_udf2 answers no, the list and the shown definition stay untouched.
  if (!del_udf2(m, 0, sel)) return;
  Send(dialog, kDefinitions, LB_DELETESTRING, static_cast<WPARAM>(sel));
  const int rows = static_cast<int>(Send(dialog, kDefinitions, LB_GETCOUNT));
  // The row that moved up into the gap is shown next, or the new last row. Deleting row 2 of 3
  // leaves 2 rows and gives 1; deleting the only row gives -1, which makes ShowDefinition clear
  // the controls.
  const int next = sel < rows ? sel : rows - 1;
  Send(dialog, kDefinitions, LB_SETCURSEL, next);
  ShowDefinition(dialog, next);
}

// Swaps the selected definition with its neighbour; `step` is -1 for up and 1 for down. The two
// end checks keep sel + step inside the list.
void MoveUdp(HWND dialog, int step) {
  sModel* m = g_editor.model;
  const int sel = static_cast<int>(Send(dialog, kDefinitions, LB_GETCURSEL));
  const int rows = static_cast<int>(Send(dialog, kDefinitions, LB_GETCOUNT));
  if (!m || sel < 0) {
    InformationMessage(kStrNoUDPSelected);
    return;
  }
  if (step < 0 && sel == 0) {
    InformationMessage(kStrSelectedUDPAlreadyTop);
    return;
  }
  if (step > 0 && sel >= rows - 1) {
    InformationMessage(kStrSelectedUDPAlreadyBottom);
    return;
  }
  // swap_udfs takes only the two indexes, so gp_cm names the model for the call, as in AddUdp.
  sModel* was = gp_cm;
  gp_cm = m;
  swap_udfs(sel, sel + step);
  gp_cm = was;
  // Set before the refill, so that the selection follows the moved definition.
  g_editor.current = sel + step;
  RefillDefinitions(dialog);
}

void AddKeyword(HWND dialog) {
  sModel* m = g_editor.model;
  char* name = get_dlgitem_str(dialog, kNewKeyword);
  if (!name) {
    InformationMessage(kStrNewUDPClassificationGroup);
    return;
  }
  remove_trailingchars(name, " ");
  // The leading blanks are skipped by pointer; the heap text stays `name`.
  const char* trimmed = remove_leadingchars(name, " ");
  const int rows = static_cast<int>(Send(dialog, kKeywords, LB_GETCOUNT));
  for (int r = 0; r < rows; ++r) {
    // Sized without the terminator: the null that LB_GETTEXT writes after the text falls on the
    // string's own closing null.
    std::string row(static_cast<std::size_t>(Send(dialog, kKeywords, LB_GETTEXTLEN, r)), '\0');
    Send(dialog, kKeywords, LB_GETTEXT, r, reinterpret_cast<LPARAM>(row.data()));
    if (bstrcmpi(row.c_str(), trimmed) == 0) {
      farzfree(name);
      InformationMessage(kStrThereAlreadyUDPKeyword);
      return;
    }
  }
  const int slot = AddUDPCategory(m, trimmed);
  if (slot < 0) {
    farzfree(name);
    return;
  }
  const auto slots = static_cast<std::size_t>(m->udpcatslots);
  // The model may now have more slots than the working set has bits. It is widened before the user
  // can click the new row and set its bit.
  if (g_editor.keywords->length() < slots) pm::dictionaries::ResizeBits(*g_editor.keywords, slots);
  const auto row = Send(dialog, kKeywords, LB_ADDSTRING, 0, TextParam(trimmed));
  // Frees `name`, not `trimmed`, which may point into the middle of the same block; the row text
  // had to be added before this.
  farzfree(name);
  Send(dialog, kKeywords, LB_SETITEMDATA, static_cast<WPARAM>(row), slot);
  Send(dialog, kKeywords, LB_SETCARETINDEX, static_cast<WPARAM>(row));
  dirty_mod(m);
  SetFocus(GetDlgItem(dialog, kNewKeyword));
  // Selects the whole text so that typing the next keyword replaces it.
  Send(dialog, kNewKeyword, EM_SETSEL, 0, -1);
}

// Deletes the selected keywords from the model, asking first for each one that a definition still
// uses. A keyword the user wants to keep is skipped and the others go on.
void DeleteKeywords(HWND dialog) {
  sModel* m = g_editor.model;
  const int count = static_cast<int>(Send(dialog, kKeywords, LB_GETSELCOUNT));
  if (count <= 0) {
    InformationMessage(kStrNoClassificationsSelected);
    return;
  }
  int rows[kMostRowsAtOnce] = {};
  const int n = static_cast<int>(
      Send(dialog, kKeywords, LB_GETSELITEMS, kMostRowsAtOnce, reinterpret_cast<LPARAM>(rows)));
  // From the last row to the first, since each deletion moves up the rows below it. For rows 2 and
  // 5, removing 5 first leaves 2 where it was.
  for (int k = n - 1; k >= 0; --k) {
    const int slot = static_cast<int>(Send(dialog, kKeywords, LB_GETITEMDATA, rows[k]));
    if (!m || slot < 0 || slot >= m->udpcatslots) continue;
    if (is_udp_category_used(m, slot)) {
      const char* name = m->udpcat_names[slot] ? m->udpcat_names[slot] : "";
      if (AfxMessageBox(LoadMsgStr1(kStrThereUDPsAssociatedKeyword, name),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        continue;
      // Takes the keyword off the definitions before its slot loses its name, so that no
      // definition refers to an empty slot.
      for (int i = 0; m->udfs && i < m->udfslots; ++i)
        if (m->udfs[i].catbits) m->udfs[i].catbits->clearBit(static_cast<std::size_t>(slot));
      g_editor.keywords->clearBit(static_cast<std::size_t>(slot));
    }
    // The slot itself stays, with a null name. Other keywords keep their slot numbers, so neither
    // the remaining rows' item data nor the definitions' bits need shifting.
    m->udpcat_names[slot] = static_cast<char*>(farzfree(m->udpcat_names[slot]));
    if (m->udpcat_ids) {
      delete m->udpcat_ids[slot];
      m->udpcat_ids[slot] = nullptr;
    }
    Send(dialog, kKeywords, LB_DELETESTRING, static_cast<WPARAM>(rows[k]));
    dirty_mod(m);
  }
}

// Add Member (replacing -1) or Update Member (the member of `row`).
void PutMember(HWND dialog, int replacing, int row) {
  sModel* m = g_editor.model;
  sUdf* u = Current();
  if (!u) {
    InformationMessage(kStrNoUDPSelected);
    return;
  }
  char* text = get_dlgitem_str(dialog, kNewMember);
  if (!text) {
    InformationMessage(kStrNewUDPListMember);
    return;
  }
  // In and out: goes in as the member to replace or -1 for a new one, and comes back as the
  // member's number or a negative code for a refusal. `position` receives the row for the text.
  int member = replacing;
  int position = -1;
  char* shown = put_udf_list_member(u->list, u->type, text, &member, &position, u->fmt);
  // On success with types 8 and 10 the returned text is not ours to free; for the other types it
  // is released once the list box has it.
  const bool owned = !(member >= 0 && (u->type == 8 || u->type == 10));
  if (member < 0) {
    farzfree(shown);
    if (member == kUdfMemberDuplicate) InformationMessage(kStrListMemberAlreadyExists);
    return;
  }
  // Done only after the member was accepted, so a refused update leaves the old row in place.
  if (row >= 0) Send(dialog, kMembers, LB_DELETESTRING, static_cast<WPARAM>(row));
  const auto at =
      Send(dialog, kMembers, LB_INSERTSTRING, static_cast<WPARAM>(position), TextParam(shown));
  Send(dialog, kMembers, LB_SETITEMDATA, static_cast<WPARAM>(at), member);
  if (owned) farzfree(shown);
  dirty_mod(m);
  SetFocus(GetDlgItem(dialog, kNewMember));
  Send(dialog, kNewMember, EM_SETSEL, 0, -1);
}

void UpdateMember(HWND dialog) {
  // The member list allows several selected rows, but only one can be replaced by the text of the
  // edit field.
  if (Send(dialog, kMembers, LB_GETSELCOUNT) != 1) {
    InformationMessage(kStrExactlyOneUDPList);
    return;
  }
  int row = -1;
  Send(dialog, kMembers, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&row));
  // The row's item data is the member number. Rows are shown sorted, so the row index would name
  // the wrong member.
  PutMember(dialog, static_cast<int>(Send(dialog, kMembers, LB_GETITEMDATA, row)), row);
}

void DeleteMembers(HWND dialog) {
  if (!Current()) return;
  const int count = static_cast<int>(Send(dialog, kMembers, LB_GETSELCOUNT));
  if (count <= 0) {
    InformationMessage(kStrNoListMembersSelected);
    return;
  }
  int rows[kMostRowsAtOnce] = {};
  const int n = static_cast<int>(
      Send(dialog, kMembers, LB_GETSELITEMS, kMostRowsAtOnce, reinterpret_cast<LPARAM>(rows)));
  delete_udf_list_members(dialog, g_editor.model, g_editor.current, n, rows);
}

void OnCommand(HWND dialog, int id, WORD code) {
  switch (id) {
    case kAdd: {
      // Enter in an edit field presses the default button without moving the focus, so Add looks
      // at the focus: a filled keyword field adds a keyword, a filled member field of a list type
      // adds a member. A mouse click puts the focus on the button itself and so adds a definition.
      const HWND focus = GetFocus();
      if (focus == GetDlgItem(dialog, kNewKeyword) && HasText(dialog, kNewKeyword))
        AddKeyword(dialog);
      else if (focus == GetDlgItem(dialog, kNewMember) && HasText(dialog, kNewMember) &&
               IsListType(g_editor.type))
        PutMember(dialog, -1, -1);
      else
        AddUdp(dialog);
      return;
    }
    case kUpdate:
      UpdateUdp(dialog);
      return;
    case kDelete:
      DeleteUdp(dialog);
      return;
    case kUp:
      MoveUdp(dialog, -1);
      return;
    case kDown:
      MoveUdp(dialog, 1);
      return;
    case kAddKeyword:
      AddKeyword(dialog);
      return;
    case kDeleteKeywords:
      DeleteKeywords(dialog);
      return;
    case kAddMember:
      PutMember(dialog, -1, -1);
      return;
    case kUpdateMember:
      UpdateMember(dialog);
      return;
    case kDeleteMembers:
      DeleteMembers(dialog);
      return;
    case kBrowse:
      if (char* path = browse_udp_executable(dialog)) {
        SetDlgItemText(dialog, kNewMember, path);
        Send(dialog, kNewMember, EM_SETMODIFY, TRUE);
        farzfree(path);
      }
      return;
    case kLongDate:
      // Changes only the global; a definition gets the setting when Add or Update builds its
      // format byte.
      g_plngdate = IsDlgButtonChecked(dialog, kLongDate) == BST_CHECKED ? 1 : 0;
      return;
    case kDatatype:
      if (code == CBN_SELCHANGE) {
        // Only the state and the format controls follow the combo. The definition keeps its type
        // until Update.
        g_editor.type = ChoiceType(dialog, &g_editor.multiple);
        EnableFormatControls(dialog, g_editor.type);
      }
      return;
    case kDefinitions:
      if (code == LBN_SELCHANGE)
        ShowDefinition(dialog, static_cast<int>(Send(dialog, kDefinitions, LB_GETCURSEL)));
      return;
    case kKeywords:
      if (code == LBN_SELCHANGE && g_editor.keywords) {
        // In a multiple-selection list the caret is on the row just clicked, so only that row's
        // bit has to follow.
        const auto caret = static_cast<int>(Send(dialog, kKeywords, LB_GETCARETINDEX));
        const auto slot = static_cast<std::size_t>(Send(dialog, kKeywords, LB_GETITEMDATA, caret));
        if (Send(dialog, kKeywords, LB_GETSEL, caret) > 0)
          g_editor.keywords->setBit(slot);
        else
          g_editor.keywords->clearBit(slot);
        dirty_mod(g_editor.model);
      }
      return;
    case kNewKeyword:
      // While the field holds text, Enter means Add Keyword; once it is emptied or loses the
      // focus, Add is the default again.
      if (code == EN_CHANGE) {
        if (HasText(dialog, kNewKeyword))
          set_default_button(dialog, kDefaultFirst, kAddKeyword, kAdd);
        else
          set_default_button(dialog, kDefaultFirst, kAdd, kAddKeyword);
      } else if (code == EN_KILLFOCUS) {
        set_default_button(dialog, kDefaultFirst, kAdd, kAddKeyword);
      }
      return;
    case kNewMember:
      if (code == EN_CHANGE && HasText(dialog, kNewMember)) {
        // Members exist only for list types, so for other types Add stays the default button.
        if (IsListType(g_editor.type))
          set_default_button(dialog, kDefaultFirst, kAddMember, kAdd);
        else
          set_default_button(dialog, kDefaultFirst, kAdd, kAddMember);
      } else if (code == EN_KILLFOCUS) {
        set_default_button(dialog, kDefaultFirst, kAdd, kAddMember);
      }
      return;
    case kClose:
      // A nonzero answer keeps the editor open. The id equals IDCANCEL, so Escape passes through
      // this check as well.
      if (chk_udfs_for_null_lists(g_editor.model)) return;
      g_editor.keywords.reset();
      EndDialog(dialog, IDCANCEL);
      return;
    case kHelp:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(g_helpid, HELP_CONTEXT);
      return;
    default:
      return;
  }
}

}  // namespace

// Runs the editor modally. The help topic is switched for its duration and restored afterwards.
// The swim lane pages are refreshed whichever way the user leaves, because edits have already
// reached the model by then.
void edit_udp_dictionary(HWND parent) {
  const pm::platform::HelpId savedHelp = g_helpid;
  g_helpid = kHelpUdpDictionaryEditor;
  DialogBoxParam(_rcInst, MAKEINTRESOURCE(447), parent, &UdpDictionaryDlgProc, 0);
  g_helpid = savedHelp;
  refresh_swimlane_pages(gp_cm);
}

INT_PTR CALLBACK UdpDictionaryDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitEditor(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// Lets the user pick a program and returns its path as heap text that the caller frees, or null if
// the dialog is cancelled. The chosen folder is remembered under "exepath" and is the start folder
// next time; without one the documents folder serves.
char* browse_udp_executable(HWND dialog) {
  std::string start = GetDefaultSectProfileString("exepath", "");
  if (start.size() > kMostPathChars) start.resize(kMostPathChars);
  if (start.empty()) {
    char documents[MAX_PATH] = {};
    const HRESULT hr =
        SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
    if (hr == 0 || hr == 1) start = documents;
  }
  const std::string filter = LoadMsgStr(kStrProgramsExePifCom);
  // Programs here carry no extension: neither the default extension "EXE"
  // (a name without one would be looked for as name.EXE) nor the programs
  // entry of the filter (it would hide every program) is taken; the dialog
  // opens on "All Files (*.*)".
  CXVBaseFileDialog chooser(FALSE, TRUE, nullptr, nullptr,
                            OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                            filter.c_str(), CWnd::FromHandle(dialog));
  chooser.m_ofn.title = LoadMsgStr(kStrUDPExecutableBrowser);
  chooser.m_ofn.initialDir = start;
  // Filter entries count from 1, so this picks the second.
  chooser.m_ofn.filterIndex = 2;
  if (chooser.DoModal() != IDOK) return nullptr;
  const std::string path = chooser.GetPathName();
  const std::size_t slash = path.find_last_of('/');
  // Stores the folder without its last slash: /usr/bin/tool gives /usr/bin. A program directly
  // under the root, such as /tool, stores an empty text, so the next call starts in the documents
  // folder.
  WriteDefaultSectProfileString("exepath",
                                slash == std::string::npos ? "" : path.substr(0, slash).c_str());
  return pm::procdata::DupText(path.c_str());
}

// Deletes the members shown in the given rows, from the objects' values as well as from the
// definition. `selected` must be in ascending order, as LB_GETSELITEMS delivers it, because the
// loop runs backwards to keep the remaining row numbers valid.
void delete_udf_list_members(HWND dialog, sModel* model, int udf, int rows, const int* selected) {
  if (!model || !selected) return;
  rows = std::min(rows, kMostRowsAtOnce);
  for (int k = rows - 1; k >= 0; --k) {
    const int row = selected[k];
    const int member = static_cast<int>(Send(dialog, kMembers, LB_GETITEMDATA, row));
    // LB_ERR is -1 and would turn into a huge size, hence the lower bound of 0.
    std::string text(
        static_cast<std::size_t>(std::max<LRESULT>(Send(dialog, kMembers, LB_GETTEXTLEN, row), 0)),
        '\0');
    Send(dialog, kMembers, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    // A member that no object uses goes without a question; for a used one, any answer but Yes
    // keeps it and moves on to the next row.
    if (udf_lst_mbr_used(model, udf, member) &&
        AfxMessageBox(LoadMsgStr1(kStrUseAllInstancesMember, text.c_str()),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
      continue;
    DelUdpValue(model, udf, member);
    DelUdpValueFromDef(model, udf, member);
    const int count = static_cast<int>(Send(dialog, kMembers, LB_GETCOUNT));
    // Members are numbered without gaps, so those after the deleted one move down by one. Deleting
    // member 2 turns item data 3 and 4 into 2 and 3. Later passes read their member from the item
    // data and so get the new numbers.
    for (int r = 0; r < count; ++r) {
      const int data = static_cast<int>(Send(dialog, kMembers, LB_GETITEMDATA, r));
      if (data > member) Send(dialog, kMembers, LB_SETITEMDATA, static_cast<WPARAM>(r), data - 1);
    }
    Send(dialog, kMembers, LB_DELETESTRING, static_cast<WPARAM>(row));
    dirty_mod(model);
  }
}

// Makes one button of the pair the default. The other is made plain first, so the two are not
// drawn as defaults at the same time.
void set_default_button(HWND dialog, int mode, int first, int second) {
  const int makeDefault = mode == kDefaultSecond ? second : first;
  const int makePlain = mode == kDefaultSecond ? first : second;
  Send(dialog, makePlain, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  Send(dialog, makeDefault, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Fills a combo or list box with the members of a definition in sorted order, each row carrying
// its member number as item data. With a `record`, the members it selects are marked. A definition
// without a list returns early and leaves the control's old rows alone.
void fill_udf_list_members(HWND dialog, int id, sModel* model, int udf, const sIudf* record,
                           int combo) {
  if (!model || !model->udfs || udf < 0 || udf >= model->udfslots || !model->udfs[udf].list) return;
  const int type = model->udfs[udf].type;
  Send(dialog, id, combo ? CB_RESETCONTENT : LB_RESETCONTENT);
  // A combo can show only one member, so the first of several stands for the whole: a selection of
  // 4, 1 and 7 shows 4. The value -1 means no member.
  int first = -1;
  if (record && record->val.sel.count >= 2 && record->val.sel.many)
    first = record->val.sel.many[0];
  else if (record && record->val.sel.count == 1)
    first = record->val.sel.one;
  for (const pm::dictionaries::ListEntry& e : pm::dictionaries::SortedUdfMembers(model, udf)) {
    const char* text = e.text.c_str();
    if (combo) {
      const auto row = Send(dialog, id, CB_ADDSTRING, 0, TextParam(text));
      Send(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(row), e.data);
      if (record && e.data == first) Send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(row));
    } else {
      const auto row = Send(dialog, id, LB_ADDSTRING, 0, TextParam(text));
      Send(dialog, id, LB_SETITEMDATA, static_cast<WPARAM>(row), e.data);
      // LB_SETSEL works only on multiple-selection boxes and answers LB_ERR on a single-selection
      // one, where LB_SETCURSEL is used instead. Rows of a command list are never marked here.
      if (record && type != XVUdpDataType::kCommandList &&
          find_in_udp_selection(record, e.data) >= 0 &&
          Send(dialog, id, LB_SETSEL, TRUE, row) == LB_ERR)
        Send(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(row));
    }
  }
}

// Returns the first row whose item data equals `data`, or -1 if there is none. It finds a member's
// row by its number, which sorting has separated from the row index.
int find_item_by_data(HWND dialog, int id, int combo, DWORD_PTR data) {
  const int count = static_cast<int>(Send(dialog, id, combo ? CB_GETCOUNT : LB_GETCOUNT));
  for (int i = 0; i < count; ++i) {
    const auto d = static_cast<DWORD_PTR>(
        Send(dialog, id, combo ? CB_GETITEMDATA : LB_GETITEMDATA, static_cast<WPARAM>(i)));
    if (d == data) return i;
  }
  return -1;
}
