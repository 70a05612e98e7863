/*
 * Carries out work on reference properties by visiting them, with one overload for single
 * references and one for lists. The propagating visitors receive the wrapper of a target and link
 * or adjust updates in the script. The setting, comparing and copying visitors work on the
 * framework properties themselves, the latter two going through the class factory to get from a
 * framework object to its wrapper. Inputs and results live in the visitor's members, so a caller
 * constructs one, sends it to a property and then reads the result from it.
 */
#include "repository/repobridge/ref_visitors.h"

#include <memory>

#include "framework/coremeta/gv_property.h"
#include "framework/coretools/kwt_cast.h"

#include "repository/repobridge/bridge_property.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// The create or delete update of the wrapper's object in the script.
CQNUpdate* CreateDeleteOf(CQNObject* wrapper, CQNUpdateScript* script) {
  // The search is limited to the given script, so an update of the same object in another script
  // is not meant here.
  return wrapper != nullptr ? wrapper->FindCreateDeleteUpdate(script) : nullptr;
}

// Collects the wrappers of the targets it visits.
class CollectingVisitor : public CGVBaseRefPropogateVisitor {
 public:
  int VisitReferencedObject(CQNObject* wrapper, int) override {
    found.push_back(wrapper);
    return 1;
  }
  std::vector<CQNObject*> found;
};

}  // namespace

// One visitor collects over all properties, so the result follows property order and then target
// order. An object referred to through two properties appears twice; callers needing distinct
// wrappers must filter.
std::vector<CQNObject*> ReferencedWrappers(CQNObject* object) {
  auto* wrapper = dynamic_cast<CGVBaseObject*>(object);
  GVObject* core = wrapper != nullptr ? wrapper->GetCoreObject() : nullptr;
  if (core == nullptr) return {};
  CollectingVisitor visitor;
  // The iterator belongs to this function and may be null, in which case the loop does not run and
  // the result is empty.
  std::unique_ptr<CQNPhysPropIter> it(object->GetPropertyIterator());
  while (it != nullptr && it->Advance()) {
    // The value handed out by the iterator is owned here and freed at the end of each turn, so the
    // cast pointer below must not outlive it.
    const std::unique_ptr<CQNProperty> value(it->GetValue());
    // Only bridge properties carry the code by which the framework object can be visited; others
    // are passed over.
    if (auto* property = dynamic_cast<CGVProperty*>(value.get()))
      core->VisitProperty(property->GetZenthraPropCode(), &visitor);
  }
  return visitor.found;
}

// --- propagating visitors -------------------------------------------------------

CGVCreateLinkVisitor::~CGVCreateLinkVisitor() {
  // The pointers are borrowed; clearing them frees nothing.
  m_pxUpdate = nullptr;
  m_pxScript = nullptr;
  m_pxObject = nullptr;
}

// LinkParentChild takes the parent first. If the visitor's update belongs to X and X refers to Y,
// which the script creates, Y's create becomes the parent. A delete of Y, or no update at all,
// links nothing.
int CGVCreateLinkVisitor::VisitReferencedObject(CQNObject* wrapper, int) {
  CQNUpdate* theirs = CreateDeleteOf(wrapper, m_pxScript);
  if (theirs != nullptr && m_pxScript != nullptr && theirs->IsCreate())
    m_pxScript->LinkParentChild(theirs, m_pxUpdate);
  return 1;
}

CGVDeleteLinkVisitor::~CGVDeleteLinkVisitor() {
  m_pxUpdate = nullptr;
  m_pxScript = nullptr;
  m_pxObject = nullptr;
}

// The reverse direction of the create case: when X refers to Y and the script deletes Y, X's
// update is the parent, so it comes before the object it refers to is deleted.
int CGVDeleteLinkVisitor::VisitReferencedObject(CQNObject* wrapper, int) {
  CQNUpdate* theirs = CreateDeleteOf(wrapper, m_pxScript);
  if (theirs != nullptr && m_pxScript != nullptr && theirs->IsDelete())
    m_pxScript->LinkParentChild(m_pxUpdate, theirs);
  return 1;
}

CGVPropUpdateVisitor::~CGVPropUpdateVisitor() {
  m_pxUpdate = nullptr;
  m_pxOwner = nullptr;
}

int CGVPropUpdateVisitor::VisitReferencedObject(CQNObject* wrapper, int position) {
  // The position is passed on unchanged, so the property update can tell the entries of a list
  // apart.
  if (m_pxUpdate != nullptr) m_pxUpdate->LinkRefUpdate(m_pxOwner, m_nPropertyId, wrapper, position);
  return 1;
}

CGVRemoveDeleteVisitor::~CGVRemoveDeleteVisitor() {
  m_pxUpdate = nullptr;
  m_pxOwner = nullptr;
}

