/*
 * Works out where a diagram sits among its parent and siblings, which side each of its borders
 * stands for, and where an arrow that stops at a border goes on one diagram higher. Answers are
 * read from properties and references at call time. A border asks its owning diagram for its side
 * and has the parent diagram search for the continuing link at the decomposed box. The semantics
 * at the end fill a new diagram from its page and diagram records, create its borders and, on
 * removal, take dependants along. A border has a side only once creation has stored the reference
 * to it.
 */
#include "framework/procmeta/mb_diagram.h"

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_dependants.h"
#include "framework/procmeta/mb_link_filters.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/procmeta/mb_visitors.h"
#include "procdata/core/diagram.h"
#include "procdata/objectapi/zq_property_ids.h"

// Registers under the class's own kType, not the type passed in, so a derived class that hands
// down its own number still registers this level as a border. The owner constructor below
// registers nothing itself.
MBBorder::MBBorder(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractLinkable(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBBorder::MBBorder(GVObject* owner, GVFactoryContext* context)
    : MBAbstractLinkable(kType, owner, context) {}

MBBorder::~MBBorder() = default;

// The base class sees the visitor only when Dispatch returns false, so a visitor taken at this
// level is not offered again further up.
void MBBorder::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBBorderVisitor>(this, visitor))
    MBAbstractLinkable::AcceptVisitor(visitor);
}

