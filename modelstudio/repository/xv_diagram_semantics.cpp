/*
 * Works out, for one update of a script being built, which other updates cause it or follow from
 * it, and hands each pair to Tie. A Fire method goes from the bridge object to its model object,
 * follows references or owners there, and asks the wrappers it reaches for their updates. A lookup
 * that finds nothing gives null, which Tie ignores, so many results are passed on unchecked. Some
 * ties are made only while the child has no parent, so the order in which updates fire can decide
 * where a child ends up. The geometry code list is shared by the whole program and has to be
 * filled before the size semantics fire.
 */
#include "modelstudio/repository/xv_diagram_semantics.h"

#include <algorithm>
#include <cstring>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_filters.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/procmeta/mb_box.h"
#include "modelstudio/repository/xv_link_ends.h"
#include "procdata/core/ucid.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

using namespace xvcodes;

namespace {
// XVBoxType: an activity's box type (0 when no box shows it).
}  // namespace
using xvsem::CreateDeleteOf;
using xvsem::PropertyUpdateOf;
using xvsem::Tie;

namespace {

// The list is built on the first call, so code that registers during static initialisation does
// not depend on the order in which source files are initialised.
std::vector<std::int16_t>& GeometryList() {
  static std::vector<std::int16_t> codes;
  return codes;
}

// Keeps the order of registration, which XVSubDimensionSem uses as its order of preference: adding
// 5, 7 and 5 again leaves 5, 7.
void AddOnce(std::vector<std::int16_t>& codes, std::int16_t code) {
  if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

GVObject* CoreOf(CGVBaseObject* object) {
  return object != nullptr ? object->GetCoreObject() : nullptr;
}

// The object's parent diagram, none when it refers to itself.
GVObject* ParentOf(GVObject* diagram) {
  GVObject* parent = xvread::Ref(diagram, ZQProperty::kParentDiagramRef);
  return parent != diagram ? parent : nullptr;
}

// Ties the update under each create/delete update of an object the
// references refer to.
void TieUnderReferenced(GVObject* object, std::initializer_list<std::int16_t> references,
                        CQNUpdate* update, CQNUpdateScript* script) {
  // The references are handled independently, so an update can get several parents: an association
  // made together with both its entity and its attribute goes under both creations, and under
  // neither when both existed before.
  for (std::int16_t reference : references)
    Tie(script, CreateDeleteOf(xvread::Ref(object, reference)), update);
}

// Writes id only on success; a null object or an unreadable property gives false and leaves it
// untouched.
bool ReadId(GVObject* object, PtUCObjectId& id) {
  GVSPropertyAccessorT<PtUCObjectId> accessor;
  if (object == nullptr || object->GetProperty(ZQProperty::kQuillonId, accessor) != KWTTrue)
    return false;
  id = accessor.GetValue();
  return true;
}

}  // namespace

const std::vector<std::int16_t>& DiagramGeometryProperties() { return GeometryList(); }
void AddDiagramGeometryProperty(std::int16_t code) { AddOnce(GeometryList(), code); }

// --- Diagram size ---

XVBaseDiagramSizeSem::~XVBaseDiagramSizeSem() = default;

// Looks up the listed codes on the diagram and then on the objects the walk finds below it. An
// object without a wrapper is passed over, but the walk still goes on to the others.
void XVBaseDiagramSizeSem::LinkGeometryUpdates(CGVBaseObject* object, CQNUpdate* update,
                                               CQNUpdateScript* script) {
  GVObject* diagram = CoreOf(object);
  if (diagram == nullptr) return;
  const auto step = [&](GVObject* item) {
    CGVBaseObject* wrapper = xvsem::WrapperOf(item);
    if (wrapper == nullptr) return;
    for (std::int16_t code : GeometryList()) {
      CQNUpdate* found = PropertyUpdateOf(wrapper, code);
      // The first size update to reach a geometry update keeps it. Without the parent count, a
      // second one, such as a height fired after a width, would become a further parent.
      if (found != nullptr && found->GetParentCount() == 0) Tie(script, update, found);
    }
  };
  step(diagram);
  // The walk yields the diagram first; it had its step.
  GVDepthFirstWalker walk(diagram, nullptr);
  while (walk.Traverse() == KWTTrue)
    if (walk.GetValue() != diagram) step(walk.GetValue());
}

XVDimensionSem::~XVDimensionSem() = default;
void XVDimensionSem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  LinkGeometryUpdates(object, update, script);
}