int CGVRemoveDeleteVisitor::VisitReferencedObject(CQNObject* wrapper, int) {
  if (m_pxUpdate != nullptr) m_pxUpdate->RemoveCancelledDeletes(m_pxOwner, wrapper);
  return 1;
}

CGVLinkRefToCreateVisitor::~CGVLinkRefToCreateVisitor() {
  m_pxUpdate = nullptr;
  m_pxScript = nullptr;
}

// Applies the same test and direction as CGVCreateLinkVisitor, but needs no object, since the
// update alone identifies the child.
int CGVLinkRefToCreateVisitor::VisitReferencedObject(CQNObject* wrapper, int) {
  CQNUpdate* theirs = CreateDeleteOf(wrapper, m_pxScript);
  if (theirs != nullptr && m_pxScript != nullptr && theirs->IsCreate())
    m_pxScript->LinkParentChild(theirs, m_pxUpdate);
  return 1;
}

// --- setting visitors ------------------------------------------------------------

CGVRawRefSettingVisitor::~CGVRawRefSettingVisitor() {
  m_pxOwner = nullptr;
  m_pxTarget = nullptr;
}

void CGVRawRefSettingVisitor::VisitType(GVSRef* reference) {
  if (m_pxOwner == nullptr || reference == nullptr) return;
  // The raw accessor bypasses property semantics. The target is not checked here, so a null one
  // reaches the accessor as it is.
  GVSRefRawAccessor accessor(m_pxTarget);
  accessor.SetPropertyValue(reference, m_pxOwner, GVPropertyAccessor::kAdd);
}

void CGVRawRefSettingVisitor::VisitType(GVVRef* reference) {
  if (m_pxOwner == nullptr || reference == nullptr) return;
  GVVRefRawAccessor accessor(m_pxTarget);
  accessor.SetPropertyValue(reference, m_pxOwner, GVPropertyAccessor::kAdd);
}

CGVCookedRefSettingVisitor::~CGVCookedRefSettingVisitor() {
  m_pxOwner = nullptr;
  m_pxTarget = nullptr;
}

void CGVCookedRefSettingVisitor::VisitType(GVSRef* reference) {
  if (m_pxOwner == nullptr || reference == nullptr) return;
  // Differs from the raw visitor in the accessor type alone; swapping the two would fire semantics
  // while a model is read back, or skip them on an edit.
  GVSRefAccessor accessor(m_pxTarget);
  accessor.SetPropertyValue(reference, m_pxOwner, GVPropertyAccessor::kAdd);
}

void CGVCookedRefSettingVisitor::VisitType(GVVRef* reference) {
  if (m_pxOwner == nullptr || reference == nullptr) return;
  GVVRefAccessor accessor(m_pxTarget);
  accessor.SetPropertyValue(reference, m_pxOwner, GVPropertyAccessor::kAdd);
}

// --- comparing ---------------------------------------------------------------------

CGVRefCompareVisitor::~CGVRefCompareVisitor() {
  m_pxOther = nullptr;
  m_pxFactory = nullptr;
}

// Identity is decided by the wrappers, not by pointer equality, so targets in different models can
// match. A missing target, wrapper or factory gives false, which means that two null targets do
// not match either.
bool CGVRefCompareVisitor::Match(GVObject* mine, GVObject* theirs) const {
  if (mine == nullptr || theirs == nullptr || m_pxFactory == nullptr) return false;
  CGVBaseObject* a = m_pxFactory->FindWrapperFor(mine);
  CGVBaseObject* b = m_pxFactory->FindWrapperFor(theirs);
  return a != nullptr && b != nullptr && a->CompareIdentity(b) == kTvrCompSame;
}

void CGVRefCompareVisitor::VisitType(GVSRef* reference) {
  // Set before any check, so the caller can tell a reference that compared unequal from a property
  // that is no reference. The early returns below leave the equal result at its initial 0.
  m_nVisited = 1;
  if (reference == nullptr || reference->GetFlag(GVProperty::kNulled) == KWTTrue) return;
  GVObject* mine = reference->GetValue();
  if (mine == nullptr || m_pxOther == nullptr) return;
  GVObject* theirs = nullptr;
  if (!ReadTheirTarget(theirs)) return;
  m_nEqual = Match(mine, theirs) ? 1 : 0;
}

bool CGVRefCompareVisitor::ReadTheirTarget(GVObject*& target) const {
  // A held property that fires no read semantics (not pre-fetched) is read
  // in place, as the accessor's read would find it: a nulled one or one of
  // another kind gives nothing. Any other goes through the accessor, which
  // may fetch it or make it first.
  const GVProperty* held =
      m_pxTheirs != nullptr ? m_pxTheirs : m_pxOther->FindProperty(m_nPropertyType, KWTTrue);
  if (held != nullptr && held->GetFlag(GVProperty::kPreFetch) != KWTTrue) {
    if (held->GetFlag(GVProperty::kNulled) == KWTTrue) return false;
    const auto* typed = KWTKnownCast<const GVSPropertyT<GVObject*>>(held);
    if (typed == nullptr) return false;
    // The value may be null although the read succeeded; Match then answers false.
    target = typed->GetValue();
    return true;
  }
  GVSRefAccessor accessor;
  if (m_pxOther->GetProperty(m_nPropertyType, accessor) != KWTTrue) return false;
  target = accessor.GetValue();
  return true;
}

