/*
 * Gives the repository layer access to the framework properties of a wrapper, and copies wrappers.
 * A CGVProperty holds no value of its own: it keeps the owner and a type code and looks the
 * framework property up again on each call. Saving, comparing and copying send a visitor over that
 * property, and CompareValue and CopyTo turn to the plain value when the visitor met no reference.
 * The iterators are small state machines that must be advanced before they give a value. Value
 * texts, permission checks and the recording of clones go through a replaceable host.
 */
#include "repository/repobridge/bridge_property.h"

#include "repository/repobridge/bridge_plugin.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/prop_value_string.h"

#include "framework/coremeta/ex_base.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repobridge/ref_visitors.h"
#include "repository/repobridge/save_visitor.h"

namespace pm::repobridge {
namespace {

BridgeProperties g_ownProperties;
BridgePropertyHost* g_properties = &g_ownProperties;

}  // namespace

void BridgeProperties::valueString(GVObject* object, std::int16_t code, CString& text) {
  const KWTString value = PropertyValueText(object, code);
  // The length is passed along, so the copy does not depend on a terminating null.
  text.assign(value.data(), value.length());
}

int BridgeProperties::hasPermission(GVObject* object, std::int16_t code,
                                    unsigned short permission) {
  // The permission is asked of the objects the property refers to, not of the property itself.
  CGVPermissionVisitor visitor(permission);
  object->VisitProperty(code, &visitor);
  return visitor.GetGoOn() != 0 ? 1 : 0;
}

void BridgeProperties::addClonedObject(CQNObject* unitObject, CGVBaseObject* clone) {
  // If the unit is null or of another class, the clone is not recorded and the caller gets no sign
  // of it.
  if (auto* unit = dynamic_cast<CGVPersistenceUnit*>(unitObject)) unit->AddClonedObject(clone);
}

void SetBridgePropertyHost(BridgePropertyHost* host) {
  g_properties = host ? host : &g_ownProperties;
}

}  // namespace pm::repobridge

namespace {
// Reads the pointer on each call, so a changed host takes effect at once, also for handles that
// already exist.
pm::repobridge::BridgePropertyHost& Properties() { return *pm::repobridge::g_properties; }
}  // namespace

// --- property handles ---------------------------------------------------------------

CGVProperty::CGVProperty(CGVBaseObject* owner, std::int16_t code, CGVClassFactory* factory)
    : CQNPhysicalProperty(nullptr, 0), m_pxOwner(owner), m_nCode(code), m_pxFactory(factory) {}

// Makes this handle point at the other's owner and property; no property value moves. Copy is the
// method that transfers a value.
CGVProperty& CGVProperty::operator=(const CGVProperty& other) {
  CQNPhysicalProperty::operator=(other);
  m_pxOwner = other.m_pxOwner;
  m_nCode = other.m_nCode;
  m_pxFactory = other.m_pxFactory;
  return *this;
}

CGVProperty::~CGVProperty() {
  m_pxOwner = nullptr;
  m_nCode = 0;
}

GVObject* CGVProperty::GetCoreObject() const {
  return m_pxOwner != nullptr ? m_pxOwner->GetCoreObject() : nullptr;
}

GVProperty* CGVProperty::GetProperty() const {
  // Code 0 means that the handle names no property, so the owner is not even asked.
  GVObject* core = m_nCode != 0 ? GetCoreObject() : nullptr;
  return core != nullptr ? const_cast<GVProperty*>(core->FindProperty(m_nCode, KWTTrue)) : nullptr;
}

KWTBoolean CGVProperty::IsNonNull() const {
  return ToKWTBoolean(IsValid() == KWTTrue && m_pxOwner != nullptr &&
                      m_pxOwner->GetCoreProperty(m_nCode, KWTTrue) != nullptr);
}

unsigned CGVProperty::GetPropId() {
  if (m_pxFactory == nullptr || m_nCode == 0) return 0;
  return m_pxFactory->GetQuillonPropCode(m_nCode);
}

