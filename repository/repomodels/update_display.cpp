/*
 * Turns the records of an update script into the lines a review shows, with their tree of parents
 * and children, their texts and their typed values. A line keeps its record as a handle in its
 * cells, while the record points back to its line, and the tree methods go from line to record to
 * linked record to that record's line. Links through bookkeeping records are resolved when the
 * line is built, so records must be linked before that. A description is sought first in the line
 * itself, then from an emitter registered for client and class, and last from the record's object.
 * Lines for nested updates own their update and hang under the line of the main record, which has
 * to be in the list already.
 */
#include "repository/repomodels/update_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "platform/core/host_slot.h"
#include "repository/repocore/handle_table.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/reference_counted.h"

using pm::repocore::Handles;
using pm::repocore::HandleTable;

namespace pm::repomodels {

namespace {

// The one access point to the description host, so a host set through SetDescriptionHost serves
// both GetPropertyName and DisplayProperty.
DescriptionHost& Descriptions() {
  return pm::platform::SharedHostSlot<DescriptionHost, BuiltDescriptions>().Get();
}

}  // namespace

// An unknown property or a missing repository gives an empty string, which callers take as the
// sign to try the script's user-defined name and then the id.
CString BuiltDescriptions::propertyName(unsigned short propertyId) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  const char* name = repository != nullptr ? repository->GetPhysicalPropName(propertyId) : nullptr;
  return name != nullptr ? CString(name) : CString();
}

// Uses object without a null check; CQNObject::DisplayProperty, which calls it through the host,
// has already turned null away.
bool BuiltDescriptions::propertyText(CQNObject* object, const char* propertyName, CString& text) {
  return object->DisplayProperty(propertyName, text) != 0;
}

DescriptionHost* SetDescriptionHost(DescriptionHost* host) {
  return pm::platform::SharedHostSlot<DescriptionHost, BuiltDescriptions>().Set(host);
}

// Through the property's own text, so that properties kept outside a
// handler (a bridged model's) show their values too.
CString PhysicalValueText(CQNPhysicalProperty* property) {
  // The property remains the caller's to delete. A null property gives an empty text.
  CString text;
  if (property != nullptr) property->GetValueString(text, -1);
  return text;
}

}  // namespace pm::repomodels

CString CQNObject::GetPropertyName(unsigned short propertyId) {
  return pm::repomodels::Descriptions().propertyName(propertyId);
}

// Gives the display text of a named property and returns 1, or returns 0 for a null argument, an
// unknown name or a property without a value to show. Text properties go through the object's
// handler, the others through the description host.
int CQNObject::DisplayProperty(CQNObject* object, const char* propertyName, CString& text) {
  text.clear();
  if (object == nullptr || propertyName == nullptr) return 0;
  const unsigned short id = pm::repocore::PropertyIdOf(object, propertyName);
  if (id == 0) return 0;
  CQNRepository* repository = GetCurrentRepository();
  if (repository != nullptr && repository->IsTextProperty(id)) {
    auto* handler = static_cast<CQNTextPropHandler*>(object->GetTextPropHandler());
    return handler != nullptr && handler->DisplayTextProp(propertyName, text) != 0 ? 1 : 0;
  }
  if (!pm::repomodels::Descriptions().propertyText(object, propertyName, text)) {
    // The host may have written part of a text before it failed, and callers should not find that
    // in a result of 0.
    text.clear();
    return 0;
  }
  // Long values are cut to the same display limit that the text property handler defines.
  if (text.size() > CQNTextPropHandler::kDisplayBytes)
    text.resize(CQNTextPropHandler::kDisplayBytes);
  return 1;
}

// --- Display lines ---

