/*
 * Ties a box to the arrow links that end on it and to the diagram that decomposes it. Side queries
 * read the end point and end segment kind from a link's vertex list and compare them with the box
 * rectangle. Continuation queries find the decomposition among the owning model's objects and
 * search it for the matching link. The box caches none of this, so the answers follow the current
 * properties. The semantic at the end fills a new box from its creation records and clears up
 * dependants before destruction.
 */
#include "framework/procmeta/mb_box.h"

#include <unordered_set>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_class_semantics.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_dependants.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_link_filters.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/objectapi/zq_property_ids.h"

MBBox::MBBox(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractLinkable(type, signature, context) {
  // Registers kType rather than type, so a derived class that passes its own code still registers
  // the box level here.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBBox::MBBox(GVObject* owner, GVFactoryContext* context)
    : MBAbstractLinkable(kType, owner, context) {}

MBBox::~MBBox() = default;

void MBBox::AcceptVisitor(GVVisitor* visitor) {
  // A visitor that Dispatch does not serve as a box visitor is offered the object at the linkable
  // level instead.
  if (!pm::pmeta::Dispatch<MBBoxVisitor>(this, visitor)) MBAbstractLinkable::AcceptVisitor(visitor);
}

namespace {

constexpr std::int16_t kModelType = 1007;
constexpr std::int16_t kDiagramType = 1000;
constexpr std::int16_t kBorderType = 994;
// Kind one is a vertical segment, matched against top and bottom; kind two is horizontal, matched
// against left and right.
constexpr long kSegmentKindOne = 1;
constexpr long kSegmentKindTwo = 2;

using BoxContext = MBTriplexFactoryCtxT<sModel, sDab, sDiagr>;

std::vector<long> Vertices(MBArrowLink* link) {
  GVVPropertyRawAccessorT<long> raw;
  // A null link or absent property yields an empty list, which the length checks of both callers
  // turn into no connection.
  if (link == nullptr || link->GetProperty(ZQProperty::kVertices, raw) != KWTTrue) return {};
  const auto& items = raw.GetValueList().items();
  return std::vector<long>(items.begin(), items.end());
}

void SetFiring(GVObject* object, std::int16_t property, long value) {
  GVSPropertyAccessorT<long> typed(value);
  object->SetProperty(property, typed, 1);
}

// A decomposition that goes with its box: 864 present and 0.
bool IsNonFEODecompositionOf(GVObject* candidate, const GVObject* box) {
  // The flag must be readable: a candidate without 864 fails here, although FindDecomposition
  // accepts it.
  long feo = 0;
  return pm::pmeta::Referred(candidate, ZQProperty::kDecompositionOfRef) == box &&
         pm::pmeta::ReadInteger(candidate, ZQProperty::kFEOFlag, feo) && feo == 0;
}

}  // namespace

GVObject* MBBox::FindDecomposition() const {
  GVObject* model = GetOwner(kModelType, inherit);
  if (model == nullptr) return nullptr;
  const auto& ownees = model->GetOwnees();
  for (GVObject* diagram : ownees.items()) {
    if (diagram == nullptr || diagram->IsType(kDiagramType, inherit) != KWTTrue) continue;
    long feo = 0;
    if (pm::pmeta::ReadInteger(diagram, ZQProperty::kFEOFlag, feo) && feo != 0) continue;
    if (pm::pmeta::Referred(diagram, ZQProperty::kDecompositionOfRef) == this) return diagram;
  }
  return nullptr;
}

void MBBox::RemoveTunnels() {
  // Collected first: the writes notify and may change what subscribes.
  std::vector<MBArrowLink*> links;
  // Keeps a link that subscribes through several references from being handled twice, while the
  // vector preserves list order.
  std::unordered_set<MBArrowLink*> seen;
  const auto& list = GetSubscriberList();
  for (GVSubscriberReference* reference : list.items()) {
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* link = dynamic_cast<MBArrowLink*>(reference->GetSubscriber());
    if (link != nullptr && seen.insert(link).second) links.push_back(link);
  }
  for (MBArrowLink* link : links) {
    // The ends are tested separately: a link that starts and ends on this box loses both marks,
    // any other keeps the mark at its far end.
    if (pm::pmeta::Referred(link, ZQProperty::kSourceConnectionRef) == this)
      SetFiring(link, ZQProperty::kSourceTunnelStyleFlag, 0);
    if (pm::pmeta::Referred(link, ZQProperty::kSinkConnectionRef) == this)
      SetFiring(link, ZQProperty::kSinkTunnelStyleFlag, 0);
  }
}

MBConnectionType MBBox::GetSegmentConnectionType(long x, long y, KWTBoolean kindOne) const {
  GVSPropertyRawAccessorT<RECT> raw;
  if (const_cast<MBBox*>(this)->GetProperty(ZQProperty::kBoxCoordinates, raw) != KWTTrue)
    return kMBNoConnection;
  const RECT rect = raw.GetValue();
  const bool vertical = kindOne == KWTTrue;
  // The segment direction decides at a corner. With a rectangle of 10, 20, 110, 70, the point (10,
  // 20) is on the left side for a horizontal segment and on the top side for a vertical one.
  if (x == rect.left && !vertical) return kMBLeftSide;
  if (y == rect.top && vertical) return kMBTopSide;
  if (x == rect.right && !vertical) return kMBRightSide;
  if (y == rect.bottom && vertical) return kMBBottomSide;
  return kMBNoConnection;
}

MBConnectionType MBBox::GetSourceConnectionType_(MBArrowLink* link) {
  const std::vector<long> vertices = Vertices(link);
  // The first point is at 0 and 1 and the first segment's kind at 5, so at least six values are
  // needed.
  if (vertices.size() <= 5) return kMBNoConnection;
  const long kind = vertices[5];
  if (kind != kSegmentKindOne && kind != kSegmentKindTwo) return kMBNoConnection;
  return GetSegmentConnectionType(vertices[0], vertices[1], ToKWTBoolean(kind == kSegmentKindOne));
}

MBConnectionType MBBox::GetSinkConnectionType_(MBArrowLink* link) {
  const std::vector<long> vertices = Vertices(link);
  const std::size_t n = vertices.size();
  // Two leading values are followed by groups of four, each starting with a point and ending with
  // a kind. Lengths 6, 10 and 14 pass; with 10 values the sink point is at 6 and 7 and its kind at
  // 9.
  if (n <= 5 || n % 4 != 2) return kMBNoConnection;
  const long kind = vertices[n - 1];
  if (kind != kSegmentKindOne && kind != kSegmentKindTwo) return kMBNoConnection;
  return GetSegmentConnectionType(vertices[n - 4], vertices[n - 3],
                                  ToKWTBoolean(kind == kSegmentKindOne));
}

MBDiagram* MBBox::GetContinuationDiagram() const {
  if (OwningDiagramPropagatesArrows() != KWTTrue) return nullptr;
  auto* decomposition = dynamic_cast<MBDiagram*>(FindDecomposition());
  return decomposition != nullptr && decomposition->PropagatesArrows() == KWTTrue ? decomposition
                                                                                  : nullptr;
}

KWTBoolean MBBox::ContinuesArrows() const {
  // This method being const selects the const overload; from a non-const method the call would
  // reach the linkable's version, which returns null.
  return ToKWTBoolean(GetContinuationDiagram() != nullptr);
}

KWTBoolean MBBox::ContinuedInto(GVObject* object) {
  if (object == nullptr || object->IsType(kBorderType, inherit) != KWTTrue) return KWTFalse;
  GVObject* decomposition = FindDecomposition();
  // The null test matters: without it, a border outside any diagram would match a box without a
  // decomposition, null equalling null. Arrow propagation is not consulted here.
  return ToKWTBoolean(decomposition != nullptr &&
                      object->GetOwner(kDiagramType, inherit) == decomposition);
}

MBArrowLink* MBBox::GetSourceContinuation_(MBArrowLink* link, KWTFilter<GVObject*>& filter,
                                           MBConnectionType type) {
  auto* decomposition = dynamic_cast<MBDiagram*>(FindDecomposition());
  if (decomposition == nullptr) return nullptr;
  // Roles swap across the box edge: an arrow that starts at the box reaches it from inside by
  // ending on the decomposition's border, so the search goes by sink.
  MBBoxDecompositionLinkFilter sameArrowIntoBorder(filter, link, ZQProperty::kSinkConnectionRef);
  return decomposition->MatchLinkOnSink(sameArrowIntoBorder, type);
}

MBArrowLink* MBBox::GetSinkContinuation_(MBArrowLink* link, KWTFilter<GVObject*>& filter,
                                         MBConnectionType type) {
  auto* decomposition = dynamic_cast<MBDiagram*>(FindDecomposition());
  if (decomposition == nullptr) return nullptr;
  // The mirror case: an arrow ending on the box carries on inside as one starting at the border,
  // so the search goes by source.
  MBBoxDecompositionLinkFilter sameArrowOutOfBorder(filter, link, ZQProperty::kSourceConnectionRef);
  return decomposition->MatchLinkOnSource(sameArrowOutOfBorder, type);
}

GVObjectSem::result pm::pmeta::BoxSemantic(GVObjectSem::mode mode, GVObject* object,
                                           GVObjectSemContext* context) {
  auto* box = dynamic_cast<MBBox*>(object);
  if (mode == GVObjectSem::kPreDestruction) {
    if (box == nullptr) return 0;
    // The box's non-FEO decompositions go with it; those without 864 stay.
    ExpungeSubscribersIf(
        box, [box](GVObject* subscriber) { return IsNonFEODecompositionOf(subscriber, box); });
    // Done before destruction because the activity is reached through the box's own reference.
    if (auto* activity = dynamic_cast<MBIDEFActivity*>(Referred(box, ZQProperty::kActivityRef))) {
      GVSRefAccessor nulling;
      activity->NullProperty(ZQProperty::kParentActivityRef, nulling);
    }
    return 0;
  }
  if (mode != GVObjectSem::kPostCreation) return 0;
  // An object that is not a box vetoes its creation, whereas before destruction it is merely
  // ignored.
  if (box == nullptr) return 1;
  auto* records =
      context != nullptr ? dynamic_cast<BoxContext*>(context->GetFactoryContext()) : nullptr;
  // A box created without this three-record context is still accepted, with none of the properties
  // below set.
  if (records == nullptr) return 0;
  const sDab* dab = records->GetSecondRecord();
  const sDiagr* diagram = records->GetThirdRecord();
  if (dab == nullptr || diagram == nullptr) return 0;
  // Only one of the two number properties is written: boxnum 4 goes to kUowIdNumber when meth is 2
  // or 3, otherwise to kPersistentBoxNumber.
  const bool unitsOfWork = diagram->meth == 2 || diagram->meth == 3;
  box->PostCreateSetInteger(
      unitsOfWork ? ZQProperty::kUowIdNumber : ZQProperty::kPersistentBoxNumber, dab->boxnum);
  RECT rect{};
  rect.left = dab->rect[0];
  rect.top = dab->rect[1];
  rect.right = dab->rect[2];
  rect.bottom = dab->rect[3];
  box->PostCreateSetRect(ZQProperty::kBoxCoordinates, rect);
  box->PostCreateSetInteger(ZQProperty::kShapeId, dab->shape);
  box->PostCreateSetInteger(ZQProperty::kDrawStyle, static_cast<long>(dab->drawstyle));
  box->PostCreateSetInteger(ZQProperty::kBitmapJustification, static_cast<long>(dab->bmpjust));
  return 0;
}
