/*
 * Adds parent and child ties to an update script, so that changes of arrow links and their name
 * scopes wait for the change they depend on, mostly a diagram's new version. Each semantic's Fire
 * gets a wrapped object, its update and the script, searches for a related pending update and
 * hands both to Tie. The searches read the model's references and owners through the core object,
 * then return to the wrapper for its updates. They may find nothing: null passes through the
 * helpers and ends in Tie, which then adds no tie. Nothing is kept between calls except the ties
 * in the script.
 */
#include "modelstudio/repository/xv_arrow_semantics.h"

#include "framework/coremeta/gv_object.h"
#include "modelstudio/repository/xv_link_ends.h"
#include "modelstudio/repository/xv_link_finders.h"
#include "modelstudio/repository/xv_update_filters.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

using namespace xvcodes;

namespace xvsem {

// Uses the factory only if one exists already. Without a factory or an object the answer is null,
// which the lookups below accept.
CGVBaseObject* WrapperOf(GVObject* object) {
  CGVClassFactory* factory = CGVClassFactory::Existing();
  return factory != nullptr && object != nullptr ? factory->FindWrapperFor(object) : nullptr;
}

// The wrapper is asked for a create or delete update of the object itself; null when there is no
// wrapper or no such update.
CQNUpdate* CreateDeleteOf(CGVBaseObject* object) {
  return object != nullptr ? object->FindCreateDeleteUpdate(nullptr) : nullptr;
}
CQNUpdate* CreateDeleteOf(GVObject* object) { return CreateDeleteOf(WrapperOf(object)); }

CQNUpdate* PropertyUpdateOf(CGVBaseObject* object, std::int16_t code) {
  return object != nullptr ? object->FindPropertyUpdate(code) : nullptr;
}
CQNUpdate* PropertyUpdateOf(GVObject* object, std::int16_t code) {
  return PropertyUpdateOf(WrapperOf(object), code);
}

// The parent comes first and the child second. Since any missing argument makes this do nothing,
// callers can pass the result of a lookup without testing it.
void Tie(CQNUpdateScript* script, CQNUpdate* parent, CQNUpdate* child) {
  if (script != nullptr && parent != nullptr && child != nullptr)
    script->LinkParentChild(parent, child);
}

// Searches by the repository's property name in the given script, starting from the object the
// update belongs to, whereas PropertyUpdateOf searches by property code through a wrapper.
CQNUpdate* NameUpdateOf(CQNUpdate* update, CQNUpdateScript* script) {
  CQNObject* object = update != nullptr ? update->GetObjectA() : nullptr;
  if (object == nullptr) return nullptr;
  return object->FindUpdateForObject(CQNRepository::m_nDoSetProperty, 3, "Name", script);
}

}  // namespace xvsem

namespace {

using xvsem::CreateDeleteOf;
using xvsem::PropertyUpdateOf;
using xvsem::Tie;

GVObject* CoreOf(CGVBaseObject* object) {
  return object != nullptr ? object->GetCoreObject() : nullptr;
}

// Expects an update that is not null; callers test it first.
bool HasParent(CQNUpdate* update, CQNUpdate* parent) {
  for (int i = 0; i < update->GetParentCount(); ++i)
    if (update->GetParent(i) == parent) return true;
  return false;
}

// The parent diagram of the diagram, none when it has none or refers to
// itself.
GVObject* ParentDiagramOf(GVObject* diagram) {
  GVObject* parent = xvread::Ref(diagram, ZQProperty::kParentDiagramRef);
  return parent != diagram ? parent : nullptr;
}

// Both connection ends of a link; exactly one connected and on a border.
bool IsBorderStub(GVObject* link) {
  GVObject* source = xvread::Ref(link, ZQProperty::kSourceConnectionRef);
  GVObject* sink = xvread::Ref(link, ZQProperty::kSinkConnectionRef);
  // Equal here means both ends connected or both open, and neither is a stub. With only the sink
  // connected the test is false against true, and the sink alone is then checked for being a
  // border.
  if ((source == nullptr) == (sink == nullptr)) return false;
  return xvread::IsA(source != nullptr ? source : sink, kBorder);
}

}  // namespace