XVSubDimensionSem::~XVSubDimensionSem() = default;
void XVSubDimensionSem::AddPreferredProperty(std::int16_t code) { AddOnce(m_aPreferred, code); }
void XVSubDimensionSem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  // List order is priority: with codes A and B listed and only B updated, the update goes under B;
  // with both updated it goes under A alone. A hit returns before any geometry update is
  // collected.
  for (std::int16_t code : m_aPreferred) {
    if (CQNUpdate* preferred = PropertyUpdateOf(object, code)) {
      Tie(script, preferred, update);
      return;
    }
  }
  LinkGeometryUpdates(object, update, script);
}

// --- UDP values ---

XVUDPLinkUnderMultiSelectFlagSm::~XVUDPLinkUnderMultiSelectFlagSm() = default;
void XVUDPLinkUnderMultiSelectFlagSm::Fire(CGVBaseObject* object, CQNUpdate* update,
                                           CQNUpdateScript* script) {
  // A value that is itself created or deleted is left out; the tie to the definition's
  // multi-select flag is meant for changes on an existing one.
  if (object == nullptr || CreateDeleteOf(object) != nullptr) return;
  GVObject* definition = xvread::Ref(CoreOf(object), ZQProperty::kDefinedByRef);
  if (definition != nullptr)
    Tie(script, PropertyUpdateOf(definition, ZQProperty::kUDPMultiSelectFlag), update);
}

// --- Diagrams ---

XVDiagramCreateDeleteLinkSem::~XVDiagramCreateDeleteLinkSem() = default;

// Returns the start diagram itself when its parent is neither created nor deleted, so the result
// is null only for a null start. With C below B below A, and B and C created but A not, a start at
// C gives B. The start's own create or delete update is not tested.
GVObject* XVDiagramCreateDeleteLinkSem::FindTopCreatedAncestor(GVObject* diagram) {
  GVObject* top = diagram;
  // A cycle of parent references cannot hold more steps than there are
  // objects; the visited list ends it.
  std::vector<GVObject*> seen{top};
  for (GVObject* parent = ParentOf(top); parent != nullptr && CreateDeleteOf(parent) != nullptr;
       parent = ParentOf(top)) {
    // With A and B as each other's parent, a start at A moves to B, finds A in the list and stops
    // with B.
    if (std::find(seen.begin(), seen.end(), parent) != seen.end()) break;
    seen.push_back(parent);
    top = parent;
  }
  return top;
}

GVObject* XVDiagramCreateDeleteLinkSem::FindCreatedDecomposedBox(GVObject* diagram) {
  GVObject* box = xvread::Ref(diagram, ZQProperty::kDecompositionOfRef);
  return box != nullptr && CreateDeleteOf(box) != nullptr ? box : nullptr;
}

CQNUpdate* XVDiagramCreateDeleteLinkSem::FindFEOParentUpdate(GVObject* diagram) {
  if (diagram == nullptr || diagram->GetType() != kDiagram) return nullptr;
  // The cast gives null both for a missing reference and for an object that is not an MBBox, so
  // one check covers the two cases.
  auto* box = dynamic_cast<MBBox*>(xvread::Ref(diagram, ZQProperty::kDecompositionOfRef));
  if (box == nullptr) return nullptr;
  GVObject* ordinary = box->FindDecomposition();
  CGVBaseObject* wrapper = xvsem::WrapperOf(ordinary);
  // When the box's ordinary decomposition is this very diagram there is no other update to go
  // under, and a tie would make the diagram its own parent.
  if (wrapper == nullptr || ordinary == diagram) return nullptr;
  // The creation or deletion of the ordinary decomposition takes precedence; a change of its
  // methodology code serves only when there is none.
  if (CQNUpdate* own = CreateDeleteOf(wrapper)) return own;
  return PropertyUpdateOf(wrapper, ZQProperty::kMethodologyCode);
}