TVRRC CGVProperty::Save(CQNPropUpdate* update) {
  // A property that is not there counts as saved: the answer is 0 and the update is left
  // untouched.
  if (IsNonNull() != KWTTrue) return 0;
  CGVSavingPropVisitor visitor(m_pxOwner, m_pxFactory, update);
  if (GVObject* core = GetCoreObject()) core->VisitProperty(m_nCode, &visitor);
  return visitor.GetResult();
}

// Answers 0 for equal and 1 for different. A missing property on either side counts as different,
// even when both are missing.
int CGVProperty::CompareValue(CQNProperty* other) {
  auto* theirs = dynamic_cast<CGVProperty*>(other);
  if (theirs == nullptr) return 1;
  GVProperty* mine = GetProperty();
  GVProperty* their = theirs->GetProperty();
  if (mine == nullptr || their == nullptr) return 1;
  CGVRefCompareVisitor visitor(theirs->GetCoreObject(), theirs->m_nCode, m_pxFactory);
  visitor.SetOrdered(0);
  GetCoreObject()->VisitProperty(m_nCode, &visitor);
  // The visitor's verdict counts only if it met a reference. With GetVisited() at 0 the property
  // holds a plain value, or no references, and IsEqualTo decides.
  const bool equal = visitor.GetVisited() != 0 ? visitor.GetEqual() != 0
                                               : mine->IsEqualTo(their, KWTFalse) == KWTTrue;
  return equal ? 0 : 1;
}

// Here 1 means the same property, the reverse of CompareValue. Only the type codes are compared,
// so handles on two different owners can match.
int CGVProperty::CompareIdentity(CQNProperty* other) {
  auto* theirs = dynamic_cast<CGVProperty*>(other);
  return IsValid() == KWTTrue && theirs != nullptr && theirs->m_nCode == m_nCode ? 1 : 0;
}

// Answers 0 on each path, also when nothing was copied, so the result does not tell whether the
// target changed.
TVRRC CGVProperty::CopyTo(CQNObject* target) {
  auto* to = dynamic_cast<CGVBaseObject*>(target);
  GVProperty* mine = GetProperty();
  GVObject* core = GetCoreObject();
  if (to == nullptr || mine == nullptr || core == nullptr || to->GetCoreObject() == nullptr)
    return 0;
  CGVRefCopyVisitor visitor(m_pxOwner, to, m_nCode);
  core->VisitProperty(m_nCode, &visitor);
  // References are finished at this point. Going on would also write the raw value over what the
  // visitor did.
  if (visitor.GetVisited() != 0) return 0;
  // The value arrives as this image holds it: no property semantic renumbers
  // or resequences it (two externals on no page both keep -1), and the
  // model's own counters come as stored.
  std::unique_ptr<GVPropertyAccessor> accessor(mine->CreateRawAccessor());
  if (accessor != nullptr && accessor->GetPropertyValue(mine, core) == KWTTrue)
    to->GetCoreObject()->SetProperty(m_nCode, *accessor, 10);
  return 0;
}

// Pulls the value into this handle, where CopyTo pushes it out. The property must already exist on
// both sides, and the value passes through the ordinary accessor instead of the raw one.
void CGVProperty::Copy(const CQNProperty* source) {
  auto* theirs = dynamic_cast<const CGVProperty*>(source);
  if (theirs == nullptr) return;
  GVProperty* their = theirs->GetProperty();
  GVProperty* mine = GetProperty();
  if (their == nullptr || mine == nullptr || theirs->GetCoreObject() == nullptr ||
      GetCoreObject() == nullptr)
    return;
  std::unique_ptr<GVPropertyAccessor> accessor(mine->CreateAccessor());
  // One accessor, made by this side's property, reads the source and then writes here, so it must
  // suit both properties.
  if (accessor != nullptr && accessor->GetPropertyValue(their, theirs->GetCoreObject()) == KWTTrue)
    accessor->SetPropertyValue(mine, GetCoreObject(), 10);
}

void CGVProperty::Clear() {
  GVObject* core = GetCoreObject();
  if (core == nullptr || m_nCode == 0) return;
  const GVProperty* held = core->FindProperty(m_nCode, KWTFalse);
  if (held == nullptr) return;
  std::unique_ptr<GVPropertyAccessor> accessor(held->CreateAccessor());
  if (accessor != nullptr) core->NullProperty(m_nCode, *accessor);
}