// --- Arrow links ---

XVBaseArrowLinkSem::~XVBaseArrowLinkSem() = default;

// Puts the link's update under the new version of its own diagram, and with it the pending changes
// of what the link connects. Returns that version update, or null, with nothing tied, when the
// diagram has none.
CQNUpdate* XVBaseArrowLinkSem::LinkUnderDiagramVersion(CGVBaseObject* object, CQNUpdate* update,
                                                       CQNUpdateScript* script) {
  GVObject* link = CoreOf(object);
  CQNUpdate* version = FindUpdateInAncestor(link, kDiagram, ZQProperty::kVersion);
  if (version == nullptr) return nullptr;
  Tie(script, version, update);
  for (std::int16_t end : {ZQProperty::kSourceConnectionRef, ZQProperty::kSinkConnectionRef}) {
    GVObject* connected = xvread::Ref(link, end);
    if (connected == nullptr) continue;
    CQNUpdate* found = FindConnectionUpdate(connected);
    // Several links can meet at one box. If two new links end at the same moved box, the first
    // call ties the box's update to the version and the second finds the parent already there, so
    // the tie is not added twice.
    if (found != nullptr && !HasParent(found, version)) Tie(script, version, found);
  }
  return version;
}

// A create or delete of the connected object wins over a move. Otherwise a box is represented by
// its coordinates and a node by its location; other kinds, such as an unchanged border, give null.
CQNUpdate* XVBaseArrowLinkSem::FindConnectionUpdate(GVObject* connected) {
  if (CQNUpdate* own = CreateDeleteOf(connected)) return own;
  if (xvread::IsA(connected, kBox)) return PropertyUpdateOf(connected, ZQProperty::kBoxCoordinates);
  if (xvread::IsA(connected, kNode)) return PropertyUpdateOf(connected, ZQProperty::kPointLocation);
  return nullptr;
}

// Used for border stubs: it climbs from the link to its diagram and from there to the parent
// diagram, whose version update becomes the parent. A missing step on the way leaves the update
// untied and returns null.
CQNUpdate* XVBaseArrowLinkSem::LinkUnderParentDiagramVersion(CGVBaseObject* object,
                                                             CQNUpdate* update,
                                                             CQNUpdateScript* script) {
  GVObject* link = CoreOf(object);
  GVObject* diagram = link != nullptr ? link->GetOwner(kDiagram, GVItem::inherit) : nullptr;
  GVObject* parent = ParentDiagramOf(diagram);
  CQNUpdate* found = parent != nullptr ? FindUpdateInObject(parent, ZQProperty::kVersion) : nullptr;
  Tie(script, found, update);
  return found;
}

// Here the given update is the parent, and the tunnel style updates of counterpart links become
// its children. A border end looks up to the parent diagram, a box end looks down into the
// decompositions of that box. The two ends are handled independently, so one link can get ties
// from both.
void XVBaseArrowLinkSem::LinkTunnelStyles(CGVBaseObject* object, CQNUpdate* update,
                                          CQNUpdateScript* script) {
  GVObject* link = CoreOf(object);
  if (link == nullptr) return;
  const XVArrowLinkEnds ends(link);
  // The source end pairs with the counterpart's sink tunnel style, the
  // sink end with its source tunnel style.
  if (ends.IsSourceOnBorder())
    LinkParentLinkStyle(ends, ZQProperty::kSourceConnectionRef, ZQProperty::kSinkTunnelStyleFlag,
                        update, script);
  else if (ends.IsSourceOnBox())
    LinkChildLinkStyles(ends, ZQProperty::kSourceConnectionRef, ZQProperty::kSinkTunnelStyleFlag,
                        update, script);
  if (ends.IsSinkOnBorder())
    LinkParentLinkStyle(ends, ZQProperty::kSinkConnectionRef, ZQProperty::kSourceTunnelStyleFlag,
                        update, script);
  else if (ends.IsSinkOnBox())
    LinkChildLinkStyles(ends, ZQProperty::kSinkConnectionRef, ZQProperty::kSourceTunnelStyleFlag,
                        update, script);
}