namespace {

using Seen = std::unordered_set<CQNUpdate*>;

// The parents of a record as the review shows them: a bookkeeping parent
// gives way to the parents it is shown under.
void ShownParents(CQNUpdate* r, std::vector<CQNUpdate*>& out, Seen& seen) {
  // If a record has a bookkeeping parent B and B has the parent P, the result is P. A bookkeeping
  // parent without parents of its own adds nothing, so the record can end up at the top level.
  for (int i = 0; i < r->GetParentCount(); ++i) {
    CQNUpdate* p = r->GetParent(i);
    if (p == nullptr || !seen.insert(p).second) continue;
    if (p->IsBookkeeping())
      ShownParents(p, out, seen);
    else
      out.push_back(p);
  }
}

// The children of a record as the review shows them: a bookkeeping child is
// one of them and what it holds is shown beside it.
void ShownChildren(CQNUpdate* r, std::vector<CQNUpdate*>& out, Seen& seen) {
  for (int i = 0; i < r->GetChildCount(); ++i) {
    CQNUpdate* c = r->GetChild(i);
    if (c == nullptr || !seen.insert(c).second) continue;
    // The bookkeeping child is added before its own children, so a child B holding X and Y yields
    // B, X, Y in one flat list.
    out.push_back(c);
    if (c->IsBookkeeping()) ShownChildren(c, out, seen);
  }
}

}  // namespace

QNOChangeRecordDisplayI::~QNOChangeRecordDisplayI() = default;

// Decides the same question as the kColTopLevel cell, but from the record alone. The parents are
// gathered only if one of them is bookkeeping; otherwise the parent count answers it.
bool pm::repomodels::ShownAtTopLevel(CQNUpdate* record) {
  if (record == nullptr) return false;
  bool kept = false;
  for (int i = 0; i < record->GetParentCount() && !kept; ++i)
    kept = record->GetParent(i) != nullptr && record->GetParent(i)->IsBookkeeping();
  if (!kept) return record->GetParentCount() == 0;
  std::vector<CQNUpdate*> parents;
  // Starting with the record itself in the set keeps it from being found as its own parent through
  // a cycle.
  Seen seen{record};
  ShownParents(record, parents, seen);
  return parents.empty();
}

CQNUpdateDisplay::CQNUpdateDisplay(CPtrList* list, DWORD key, WORD operation, CQNUpdate* record,
                                   TVR_UPDATE_STATUS status, WORD, CQNUpdate* internal)
    : m_pInternal(internal) {
  // The handle and the cells come first because later steps read them: ShownChildCount finds the
  // record through kColRecord.
  m_nHandle = Handles().AddItem(this, HandleTable::kDisplayItem);
  m_aCells[kColObject] = key;
  m_aCells[kColOperation] = operation;
  m_aCells[kColRecord] = record != nullptr ? record->GetHandle() : 0;
  m_aCells[kColStatus] = static_cast<DWORD>(status);
  m_aCells[kColInternal] = internal != nullptr ? internal->GetHandle() : 0;
  // A nested line always counts one parent and no children and is never at the top level. It is
  // added to the main line found in the list, whose child count grows by one; if no such line is
  // found, it is not nested anywhere.
  if (internal != nullptr) {
    m_aCells[kColParentCount] = 1;
    m_aCells[kColChildCount] = 0;
    m_aCells[kColTopLevel] = 0;
    if (CQNUpdateDisplay* main = Find(list, record)) {
      main->m_aNested.push_back(m_nHandle);
      ++main->m_aCells[kColChildCount];
    }
    internal->SetDisplay(this);
  } else if (record != nullptr) {
    // The record's own links unless a bookkeeping record is among them:
    // only then are the lines it is shown under and over gathered.
    bool parentKept = false, childKept = false;
    for (int i = 0; i < record->GetParentCount() && !parentKept; ++i)
      parentKept = record->GetParent(i) != nullptr && record->GetParent(i)->IsBookkeeping();
    // A bookkeeping record shows no children of its own, as they appear beside it under its
    // parent. Both child flags then stay false and the gathered list stays empty, which gives a
    // child count of 0.
    const bool kept = record->IsBookkeeping();
    for (int i = 0; i < record->GetChildCount() && !childKept && !kept; ++i)
      childKept = record->GetChild(i) != nullptr && record->GetChild(i)->IsBookkeeping();
    if (parentKept) {
      Seen seen{record};
      ShownParents(record, m_aShownParents, seen);
    }
    if (childKept) {
      Seen seen{record};
      ShownChildren(record, m_aShownChildren, seen);
    }
    // These flags choose between the record's own links, read again at each call, and the lists
    // gathered here, which do not follow later changes. They must be set before ShownChildCount is
    // called below.
    m_bOwnParents = !parentKept;
    m_bOwnChildren = !childKept && !kept;
    const std::size_t parents =
        m_bOwnParents ? static_cast<std::size_t>(record->GetParentCount()) : m_aShownParents.size();
    m_aCells[kColParentCount] = static_cast<DWORD>(parents);
    m_aCells[kColChildCount] = static_cast<DWORD>(ShownChildCount());
    m_aCells[kColTopLevel] = parents == 0 ? 1 : 0;
    record->SetDisplay(this);
  }
}