void CGVProperty::GetValueString(CString& text, int) {
  // Emptied before the lookup, so a wrapper without a framework object leaves no old text behind.
  text = CString();
  GVObject* core = GetCoreObject();
  if (core == nullptr) return;
  Properties().valueString(core, m_nCode, text);
}

int CGVProperty::HasPermission(unsigned short permission) {
  GVObject* core = GetCoreObject();
  // Without a framework object the permission is denied.
  if (core == nullptr) return 0;
  return Properties().hasPermission(core, m_nCode, permission) != 0 ? 1 : 0;
}

void CGVProperty::FindAndLinkRelatedUpdates(CQNPropUpdate* update) {
  GVObject* core = GetCoreObject();
  if (core == nullptr) return;
  // The property id is cut to 16 bits here, so it has to fit in 0 to 65535.
  CGVPropUpdateVisitor visitor(update, m_pxOwner, static_cast<unsigned short>(GetPropId()));
  core->VisitProperty(m_nCode, &visitor);
}

void CGVProperty::RemoveCancelledDeletes(CQNPropUpdate* update) {
  GVObject* core = GetCoreObject();
  if (core == nullptr) return;
  CGVRemoveDeleteVisitor visitor(update, m_pxOwner);
  core->VisitProperty(m_nCode, &visitor);
}

// --- property iterator -------------------------------------------------------------

CGVPropIter::CGVPropIter(CGVBaseObject* owner, CGVClassFactory* factory)
    : CQNPhysPropIter(nullptr), m_pxOwner(owner), m_pxFactory(factory) {}

CGVPropIter::~CGVPropIter() {
  m_pxOwner = nullptr;
  // The iterator goes before the filter because it was given a bare pointer to it.
  m_pxIter.reset();
  m_pxFilter.reset();
  m_nState = kDestroyed;
}

// Runs once, from kNew; a call in another state ends the walk as kFailed. A missing owner leaves
// kNew in place, so the next Advance tries again, while an owner without a framework object fails
// for good.
int CGVPropIter::AllocateZenthraIter() {
  if (m_nState != kNew) {
    m_nState = kFailed;
    return 0;
  }
  if (m_pxOwner == nullptr) return 0;
  GVObject* core = m_pxOwner->GetCoreObject();
  if (core != nullptr) {
    m_pxFilter = std::make_unique<CGVObjectIdFilter>();
    m_pxIter = std::make_unique<GVPropertyListIter>(core, m_pxFilter.get(), nullptr);
  }
  m_nState = m_pxIter != nullptr ? kWalking : kFailed;
  return m_nState == kWalking ? 1 : 0;
}

int CGVPropIter::AdvanceZenthraIter() {
  if (m_nState != kWalking) return 0;
  if (++*m_pxIter == KWTTrue) return 1;
  m_nState = kWalked;
  return 0;
}

// The first call both creates the iterator and steps onto the first property. With two properties
// the answers are true, true, false, and they stay false until Initialize rewinds.
bool CGVPropIter::Advance() {
  if (m_nState == kNew) return AllocateZenthraIter() != 0 && AdvanceZenthraIter() != 0;
  if (m_nState == kWalking) return AdvanceZenthraIter() != 0;
  return false;
}

CQNProperty* CGVPropIter::GetValue() {
  if (m_nState != kWalking) return nullptr;
  GVProperty* current = m_pxIter->GetValue();
  if (current == nullptr) return nullptr;
  // Each call makes a new handle that the caller has to release, for which DumpValue serves.
  return new CGVProperty(m_pxOwner, current->GetType(), m_pxFactory);
}

void* CGVPropIter::DumpValue(void* property) {
  // The void pointer must have been made from a CQNProperty pointer, since the cast back assumes
  // exactly that type. Null is harmless to delete.
  delete static_cast<CQNProperty*>(property);
  return nullptr;
}

// Rewinds only a walk that has begun. In kNew the next Advance creates the iterator anyway, and a
// failed or destroyed iterator stays as it is.
void CGVPropIter::Initialize() {
  if (m_nState == kWalking) {
    m_pxIter->Reset(KWTTrue);
  } else if (m_nState == kWalked) {
    m_pxIter->Reset(KWTTrue);
    m_nState = kWalking;
  }
}

