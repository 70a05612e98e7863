// The data model, entity and attribute name lists, and the arrow name list.
#include "modelstudio/arrows/core/arrow_name_lists.h"

#include <algorithm>
#include <cstdio>

#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/ucid.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

// Walks a model's data models, entities and attributes one name at a time and fills combo boxes
// from such walks. The data model and entity lists copy the ids of a search index when they are
// reset; each advance takes the next id, skips records that cannot be shown and sets the name with
// the table index as its tag. The attribute list reads its table directly. Filling a combo resets
// the list before and after, so a walk in progress loses its place.
void XVModelNameListIter::FillComboBox(XVNameCombo&, LONG) {}

namespace {

// The ids of a search index in its order.
std::vector<LONG> IndexOrder(CsBaseIndex& index) {
  // The ids are copied, so the order of a walk stays fixed even when an entity is renamed in the
  // middle of it.
  std::vector<LONG> order;
  order.reserve(static_cast<std::size_t>(index.GetCount()));
  for (LONG at = 0; at < index.GetCount(); ++at) order.push_back(index.GetIdFromLoc(at));
  return order;
}

// The walk shared by the lists that fill a combo box.
void FillCombo(XVModelNameListIter& list, XVNameCombo& combo, LONG selected,
               std::string (*text)(sModel*, LONG, const char*), sModel* model) {
  combo.ResetContent();
  list.Reset();
  while (++list) {
    const int item =
        combo.AddString(text(model, static_cast<LONG>(list.GetTag()), list.GetCurrent()));
    combo.SetItemData(item, list.GetTag());
    if (static_cast<LONG>(list.GetTag()) == selected) combo.SetCurSel(item);
  }
  list.Reset();
}

}  // namespace

XVTVModelListIter::XVTVModelListIter(sModel* model) : m_pModel(model) { ResetImplementation(); }

void XVTVModelListIter::ResetImplementation() {
  m_order.clear();
  if (m_pModel) {
    CsERModelIndex index(m_pModel);
    m_order = IndexOrder(index);
  }
  m_nNext = 0;
  // The position is the id that the next advance will try, or -1 when the index is empty.
  m_nPosition = m_order.empty() ? -1 : m_order.front();
}

LONG XVTVModelListIter::GetPosition() const { return m_nPosition; }

void XVTVModelListIter::Advance() {
  while (m_pModel && m_pModel->extrecs && m_nNext < m_order.size()) {
    const LONG i = m_order[m_nNext++];
    // The position looks one entry ahead and ignores the filters below: with the order 4, 2, 7 the
    // first advance tries 4 and leaves 2 here, even if 2 will be skipped. On the last entry it
    // becomes -1.
    m_nPosition = m_nNext < m_order.size() ? m_order[m_nNext] : -1;
    if (i < 0 || i >= m_pModel->nextrecs) continue;
    const sTVSource& s = m_pModel->extrecs[i];
    if (!s.qnid || !s.name || !*s.name) continue;
    SetCurrent(s.name, static_cast<DWORD>(i));
    return;
  }
}

std::string XVTVModelListIter::ComboText(const sTVSource& s) {
  const GUID g = s.qnid ? s.qnid->GetGuid() : GUID{};
  // The suffix needs 48 characters (2, then 36 for the GUID, 2 and 8) plus the end mark, so it
  // fits; the name is joined outside the buffer and may have any length.
  char id[64];
  std::snprintf(id, sizeof id, " {%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}+%08X",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7],
                static_cast<unsigned>(s.qnid ? s.qnid->GetNumber() : 0));
  return std::string(s.name ? s.name : "") + id;
}

void XVTVModelListIter::FillComboBox(XVNameCombo& combo, LONG selected) {
  combo.ResetContent();
  char* none = LoadMsgStr(kStrNone);
  const int first = combo.AddString(none ? none : "");
  combo.SetItemData(first, static_cast<DWORD>(-1));
  Reset();
  while (++(*this)) {
    const int item = combo.AddString(ComboText(m_pModel->extrecs[GetTag()]));
    combo.SetItemData(item, GetTag());
    // The first row carries the tag -1 as well, but a `selected` of -1 selects nothing here, not
    // even that row.
    if (static_cast<LONG>(GetTag()) == selected && selected != -1) combo.SetCurSel(item);
  }
  Reset();
}

XVEntityListIter::XVEntityListIter(sModel* model) : m_pModel(model) { ResetImplementation(); }