// A nested line owns its update and deletes it. A main line only detaches from its record, and
// only if the record still points to this line, since a later line for the same record may have
// taken its place.
CQNUpdateDisplay::~CQNUpdateDisplay() {
  if (m_pInternal != nullptr) {
    m_pInternal->SetDisplay(nullptr);
    delete m_pInternal;
  } else if (CQNUpdate* record = GetUpdate()) {
    if (record->GetDisplay() == this) record->SetDisplay(nullptr);
  }
  // Retiring the handle makes FromHandle give null for it, which is how other lines that still
  // hold the handle notice the deletion.
  Handles().Retire(m_nHandle);
}

CQNUpdateDisplay* CQNUpdateDisplay::FromHandle(DWORD handle) {
  return static_cast<CQNUpdateDisplay*>(Handles().FindItem(handle, HandleTable::kDisplayItem));
}

// The modified value column has no cell of its own in use: it reports 1 or 0 depending on whether
// a typed value is held. A column out of range reads as 0.
DWORD CQNUpdateDisplay::GetPropA(TVR_UPDATE_COLUMN column) const {
  if (column < 0 || column >= kUpdateColumnCount) return 0;
  if (column == kColModifiedValue) return m_pModified != nullptr ? 1 : 0;
  return m_aCells[column];
}

void CQNUpdateDisplay::SetPropA(TVR_UPDATE_COLUMN column, DWORD value) {
  if (column < 0 || column >= kUpdateColumnCount) return;
  if (column == kColModifiedValue) {
    // Writing 0 drops the typed value and any other number is ignored, because the text itself can
    // only come through SetModifiedValue.
    if (value == 0) m_pModified.reset();
    return;
  }
  m_aCells[column] = value;
}

// Null removes the typed value, while an empty string is kept as one. The popup tables depend on
// this to tell an emptied text from an untouched one.
void CQNUpdateDisplay::SetModifiedValue(const char* text) {
  if (text == nullptr) {
    m_pModified.reset();
  } else {
    m_pModified = std::make_unique<CString>(text);
  }
}

// For a nested line this is the main record under which it was made, not the update it shows;
// EffectiveUpdate gives the latter.
CQNUpdate* CQNUpdateDisplay::GetUpdate() const {
  return CQNUpdate::FromHandle(m_aCells[kColRecord]);
}

CQNUpdate* CQNUpdateDisplay::EffectiveUpdate() const {
  return m_pInternal != nullptr ? m_pInternal : GetUpdate();
}

// Kept as a handle and not as a pointer, so that a converse line deleted in the meantime is found
// missing by the lookup.
void CQNUpdateDisplay::SetConverseDisplay(CQNUpdateDisplay* display) {
  m_aCells[kColConverse] = display != nullptr ? display->GetHandle() : 0;
}