// --- subject iterator --------------------------------------------------------------

CGVSubjectListIter::~CGVSubjectListIter() {
  // State 4 marks the end of life. In operator++, 1 stands before the first step, 2 on the subject
  // and 3 past the end.
  m_nState = 4;
  m_pxOwner = nullptr;
}

// A wrapper has at most one subject, its own framework object, so the count is 0 or 1.
long CGVSubjectListIter::GetCount() const {
  return m_pxOwner != nullptr && m_pxOwner->GetCoreObject() != nullptr ? 1 : 0;
}

GVSubject* CGVSubjectListIter::GetValue() {
  if (m_nState != 2 || m_pxOwner == nullptr) return nullptr;
  return m_pxOwner->GetCoreObject();
}

KWTBoolean CGVSubjectListIter::operator++() {
  if (m_nState == 1) {
    // With a framework object the states run 1, 2, 3 and the answers are true, then false; without
    // one the first step goes straight from 1 to 3.
    m_nState = m_pxOwner != nullptr && m_pxOwner->GetCoreObject() != nullptr ? 2 : 3;
    return ToKWTBoolean(m_nState == 2);
  }
  if (m_nState == 2) m_nState = 3;
  return KWTFalse;
}

// --- the host's integer list iterator --------------------------------------------------

class CGVSlimyLongPropertyIterImp : public GVVPropertyIterT<long> {
 public:
  // Adds no behaviour to the base iterator; it only fixes the remaining constructor arguments.
  CGVSlimyLongPropertyIterImp(GVObject* object, std::int16_t code)
      : GVVPropertyIterT<long>(object, code, nullptr, nullptr, KWTFalse) {}
};

CGVLongPropertyIter::CGVLongPropertyIter(GVObject* object, std::int16_t code)
    : m_pxImp(std::make_unique<CGVSlimyLongPropertyIterImp>(object, code)) {}

CGVLongPropertyIter::~CGVLongPropertyIter() = default;

KWTBoolean CGVLongPropertyIter::operator++() { return ++*m_pxImp; }

long CGVLongPropertyIter::GetValue() const {
  try {
    // A stored 0 and a missing list look the same to the caller, so use the answer of operator++
    // to tell them apart. Other exceptions pass through.
    return m_pxImp->GetValue();
  } catch (const EXInvalidIter&) {
    return 0;  // no such list: nothing to hand out
  }
}

long CGVLongPropertyIter::GetCount() const { return m_pxImp->GetCount(); }

// --- plain wrapper ------------------------------------------------------------------

CGVObject::~CGVObject() = default;

int CGVObject::HasProperty(unsigned short type) {
  // Repository types are unsigned and framework codes signed, so 65535 is looked up as -1.
  return GetCoreProperty(static_cast<std::int16_t>(type), KWTTrue) != nullptr ? 1 : 0;
}

CQNObject* CGVObject::CloneContext() {
  CQNObject* context = GetContext();
  if (context == nullptr) return nullptr;
  // The context's image, if there is one, takes precedence over the context itself.
  return context->GetImage() != nullptr ? context->GetImage() : context;
}

CQNObject* CGVObject::Clone1(CQNObject* context) {
  // The empty context brings no framework object along, so the copy is a bare wrapper until Clone2
  // has run.
  CGVFactoryContext empty;
  return CGVClassFactory::GetInstance()->CreateObject(GetClass(), context, &empty);
}

void CGVObject::Clone2() {
  // If the framework object cannot be allocated, the clone is not recorded in its unit.
  if (CGVClassFactory::GetInstance()->AllocateZenthraObject(this) != KWTTrue) return;
  Properties().addClonedObject(GetPersistenceUnitObject(), this);
}

CQNObject* CGVObject::Clone(CQNObject* context) {
  CQNObject* copy = Clone1(context);
  // Clone2 needs the finished wrapper, so it comes second. A null copy or one that is no CGVObject
  // skips it and is returned as Clone1 left it.
  if (auto* plain = dynamic_cast<CGVObject*>(copy)) plain->Clone2();
  return copy;
}
