/*
 * Edits one UDP definition in place in the model's table. SetObjectId or CreateObject binds a slot
 * index, and the other methods turn that index into a record through Record() on each call.
 * Setters compare with the stored value first, so that only real changes mark the model dirty.
 * LoadValueList copies the list members into an edit list, each with its member index, and
 * StoreValueList relies on those indexes to bring the edits back.
 */
#include "modelstudio/gridcells/core/udp_dt_wrapper.h"

#include <algorithm>

#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/list_edit_ctrl_data.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/core/udp_list_calls.h"
#include "modelstudio/gridcells/core/udp_value_iter.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/udp.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using pm::gridcells::CurrentUdpListHost;
using T = XVUdpDataType;

// Name and text pointers in the records may be null, which std::string must not be built from.
std::string Text(const char* text) { return text ? text : ""; }

// The sort kind of the list values of a list type; 0 for other types.
int SortKindOf(int type) {
  switch (type) {
    case T::kTextList:
      return 1;
    case T::kCharacterList:
      return 2;
    case T::kIntegerList:
      return 3;
    case T::kRealList:
      return 4;
    case T::kDateList:
      return 5;
    case T::kCommandList:
      return 6;
    default:
      return 0;
  }
}

bool TakesMultipleSelection(int type) {
  return type == T::kTextList || type == T::kIntegerList || type == T::kDateList ||
         type == T::kRealList || type == T::kCharacterList;
}

}  // namespace

// A changed setting is a change of the model: its close then asks to save.
void UDPDTWrapper::SetFormat(sUdf& udp, BYTE fmt) {
  // Writing the same byte again leaves the model unmarked.
  if (udp.fmt == fmt) return;
  udp.fmt = fmt;
  dirty_mod(m_pBaseModel);
}

UDPDTWrapper::UDPDTWrapper(sModel* model) : XVBaseWrapper(model, nullptr, std::string()) {
  SetNameLabel(13077);
}

UDPDTWrapper::~UDPDTWrapper() = default;

sUdf* UDPDTWrapper::Record() const {
  sModel* m = m_pBaseModel;
  // The index is checked against the present table at each lookup, so one that no longer fits
  // yields null instead of a stray record.
  if (!m || !m->udfs || m_nIndex < 0 || m_nIndex >= m->udfslots) return nullptr;
  return &m->udfs[m_nIndex];
}

void UDPDTWrapper::GetName(std::string& name) {
  const sUdf* u = Record();
  name = u ? Text(u->name) : std::string();
}

BOOL UDPDTWrapper::SetName(std::string name) {
  sUdf* u = Record();
  if (!u) return FALSE;
  // A null name compares equal to an empty one, so clearing a nameless definition succeeds without
  // a write.
  if (Text(u->name) == name) return TRUE;
  const BOOL set = SetStringMember(&u->name, name);
  if (set) dirty_mod(m_pBaseModel);
  return set;
}

void UDPDTWrapper::GetDefinition(std::string& text) {
  const sUdf* u = Record();
  text = u ? Text(u->descr) : std::string();
}

BOOL UDPDTWrapper::SetDefinition(std::string text) {
  sUdf* u = Record();
  if (!u) return FALSE;
  if (Text(u->descr) == text) return TRUE;
  SetStringMember(&u->descr, text);
  dirty_mod(m_pBaseModel);
  return TRUE;
}

BOOL UDPDTWrapper::SetObjectId(int index) {
  const sModel* m = m_pBaseModel;
  // A free slot (type 0) cannot be bound, even though its index is in range.
  if (!m || !m->udfs || index < 0 || index >= m->udfslots || m->udfs[index].type == 0) return FALSE;
  m_nIndex = index;
  return TRUE;
}

BOOL UDPDTWrapper::CreateObject() {
  sModel* m = m_pBaseModel;
  if (!m) return FALSE;
  // The insertion works on the current model: make it this wrapper's for
  // the call.
  sModel* saved = gp_cm;
  gp_cm = m;
  const int index =
      CurrentUdpListHost().insertUdf(-1, nullptr, T::kText, 0, nullptr, nullptr, nullptr);
  // Put back before the result is looked at, so a failed insertion also leaves the caller's
  // current model in place. The binding below works from m_pBaseModel and does not need it.
  gp_cm = saved;
  return index >= 0 ? SetObjectId(index) : FALSE;
}

BOOL UDPDTWrapper::ConfirmDelete(BOOL ask) {
  const sUdf* u = Record();
  if (!u) return FALSE;
  // An unused definition needs no question. This method only answers; the deletion itself is left
  // to DeleteObject.
  if (CanDelete() || !ask) return TRUE;
  const std::string modelName = Text(m_pBaseModel->name);
  const char* question =
      LoadMsgStr2(kStrYouSureYouWantDELETEUDP, Text(u->name).c_str(), modelName.c_str());
  return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES ? TRUE : FALSE;
}