CQNUpdateDisplay* CQNUpdateDisplay::GetConverseDisplay() const {
  return FromHandle(m_aCells[kColConverse]);
}

CQNUpdateDisplay* CQNUpdateDisplay::Find(CPtrList* list, CQNUpdate* record) {
  if (list == nullptr || record == nullptr) return nullptr;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(list->GetNext(pos));
    // Compares the effective update, so a search for a main record passes over the nested lines
    // that also carry its handle.
    if (d->EffectiveUpdate() == record) return d;
  }
  return nullptr;
}

// Leaves out nested lines, which GetChild numbers after these children. A nested line itself has
// none.
std::size_t CQNUpdateDisplay::ShownChildCount() const {
  CQNUpdate* record = m_pInternal == nullptr ? GetUpdate() : nullptr;
  if (record == nullptr) return 0;
  return m_bOwnChildren ? static_cast<std::size_t>(record->GetChildCount())
                        : m_aShownChildren.size();
}

// Returns the handle of the i-th parent line, or 0 if there is none. The parent of a nested line
// is the line of its main record, at index 0 only.
DWORD CQNUpdateDisplay::GetParent(CPtrList*, int i) {
  CQNUpdate* record = GetUpdate();
  if (record == nullptr || i < 0) return 0;
  CQNUpdateDisplay* line = nullptr;
  if (m_pInternal != nullptr) {
    if (i == 0) line = record->GetDisplay();
  } else if (m_bOwnParents) {
    if (CQNUpdate* parent = record->GetParent(i)) line = parent->GetDisplay();
  } else if (i < static_cast<int>(m_aShownParents.size())) {
    line = m_aShownParents[static_cast<std::size_t>(i)]->GetDisplay();
  }
  return line != nullptr ? line->GetHandle() : 0;
}

DWORD CQNUpdateDisplay::GetChild(CPtrList*, int i) {
  CQNUpdate* record = GetUpdate();
  if (m_pInternal != nullptr || record == nullptr || i < 0) return 0;
  const int children = static_cast<int>(ShownChildCount());
  if (i < children) {
    CQNUpdate* child =
        m_bOwnChildren ? record->GetChild(i) : m_aShownChildren[static_cast<std::size_t>(i)];
    CQNUpdateDisplay* line = child != nullptr ? child->GetDisplay() : nullptr;
    return line != nullptr ? line->GetHandle() : 0;
  }
  // Indexes past the shown children run on into the nested lines. With 3 children and 2 nested
  // lines, 3 and 4 give the nested ones and 5 gives 0.
  const std::size_t n = static_cast<std::size_t>(i - children);
  // A nested line deleted on its own leaves a retired handle: 0.
  return n < m_aNested.size() && FromHandle(m_aNested[n]) != nullptr ? m_aNested[n] : 0;
}

// Returns 1 when the buffer holds a description and 0 when there is none or it does not fit. A
// missing buffer gives 1 without any text being looked up.
int CQNUpdateDisplay::GetDescription(char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 1;
  buffer[0] = '\0';
  CString text = m_sDescription;
  // A description stored in the line wins and keeps the emitter from being asked. If the emitter
  // reports success with an empty text, the result is 0 and the object's own wording is not tried.
  if (!text.empty() || QNOUpdateDescriptionEmitterRegistry::Instance()->Emit(this, text)) {
    if (text.empty()) return 0;
    const std::size_t n = static_cast<std::size_t>(size);
    if (text.size() < n) {
      std::memcpy(buffer, text.c_str(), text.size() + 1);
      return 1;
    }
    if (size < 4) return 0;
    const CString& dots = QNOUpdateDescriptionEmitterRegistry::Instance()->String(
        QNOUpdateDescriptionEmitterRegistry::kEllipsis);
    // The last four bytes are kept for the ellipsis and the terminator. With size 20 and a text of
    // 30 characters, 16 are copied and at most 3 characters of the ellipsis text follow.
    const std::size_t keep = n - 4;
    std::memcpy(buffer, text.data(), keep);
    std::snprintf(buffer + keep, n - keep, "%s", dots.c_str());
    return 1;
  }
  CQNObject::ClearScriptText();
  CQNUpdate* record = EffectiveUpdate();
  if (record == nullptr || record->GetObjectA() == nullptr) return 0;
  return record->GetObjectA()->DescribeUpdate(record, buffer, size);
}