// First ties what follows from the diagram's update (borders, then box types on a deletion), then
// looks for the update's own parent. Three sources are tried in order and the first that applies
// ends the search: the box decomposed by the topmost created or deleted ancestor, that ancestor
// itself, and for an FEO diagram the ordinary decomposition.
void XVDiagramCreateDeleteLinkSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                        CQNUpdateScript* script) {
  GVObject* diagram = CoreOf(object);
  if (diagram == nullptr) return;
  // The four borders are made and removed with their diagram: their creates
  // and deletes are caused by the diagram's.
  for (std::int16_t border :
       {ZQProperty::kTopRef, ZQProperty::kBottomRef, ZQProperty::kLeftRef, ZQProperty::kRightRef})
    Tie(script, update, CreateDeleteOf(xvread::Ref(diagram, border)));
  // The activities whose boxes go with a deleted diagram lose their box
  // type with it (they stay in the model, shown nowhere).
  if (update != nullptr && update->IsDelete()) {
    GVOwneeFilterOnType boxes(MBBox::kType);
    GVOwneeListIter owned(diagram, &boxes, nullptr);
    while (++owned == KWTTrue)
      Tie(script, update,
          PropertyUpdateOf(xvread::Ref(owned.GetValue(), ZQProperty::kActivityRef),
                           ZQProperty::kBoxType));
  }
  // The box tested is the one top decomposes, not the diagram's own. If box X is created with page
  // P and a page Q below P, firing for Q finds top P and ties Q's update under the change that
  // brought X.
  GVObject* top = FindTopCreatedAncestor(diagram);
  if (GVObject* box = FindCreatedDecomposedBox(top)) {
    CGVBaseObject* boxWrapper = xvsem::WrapperOf(box);
    auto* context = dynamic_cast<CGVBaseObject*>(boxWrapper->GetContext());
    CQNUpdate* own = CreateDeleteOf(boxWrapper);
    CQNUpdate* parent = PropertyUpdateOf(context, ZQProperty::kVersion);
    // Without a version update on the box's context, the box's own update becomes the parent. The
    // two pointers are then equal, and the test below avoids tying the same pair twice.
    if (parent == nullptr) parent = own;
    Tie(script, parent, update);
    // The decomposition comes and goes with its box: the review shows it
    // under the box's change, and keeping the box keeps it.
    if (own != parent) Tie(script, own, update);
    return;
  }
  // Nested pages go straight under the topmost one, not under each other: with A, B and C created
  // one below the other, B and C both become children of A's creation.
  if (top != diagram) {
    Tie(script, CreateDeleteOf(top), update);
    return;
  }
  long feo = 0;
  // A missing flag counts as zero, so such a diagram is treated as an ordinary one and stays
  // without a parent here.
  if (!xvread::Long(diagram, ZQProperty::kFEOFlag, feo) || feo == 0) return;
  Tie(script, FindFEOParentUpdate(diagram), update);
}

// --- Associations ---

XVAssociationCreateDeleteLinkSem::~XVAssociationCreateDeleteLinkSem() = default;
void XVAssociationCreateDeleteLinkSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                            CQNUpdateScript* script) {
  TieUnderReferenced(CoreOf(object), {ZQProperty::kEntityRef, ZQProperty::kAttributeRef}, update,
                     script);
}

XVRRGAssociationCreateDeleteLinkSem::~XVRRGAssociationCreateDeleteLinkSem() = default;
void XVRRGAssociationCreateDeleteLinkSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                               CQNUpdateScript* script) {
  TieUnderReferenced(CoreOf(object),
                     {ZQProperty::kRoleTypeRef, ZQProperty::kRoleRef, ZQProperty::kResourceRef},
                     update, script);
}

// --- Other ---

XVNameLinkUpdateSem::~XVNameLinkUpdateSem() = default;
// The name update is found through the update and the script, so the bridge object is not needed.
// The name change becomes the parent.
void XVNameLinkUpdateSem::Fire(CGVBaseObject*, CQNUpdate* update, CQNUpdateScript* script) {
  Tie(script, xvsem::NameUpdateOf(update, script), update);
}

XVTunnelArrowUpdateLinkSem::~XVTunnelArrowUpdateLinkSem() = default;
void XVTunnelArrowUpdateLinkSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                      CQNUpdateScript* script) {
  // The base class ties the update under the context's version update; the creation or deletion of
  // the off-page object may then become a second parent.
  XVLinkUnderContextUpdate::Fire(object, update, script);
  TieUnderReferenced(CoreOf(object), {ZQProperty::kOffpageRef}, update, script);
}