BOOL UDPDTWrapper::CanDelete() {
  if (!m_pBaseModel || !Record()) return FALSE;
  return isused_udf(m_pBaseModel, m_nIndex) ? FALSE : TRUE;
}

BOOL UDPDTWrapper::DeleteObject() {
  if (!m_pBaseModel || !Record()) return FALSE;
  return del_udf2(m_pBaseModel, 2, m_nIndex) ? TRUE : FALSE;
}

// Counts slots, free ones included, so it is the upper bound for indexes rather than the number of
// definitions. SetObjectId refuses the free ones on the way.
int UDPDTWrapper::GetObjectCount() { return m_pBaseModel ? m_pBaseModel->udfslots : 0; }

RWBitVec UDPDTWrapper::GetCategories() {
  const sUdf* u = Record();
  return u && u->catbits ? *u->catbits : RWBitVec();
}

BOOL UDPDTWrapper::SetCategories(RWBitVec categories) {
  sUdf* u = Record();
  if (!u) return FALSE;
  // Only an existing vector can compare equal. A definition without one gets a new vector and a
  // dirty model even when the given categories are empty.
  if (u->catbits && *u->catbits == categories) return TRUE;
  if (u->catbits)
    *u->catbits = categories;
  else
    u->catbits = new RWBitVec(categories);
  dirty_mod(m_pBaseModel);
  return TRUE;
}

void UDPDTWrapper::GetType(BYTE& type, int& changeable) {
  const sUdf* u = Record();
  type = u ? u->type : 0;
  changeable = CanDelete();
}

BOOL UDPDTWrapper::SetType(int type) {
  sUdf* u = Record();
  // Type 0 would free the slot under the grid's row.
  if (!u || type < T::kText || type > T::kCharacterList) return FALSE;
  const bool changed = type != u->type;
  // Members belong to the old type, so a real change discards them. Clearing the pointer makes the
  // check below allocate afresh: text list to integer list ends with a new list, text list to text
  // with none, and setting the same type again keeps the members.
  if (changed && u->list) {
    pm::procdata::FreeUdfList(*u);
    u->list = nullptr;
  }
  if (pm::procdata::IsListType(type) && !u->list)
    u->list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
  u->type = static_cast<BYTE>(type);
  if (changed) dirty_mod(m_pBaseModel);
  return TRUE;
}

BOOL UDPDTWrapper::GetSettingA(int& decimals) {
  const sUdf* u = Record();
  if (!u || (u->type != T::kReal && u->type != T::kRealList)) return FALSE;
  // The low seven bits hold the decimals and bit 7 the multiple-selection flag: 0x83 reads as 3
  // decimals.
  decimals = u->fmt & 0x7F;
  return TRUE;
}

BOOL UDPDTWrapper::SetSettingA(BYTE decimals) {
  sUdf* u = Record();
  if (!u) return FALSE;
  // Masking both sides keeps a large argument out of bit 7: 2 decimals on 0x81 gives 0x82.
  SetFormat(*u, static_cast<BYTE>((u->fmt & 0x80) | (decimals & 0x7F)));
  return TRUE;
}

BOOL UDPDTWrapper::GetSettingB(int& longDate) {
  const sUdf* u = Record();
  if (!u || (u->type != T::kDate && u->type != T::kDateList)) return FALSE;
  longDate = u->fmt & 1;
  return TRUE;
}

BOOL UDPDTWrapper::SetSettingB(int longDate) {
  sUdf* u = Record();
  if (!u) return FALSE;
  // The date flag shares the low seven bits with the decimals and replaces them all: a long date
  // on 0x83 gives 0x81.
  SetFormat(*u, static_cast<BYTE>((u->fmt & 0x80) | (longDate ? 1 : 0)));
  return TRUE;
}

BOOL UDPDTWrapper::GetSettingC(int& multiple) {
  const sUdf* u = Record();
  if (!u) return FALSE;
  multiple = (u->fmt & 0x80) ? 1 : 0;
  return TRUE;
}

BOOL UDPDTWrapper::SetSettingC(int multiple) {
  sUdf* u = Record();
  if (!u) return FALSE;
  // The flag is cleared first and set again only for a type that takes it. The type must therefore
  // be set before this call; on a plain type the request still returns TRUE, with the bit off.
  BYTE fmt = static_cast<BYTE>(u->fmt & 0x7F);
  if (multiple && TakesMultipleSelection(u->type)) fmt = static_cast<BYTE>(fmt | 0x80);
  SetFormat(*u, fmt);
  return TRUE;
}

void UDPDTWrapper::GetKeywords(std::vector<std::string>& keywords) {
  keywords.clear();
  const sModel* m = m_pBaseModel;
  // Free slots are not skipped, so a position in the vector equals the keyword's slot number.
  for (int i = 0; m && m->udpcat_names && i < m->udpcatslots; ++i)
    keywords.push_back(Text(m->udpcat_names[i]));
}

