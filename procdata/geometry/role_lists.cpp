// Factories, the lists' own lookups, filters, the bitmap sorter and the
// dictionary iterators.
#include <algorithm>

#include "platform/core/codepage.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_iters.h"
#include "procdata/geometry/role_lists.h"

// ---- Factories ------------------------------------------------------------

std::unique_ptr<CRDRole> CRDRoleFactory::CreateObject(const XVFactoryContext&) {
  // The context is not looked at, so whoever adds a role must set its name and other fields
  // afterwards through the id.
  return std::make_unique<CRDRole>();
}
CRDRoleFactory& CRDRoleFactory::Instance() {
  // Built on the first call and kept until the program ends, which the lists rely on: their
  // constructors store its address.
  static CRDRoleFactory factory;
  return factory;
}

std::unique_ptr<CRDRoleType> CRDRoleTypeFactory::CreateObject(const XVFactoryContext& context) {
  auto item = std::make_unique<CRDRoleType>();
  // A context of another class is no error; the item then keeps what its default constructor gave
  // it.
  if (const auto* c = dynamic_cast<const CRDRoleTypeContext*>(&context))
    item->SetName(c->GetNameFromContext());
  return item;
}
CRDRoleTypeFactory& CRDRoleTypeFactory::Instance() {
  static CRDRoleTypeFactory factory;
  return factory;
}

std::unique_ptr<CRDResource> CRDResourceFactory::CreateObject(const XVFactoryContext& context) {
  auto item = std::make_unique<CRDResource>();
  if (const auto* c = dynamic_cast<const CRDResourceContext*>(&context))
    item->SetName(c->GetNameFromContext());
  return item;
}
CRDResourceFactory& CRDResourceFactory::Instance() {
  static CRDResourceFactory factory;
  return factory;
}

std::unique_ptr<CRDAssociation> CRDAssociationFactory::CreateObject(const XVFactoryContext&) {
  // The ids in the context are not taken over. AddAssociation writes them once the item has its
  // slot, so OnItemAdded still sees -1 in all three.
  return std::make_unique<CRDAssociation>(-1, -1, -1);
}
CRDAssociationFactory& CRDAssociationFactory::Instance() {
  static CRDAssociationFactory factory;
  return factory;
}

std::unique_ptr<CRDBitmapImage> CRDBitmapImageFactory::CreateObject(
    const XVFactoryContext& context) {
  auto item = std::make_unique<CRDBitmapImage>();
  if (const auto* c = dynamic_cast<const CRDBitmapContext*>(&context))
    item->SetBitmapName(c->GetNameFromContext());
  return item;
}
CRDBitmapImageFactory& CRDBitmapImageFactory::Instance() {
  static CRDBitmapImageFactory factory;
  return factory;
}

// ---- Lists ----------------------------------------------------------------

CRDRoleList::~CRDRoleList() = default;
CRDRoleTypeList::~CRDRoleTypeList() = default;
CRDResourceList::~CRDResourceList() = default;
CRDBitmapList::~CRDBitmapList() = default;

int CRDResourceList::GetNameFromId(long id, std::string& out) const {
  // A free slot counts as invalid too. On 0 the caller's string is left as it was.
  if (!IsValidIndex(id)) return 0;
  GetItemAt(id)->GetName(out);
  return 1;
}

long CRDResourceList::FindResourceA(const char* name) const {
  if (!name) return -1;
  // Free slots stay in the count, so each id is checked before GetItemAt, which throws on an empty
  // slot.
  for (long id = 0; id < GetCount(); ++id)
    if (IsValidIndex(id) && pm::cp1252::EqualsNoCase(GetItemAt(id)->Name(), name)) return id;
  return -1;
}

int CRDResourceList::AddResource(const char* name) {
  if (!name || !*name) return 0;
  // A name that differs only in case counts as present: with "Crane" in the list, adding "crane"
  // answers 1 and changes nothing.
  if (FindResourceA(name) >= 0) return 1;
  long id = -1;
  // The new id need not be the highest. If slot 2 and then slot 0 were freed, this addition gets 2
  // and the next gets 0.
  if (!AddItem(CRDResourceContext(), id)) return 0;
  GetItemAt(id)->SetName(name);
  return 1;
}

int CRDBitmapList::GetNameFromId(long id, std::string& out) const {
  if (!IsValidIndex(id)) return 0;
  out = GetItemAt(id)->GetBitmapName();
  return 1;
}

int CRDBitmapList::IsNameInList(const std::string& name, long& id) const {
  id = -1;
  // The answer 1 with id -1 means an empty name, not a match, so callers must check the id before
  // using it.
  if (name.empty()) return 1;
  CRDBitmapImage probe;
  probe.SetBitmapName(name);
  return FindItem(probe, id);
}

int CRDBitmapList::DrawBitmap(HDC dc, long id, const RECT& rect, int keep_aspect,
                              BYTE alignment) const {
  if (!IsValidIndex(id)) return 0;
  return GetItemAt(id)->PaintDIB(dc, rect, keep_aspect, alignment);
}