// Without a buffer it only tells whether the record has a property name. Otherwise the name passes
// through the shared script buffer, replacing what was there, to be shortened by the same rule as
// descriptions.
int CQNUpdateDisplay::GetObjectProperty(char* buffer, int size) {
  CQNUpdate* record = EffectiveUpdate();
  if (record == nullptr) return 0;
  CString name;
  record->GetPropertyName(name);
  if (name.empty()) return 0;
  if (buffer == nullptr || size <= 0) return 1;
  std::snprintf(CQNObject::m_pScriptTextBuf, CQNObject::kScriptTextBytes, "%s", name.c_str());
  return CQNObject::ReturnUpdateInfo(buffer, size);
}

int CQNUpdateDisplay::GetObjectAction(char* buffer, int size) {
  CQNUpdate* record = EffectiveUpdate();
  if (record == nullptr || record->GetObjectA() == nullptr) return 0;
  return record->GetObjectA()->DescribeAction(record, buffer, size);
}

// The table is created by the first row that the record adds, so a result of 0 means there are no
// details. Nothing here keeps the handle; it passes to the caller.
HRTM CQNUpdateDisplay::GetPopupInfo() {
  CQNUpdate* record = EffectiveUpdate();
  if (record == nullptr || record->GetObjectA() == nullptr) return 0;
  HRTM table = 0;
  record->GetObjectA()->GetUpdatePopupInfo(record, table);
  return table;
}

int CQNUpdateDisplay::ModifyProperty(RtmValue value) {
  CQNUpdate* record = EffectiveUpdate();
  if (record == nullptr || record->GetObjectA() == nullptr) return 0;
  return record->GetObjectA()->ModifyUpdateProperty(record, value);
}

// --- Emitters ---

QNOUpdateDescriptionEmitterI::~QNOUpdateDescriptionEmitterI() = default;

QNOUpdateDescriptionEmitterRegistry* QNOUpdateDescriptionEmitterRegistry::Instance() {
  // Allocated once and not deleted here, so the registry is not destroyed while other static
  // objects are being taken down at exit.
  static QNOUpdateDescriptionEmitterRegistry* registry = new QNOUpdateDescriptionEmitterRegistry();
  return registry;
}

QNOUpdateDescriptionEmitterRegistry::QNOUpdateDescriptionEmitterRegistry() = default;

// Only forgets the emitters without deleting them. They belong to whoever registered them and must
// live as long as they are registered.
void QNOUpdateDescriptionEmitterRegistry::Clear() {
  m_delayed.clear();
  m_emitters.clear();
}

bool QNOUpdateDescriptionEmitterRegistry::Register(short clientId, short classId,
                                                   QNOUpdateDescriptionEmitterI* emitter) {
  if (emitter == nullptr) return false;
  // Client and class share one key: client 2 and class 5 give 2 * 65536 + 5 = 131077. A second
  // registration for the same pair replaces the first.
  m_emitters[static_cast<LONG>(clientId) * 65536 + classId] = emitter;
  return true;
}

bool QNOUpdateDescriptionEmitterRegistry::Register(short clientId, const CString& className,
                                                   QNOUpdateDescriptionEmitterI* emitter) {
  if (emitter == nullptr) return false;
  // The class name is not looked up yet, so a result of true says nothing about whether the class
  // exists. The next Emit turns the name into an id.
  m_delayed.push_back({clientId, className, emitter});
  return true;
}