void XVBaseArrowLinkSem::LinkParentLinkStyle(const XVArrowLinkEnds& ends, std::int16_t endProperty,
                                             std::int16_t styleProperty, CQNUpdate* update,
                                             CQNUpdateScript* script) {
  // Only style updates that have no parent yet are accepted, so a style change already placed
  // under another update is left where it is.
  XVParentlessPropUpdateFilter filter(styleProperty);
  const XVParentLinkFinder finder(endProperty, filter, ends);
  // An exact match is preferred and the candidate is the fallback. The choice is made once,
  // between objects, before the style update is looked up.
  GVObject* found = finder.GetMatch() != nullptr ? finder.GetMatch() : finder.GetCandidate();
  if (found == nullptr) return;
  Tie(script, update, PropertyUpdateOf(found, styleProperty));
}

// The box at this end may be decomposed by several diagrams, so all objects the model directly
// owns are walked and each fitting diagram can add one tie. The walk down accepts style updates
// without children, where the walk up asks for ones without a parent.
void XVBaseArrowLinkSem::LinkChildLinkStyles(const XVArrowLinkEnds& ends, std::int16_t endProperty,
                                             std::int16_t styleProperty, CQNUpdate* update,
                                             CQNUpdateScript* script) {
  GVObject* link = ends.GetLink();
  GVObject* box = xvread::Ref(link, endProperty);
  if (box == nullptr) return;
  GVObject* model = link->GetOwner(kModel, GVItem::inherit);
  if (model == nullptr) return;
  XVNonFeoDecompDiagrFilter decompositions(box);
  XVChildlessPropUpdateFilter childless(styleProperty);
  GVOwneeListIter ownees(model, nullptr, nullptr);
  while (++ownees == KWTTrue) {
    auto* diagram = dynamic_cast<GVObject*>(ownees.GetValue());
    // Passes over anything that is not a diagram decomposing this box, and also FEO diagrams.
    if (diagram == nullptr || decompositions.Test(diagram) != KWTTrue) continue;
    const XVChildLinkFinder finder(endProperty, childless, ends, diagram);
    // Unlike the search upwards, the candidate is also tried when a match exists but has no
    // pending update of the style.
    CQNUpdate* found =
        finder.GetMatch() != nullptr ? PropertyUpdateOf(finder.GetMatch(), styleProperty) : nullptr;
    if (found == nullptr && finder.GetCandidate() != nullptr)
      found = PropertyUpdateOf(finder.GetCandidate(), styleProperty);
    Tie(script, update, found);
  }
}

void XVBaseArrowLinkSem::LinkCreateDelete(CGVBaseObject* object, CQNUpdate* update,
                                          CQNUpdateScript* script) {
  // A link with one open end and the other on a border is placed under the parent diagram's
  // version, any other link under its own diagram's. The tunnel styles are tied in both cases.
  if (IsBorderStub(CoreOf(object)))
    LinkUnderParentDiagramVersion(object, update, script);
  else
    LinkUnderDiagramVersion(object, update, script);
  LinkTunnelStyles(object, update, script);
}

XVArrowLinkUpdateSem::~XVArrowLinkUpdateSem() = default;
// A changed link needs only its diagram's version; tunnel styles are left to the create and delete
// semantics.
void XVArrowLinkUpdateSem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  LinkUnderDiagramVersion(object, update, script);
}

XVArrowLinkCreateSem::~XVArrowLinkCreateSem() = default;
void XVArrowLinkCreateSem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  LinkCreateDelete(object, update, script);
}

XVArrowLinkDeleteSem::~XVArrowLinkDeleteSem() = default;
void XVArrowLinkDeleteSem::Fire(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) {
  LinkCreateDelete(object, update, script);
}