void CGVRefCompareVisitor::VisitType(GVVRef* reference) {
  m_nVisited = 1;
  if (reference == nullptr) return;
  GVVRefIter mine(&reference->GetValueList(), nullptr, nullptr, KWTFalse);
  // The other list is looked up by type here; the property given to SetTheirProperty serves single
  // references only.
  GVVRefIter theirs(m_pxOther, m_nPropertyType, nullptr, nullptr, KWTFalse);
  // With equal counts both iterators end together. Two empty lists skip the loop and compare
  // equal.
  if (mine.GetCount() != theirs.GetCount()) return;
  bool result = true;
  while (result && ++mine == KWTTrue && ++theirs == KWTTrue) {
    GVObject* target = mine.GetValue();
    result = Match(target, theirs.GetValue());
    // Unordered, [A, B] against [B, A] fails at the first pair, but the scan finds A in second
    // place and the walk goes on. The scan uses its own iterator so that the pairwise walk keeps
    // its position.
    if (!result && m_nOrdered == 0) {
      GVVRefIter scan(m_pxOther, m_nPropertyType, nullptr, nullptr, KWTFalse);
      while (!result && ++scan == KWTTrue) result = Match(target, scan.GetValue());
    }
  }
  m_nEqual = result ? 1 : 0;
}

// --- copying ------------------------------------------------------------------------

CGVRefCopyVisitor::~CGVRefCopyVisitor() {
  m_pxSource = nullptr;
  m_pxTarget = nullptr;
}

// Goes from the framework object to its wrapper, from there to the wrapper's image for this source
// and target, and back to a framework object. Null at any of these steps means there is no image.
GVObject* CGVRefCopyVisitor::ImageOf(GVObject* referenced) const {
  CGVClassFactory* factory = CGVClassFactory::Existing();
  if (referenced == nullptr || factory == nullptr) return nullptr;
  CGVBaseObject* wrapper = factory->FindWrapperFor(referenced);
  if (wrapper == nullptr) return nullptr;
  auto* image = dynamic_cast<CGVBaseObject*>(wrapper->GetReferenceImage(m_pxSource, m_pxTarget));
  return image != nullptr ? image->GetCoreObject() : nullptr;
}

void CGVRefCopyVisitor::VisitType(GVSRef* reference) {
  m_nVisited = 1;
  GVObject* to = m_pxTarget != nullptr ? m_pxTarget->GetCoreObject() : nullptr;
  if (reference == nullptr || to == nullptr) return;
  GVSRefAccessor accessor;
  // The null state is copied before any value is read, so it is not confused with a target that
  // merely lacks an image.
  if (reference->GetFlag(GVProperty::kNulled) == KWTTrue) {
    to->NullProperty(m_nPropertyType, accessor);
    return;
  }
  GVObject* image = ImageOf(reference->GetValue());
  // Without an image the target's property keeps what it had; it is not nulled.
  if (image == nullptr) return;
  accessor.SetValue(image);
  to->SetProperty(m_nPropertyType, accessor, GVPropertyAccessor::kAdd);
}

void CGVRefCopyVisitor::VisitType(GVVRef* reference) {
  m_nVisited = 1;
  GVObject* from = m_pxSource != nullptr ? m_pxSource->GetCoreObject() : nullptr;
  GVObject* to = m_pxTarget != nullptr ? m_pxTarget->GetCoreObject() : nullptr;
  if (reference == nullptr || from == nullptr || to == nullptr) return;
  GVVRefAccessor accessor;
  if (reference->GetFlag(GVProperty::kNulled) == KWTTrue) {
    to->NullProperty(m_nPropertyType, accessor);
    return;
  }
  // The walk starts from the source object and the property type; the visited reference itself
  // serves just for the null checks.
  GVVRefIter targets(from, m_nPropertyType, nullptr, nullptr, KWTFalse);
  bool any = false;
  while (++targets == KWTTrue) {
    // Counts targets met, not images found. Once the loop has run, the target's list has been
    // written at least once, even if no image turned up, so the write after the loop is needed for
    // an empty source alone.
    any = true;
    if (GVObject* image = ImageOf(targets.GetValue())) accessor.ApplyValue(image, 1);
    to->SetProperty(m_nPropertyType, accessor, GVPropertyAccessor::kReplace);
  }
  // An empty source list empties the target's list too.
  if (!any) to->SetProperty(m_nPropertyType, accessor, GVPropertyAccessor::kReplace);
}