bool QNOUpdateDescriptionEmitterRegistry::Emit(CQNUpdateDisplay* display, CString& text) {
  if (!m_delayed.empty()) {
    std::vector<DelayedRegistration> waiting;
    // Emptying the member list before the loop means each waiting entry is resolved only once. The
    // loop calls the overload that takes a class id, which does not add to the list again.
    waiting.swap(m_delayed);
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    for (const DelayedRegistration& d : waiting) {
      const short classId = repository != nullptr
                                ? static_cast<short>(repository->GetClassId(d.className.c_str()))
                                : 0;
      Register(d.clientId, classId, d.emitter);
    }
  }
  if (display == nullptr) return false;
  CQNUpdate* record = display->EffectiveUpdate();
  CQNObject* object = record != nullptr ? record->GetObjectA() : nullptr;
  if (object == nullptr) return false;
  QNORepositoryI* repository = CurrentRepository();
  if (repository == nullptr) return false;
  // Built the same way as the key in Register; the two have to change together or no emitter is
  // found.
  const LONG key = static_cast<LONG>(repository->ClientId()) * 65536 + object->GetClass();
  auto it = m_emitters.find(key);
  if (it == m_emitters.end()) return false;
  return it->second->Emit(display, text);
}

// Tries the same sources as the label in DescribeUpdate, but words the last resort with the kPid
// text of the layer, a format that must take one unsigned number.
void QNOUpdateDescriptionEmitterRegistry::GetPropertyClassName(unsigned short propertyId,
                                                               CString& text, CQNUpdate* record) {
  text = CQNObject::GetPropertyName(propertyId);
  if (text.empty() && record != nullptr && record->GetScript() != nullptr)
    text = record->GetScript()->UDPName(propertyId);
  if (text.empty()) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, String(kPid).c_str(), static_cast<unsigned>(propertyId));
    text = buffer;
  }
}

// Returns true if the property exists, even when its text is empty, and false only for a null
// object or an absent property. The text is already shortened for display.
bool QNOUpdateDescriptionEmitterRegistry::PropertyValue(CQNObject* object,
                                                        unsigned short propertyId, CString& text) {
  text.clear();
  if (object == nullptr) return false;
  CQNPhysicalProperty* property = object->FindProperty(static_cast<unsigned>(propertyId));
  if (property == nullptr) return false;
  text = pm::repomodels::PhysicalValueText(property);
  delete property;
  TruncatePropertyValue(text);
  return true;
}

bool QNOUpdateDescriptionEmitterRegistry::TruncatePropertyValue(CString& text) {
  // Up to 150 characters stay untouched. A value of 200 is cut to 150 and the ellipsis is added
  // after that, so the result is a little longer than 150.
  if (text.size() <= 150) return false;
  text.resize(150);
  text += String(kEllipsis);
  return true;
}

const CString& QNOUpdateDescriptionEmitterRegistry::String(StringIds_e id) {
  // The position in this table is the string id, so its order has to match StringIds_e, and a new
  // entry also needs the range check below adjusted.
  static const UINT kIds[13] = {kIdsEllipsis,
                                kIdsEllipsis,
                                kIdsFactObject,
                                kIdsCreateObject,
                                kIdsFactNoObject,
                                kIdsDeleteObject,
                                kIdsFactPropertyPlain,
                                kIdsSetPropertyPlain,
                                kIdsFactNoPropertyPlain,
                                kIdsClearProperty,
                                kIdsBoldOn,
                                kIdsBoldOff,
                                kIdsPid};
  // Ids outside 2 to 12 fall back to entry 1, the ellipsis, so no id can index past the table.
  const int i = id >= 2 && id <= 12 ? id : 1;
  // Texts are loaded on first use and kept, and callers receive a reference to the kept copy. An
  // empty text is looked up again at each call.
  if (m_texts[i].empty()) m_texts[i] = pm::repocore::LayerText(kIds[i]);
  return m_texts[i];
}