XVArrowLinkDrawingStyleSem::~XVArrowLinkDrawingStyleSem() = default;
// The same drawing style property is compared on both links, so no source and sink swap takes
// place as it does for tunnels. Only border ends are followed, which means the tie goes from a
// link to its counterpart on the parent diagram and never down into decompositions.
void XVArrowLinkDrawingStyleSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                      CQNUpdateScript* script) {
  GVObject* link = CoreOf(object);
  if (link == nullptr) return;
  const XVArrowLinkEnds ends(link);
  if (ends.IsSourceOnBorder())
    LinkParentLinkStyle(ends, ZQProperty::kSourceConnectionRef, ZQProperty::kArrowDrawingStyleFlag,
                        update, script);
  if (ends.IsSinkOnBorder())
    LinkParentLinkStyle(ends, ZQProperty::kSinkConnectionRef, ZQProperty::kArrowDrawingStyleFlag,
                        update, script);
}

// --- Arrow name scopes ---

XVBaseArrowNameScopeSem::~XVBaseArrowNameScopeSem() = default;

// Starts from the wrapper, not the core object. When no diagram above the scope has a version
// update, Tie gets null and adds nothing.
void XVBaseArrowNameScopeSem::LinkUnderDiagramVersion(CGVBaseObject* object, CQNUpdate* update,
                                                      CQNUpdateScript* script) {
  Tie(script, FindUpdateInAncestor(object, kDiagram, ZQProperty::kVersion), update);
}

// Takes the direct owner of the scope as the diagram, where the link version has to search further
// up its owners.
void XVBaseArrowNameScopeSem::LinkUnderParentDiagramVersion(CGVBaseObject* object,
                                                            CQNUpdate* update,
                                                            CQNUpdateScript* script) {
  GVObject* scope = CoreOf(object);
  GVObject* diagram = scope != nullptr ? scope->GetOwner() : nullptr;
  GVObject* parent = ParentDiagramOf(diagram);
  if (parent != nullptr) Tie(script, FindUpdateInObject(parent, ZQProperty::kVersion), update);
}

// True for a scope whose one and only link is a border stub. Ownees of other kinds are not
// counted, a scope without links gives false, and so does one with two stubs.
bool XVBaseArrowNameScopeSem::IsBorderStubScope(CGVBaseObject* object) {
  GVObject* scope = CoreOf(object);
  if (scope == nullptr) return false;
  GVObject* only = nullptr;
  int links = 0;
  GVOwneeListIter ownees(scope, nullptr, nullptr);
  while (++ownees == KWTTrue) {
    auto* ownee = dynamic_cast<GVObject*>(ownees.GetValue());
    if (!xvread::IsA(ownee, kArrowLink)) continue;
    only = ownee;
    // A second link settles the answer, so the rest of the ownees need not be read.
    if (++links > 1) return false;
  }
  return links == 1 && IsBorderStub(only);
}

// Gives the first link on which a labelled segment can be read. Only the success of the read
// counts, not the number, so segment 0 qualifies as well. Null when no link carries the label.
CGVBaseObject* XVBaseArrowNameScopeSem::FindLabeledLink(CGVBaseObject* object) {
  GVObject* scope = CoreOf(object);
  if (scope == nullptr) return nullptr;
  GVOwneeListIter ownees(scope, nullptr, nullptr);
  while (++ownees == KWTTrue) {
    auto* ownee = dynamic_cast<GVObject*>(ownees.GetValue());
    long segment = 0;
    if (xvread::IsA(ownee, kArrowLink) && xvread::Long(ownee, ZQProperty::kLabeledSegment, segment))
      return xvsem::WrapperOf(ownee);
  }
  return nullptr;
}