// Reads the global once. A later change of gp_cm doesn't reach this list; SetModel does.
CRDAssociationList::CRDAssociationList()
    : XVObjectListT<CRDAssociation>(&CRDAssociationFactory::Instance()), model_(gp_cm) {}
CRDAssociationList::CRDAssociationList(sModel* model)
    : XVObjectListT<CRDAssociation>(&CRDAssociationFactory::Instance()), model_(model) {}
CRDAssociationList::~CRDAssociationList() = default;

CRDRoleList* CRDAssociationList::GetRoleList() const {
  return model_ && model_->role_dict ? model_->role_dict->GetRoleList() : nullptr;
}
CRDRoleTypeList* CRDAssociationList::GetRoleGroupList() const {
  return model_ && model_->role_dict ? model_->role_dict->GetRoleTypeList() : nullptr;
}
CRDResourceList* CRDAssociationList::GetResourceList() const {
  return model_ && model_->role_dict ? model_->role_dict->GetResourceList() : nullptr;
}
// The lookups and AddAssociation work on this list, which need not be the object they are called
// on. It is fetched anew on each call, so a dictionary put in later is picked up.
CRDAssociationList* CRDAssociationList::ModelList() const {
  return model_ && model_->role_dict ? model_->role_dict->GetAssociationList() : nullptr;
}

// The hit is stored in the object called, not in the model's list. A miss keeps the earlier id, so
// GetAssociationIndex tells something about this call only after an answer of 1.
int CRDAssociationList::IsAssociated(long role, long group, long resource) {
  const long id = FindAssociation(role, group, resource);
  if (id < 0) return 0;
  last_found_ = id;
  return 1;
}

long CRDAssociationList::FindAssociation(long role, long group, long resource) const {
  const CRDAssociationList* list = ModelList();
  // FindItem leaves the id alone on a miss, so this start value is what reports "not found" or a
  // model without a dictionary.
  long id = -1;
  if (list) list->FindItem(CRDAssociation(role, group, resource), id);
  return id;
}

int CRDAssociationList::AddAssociation(long role, long group, long resource) {
  CRDAssociationList* list = ModelList();
  // The resource may be -1, unlike role and group: such an entry ties a role to a group with no
  // resource, and it is the kind the role filter looks up.
  if (!list || role < 0 || group < 0) return 0;
  // Adding an existing association succeeds without a second entry and updates last_found_. A
  // newly added one doesn't set last_found_.
  if (IsAssociated(role, group, resource)) return 1;
  long id = -1;
  if (!list->AddItem(CRDAssociationContext(role, group, resource), id)) return 0;
  CRDAssociation* item = list->GetItemAt(id);
  item->SetRoleID(role);
  item->SetRoleGroupID(group);
  item->SetResourceID(resource);
  return 1;
}

// ---- Filters and sorter ---------------------------------------------------

int CRDRoleTypeIdFilter::Test(long id, CRDRole*) {
  if (role_type_ == -1 || !associations_) return 1;
  if (id < 0) return 0;
  // For group 1, role 3 passes when the triple (3, 1, -1) is found; an entry that names a resource
  // is not what is asked for. Each test searches the association list and may change its
  // last_found_.
  return associations_->IsAssociated(id, role_type_, -1);
}

int CRDAssociationFilter::Test(long id, CRDAssociation* item) {
  // As -1 switches the filter off, ByResource with -1 delivers every association, not those
  // without a resource.
  if (value_ == -1 || criterion_ == AssociationListIter::All) return 1;
  if (id < 0 || !item) return 0;
  switch (criterion_) {
    case AssociationListIter::ByRole:
      return item->GetRoleID() == value_;
    // With value 2, the association (role 5, group 2) passes and (role 2, group 4) doesn't, since
    // one field alone is compared.
    case AssociationListIter::ByRoleGroup:
      return item->GetRoleGroupID() == value_;
    case AssociationListIter::ByResource:
      return item->GetResourceID() == value_;
    default:
      return 0;
  }
}

void CRDBitmapSorter::SortItems(XVObjectPair<CRDBitmapImage>* pairs, long count) {
  if (count <= 0) return;
  // Moves whole pairs, so each id stays with its bitmap and the list's slots are untouched.
  // std::sort is not stable: names equal but for case come in no fixed order.
  std::sort(pairs, pairs + count, [](const auto& a, const auto& b) {
    return pm::cp1252::CompareNoCase(a.item->Name(), b.item->Name()) < 0;
  });
}

// ---- Name-list iterators --------------------------------------------------

namespace {
template <class Inner>
long InnerIndex(const Inner& inner) {
  // Gives -1 both without a list and when the inner iterator stands on no item, so callers need
  // not tell the two apart.
  if (!inner || !inner->IsValid()) return -1;
  return inner->GetId();
}
}  // namespace