AncestorPropertySem::~AncestorPropertySem() = default;
void AncestorPropertySem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  Tie(script, FindPropUpdateInAncestor(object, m_nType, m_nProperty), update);
}

// --- Numbers ---

namespace {

// Compares the 20 id bytes instead of pointers, so two separate objects with equal ids match. A
// null on either side is never a match, not even against another null.
bool SameOrigin(CQNObject* a, CQNObject* b) {
  return a != nullptr && b != nullptr && std::memcmp(a->OriginId(), b->OriginId(), 20) == 0;
}

}  // namespace

XVDiagramNumberSem::~XVDiagramNumberSem() = default;
// The ties add up instead of excluding each other, so a page number can end with several parents:
// box changes on the page above, the box's own number and that page's number.
void XVDiagramNumberSem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  GVObject* diagram = CoreOf(object);
  GVObject* box = xvread::Ref(diagram, ZQProperty::kDecompositionOfRef);
  CGVBaseObject* boxWrapper = xvsem::WrapperOf(box);
  if (box == nullptr || boxWrapper == nullptr || script == nullptr) return;
  GVObject* above = box->GetOwner(kDiagram, GVItem::inherit);
  CGVBaseObject* page = xvsem::WrapperOf(above);
  // A box owned by the very page that details it has no page above, and the search would then take
  // the page's own boxes for the cause.
  if (above == nullptr || above == diagram || page == nullptr) return;
  // A box made or taken away on the page above moves the boxes behind it
  // and renumbers their pages; the number goes with that change.
  for (POSITION p = script->GetHeadPosition(); p != nullptr;) {
    CQNUpdate* r = script->GetNext(p);
    CQNObject* made = r->IsDelete() || r->IsCreate() ? r->GetObjectA() : nullptr;
    // Takes creations and deletions of objects of the box's class whose context is the page above.
    // If box 1 there is deleted and this page details box 3, the deletion becomes a parent of this
    // page's number.
    if (made != nullptr && made->GetClass() == boxWrapper->GetClass() &&
        SameOrigin(made->GetContext(), page))
      Tie(script, r, update);
  }
  // The box's own number, and the number of the page above, which a change
  // higher up renumbers.
  Tie(script, PropertyUpdateOf(boxWrapper, ZQProperty::kPersistentBoxNumber), update);
  Tie(script, PropertyUpdateOf(page, ZQProperty::kDiagramNumber), update);
}

XVBoxCreateDeleteSem::~XVBoxCreateDeleteSem() = default;
// Shares the activity's box type with XVDiagramCreateDeleteLinkSem. If a page's deletion fires
// first, the type already has a parent and stays there; if the box fires first, the type goes
// under the box and the page's deletion may still be added as a further parent.
void XVBoxCreateDeleteSem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  XVLinkUnderContextUpdate::Fire(object, update, script);
  GVObject* activity = xvread::Ref(CoreOf(object), ZQProperty::kActivityRef);
  CQNUpdate* type = PropertyUpdateOf(activity, ZQProperty::kBoxType);
  // The type goes under the box only while nothing else (a page's deletion)
  // holds it already.
  if (type != nullptr && type->GetParentCount() == 0) Tie(script, update, type);
}

XVCrudLinkCreateSem::~XVCrudLinkCreateSem() = default;
void XVCrudLinkCreateSem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  PtUCObjectId id;
  if (!ReadId(CoreOf(object), id)) return;
  // The object cannot be null here: CoreOf turns a null wrapper into a null object, for which
  // ReadId has already failed.
  CQNObject* context = object->GetContext();
  // The search starts two contexts up, at the model object behind that context's image, so that it
  // also covers objects outside the record's own context. A missing level ends the method without
  // a tie.
  CQNObject* outer = context != nullptr ? context->GetContext() : nullptr;
  auto* image = dynamic_cast<CGVBaseObject*>(outer != nullptr ? outer->GetImage() : nullptr);
  GVObject* start = CoreOf(image);
  if (start == nullptr) return;
  GVDepthFirstWalker walk(start, nullptr);
  while (walk.Traverse() == KWTTrue) {
    PtUCObjectId other;
    // Objects whose id cannot be read are skipped. The first equal id ends the walk, even if that
    // object has no create or delete update to tie.
    if (!ReadId(walk.GetValue(), other) || !(other == id)) continue;
    Tie(script, update, CreateDeleteOf(walk.GetValue()));
    return;
  }
}