// Chooses one parent in a fixed order: the diagram's new version, then the changed vertices of the
// labelled link, then its changed labelled segment. The link is searched for only when there is no
// version update, so a label that moves within an unchanged version still waits for its link.
void XVBaseArrowNameScopeSem::LinkUnderLabel(CGVBaseObject* object, CQNUpdate* update,
                                             CQNUpdateScript* script) {
  CQNUpdate* parent = FindUpdateInAncestor(object, kDiagram, ZQProperty::kVersion);
  if (parent == nullptr) {
    if (CGVBaseObject* link = FindLabeledLink(object)) {
      parent = PropertyUpdateOf(link, ZQProperty::kVertices);
      if (parent == nullptr) parent = PropertyUpdateOf(link, ZQProperty::kLabeledSegment);
    }
  }
  Tie(script, parent, update);
}

// The same choice as for links, made on the scope's contents: with a lone border stub inside, the
// scope goes under the parent diagram's version like the stub itself.
void XVBaseArrowNameScopeSem::LinkCreateDelete(CGVBaseObject* object, CQNUpdate* update,
                                               CQNUpdateScript* script) {
  if (IsBorderStubScope(object))
    LinkUnderParentDiagramVersion(object, update, script);
  else
    LinkUnderDiagramVersion(object, update, script);
}

XVArrowNameScopeTextBoxSem::~XVArrowNameScopeTextBoxSem() = default;
void XVArrowNameScopeTextBoxSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                      CQNUpdateScript* script) {
  LinkUnderLabel(object, update, script);
}

XVArrowNameScopeConnectSem::~XVArrowNameScopeConnectSem() = default;
void XVArrowNameScopeConnectSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                      CQNUpdateScript* script) {
  // When the label's text box changes too, this update waits for that one. Without a text box
  // update it takes the parent that LinkUnderLabel would choose for the box, so the two cases stay
  // consistent.
  if (CQNUpdate* box = PropertyUpdateOf(object, ZQProperty::kTextBoundingBox))
    Tie(script, box, update);
  else
    LinkUnderLabel(object, update, script);
}

XVArrowNameScopeDiagramSem::~XVArrowNameScopeDiagramSem() = default;
// Considers only the scope's own diagram, even for a scope that holds a border stub.
void XVArrowNameScopeDiagramSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                      CQNUpdateScript* script) {
  LinkUnderDiagramVersion(object, update, script);
}

XVArrowNameScopeCreateSem::~XVArrowNameScopeCreateSem() = default;
void XVArrowNameScopeCreateSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                     CQNUpdateScript* script) {
  LinkCreateDelete(object, update, script);
}

XVArrowNameScopeDeleteSem::~XVArrowNameScopeDeleteSem() = default;
void XVArrowNameScopeDeleteSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                     CQNUpdateScript* script) {
  LinkCreateDelete(object, update, script);
}

// --- Generic ---

XVIntraObjectRelUpdateSem::~XVIntraObjectRelUpdateSem() = default;
// Both updates belong to the same object: the update of the property m_nCode is the parent of the
// one that fired.
void XVIntraObjectRelUpdateSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                     CQNUpdateScript* script) {
  Tie(script, PropertyUpdateOf(object, m_nCode), update);
}

XVNameIntraObjectRelUpdateSem::~XVNameIntraObjectRelUpdateSem() = default;
// Places two updates under the property named by m_nCode: the one that fired and the pending
// change of the object's name in this script, if there is one. Without an update of that property
// neither gets a tie.
void XVNameIntraObjectRelUpdateSem::Fire(CGVBaseObject* object, CQNUpdate* update,
                                         CQNUpdateScript* script) {
  CQNUpdate* version = PropertyUpdateOf(object, m_nCode);
  if (version == nullptr) return;
  Tie(script, version, update);
  Tie(script, version, xvsem::NameUpdateOf(update, script));
}

XVLinkUnderContextUpdate::~XVLinkUnderContextUpdate() = default;
void XVLinkUnderContextUpdate::Fire(CGVBaseObject* object, CQNUpdate* update,
                                    CQNUpdateScript* script) {
  if (object == nullptr) return;
  // The context may be absent or of another type. The cast then gives null, the lookup returns
  // null for it and no tie is made.
  auto* context = dynamic_cast<CGVBaseObject*>(object->GetContext());
  Tie(script, PropertyUpdateOf(context, m_nCode), update);
}