void XVEntityListIter::ResetImplementation() {
  m_order.clear();
  if (m_pModel) {
    CsEntityIndex index(m_pModel);
    m_order = IndexOrder(index);
  }
  m_nNext = 0;
  m_nPosition = m_order.empty() ? -1 : m_order.front();
  SortInUse();
}

namespace {
// Source first, then the name as the twin check compares it.
bool EntityBefore(const sEnt& a, const sEnt& b) {
  if (a.tvsrc != b.tvsrc) return a.tvsrc < b.tvsrc;
  return bstrcmp(a.name, b.name) < 0;
}
}  // namespace

void XVEntityListIter::SortInUse() {
  // Holds table indexes, not index order, and must be sorted again whenever a name or source
  // changes, because MayHaveTwin does a binary search on it.
  m_inUse.clear();
  if (!m_pModel || !m_pModel->ents) return;
  for (LONG i = 0; i < m_pModel->entslots; ++i)
    if (SlotInUse(m_pModel->ents[i])) m_inUse.push_back(i);
  const sEnt* ents = m_pModel->ents;
  std::stable_sort(m_inUse.begin(), m_inUse.end(),
                   [ents](LONG a, LONG b) { return EntityBefore(ents[a], ents[b]); });
}

// The entity is itself in the range of equals, so only another index in it counts. If slots 3 and
// 8 share source and name, the range for 3 is {3, 8} and 8 makes the answer true; a range of just
// {3} gives false.
bool XVEntityListIter::MayHaveTwin(LONG entity) const {
  const sEnt* ents = m_pModel->ents;
  const auto [first, last] =
      std::equal_range(m_inUse.begin(), m_inUse.end(), entity,
                       [ents](LONG a, LONG b) { return EntityBefore(ents[a], ents[b]); });
  for (auto it = first; it != last; ++it)
    if (*it != entity) return true;
  return false;
}

LONG XVEntityListIter::GetPosition() const { return m_nPosition; }

void XVEntityListIter::Advance() {
  while (m_pModel && m_pModel->ents && m_nNext < m_order.size()) {
    const LONG i = m_order[m_nNext++];
    m_nPosition = m_nNext < m_order.size() ? m_order[m_nNext] : -1;
    if (i < 0 || i >= m_pModel->entslots) continue;
    const sEnt& e = m_pModel->ents[i];
    // Either of the bits 0x10 and 0x40 is enough.
    if (!(e.eflags & 0x50) || !e.name || !*e.name) continue;
    // Without a twin the display name is the draw name; a twin is renamed,
    // which changes the order of the names.
    const bool twin = MayHaveTwin(i);
    char* full = twin ? mk_FullEntityDisplayName(m_pModel, static_cast<int>(i))
                      : mk_FullEntityDrawName(m_pModel, static_cast<int>(i));
    if (twin) SortInUse();
    const bool named = full && *full;
    if (named) SetCurrent(full, static_cast<DWORD>(i));
    // The text is freed whether or not it was listed; an empty one sends the loop on to the next
    // id.
    farzfree(full);
    if (named) return;
  }
}

void XVEntityListIter::FillComboBox(XVNameCombo& combo, LONG selected) {
  FillCombo(
      *this, combo, selected, [](sModel*, LONG, const char* name) { return std::string(name); },
      m_pModel);
}

XVAttributeListIter::XVAttributeListIter(sModel* model, int entity)
    : m_pModel(model), m_nEntity(entity) {}

// Here the position is the table slot to read next, so it ends at the slot count and not at -1.
void XVAttributeListIter::ResetImplementation() { m_nPosition = 0; }

std::string XVAttributeListIter::AttributeText(const sEA& a) {
  // "Ship" with "Date" gives "Ship.Date"; without a name the dot stays, as "Ship.".
  if (a.parentname && *a.parentname)
    return a.name ? std::string(a.parentname) + "." + a.name : std::string(a.parentname) + ".";
  return a.name ? a.name : "";
}

// An attribute without any text cannot be listed: an empty name ends a walk.
void XVAttributeListIter::Advance() {
  while (m_pModel && m_pModel->atts && m_nPosition < m_pModel->attslots) {
    const sEA& a = m_pModel->atts[m_nPosition++];
    if (!(a.eflags & kEntityInUse) || (m_nEntity != -1 && a.ent != m_nEntity)) continue;
    const std::string text = AttributeText(a);
    if (text.empty()) continue;
    // The position has already moved past the record, so the tag is one less.
    SetCurrent(text.c_str(), static_cast<DWORD>(m_nPosition - 1));
    return;
  }
}