MBDiagram::MBDiagram(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractDiagram(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBDiagram::MBDiagram(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagram(kType, owner, context) {}

MBDiagram::~MBDiagram() = default;

void MBDiagram::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBDiagramVisitor>(this, visitor))
    MBAbstractDiagram::AcceptVisitor(visitor);
}

namespace {
constexpr std::int16_t kScenario = 923;
constexpr std::int16_t kAbstractDiagramType = 981;
constexpr std::int16_t kArrowLinkType = 991;
// Compared directly with the methodology property, into which creation copies the record's meth
// value unmapped; renumbering these would misread existing records.
constexpr long kIdef0 = 0;
constexpr long kDFD = 1;
constexpr long kIdef3 = 2;
constexpr long kSTM = 3;
}  // namespace

// A failed read gives 0, which is also kIdef0, so a diagram without the property answers true to
// IsIdef0 and false to the other three tests.
long MBDiagram::GetMethodology() const {
  GVSPropertyAccessorT<long> accessor;
  if (const_cast<MBDiagram*>(this)->GetProperty(ZQProperty::kMethodologyCode, accessor) != KWTTrue)
    return 0;
  return accessor.GetValue();
}

KWTBoolean MBDiagram::IsIdef0() const { return ToKWTBoolean(GetMethodology() == kIdef0); }
KWTBoolean MBDiagram::IsDFD() const { return ToKWTBoolean(GetMethodology() == kDFD); }
KWTBoolean MBDiagram::IsIdef3() const { return ToKWTBoolean(GetMethodology() == kIdef3); }
KWTBoolean MBDiagram::IsSTM() const { return ToKWTBoolean(GetMethodology() == kSTM); }

KWTBoolean MBDiagram::PropagatesArrows() const {
  if (IsIdef3() == KWTTrue) return KWTFalse;
  // Unlike IsFEO, this ignores the result of ReadInteger and relies on the starting 0 when the
  // flag is absent, so such a diagram still propagates arrows.
  long feo = 0;
  pm::pmeta::ReadInteger(const_cast<MBDiagram*>(this), ZQProperty::kFEOFlag, feo);
  return ToKWTBoolean(feo == 0);
}

KWTBoolean MBDiagram::IsFEO() const {
  long feo = 0;
  return ToKWTBoolean(
      pm::pmeta::ReadInteger(const_cast<MBDiagram*>(this), ZQProperty::kFEOFlag, feo) && feo != 0);
}

// A diagram can name itself as its parent. Turning that into null keeps code that climbs from
// parent to parent from circling on one diagram, and keeps a border from looking for a
// continuation in its own diagram.
GVObject* MBDiagram::GetParentDiagram() const {
  GVObject* parent = pm::pmeta::Referred(this, ZQProperty::kParentDiagramRef);
  return parent == this ? nullptr : parent;
}

// Works backwards from the box: the diagrams decomposing it are looked for among its subscribers.
// A sibling without the FEO flag counts as non-FEO, because IsFEO needs a successful read.
KWTBoolean MBDiagram::HasNonFEOSibling() const {
  GVObject* box = pm::pmeta::Referred(this, ZQProperty::kDecompositionOfRef);
  if (box == nullptr) return KWTFalse;
  const auto& list = box->GetSubscriberList();
  for (GVSubscriberReference* reference : list.items()) {
    // Must come before the subscriber is touched, as a record with count 0 can point to an object
    // already destroyed.
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* sibling = dynamic_cast<MBDiagram*>(reference->GetSubscriber());
    // A diagram may subscribe to the box through some other property, so the decomposition
    // reference itself is compared as well.
    if (sibling == nullptr || sibling == this ||
        pm::pmeta::Referred(sibling, ZQProperty::kDecompositionOfRef) != box)
      continue;
    if (sibling->IsFEO() != KWTTrue) return KWTTrue;
  }
  return KWTFalse;
}

// Works in one direction: the flag is raised here but not lowered again. If D1 with flag 0 already
// decomposes a box and D2 is pointed at the same box, D2 gets 1 and D1 stays the non-FEO one.
void MBDiagram::SetFEOIfHasNonFEOSibling() {
  if (HasNonFEOSibling() == KWTTrue) pm::pmeta::WriteInteger(this, ZQProperty::kFEOFlag, 1);
}

MBConnectionType MBDiagram::GetBorderConnection(GVObject* border) const {
  if (border == nullptr || border->GetOwner(0, exact) != this) return kMBNoConnection;
  // Tried in this order, first match wins. A border held by kLeftRef fails the top and bottom
  // comparisons and returns kMBLeftSide on the third.
  const std::pair<std::int16_t, MBConnectionType> sides[] = {
      {ZQProperty::kTopRef, kMBTopSide},
      {ZQProperty::kBottomRef, kMBBottomSide},
      {ZQProperty::kLeftRef, kMBLeftSide},
      {ZQProperty::kRightRef, kMBRightSide},
  };
  for (const auto& side : sides)
    if (pm::pmeta::Referred(this, side.first) == border) return side.second;
  return kMBNoConnection;
}

namespace {
// The first link below the diagram that the filter passes and whose end
// answers type; else the first link the filter passed.
template <class EndType>
MBArrowLink* MatchLink(GVObject* diagram, KWTFilter<GVObject*>& filter, MBConnectionType type,
                       EndType endType) {
  // Fallback for when no link matches the type. With passing links A (bottom), B (top) and C (top)
  // in walk order, asking for top returns B, while asking for left returns A.
  MBArrowLink* first = nullptr;
  GVDepthFirstWalker walker(diagram, nullptr);
  while (walker.Traverse() == KWTTrue) {
    GVObject* object = walker.GetValue();
    // The type test runs before the filter, so the filter is handed arrow links only.
    if (object == nullptr || object->IsType(kArrowLinkType, GVItem::inherit) != KWTTrue ||
        filter.Test(object) != KWTTrue)
      continue;
    auto* link = dynamic_cast<MBArrowLink*>(object);
    if (link == nullptr) continue;
    if (endType(link) == type) return link;
    if (first == nullptr) first = link;
  }
  return first;
}
}  // namespace

MBArrowLink* MBDiagram::MatchLinkOnSource(KWTFilter<GVObject*>& filter, MBConnectionType type) {
  return MatchLink(this, filter, type,
                   [](MBArrowLink* link) { return link->GetSourceConnectionType(); });
}

MBArrowLink* MBDiagram::MatchLinkOnSink(KWTFilter<GVObject*>& filter, MBConnectionType type) {
  return MatchLink(this, filter, type,
                   [](MBArrowLink* link) { return link->GetSinkConnectionType(); });
}

// --- border ---------------------------------------------------------------------

MBConnectionType MBBorder::GetBorderType() const {
  // GetBorderConnection takes a non-const pointer, hence the cast; it only reads the border's
  // owner and compares addresses.
  const MBDiagram* diagram = GetOwningDiagram();
  return diagram != nullptr ? diagram->GetBorderConnection(const_cast<MBBorder*>(this))
                            : kMBNoConnection;
}

MBConnectionType MBBorder::GetSourceConnectionType_(MBArrowLink*) { return GetBorderType(); }

MBConnectionType MBBorder::GetSinkConnectionType_(MBArrowLink*) { return GetBorderType(); }

MBDiagram* MBBorder::GetParentDiagram() const {
  const MBDiagram* diagram = GetOwningDiagram();
  return diagram != nullptr ? dynamic_cast<MBDiagram*>(diagram->GetParentDiagram()) : nullptr;
}

// The reference can also lead to an org chart box, which is no MBBox; the cast then gives null,
// and the border has no box to continue at.
MBBox* MBBorder::GetDecomposedBox() const {
  return dynamic_cast<MBBox*>(
      pm::pmeta::Referred(GetOwner(0, exact), ZQProperty::kDecompositionOfRef));
}

// Both diagrams must propagate: an FEO diagram under an ordinary parent gives false, and
// GetContinuationDiagram then returns null.
KWTBoolean MBBorder::ContinuesArrows() const {
  const MBDiagram* diagram = GetOwningDiagram();
  const MBDiagram* parent = GetParentDiagram();
  return ToKWTBoolean(diagram != nullptr && diagram->PropagatesArrows() == KWTTrue &&
                      parent != nullptr && parent->PropagatesArrows() == KWTTrue);
}

MBDiagram* MBBorder::GetContinuationDiagram() {
  return ContinuesArrows() == KWTTrue ? GetParentDiagram() : nullptr;
}

// Null is ruled out first, since IsType is called on the object.
KWTBoolean MBBorder::ContinuedInto(GVObject* object) {
  return ToKWTBoolean(object != nullptr && object->IsType(MBBox::kType, inherit) == KWTTrue &&
                      object == GetDecomposedBox());
}

// The ends swap between levels: a link that starts at a border here continues one that ends at the
// decomposed box in the parent, so the parent is searched by sink. The type is passed on
// unchanged, because a border and the box share their sides. ContinuesArrows is not consulted
// here.
MBArrowLink* MBBorder::GetSourceContinuation_(MBArrowLink* link, KWTFilter<GVObject*>& filter,
                                              MBConnectionType type) {
  MBBox* box = GetDecomposedBox();
  MBDiagram* parent = GetParentDiagram();
  if (box == nullptr || parent == nullptr) return nullptr;
  MBBorderArrowLinkFilter sameArrowIntoBox(filter, link, box, ZQProperty::kSinkConnectionRef);
  return parent->MatchLinkOnSink(sameArrowIntoBox, type);
}

// Mirror of the source case: a link ending at the border goes on as one that leaves the box, so
// the parent's links are searched by source.
MBArrowLink* MBBorder::GetSinkContinuation_(MBArrowLink* link, KWTFilter<GVObject*>& filter,
                                            MBConnectionType type) {
  MBBox* box = GetDecomposedBox();
  MBDiagram* parent = GetParentDiagram();
  if (box == nullptr || parent == nullptr) return nullptr;
  MBBorderArrowLinkFilter sameArrowOutOfBox(filter, link, box, ZQProperty::kSourceConnectionRef);
  return parent->MatchLinkOnSource(sameArrowOutOfBox, type);
}

// --- semantics ------------------------------------------------------------------

namespace {

using DiagramContext = MBTriplexFactoryCtxT<sPage, sDiagr, sNtree>;

// The four borders in creation order, each with its page id (the page keeps
// them left, top, right, bottom) and the reference that holds it.
GVObjectSem::result CreateBorders(MBDiagram* diagram, const sPage& page) {
  const std::pair<int, std::int16_t> borders[] = {{1, ZQProperty::kTopRef},
                                                  {3, ZQProperty::kBottomRef},
                                                  {0, ZQProperty::kLeftRef},
                                                  {2, ZQProperty::kRightRef}};
  for (const auto& border : borders) {
    // A fresh context for each border, so that it carries only that border's page id.
    MBBaseFactoryContext context;
    context.SetQuillonId(page.qnids[border.first]);
    auto* made = dynamic_cast<GVObject*>(
        GVFactoryRegistry::CreateItem(MBBorder::kType, diagram, &context, nullptr));
    if (made == nullptr) return 1;
    // Storing the reference is what gives the border its side; until then GetBorderConnection
    // finds no match and answers kMBNoConnection.
    diagram->PostCreateSetRef(border.second, made);
  }
  return 0;
}

}  // namespace

GVObjectSem::result MBDiagramOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* diagram = dynamic_cast<MBDiagram*>(object);
  if (diagram == nullptr) return 0;
  if (mode == kPostCreation) {
    auto* records =
        context != nullptr ? dynamic_cast<DiagramContext*>(context->GetFactoryContext()) : nullptr;
    // Without a context of this type nothing is filled, no borders are made and the result is 0; a
    // matching context that lacks its page or diagram record gives 1.
    if (records == nullptr) return 0;
    const sPage* page = records->GetFirstRecord();
    const sDiagr* record = records->GetSecondRecord();
    if (page == nullptr || record == nullptr) return 1;
    diagram->PostCreateSetString(kScenario, page->scenario);
    // Copied as it is: sub 0 lets the diagram pass arrows on, a nonzero sub makes it FEO.
    diagram->PostCreateSetInteger(ZQProperty::kFEOFlag, record->sub);
    diagram->PostCreateSetPointFromCoords(ZQProperty::kOriginOffset, page->skoffx, page->skoffy);
    diagram->PostCreateSetPointFromCoords(ZQProperty::kDimension, page->skwdt, page->skhgt);
    diagram->PostCreateSetPointFromCoords(ZQProperty::kActiveAreaDimension, page->aawdt,
                                          page->aahgt);
    diagram->PostCreateSetInteger(ZQProperty::kMethodologyCode, static_cast<long>(record->meth));
    return CreateBorders(diagram, *page);
  }
  if (mode != kPreDestruction) return 0;
  // Cleared before the subscribers are searched, because a diagram that is its own parent would
  // meet the parent test below and be picked for removal by its own removal.
  if (pm::pmeta::Referred(diagram, ZQProperty::kParentDiagramRef) == diagram) {
    GVSRefAccessor nulling;
    diagram->NullProperty(ZQProperty::kParentDiagramRef, nulling);
  }
  // Child diagrams and node trees go with their parent.
  pm::pmeta::ExpungeSubscribersIf(diagram, [diagram](GVObject* subscriber) {
    return subscriber->IsType(kAbstractDiagramType, GVItem::inherit) == KWTTrue &&
           pm::pmeta::Referred(subscriber, ZQProperty::kParentDiagramRef) == diagram;
  });
  // The decomposed box is not removed here; it only loses its tunnels.
  if (auto* box =
          dynamic_cast<MBBox*>(pm::pmeta::Referred(diagram, ZQProperty::kDecompositionOfRef)))
    box->RemoveTunnels();
  return 0;
}

GVPropertySemantic::result MBDecompositionOfPS::Fire(mode mode, GVObject* object, GVProperty*,
                                                     GVPropertySemanticContext*) {
  auto* diagram = dynamic_cast<MBDiagram*>(object);
  if (diagram == nullptr) return 1;
  // Waits for the edit to be finished, since HasNonFEOSibling reads the reference and has to see
  // the new box, not the old one.
  if (mode == kPostEdit) diagram->SetFEOIfHasNonFEOSibling();
  return 0;
}