CRDRoleListIter::CRDRoleListIter(CRDRoleList* roles, CRDAssociationList* associations,
                                 long role_type)
    : filter_(role_type, associations) {
  // A role_type of -1 or null associations make the filter pass each role, so the whole list is
  // walked.
  if (roles) inner_ = std::make_unique<XVObjectListIterT<CRDRole>>(roles, &filter_);
}
CRDRoleListIter::~CRDRoleListIter() = default;
long CRDRoleListIter::GetCurrentIndex() const { return InnerIndex(inner_); }
// Null means there is no list. With a list but no current item, the inner iterator throws
// XVListException instead.
CRDRole* CRDRoleListIter::GetCurrentItem() const {
  return inner_ ? inner_->GetCurrentItem() : nullptr;
}
void CRDRoleListIter::Advance() {
  // At the end it returns before SetCurrent, so no name or id is reported for a step that found
  // nothing.
  if (!inner_ || !++*inner_) return;
  SetCurrent(inner_->GetCurrentItem()->Name().c_str(), static_cast<DWORD>(GetCurrentIndex()));
}
void CRDRoleListIter::ResetImplementation() {
  if (inner_) inner_->Reset();
}

CRDResourceListIter::CRDResourceListIter(CRDResourceList* resources) {
  if (resources) inner_ = std::make_unique<XVObjectListIterT<CRDResource>>(resources);
}
CRDResourceListIter::~CRDResourceListIter() = default;
long CRDResourceListIter::GetCurrentIndex() const { return InnerIndex(inner_); }
CRDResource* CRDResourceListIter::GetCurrentItem() const {
  return inner_ ? inner_->GetCurrentItem() : nullptr;
}
void CRDResourceListIter::Advance() {
  if (!inner_ || !++*inner_) return;
  SetCurrent(inner_->GetCurrentItem()->Name().c_str(), static_cast<DWORD>(GetCurrentIndex()));
}
void CRDResourceListIter::ResetImplementation() {
  if (inner_) inner_->Reset();
}

CRDAssociationListIter::CRDAssociationListIter(CRDAssociationList* associations,
                                               AssociationListIter::IterCriteria criterion,
                                               long value)
    : filter_(value, criterion) {
  if (associations)
    inner_ = std::make_unique<XVObjectListIterT<CRDAssociation>>(associations, &filter_);
}
CRDAssociationListIter::~CRDAssociationListIter() = default;
long CRDAssociationListIter::GetCurrentIndex() const { return InnerIndex(inner_); }
CRDAssociation* CRDAssociationListIter::GetCurrentItem() const {
  return inner_ ? inner_->GetCurrentItem() : nullptr;
}
void CRDAssociationListIter::Advance() {
  if (!inner_ || !++*inner_) return;
  // Associations have no name of their own, so the id is what tells one delivered entry from the
  // next.
  SetCurrent(" ", static_cast<DWORD>(GetCurrentIndex()));
}
void CRDAssociationListIter::ResetImplementation() {
  if (inner_) inner_->Reset();
}

// ---- Plain iterators ------------------------------------------------------

CRDRoleTypeListIter::CRDRoleTypeListIter(CRDRoleTypeList* list) {
  if (list) inner_ = std::make_unique<XVObjectListIterT<CRDRoleType>>(list);
}
CRDRoleTypeListIter::~CRDRoleTypeListIter() = default;
// Answers 1 for an empty list as well; whether there is an item shows only in the Advance that
// follows.
int CRDRoleTypeListIter::Reset() {
  if (!inner_) return 0;
  inner_->Reset();
  return 1;
}
long CRDRoleTypeListIter::GetCurrentIndex() const { return InnerIndex(inner_); }
int CRDRoleTypeListIter::Advance() { return inner_ && ++*inner_ && inner_->GetId() != -1; }
CRDRoleType* CRDRoleTypeListIter::GetCurrentItem() const {
  return inner_ ? inner_->GetCurrentItem() : nullptr;
}

// A null model, or one without a dictionary, gives an iterator without a list rather than an
// error.
CRDBitmapListIter::CRDBitmapListIter(sModel* model)
    : CRDBitmapListIter(model && model->role_dict ? model->role_dict->GetBitmapList() : nullptr) {}
CRDBitmapListIter::CRDBitmapListIter(CRDBitmapList* list) {
  // The sorter runs while this object is being constructed, so the names must be final by then;
  // renaming a bitmap later doesn't move it in the order.
  if (list) inner_ = std::make_unique<XVSortedObjectListIterT<CRDBitmapImage>>(list, &sorter_);
}
CRDBitmapListIter::~CRDBitmapListIter() = default;
int CRDBitmapListIter::Reset() {
  if (!inner_) return 0;
  inner_->Reset();
  return 1;
}
long CRDBitmapListIter::GetCurrentIndex() const { return InnerIndex(inner_); }
int CRDBitmapListIter::Advance() {
  if (!inner_ || !++*inner_ || inner_->GetId() == -1) return 0;
  // Set only after a successful step, so GetCurrentItem neither throws nor turns null once the end
  // is reached. A loop must stop on the 0 from Advance, not wait for a null item.
  current_ = inner_->GetCurrentItem();
  return 1;
}
