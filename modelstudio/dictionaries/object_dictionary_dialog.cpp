/*
 * Runs the modal object dictionary editor: a list of a model's activity records beside a form with
 * the texts, status, type and reference number of one of them. Init fills the list and shows a
 * first record, and Command routes each control's notice. Save is the hub: it writes the form into
 * the record in s_current, then takes the list's selection as the new current record and loads it.
 * List clicks, stepping, adding, purging, properties and closing pass through it, whereas undo,
 * clear and delete do not. The state sits in file statics, so one dialog can run at a time, and
 * the s_loading and s_updating flags keep the editor's own changes from being taken for the
 * user's.
 */
#include "modelstudio/dictionaries/object_dictionary_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "modelstudio/dictionaries/core/object_dictionary.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/dict_kind_tabs.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/purge_dialogs.h"
#include "platform/core/messages.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::dictionaries::ObjectForm;
using pm::dictionaries::ObjectSave;

namespace {

enum : int {
  kList = 829,
  kListLabel = 634,
  kName = 544,
  kNameLabel = 851,
  kDefinition = 573,
  kSource = 586,
  kNote = 546,
  kObjects = 834,
  kFacts = 835,
  kDescription = 836,
  kConstraints = 837,
  kAuthor = 587,
  kOtherText = 584,
  kRefLabel = 859,
  kRefNumber = 12025,
  kPrevious = 12011,
  kNext = 12010,
  kAdd = 646,
  kUndo = 820,
  kClear = 694,
  kDelete = 648,
  kPurge = 490,
  kCosts = 808,
  kUdps = 638,
  // 2 is also IDCANCEL, which Windows sends for the Escape key, so Escape takes the same route as
  // the button and stores the form.
  kClose = 2,
  kHelp = 9,
  kViewIdef0 = 860,
  kViewIdef3 = 861,
  kTypeFirst = 41900,
  kTypeLast = 41904,
  // The status radios stand for codes 1 to 5 in id order: 581 is code 3, and 583 is code 5, the
  // one status with free text.
  kStatusFirst = 579,
  kStatusOther = 583,
};

// Field ids of the form's texts, in the order of ObjectField.
constexpr int kFieldIds[pm::dictionaries::kObjFieldCount] = {
    kName,  kDefinition,  kSource,      kNote,   kObjects,
    kFacts, kDescription, kConstraints, kAuthor, kOtherText};

// Expand buttons: the field each opens and its title.
struct Expand {
  int button;
  int field;
  pm::uiresources::StringId title;
};
constexpr Expand kExpands[] = {{50204, kName, kStrName},
                               {50301, kDefinition, kStrDefinition2},
                               {50306, kNote, kStrNote},
                               {50501, kSource, kStrSource3},
                               {50801, kObjects, kStrUOWObjects},
                               {50803, kFacts, kStrUOWFacts},
                               {50805, kDescription, kStrUOWDescription},
                               {50807, kConstraints, kStrUOWConstraints}};
constexpr int kExpandBitmap = 13009;

// The editor of the dialog that runs (never two at a time).
sModel* s_model = nullptr;
// An index into the model's acts and the item data of its list entry; -1 when there is none. After
// a click in the list it still names the old object until Save has stored the form.
int s_current = -1;  // the shown object
// Position of the shown entry, from which Step counts; -1 when nothing is selected.
int s_listPos = 0;
BYTE s_kind = 0;  // the object kind and box type of the type radios
int s_type = 0;
ObjectForm s_form;  // status codes and reference number of the shown object
int s_idef3 = 0;    // survives between openings
// Set while Save stores or Step moves the selection. Selection notices are ignored meanwhile, and
// a Save entered in that time does not store the form again.
bool s_updating = false;
// Limits the unlocking of the type radios to the first change of the name; Load resets it and
// locks them again.
bool s_nameEdited = false;
bool s_loading = false;  // the editor itself is filling the fields
bool s_closePending = false;
// What Save does once the form is stored: 0 nothing more, 1 the property values of the current
// object, 2 the purge dialog.
int s_followUp = 0;
// The object current when the purge was asked for, shown again afterwards if it is still in the
// list.
int s_purgeObject = -1;
pm::dictionaries::NoCostDialog s_noCosts;
pm::dictionaries::CostDialogHost* s_costs = &s_noCosts;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
HWND List(HWND dialog) { return Item(dialog, kList); }

int ListCount(HWND dialog) {
  return static_cast<int>(SendMessage(List(dialog), LB_GETCOUNT, 0, 0));
}
int Selected(HWND dialog) {
  return static_cast<int>(SendMessage(List(dialog), LB_GETCURSEL, 0, 0));
}
// Refuses positions outside the list and returns false, which Step and Delete use to fall back to
// another entry.
bool Select(HWND dialog, int pos) {
  if (pos < 0 || pos >= ListCount(dialog)) return false;
  return SendMessage(List(dialog), LB_SETCURSEL, static_cast<WPARAM>(pos), 0) != LB_ERR;
}
// Gives the object id of an entry, or -1 for no selection, so the result can go straight into
// s_current.
int DataAt(HWND dialog, int pos) {
  if (pos < 0) return -1;
  const LRESULT data = SendMessage(List(dialog), LB_GETITEMDATA, static_cast<WPARAM>(pos), 0);
  return data == LB_ERR ? -1 : static_cast<int>(data);
}

void Show(HWND dialog, int id, bool show) {
  ShowWindow(Item(dialog, id), show ? SW_SHOW : SW_HIDE);
}
void Enable(HWND dialog, int id, bool enable) {
  EnableWindow(Item(dialog, id), enable ? TRUE : FALSE);
}
void SetModified(HWND dialog, int id, bool modified) {
  SendDlgItemMessage(dialog, id, EM_SETMODIFY, modified ? TRUE : FALSE, 0);
}
std::string Text(HWND dialog, int id) {
  const HWND control = Item(dialog, id);
  const int length = GetWindowTextLength(control);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowText(control, text.data(), length + 1);
  // Windows may report a length greater than the real text, so the string is cut at its first zero
  // character rather than at the reported length.
  text.resize(std::strlen(text.c_str()));
  return text;
}

void EnableTypeRadios(HWND dialog, bool enable) {
  for (int id = kTypeFirst; id <= kTypeLast; ++id) Enable(dialog, id, enable);
}

// Shows a loaded status: the radio of the code and field 584.
void ShowStatus(HWND dialog, int code, const std::string& otherText) {
  s_loading = true;
  if (code == 5) {
    Enable(dialog, kOtherText, true);
    set_dlgitem_str(dialog, kOtherText, otherText.c_str());
  } else {
    Enable(dialog, kOtherText, false);
  }
  // Codes 0 and 1 both tick the first radio; code 4 gives 579 + 4 - 1 = 582.
  const int radio = code <= 1 ? kStatusFirst : kStatusFirst + code - 1;
  CheckRadioButton(dialog, kStatusFirst, kStatusOther, radio);
  s_loading = false;
}

void ShowReferenceNumber(HWND dialog) {
  // -1 means no number and shows as an empty field, not as the text "-1".
  if (s_form.refnum == -1) {
    set_dlgitem_str(dialog, kRefNumber, "");
  } else {
    SetDlgItemInt(dialog, kRefNumber, static_cast<UINT>(s_form.refnum), TRUE);
  }
  SetModified(dialog, kRefNumber, false);
}

// Shows the current object (or an empty form without one).
void Load(HWND dialog) {
  // Filling the fields raises change notices. Without the flag the name would count as edited, and
  // blanking the number field would reset s_form.refnum.
  s_loading = true;
  s_form = pm::dictionaries::LoadObjectForm(s_model, s_current);
  s_kind = s_form.recordKind;
  s_type = s_form.objectType;
  CheckRadioButton(dialog, kTypeFirst, kTypeLast, s_form.typeRadio);
  set_dlgitem_str(dialog, kListLabel, MsgText(s_form.listLabel).c_str());
  s_nameEdited = false;
  EnableTypeRadios(dialog, false);
  // The loop stops before the free status text, which ShowStatus fills below because it also
  // depends on the status code.
  for (int f = 0; f < pm::dictionaries::kObjOtherStatus; ++f) {
    set_dlgitem_str(dialog, kFieldIds[f], s_form.text[f].c_str());
    SetModified(dialog, kFieldIds[f], false);
  }
  Enable(dialog, kCosts, s_form.costsEnabled && s_current >= 0);
  Enable(dialog, kName, s_form.nameEnabled);
  set_dlgitem_str(dialog, kNameLabel, MsgText(s_form.nameLabel).c_str());
  Show(dialog, kRefLabel, s_form.refnumShown);
  Show(dialog, kRefNumber, s_form.refnumShown);
  if (s_form.refnumShown) ShowReferenceNumber(dialog);
  s_loading = false;
  ShowStatus(dialog, s_form.shownStatus, s_form.text[pm::dictionaries::kObjOtherStatus]);
  SetModified(dialog, kOtherText, false);
  show_uow_fields(dialog, s_idef3);
}

// The form as the fields hold it, with the editor's status and number.
ObjectForm ReadForm(HWND dialog) {
  // Starts from s_form because the status code and reference number are kept there as the user
  // changes them; only the texts and their modified flags are read from the controls.
  ObjectForm form = s_form;
  for (int f = 0; f < pm::dictionaries::kObjFieldCount; ++f) {
    form.text[f] = Text(dialog, kFieldIds[f]);
    form.modified[f] = SendDlgItemMessage(dialog, kFieldIds[f], EM_GETMODIFY, 0, 0) != 0;
  }
  return form;
}

void FillList(HWND dialog) { fill_acts_listb(dialog, kList, s_model, 5); }

void EndEditor(HWND dialog) {
  s_updating = false;
  // EndDialog only marks the dialog for closing, and the window lives on until its procedure
  // returns, so callers return straight after this.
  EndDialog(dialog, 1);
  redraw_model_boxes(s_model);
}

// The entry shown when the dialog opens: the object of g_activid, else the
// first entry.
void ShowFirst(HWND dialog) {
  bool shown = false;
  if (g_activid != -1) {
    s_current = g_activid;
    const int pos = find_list_item(List(dialog), g_activid, 1);
    if (pos >= 0) {
      s_loading = true;
      set_dlgitem_str(dialog, kName, pm::dictionaries::ObjectListText(s_model, g_activid).c_str());
      s_loading = false;
      shown = true;
    } else {
      // The remembered object is not in the list, so it is forgotten and the first entry is shown.
      g_activid = -1;
    }
  }
  if (!shown) Select(dialog, 0);
  s_listPos = Selected(dialog);
  // The id is read back from the selected entry, so list and s_current agree; an empty list gives
  // -1 and Load then shows an empty form.
  s_current = DataAt(dialog, s_listPos);
  Load(dialog);
}

// Stores the form into the shown object, then shows the selected one.
void Save(HWND dialog, ObjectSave command) {
  g_chflg = 0;
  // By now the list selection may have moved while s_current has not. With object 12 shown and the
  // entry of 30 clicked, the form goes into 12, and only then does s_current become 30.
  if (!s_updating) {
    s_updating = true;
    // The object to show afterwards: the selected entry, found again by its
    // data once a rename has moved entries around.
    const int target = DataAt(dialog, Selected(dialog));
    const ObjectForm form = ReadForm(dialog);
    const auto result = pm::dictionaries::SaveObjectForm(s_model, s_current, form, s_type, command);
    // The list is sorted by text, so a renamed entry is taken out and inserted at its new place.
    // The new entry needs its id set as item data again, since lookups go by that id.
    if (result.renamed) {
      const int old = find_list_item(List(dialog), s_current, 0);
      if (old >= 0) SendMessage(List(dialog), LB_DELETESTRING, static_cast<WPARAM>(old), 0);
      const int at = insert_box_sorted(List(dialog), result.listText.c_str());
      if (at >= 0)
        SendMessage(List(dialog), LB_SETITEMDATA, static_cast<WPARAM>(at),
                    static_cast<LPARAM>(s_current));
      find_list_item(List(dialog), target >= 0 ? target : s_current, 1);
    }
    if (command == ObjectSave::kClose) {
      EndEditor(dialog);
      return;
    }
  } else if (command == ObjectSave::kClose) {
    // A close that arrives while a store is under way writes nothing itself; the flag is picked up
    // below and ends the dialog.
    s_closePending = true;
  }
  s_listPos = Selected(dialog);
  // With an empty list no object is current, so nothing more is written.
  s_current = DataAt(dialog, s_listPos);
  if (s_closePending) {
    s_closePending = false;
    EndEditor(dialog);
    return;
  }
  s_updating = false;
  // Follow-ups run only after the form is stored and s_current is up to date. The request is reset
  // before its modal dialog opens, so a later Save does not repeat it.
  if (s_followUp == 1) {
    s_followUp = 0;
    // g_activid is lent to the property editor for the current object and put back afterwards.
    const int activity = g_activid;
    g_activid = s_current;
    g_helpid = kHelpUdpValues;
    if (s_current >= 0) edit_activity_udps(XVModel(s_model), s_current, dialog);
    g_helpid = pm::platform::HelpIdOfNumber(IDD_OBJECT_DICTIONARY);
    g_activid = activity;
    find_list_item(List(dialog), s_current, 1);
  } else if (s_followUp == 2) {
    s_followUp = 0;
    g_helpid = kHelpPurge;
    {
      COldStylePurgeDlg purge(MsgText(kStrDiagramObject).c_str(), 0, CWnd::FromHandle(dialog));
      purge.DoModal();
    }
    g_helpid = pm::platform::HelpIdOfNumber(IDD_OBJECT_DICTIONARY);
    // The purge may have removed records, so the list is rebuilt. ShowFirst looks up the object
    // through g_activid and falls back to the first entry if it is gone.
    g_activid = s_purgeObject;
    FillList(dialog);
    ShowFirst(dialog);
    return;
  }
  Load(dialog);
}

void Step(HWND dialog, int delta) {
  int pos = s_listPos + delta;
  // Going back from the first entry wraps to the last. Going on from the last of 5 asks for
  // position 5, which Select refuses, so position 0 is taken instead; an empty list fails both and
  // nothing is saved.
  if (delta < 0 && s_listPos < 1) pos = std::max(ListCount(dialog) - 1, 0);
  s_updating = true;
  const bool ok = Select(dialog, pos) || Select(dialog, 0);
  s_updating = false;
  if (ok) Save(dialog, ObjectSave::kUpdate);
}

void Add(HWND dialog) {
  // ReadForm copies the modify flags, so these texts count as changed for the new record even
  // where the user typed nothing.
  for (int id : {kName, kDefinition, kSource, kNote, kAuthor, kOtherText})
    SetModified(dialog, id, true);
  const ObjectForm form = ReadForm(dialog);
  std::string listText;
  bool created = false;
  const int id =
      pm::dictionaries::AddObjectRecord(s_model, form, s_kind, s_type, &listText, &created);
  // A negative id means no record was added; the current object and the list stay as they were.
  if (id < 0) return;
  if (created) {
    // The new record's own number is what Save gives it, not the number of
    // the object shown before.
    s_form.refnum = s_model->acts[id].num;
    s_form.refnumShown = true;
    const int at = insert_box_sorted(List(dialog), listText.c_str());
    if (at >= 0)
      SendMessage(List(dialog), LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(id));
  }
  // The record is made current and selected before Save, so the form is written into it and not
  // into the object shown before.
  s_current = id;
  find_list_item(List(dialog), id, 1);
  Save(dialog, ObjectSave::kAdd);
}

void Delete(HWND dialog) {
  if (s_current < 0) return;
  // An activity still in use is kept; the user gets a message and nothing changes.
  if (actid_in_use(s_model, s_current, 2)) {
    AfxMessageBox(LoadMsgStr(kStrActivityNameAlreadyUse), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  pm::dictionaries::DeleteActivity(s_model, s_current);
  const int pos = find_list_item(List(dialog), s_current, 0);
  if (pos >= 0) SendMessage(List(dialog), LB_DELETESTRING, static_cast<WPARAM>(pos), 0);
  // The entry that moved up into the gap is selected. After deleting position 2 of 3, position 2
  // no longer exists and 1 is taken; after deleting the only entry both attempts fail.
  if (!Select(dialog, pos)) Select(dialog, pos - 1);
  s_listPos = Selected(dialog);
  // The deleted record must not stay current: without an entry nothing is.
  s_current = DataAt(dialog, s_listPos);
  Load(dialog);
}

void Clear(HWND dialog) {
  // Only the form is emptied; the record keeps its texts until the next Save, and undo brings them
  // back. The name is left alone, and the modified flags make the blanks count as changes.
  pm::dictionaries::ClearObjectForm(&s_form);
  s_loading = true;
  for (int id : {kNote, kDefinition, kSource, kAuthor, kOtherText, kObjects, kFacts, kDescription,
                 kConstraints}) {
    set_dlgitem_str(dialog, id, "");
    SetModified(dialog, id, true);
  }
  s_loading = false;
  ShowStatus(dialog, 0, std::string());
}

void Costs(HWND dialog) {
  if (s_current < 0) return;
  const int activity = g_activid;
  g_activid = s_current;
  g_helpid = kHelpActivityCosts;
  std::string title;
  // The title is the name with its line breaks stripped, in a heap copy that is freed here; an
  // activity without a name gives an empty title.
  if (const char* name = s_model->acts[s_current].name) {
    char* flat = CopyStringStripCRs(name);
    title = flat ? flat : "";
    farzfree(flat);
  }
  s_costs->showCosts(s_model, s_current, title, dialog);
  g_activid = activity;
  g_helpid = pm::platform::HelpIdOfNumber(IDD_OBJECT_DICTIONARY);
}

BOOL ReferenceNumber(HWND dialog, WPARAM wParam, LPARAM lParam) {
  // The filter sees each notice first, even while loading, and its result is what the dialog
  // procedure returns.
  const BOOL result = filter_int_edit(dialog, wParam, lParam, 0);
  if (s_loading) return result;
  int converted = 0;
  const LONG number = get_dlgitem_long(dialog, kRefNumber, &converted);
  // An empty or unreadable field drops the number at once, without waiting for the focus to leave.
  if (converted != 1) {
    s_form.refnum = -1;
    return result;
  }
  // A number counts only when the focus leaves the field, so half-typed values are not checked.
  // With 12 held and 15 typed over it, a refusal puts 12 back on screen.
  if (HIWORD(wParam) == EN_KILLFOCUS && number > 0) {
    if (pm::dictionaries::AcceptObjectNumber(s_model, s_kind, s_type, number, s_current)) {
      s_form.refnum = number;
    } else {
      s_loading = true;
      ShowReferenceNumber(dialog);
      s_loading = false;
    }
  }
  return result;
}

BOOL Command(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id >= kStatusFirst && id <= kStatusOther) {
    if (!s_loading && code == BN_CLICKED) status_radio_cmd(dialog, &s_form.statusCode, id);
    return TRUE;
  }
  if (id >= kTypeFirst && id <= kTypeLast) {
    // Both tables are indexed by the radio's offset from 41900: radio 41902 gives kind 4 and type
    // 5.
    static constexpr BYTE kKinds[] = {0, 4, 4, 4, 5};
    static constexpr int kTypes[] = {0, 4, 5, 6, 7};
    if (code == BN_CLICKED) {
      s_kind = kKinds[id - kTypeFirst];
      s_type = kTypes[id - kTypeFirst];
    }
    return TRUE;
  }
  for (const Expand& e : kExpands) {
    if (id == e.button) {
      zoom_dlgitem_text(dialog, e.field, MsgText(e.title).c_str());
      return TRUE;
    }
  }
  switch (id) {
    case kList:
      if (code == SFTBOXN_SELCHANGE && !s_updating) Save(dialog, ObjectSave::kUpdate);
      return TRUE;
    case kPrevious:
      Step(dialog, -1);
      return TRUE;
    case kNext:
      Step(dialog, 1);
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
    case kUndo:
      // Reads the record again, which drops whatever was typed since the last store.
      Load(dialog);
      return TRUE;
    case kPurge:
      // Noted before Save, which replaces s_current with the list's selection.
      s_purgeObject = s_current;
      s_followUp = 2;
      Save(dialog, ObjectSave::kUpdate);
      return TRUE;
    case kUdps:
      s_followUp = 1;
      Save(dialog, ObjectSave::kUpdate);
      return TRUE;
    case kCosts:
      Costs(dialog);
      return TRUE;
    case kName:
      if (code == EN_CHANGE && !s_loading && !s_nameEdited) {
        s_nameEdited = true;
        EnableTypeRadios(dialog, true);
      }
      return TRUE;
    case kRefNumber:
      return ReferenceNumber(dialog, wParam, lParam);
    case kViewIdef0:
    case kViewIdef3:
      s_idef3 = id == kViewIdef3 ? 1 : 0;
      show_uow_fields(dialog, s_idef3);
      return TRUE;
    case kHelp:
      if (CArdel2App* app = ArdelApp()) app->WinHelp(g_helpid, HELP_CONTEXT);
      return TRUE;
    case kClose:
      Save(dialog, ObjectSave::kClose);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL Init(HWND dialog) {
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (int id : {kList, kName, kAuthor, kDefinition, kSource, kNote, kObjects, kFacts, kDescription,
                 kConstraints, kOtherText})
    SendDlgItemMessage(dialog, id, WM_SETFONT, font, 0);
  s_model = gp_cm;
  s_listPos = 0;
  s_current = -1;
  // The statics outlive a closed dialog, so each opening resets them; s_idef3 is left out and the
  // last view comes back.
  s_nameEdited = s_updating = s_closePending = false;
  s_followUp = 0;
  s_form = ObjectForm{};
  FillList(dialog);
  ShowFirst(dialog);
  draw_dict_kind_tab(dialog, s_idef3 ? kViewIdef3 : kViewIdef0, nullptr, 1);
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK objdict_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return Init(dialog);
    case WM_COMMAND:
      return Command(dialog, wParam, lParam);
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && (item->CtlID == kViewIdef0 || item->CtlID == kViewIdef3)) {
        draw_dict_kind_tab(dialog, static_cast<int>(item->CtlID), item, 0);
        return TRUE;
      }
      if (item) draw_item_bitmap(item, kExpandBitmap, 1, 2);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// Turns a clicked status radio into its code, so 581 gives 3, and returns 1; an id outside the
// group returns 0 and leaves the code untouched.
int status_radio_cmd(HWND dialog, int* code, int command) {
  if (command < kStatusFirst || command > kStatusOther) return 0;
  if (command == kStatusOther) {
    *code = 5;
    Enable(dialog, kOtherText, true);
    return 1;
  }
  // The free text belongs to code 5 alone, so it is emptied when the user leaves that status.
  if (*code == 5) set_dlgitem_str(dialog, kOtherText, "");
  *code = command - kStatusFirst + 1;
  Enable(dialog, kOtherText, false);
  return 1;
}

// Shows one view's texts, labels and expand buttons and hides the other's. Author, status and
// reference number are in neither table and so stay as they are in both views.
void show_uow_fields(HWND dialog, int idef3) {
  static constexpr int kIdef0[] = {kName, kDefinition, kSource, kNote, 851,   852,
                                   853,   854,         50204,   50301, 50501, 50306};
  static constexpr int kIdef3[] = {kObjects, kFacts, kDescription, kConstraints, 855,   856,
                                   857,      858,    50801,        50803,        50805, 50807};
  for (int id : kIdef0) Show(dialog, id, idef3 == 0);
  for (int id : kIdef3) Show(dialog, id, idef3 != 0);
}

// Searches by item data, since positions shift with each insert and delete. Returns the position
// or -1, and moves the selection only when asked to and when the entry is found.
int find_list_item(HWND list, int actid, int select) {
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) != actid)
      continue;
    if (select) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    return i;
  }
  return -1;
}

void redraw_model_boxes(sModel* model) {
  if (!model || !model->dgrs) return;
  // g_cww is switched to each diagram's own value during the loop and restored at the end, so the
  // caller's setting survives.
  _sCww* previous = g_cww;
  for (int d = 0; d < model->dgrslots; ++d) {
    const sDiagr& diagram = model->dgrs[d];
    if (!diagram.inuse || (diagram.kind != kDiagContext && diagram.kind != kDiagDecomposition))
      continue;
    if (diagram.ww) g_cww = diagram.ww;
    if (!diagram.hwnd || !diagram.page) continue;
    for (int b = 0; b < diagram.page->dabslots; ++b)
      if (diagram.page->dabs[b].inuse) pm::drawing::invalid_dab(model, diagram.hwnd, b);
    // UpdateWindow paints at once instead of leaving it to the message queue, so painting happens
    // before g_cww moves on to the next diagram.
    UpdateWindow(diagram.hwnd);
  }
  g_cww = previous;
}

void zoom_dlgitem_text(HWND dialog, int id, const char* title) {
  const std::string name = title ? title : "";
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpTextFieldEditor;
  const std::string prompt = LoadMsgStr1(kStrSColon, name.c_str());
  const std::string caption = LoadMsgStr1(kStrEditor, name.c_str());
  XVTextFieldEditorDlg editor(CWnd::FromHandle(dialog), Text(dialog, id), prompt, caption, 0, 0);
  // The field changes only if the user confirms and has edited the text; cancelling leaves both
  // text and modified flag alone.
  if (editor.DoModal() == IDOK && editor.IsTextDirty()) {
    char* text = editor.GetEditFieldText();
    set_dlgitem_str(dialog, id, text);
    farzfree(text);
    // Text set by the program does not count as typed, so the flag is set by hand for ReadForm to
    // report the field as changed.
    SetModified(dialog, id, true);
  }
  g_helpid = help;
}

namespace pm::dictionaries {
// Null goes back to the built-in host, so s_costs is never null. The host is not owned and must
// live as long as it is set.
void SetCostDialogHost(CostDialogHost* host) { s_costs = host ? host : &s_noCosts; }
CostDialogHost& CurrentCostDialogHost() { return *s_costs; }
int ObjectDictionaryView() { return s_idef3; }
// Any nonzero value is stored as 1. Windows already open are not redrawn; the view applies when
// the form is next loaded.
void SetObjectDictionaryView(int idef3) { s_idef3 = idef3 ? 1 : 0; }
}  // namespace pm::dictionaries
