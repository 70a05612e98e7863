/*
 * Maps names to objects within a tree of name spaces and can give an object whose name is taken a
 * numbered suffix. Insert obtains a string info and sets its object; that edit fires a property
 * semantic, which enters the name in the dictionary of the owning name space and of those below
 * it. Insert itself writes to no dictionary, so the object must carry its final name before it is
 * set. Ancestor links work alike: the child's ancestor property is set, and a semantic edits the
 * ancestors' lists.
 */
#include "framework/coremeta/gv_name_space.h"

#include <algorithm>
#include <unordered_set>

#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/gv_notification.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"

namespace {

// Every name space alive, so that a string info that dies takes its entries
// out of every dictionary, also those it no longer reaches by its name.
std::unordered_set<GVNameSpace*>& LiveNameSpaces() {
  static std::unordered_set<GVNameSpace*> spaces;
  return spaces;
}

// The object's Name property as text; empty without one.
KWTString NameOf(GVObject* object) {
  GVSPropertyAccessorT<KWTString> name;
  if (object == nullptr || object->GetProperty(ZQProperty::kName, name) != KWTTrue)
    return KWTString("");
  return name.GetValue();
}

bool HasName(GVObject* object) {
  return object != nullptr && object->FindProperty(ZQProperty::kName, KWTFalse) != nullptr;
}

// Adds (1) the object to, or removes (4) it from, a reference list.
void EditList(GVObject* holder, std::int16_t type, GVObject* object, long mode) {
  if (holder == nullptr) return;
  GVVRefAccessor list(object);
  holder->SetProperty(type, list, mode);
}

bool ComesThroughRefAccessor(GVPropertySemanticContext* context, GVSRefAccessor*& accessor) {
  GVActiveAccessor* active = context != nullptr ? context->GetActiveAccessor() : nullptr;
  accessor = active != nullptr ? dynamic_cast<GVSRefAccessor*>(active->GetAccessor()) : nullptr;
  return accessor != nullptr;
}

// A name space's ancestor property: the old ancestor forgets the name space
// before the edit, the new one lists it after.
class GVAncestorNameSpacePS : public GVPropertySemantic {
 public:
  result Fire(mode m, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override {
    GVSRefAccessor* accessor = nullptr;
    if (!ComesThroughRefAccessor(context, accessor)) return 0;
    auto* self = dynamic_cast<GVNameSpace*>(object);
    auto* ref = dynamic_cast<GVSRef*>(property);
    if (self == nullptr || ref == nullptr) return 0;
    // Before the edit the property still holds the old ancestor, so that one is read from ref; the
    // new one is read from the accessor afterwards.
    if (m == kPreEdit) {
      if (GVObject* old = ref->GetValue()) EditList(old, ZQProperty::kNameSpaces, self, 4);
    } else if (m == kPostEdit) {
      GVObject* now = accessor->GetValue();
      const long editFlags = context->GetActiveAccessor()->GetEditFlags();
      // A null value, as RemoveChild sets, joins no list, and neither does an edit with both low
      // flag bits clear.
      if (now != nullptr && (editFlags & 3) != 0) EditList(now, ZQProperty::kNameSpaces, self, 1);
    }
    return 0;
  }
  unsigned long GetInterests() const override { return kPreEdit | kPostEdit; }
};

// A string info enters its owner's list when made and leaves it, letting
// go of its object, before it dies.
class GVStringInfoOS : public GVObjectSem {
 public:
  result Fire(mode m, GVObject* object, GVObjectSemContext*) override {
    auto* info = dynamic_cast<GVStringInfo*>(object);
    if (info == nullptr) return 0;
    GVObject* owner = info->GetOwner(0, GVItem::inherit);
    if (m == kPostCreation) {
      EditList(owner, ZQProperty::kStringInfoList, info, 1);
    } else if (m == kPreDestruction) {
      EditList(owner, ZQProperty::kStringInfoList, info, 4);
      // This goes through the property, so GVStringInfoObjectPS takes the name out of the
      // dictionaries while the string info can still reach its owner.
      info->SetObject(nullptr);
    }
    return 0;
  }
  unsigned long GetInterests() const override { return kPostCreation | kPreDestruction; }
};

}  // namespace

// The string info's object property: the object's name leaves the owner's
// dictionaries before an edit and enters them after it.
class GVStringInfoObjectPS : public GVPropertySemantic {
 public:
  result Fire(mode m, GVObject* object, GVProperty* property, GVPropertySemanticContext*) override {
    auto* info = dynamic_cast<GVStringInfo*>(object);
    auto* space =
        info != nullptr ? dynamic_cast<GVNameSpace*>(info->GetOwner(0, GVItem::inherit)) : nullptr;
    if (space == nullptr) return 1;
    auto* ref = dynamic_cast<GVSRef*>(property);
    if (ref == nullptr) return 0;
    // The same read gives the old object before an edit and the new one after it: a change from A
    // to B removes A's name, then enters B's. An unresolved reference counts as no object and its
    // value is not read.
    GVObject* named = ref->GetFlag(GVProperty::kUnresolved) == KWTTrue ? nullptr : ref->GetValue();
    if (!HasName(named)) return 0;
    if (m == kPreEdit || m == kPreDestruction || m == kPreCalculateData)
      // Only the entries of this string info: another one may have taken
      // the name since (its object renamed after its entry was made).
      space->DeleteFromDictionary(NameOf(named), info);
    else if (m == kPostEdit || m == kPostCalculateData)
      space->InsertIntoDictionary(NameOf(named), info);
    return 0;
  }
  unsigned long GetInterests() const override { return 31; }
};

namespace {

// The named object of a string info died: the string info goes too.
class GVSubjectDestroyedN : public GVNotification {
 public:
  result Notify(GVObject* object, GVEvent& event) override {
    auto* info = dynamic_cast<GVStringInfo*>(object);
    // The notification may report on any subject; only the death of the object this string info
    // holds now concerns it.
    if (info == nullptr || info->GetObject() == nullptr ||
        event.GetSubject() != static_cast<GVSubject*>(info->GetObject()))
      return not_handled;
    GVEventUser hold(event);
    info->Expunge(KWTTrue);
    return handled;
  }
};

GVAncestorNameSpacePS g_ancestorNameSpacePS;
GVStringInfoOS g_stringInfoOS;
GVStringInfoObjectPS g_stringInfoObjectPS;
GVSubjectDestroyedN g_subjectDestroyedN;

}  // namespace

// --- name spaces ----------------------------------------------------------------

GVNameSpace::GVNameSpace(GVObject* owner, GVFactoryContext* context)
    : GVObject(kType, owner, context),
      m_xStringInfos(ZQProperty::kStringInfoList, this),
      m_xChildren(ZQProperty::kNameSpaces, this),
      m_xAncestor(kAncestorType, this),
      m_xValidTypes(ZQProperty::kValidTypeList, this),
      m_xDictionary(KWTString::Hash, 64) {
  GVObjectSemReg::Register(kType, context, nullptr, KWTTrue);
  RegisterNotificationObject(kType, context, KWTTrue);
  GVPropertySemanticRegistry::Register(kType, context, kAncestorType, &g_ancestorNameSpacePS,
                                       KWTTrue, KWTFalse);
  LiveNameSpaces().insert(this);
}

// Must leave the set before the members go: a string info that dies later walks the set and would
// call into a destroyed dictionary.
GVNameSpace::~GVNameSpace() { LiveNameSpaces().erase(this); }

KWTBoolean GVNameSpace::IsType_(std::int16_t type) const {
  return type == kType ? KWTTrue : GVObject::IsType_(type);
}

GVNameSpace* GVNameSpace::GetAncestor() const {
  if (m_xAncestor.GetFlag(GVProperty::kNulled) == KWTTrue) return nullptr;
  return dynamic_cast<GVNameSpace*>(m_xAncestor.GetValue());
}

std::vector<GVNameSpace*> GVNameSpace::GetChildren() const {
  std::vector<GVNameSpace*> out;
  for (GVObject* child : const_cast<GVVRef&>(m_xChildren).GetValueList().items())
    if (auto* space = dynamic_cast<GVNameSpace*>(child)) out.push_back(space);
  return out;
}

// With makeUnique, false does not always mean failure: it is also the answer when the object was
// renamed and then inserted. Nothing is inserted for a null object, a type that is not valid, an
// empty name, a suffix that leaves no room, or a string info that cannot be made.
KWTBoolean GVNameSpace::Insert(GVObject* object, char separator, long maxLength,
                               KWTBoolean makeUnique) {
  if (object == nullptr) return KWTFalse;
  KWTString name = NameOf(object);
  if (IsValidFor(object->GetType()) != KWTTrue || name.Length() == 0) return KWTFalse;
  if (makeUnique != KWTTrue) {
    if (Contains(name) == KWTTrue) return KWTFalse;
    GVStringInfo* info = CreateStringInfo(name);
    if (info == nullptr) return KWTFalse;
    info->SetObject(object);
    info->SetCount(1);
    info->SetDiffCount(1);
    return KWTTrue;
  }
  GVStringInfo* base = nullptr;
  m_xDictionary.find(name, base);
  long count = 1;
  KWTBoolean result = KWTTrue;
  // Raises count to the highest one kept for this name, so that the search goes on after the
  // suffixes already given. If "Box" is held with count 1, the first candidate is number 2, and
  // the next "Box" starts at 3.
  if (TestAndSetCount_(name, count) == KWTTrue) {
    result = KWTFalse;
    KWTString candidate;
    // Each round starts again from the plain name, so suffixes do not pile up. With separator '_'
    // and count 2, "Box" becomes "Box_2", or "Bo_2" when maxLength is 4. The test with Contains is
    // still needed, as another object may have been inserted under that very name.
    do {
      candidate = name;
      ++count;
      KWTString suffix(count, 10);
      if (separator != '\0') suffix.Prepend(separator);
      if (maxLength != 0) {
        const long keep = maxLength - suffix.Length();
        // At this point neither the object nor a stored count has been changed. A maxLength of 0
        // means no limit.
        if (keep <= 0) return KWTFalse;  // no room for the name itself
        if (candidate.Length() > keep) candidate.Resize(keep);
      }
      candidate.append(suffix);
    } while (Contains(candidate) == KWTTrue);
    // Kept for the next clash; base is null when this dictionary does not hold the name and the
    // clash came from another name space.
    if (base != nullptr) base->SetCount(count);
    name = candidate;
    GVSPropertyAccessorT<KWTString> rename(name);
    // The rename must come before SetObject, because the semantic reads the object's Name property
    // to get the dictionary key.
    object->SetProperty(ZQProperty::kName, rename, 1);
  }
  GVStringInfo* info = CreateStringInfo(name);
  if (info == nullptr) return KWTFalse;
  info->SetObject(object);
  info->SetCount(1);
  // Keeps the number used in the suffix: 2 for "Box_2", 1 for a name that was free.
  info->SetDiffCount(count);
  return result;
}

KWTBoolean GVNameSpace::Delete(GVObject* object) {
  KWTString name = NameOf(object);
  if (name.Length() == 0) return KWTFalse;
  GVStringInfo* info = nullptr;
  // Looks up the object's present name, so an object renamed since its entry was made may not be
  // found. The entry may also have come down from an ancestor, and then the ancestor's string info
  // is expunged.
  if (m_xDictionary.find(name, info) != KWTTrue || info == nullptr || info->GetObject() != object)
    return KWTFalse;
  info->Expunge(KWTTrue);
  return KWTTrue;
}

void GVNameSpace::AddValidType(std::int16_t type) {
  GVVPropertyAccessorT<long> list;
  list.ApplyValue(type, 1);
  SetProperty(ZQProperty::kValidTypeList, list, 1);
}

void GVNameSpace::RemoveValidType(std::int16_t type) {
  GVVPropertyAccessorT<long> list;
  list.ApplyValue(type, 1);
  SetProperty(ZQProperty::kValidTypeList, list, 4);
}

KWTBoolean GVNameSpace::IsValidFor(std::int16_t type) const {
  // With an empty list no type is valid, and Insert refuses every object.
  return const_cast<GVVPropertyT<long>&>(m_xValidTypes).GetValueList().contains(type);
}

void GVNameSpace::AddChild(GVNameSpace* child) {
  if (child == nullptr) return;
  // The child's semantic does the rest: it takes the child off its former ancestor's list and adds
  // it to this one. No names are copied here; those already entered above are found by climbing,
  // in LookUpFor.
  GVSRefAccessor ancestor(this);
  child->SetProperty(kAncestorType, ancestor, 1);
}

void GVNameSpace::RemoveChild(GVNameSpace* child) {
  if (child == nullptr) return;
  GVSRefAccessor none(nullptr);
  child->SetProperty(kAncestorType, none, 1);
}

void GVNameSpace::ClearType(std::int16_t type, KWTBoolean removeValidType) {
  // Collected first, because Expunge removes dictionary entries and would change the table during
  // the walk. One string info can stand under several names, hence the check for duplicates.
  std::vector<GVStringInfo*> doomed;
  for (auto& bucket : m_xDictionary.storage().table())
    for (auto& slot : bucket) {
      GVStringInfo* info = slot.entry.second;
      GVObject* object = info != nullptr ? info->GetObject() : nullptr;
      if (object != nullptr && object->GetType() == type &&
          std::find(doomed.begin(), doomed.end(), info) == doomed.end())
        doomed.push_back(info);
    }
  for (GVStringInfo* info : doomed) info->Expunge(KWTTrue);
  if (removeValidType == KWTTrue) RemoveValidType(type);
}

KWTBoolean GVNameSpace::Contains(const KWTString& name) {
  // Covers this name space, all below it and the chain of ancestors. A name held only in a
  // sibling's dictionary is not seen, so two siblings may use the same one.
  return ToKWTBoolean(LookDownFor(name) == KWTTrue || LookUpFor(name) == KWTTrue);
}

GVObject* GVNameSpace::FindObject(const KWTString& name) {
  GVStringInfo* info = nullptr;
  // Only this dictionary is asked: it has names passed down from ancestors, but not those inserted
  // in a child.
  if (m_xDictionary.find(name, info) != KWTTrue || info == nullptr) return nullptr;
  return info->GetObject();
}

GVStringInfo* GVNameSpace::CreateStringInfo(const KWTString& name) {
  GVStringInfo* info = nullptr;
  // An existing string info is reused. A new one has no dictionary entry until its object is set.
  if (m_xDictionary.find(name, info) == KWTTrue && info != nullptr) return info;
  return dynamic_cast<GVStringInfo*>(
      GVFactoryRegistry::CreateItem(GVStringInfo::kType, this, nullptr, nullptr));
}

void GVNameSpace::InsertIntoDictionary(const KWTString& name, GVStringInfo* info) {
  m_xDictionary.insertKeyAndValue(name, info);
  for (GVNameSpace* child : GetChildren()) child->InsertIntoDictionary(name, info);
}

KWTBoolean GVNameSpace::DeleteFromDictionary(const KWTString& name) {
  bool all = m_xDictionary.remove(name) == KWTTrue;
  // The recursive call stands before "&& all", so the children are still visited after a miss. The
  // result is true only if every dictionary held the name.
  for (GVNameSpace* child : GetChildren())
    all = child->DeleteFromDictionary(name) == KWTTrue && all;
  return ToKWTBoolean(all);
}

void GVNameSpace::DeleteFromDictionary(const KWTString& name, GVStringInfo* info) {
  GVStringInfo* held = nullptr;
  // Goes on to the children even when this entry belongs to another string info, as a child may
  // still hold the one to remove.
  if (m_xDictionary.find(name, held) == KWTTrue && held == info) m_xDictionary.remove(name);
  for (GVNameSpace* child : GetChildren()) child->DeleteFromDictionary(name, info);
}

KWTBoolean GVNameSpace::LookDownFor(const KWTString& name) const {
  if (m_xDictionary.contains(name) == KWTTrue) return KWTTrue;
  for (GVNameSpace* child : GetChildren())
    if (child->LookDownFor(name) == KWTTrue) return KWTTrue;
  return KWTFalse;
}

KWTBoolean GVNameSpace::LookUpFor(const KWTString& name) const {
  if (m_xDictionary.contains(name) == KWTTrue) return KWTTrue;
  GVNameSpace* ancestor = GetAncestor();
  return ancestor != nullptr ? ancestor->LookUpFor(name) : KWTFalse;
}

KWTBoolean GVNameSpace::TestAndSetCount_(const KWTString& name, long& count) {
  // Changes only the caller's count, no stored one. The ancestors come second and are asked for
  // their own dictionaries alone, not for their other children.
  KWTBoolean found = SetCountFromDescendants(name, KWTFalse, count);
  if (GVNameSpace* ancestor = GetAncestor())
    found = ancestor->SetCountFromAncestors(name, found, count);
  return found;
}

KWTBoolean GVNameSpace::SetCountFromSelf(const KWTString& name, KWTBoolean found, long& count) {
  GVStringInfo* info = nullptr;
  if (m_xDictionary.find(name, info) == KWTTrue) {
    found = KWTTrue;
    // The count only rises: from 1, a stored 4 makes it 4, and a stored 2 met later leaves it at
    // 4.
    if (info != nullptr && count < info->GetCount()) count = info->GetCount();
  }
  return found;
}

KWTBoolean GVNameSpace::SetCountFromDescendants(const KWTString& name, KWTBoolean found,
                                                long& count) {
  found = SetCountFromSelf(name, found, count);
  // No early exit on a hit, since the highest count may lie in a later child.
  for (GVNameSpace* child : GetChildren())
    if (child->SetCountFromDescendants(name, found, count) == KWTTrue) found = KWTTrue;
  return found;
}

KWTBoolean GVNameSpace::SetCountFromAncestors(const KWTString& name, KWTBoolean found,
                                              long& count) {
  found = SetCountFromSelf(name, found, count);
  if (GVNameSpace* ancestor = GetAncestor())
    found = ancestor->SetCountFromAncestors(name, found, count);
  return found;
}

// --- string infos ----------------------------------------------------------------

GVStringInfo::GVStringInfo(GVObject* owner, GVFactoryContext* context)
    : GVObject(kType, owner, context), m_xObject(kObjectType, this), m_xCounters(kCountType, this) {
  // The list and dictionary upkeep hangs on these registrations; without them SetObject would
  // store the reference and enter no name.
  GVObjectSemReg::Register(kType, context, &g_stringInfoOS, KWTTrue);
  GVPropertySemanticRegistry::Register(kType, context, kObjectType, &g_stringInfoObjectPS, KWTTrue,
                                       KWTFalse);
  if (RegisterNotificationObject(kType, context, KWTTrue) == KWTTrue)
    RegisterNotification(g_subjectDestroyedN, kType, GVEvent::kObjectExpunged, context, KWTTrue);
}

GVStringInfo::~GVStringInfo() {
  for (GVNameSpace* space : LiveNameSpaces()) space->ForgetStringInfo(this);
}

KWTBoolean GVStringInfo::IsType_(std::int16_t type) const {
  return type == kType ? KWTTrue : GVObject::IsType_(type);
}

GVObject* GVStringInfo::GetObject() const {
  // Both flags are tested before the value is read, so callers get null for an empty or unresolved
  // reference.
  if (m_xObject.GetFlag(GVProperty::kNulled) == KWTTrue ||
      m_xObject.GetFlag(GVProperty::kUnresolved) == KWTTrue)
    return nullptr;
  return m_xObject.GetValue();
}

void GVStringInfo::SetObject(GVObject* object) {
  GVSRefAccessor ref(object);
  SetProperty(kObjectType, ref, 1);
}

long GVStringInfo::GetCounters() const {
  return m_xCounters.GetFlag(GVProperty::kNulled) == KWTTrue ? 0 : m_xCounters.GetValue();
}

void GVStringInfo::SetCounters(long word) {
  GVSPropertyAccessorT<long> counters(word);
  SetProperty(kCountType, counters, 1);
}

// One word holds both counters: the count in the lower 16 bits, the difference count in the upper
// 16. Count 3 with difference count 2 is 0x00020003.
long GVStringInfo::GetCount() const { return GetCounters() & 0xFFFF; }

void GVStringInfo::SetCount(long n) {
  const auto word = static_cast<std::uint32_t>(GetCounters());
  // Replaces the lower half only. Numbers above 65535 lose their upper bits: 65537 is stored as 1.
  SetCounters(
      static_cast<std::int32_t>((word & 0xFFFF0000u) | (static_cast<std::uint32_t>(n) & 0xFFFFu)));
}

long GVStringInfo::GetDiffCount() const {
  // The shift is done unsigned, so a difference count of 0x8000, which makes the word negative,
  // still reads as 32768.
  return static_cast<long>((static_cast<std::uint32_t>(GetCounters()) >> 16) & 0xFFFFu);
}

void GVStringInfo::SetDiffCount(long n) {
  const auto word = static_cast<std::uint32_t>(GetCounters());
  SetCounters(static_cast<std::int32_t>((word & 0xFFFFu) | (static_cast<std::uint32_t>(n) << 16)));
}

// --- sorter ---------------------------------------------------------------------

void GVStringInfoSortOnDiffCount::Sort(GVObject** items, long n) {
  if (items == nullptr || n < 2) return;
  // Sorts in place in ascending order; std::sort may reorder items with equal difference counts.
  std::sort(items, items + n, [this](GVObject* a, GVObject* b) { return Compare(a, b) < 0; });
}

long GVStringInfoSortOnDiffCount::Compare(GVObject* const& a, GVObject* const& b) {
  auto* x = dynamic_cast<GVStringInfo*>(a);
  auto* y = dynamic_cast<GVStringInfo*>(b);
  // Null and objects of other classes count as 0: the difference counts 3, 1 and a null entry sort
  // as null, 1, 3.
  const long dx = x != nullptr ? x->GetDiffCount() : 0;
  const long dy = y != nullptr ? y->GetDiffCount() : 0;
  return dx < dy ? -1 : (dx > dy ? 1 : 0);
}