long UDPDTWrapper::LoadValueList(CEditCtrlDataList& list) {
  sModel* m = m_pBaseModel;
  const sUdf* u = Record();
  // These checks come before the list is emptied, so a refusal here leaves its contents alone.
  if (!m || !u || !pm::procdata::IsListType(u->type) || !u->list) return FALSE;
  pm::gridcells::UdpListHost& calls = CurrentUdpListHost();
  calls.emptyList(list);
  // The iterator stands on this wrapper's own slot, whatever free slots
  // lie before it.
  XVUDPDefinitionIter iter{XVModel(m)};
  bool found = false;
  while (!found && iter.Next()) found = iter.GetIndex() == m_nIndex;
  if (!found) return FALSE;
  UDPDisplayListHolder holder;
  // MakeMultiValueList returns null for a command list, so its members are read as texts.
  XVUdpMultiValueList* members = u->type == T::kCommandList
                                     ? BuildTextMemberList(&iter, &holder)
                                     : iter.MakeMultiValueList(u->type, &holder);
  calls.setCurrentSortType(SortKindOf(u->type));
  for (std::size_t i = 0; members && i < members->entries(); ++i) {
    const XVBaseUdpMultiValue* entry = (*members)[i];
    // The member index, not the loop position, goes into the item, because the members come in
    // value order and StoreValueList addresses them by index.
    const int member = entry->GetPosition();
    // The in-use flag of that very member.
    calls.addValue(list,
                   CListEditCtrlData(entry->GetText(), kListValueAsRead, member,
                                     udf_lst_mbr_used(m, m_nIndex, member), kMemberInUsePrompt));
  }
  return TRUE;
}

// Works in three passes: delete members, renumber the remaining items, then write new and changed
// ones. Writing must come last, since a changed item's index is valid only after the renumbering.
long UDPDTWrapper::StoreValueList(CEditCtrlDataList& list) {
  sModel* m = m_pBaseModel;
  sUdf* u = Record();
  if (!m || !u) return FALSE;
  pm::gridcells::UdpListHost& calls = CurrentUdpListHost();
  const std::size_t n = calls.itemCount(list);

  // Deleted members, removed from the highest down so that each index still
  // names its member; then one pass renumbers what stays behind them.
  std::vector<int> removed;
  for (std::size_t i = 0; i < n; ++i) {
    CListEditCtrlData* item = calls.itemAt(list, i);
    if (!item || item->m_state != kListValueRemoved) continue;
    // A negative identifier means the item never reached the definition, so there is no member to
    // delete.
    if (item->m_id >= 0) removed.push_back(item->m_id);
    // Hidden items are passed over by the later passes and by the next store, which would
    // otherwise delete whatever member has that index by then.
    item->m_state = kListValueHidden;
  }
  std::sort(removed.begin(), removed.end());
  // A repeated index would delete a second member, the one that moved into the freed place.
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  std::vector<int> gone;
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
    // Read anew each round because the deletions shorten the list. An index beyond the end is
    // skipped and, not being in gone, shifts no other item.
    const int members = u->list ? u->list->nstr : 0;
    if (*it >= members) continue;
    DelUdpValue(m, m_nIndex, *it);
    DelUdpValueFromDef(m, m_nIndex, *it);
    gone.push_back(*it);
  }
  if (!gone.empty()) {
    dirty_mod(m);
    // The indexes were collected from the highest down, but lower_bound needs them ascending.
    std::sort(gone.begin(), gone.end());
    for (std::size_t i = 0; i < n; ++i) {
      CListEditCtrlData* item = calls.itemAt(list, i);
      if (!item || item->m_id < 0) continue;
      // Counts the deleted indexes below this one. With 1 and 3 gone, item 4 becomes 2, item 2
      // becomes 1 and item 0 stays.
      const auto below = std::lower_bound(gone.begin(), gone.end(), item->m_id) - gone.begin();
      if (item->m_state != kListValueHidden) item->m_id -= static_cast<int>(below);
    }
  }

  // New and changed members. New ones (any negative identifier) are
  // appended and take the index the writer gives them.
  bool written = false;
  for (std::size_t i = 0; i < n; ++i) {
    CListEditCtrlData* item = calls.itemAt(list, i);
    if (!item || (item->m_state != kListValueNew && item->m_state != kListValueChanged)) continue;
    int member = item->m_id < 0 ? -1 : item->m_id;
    int position = -1;
    char* text = pm::procdata::DupText(item->m_text.c_str());
    char* shown = calls.putUdfListMember(u->list, u->type, text, &member, &position, u->fmt);
    if (member >= 0) {
      // With its index recorded, a new item edited later changes this member instead of being
      // appended again.
      item->m_id = member;
      written = true;
      // A text or command list keeps the text it was given.
      if (u->type != T::kTextList && u->type != T::kCommandList) farzfree(shown);
    } else {
      farzfree(shown);  // refused: the text came back
    }
    item->m_state = kListValueAsRead;
  }
  if (written) dirty_mod(m);
  return TRUE;
}
