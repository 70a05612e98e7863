/*
 * Builds and edits the links that make up an arrow: segments are stored as one flat number list,
 * and the two ends refer to linkable objects. Questions about an end, such as its connection type
 * or the link that continues beyond it, are answered by the linkable there, with this link passed
 * along. Tunnel flags are kept in step on both sides of a junction, so an edit here may also write
 * to a neighbouring link. MBArrowLinkOS drives the creation and removal steps, and on removal the
 * neighbours are marked before lone nodes are expunged.
 */
#include "framework/procmeta/mb_arrow_link.h"

#include <memory>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_semantics.h"
#include "procdata/core/diagram.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"
#include "procdata/objectapi/zq_property_ids.h"

MBArrowLink::MBArrowLink(std::int16_t type, GVFactorySignature& signature,
                         GVFactoryContext* context)
    : MBAbstractDiagramLevel(type, signature, context) {
  // Registers under kType even when a derived class passes another type up to the base.
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBArrowLink::MBArrowLink(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagramLevel(kType, owner, context) {}

MBArrowLink::~MBArrowLink() = default;

void MBArrowLink::AcceptVisitor(GVVisitor* visitor) {
  // Dispatch tells whether the visitor took this class; if not, the base level is tried, so a
  // visitor for a more general class is still served.
  if (!pm::pmeta::Dispatch<MBArrowLinkVisitor>(this, visitor))
    MBAbstractDiagramLevel::AcceptVisitor(visitor);
}

namespace {

constexpr short kSourceRef = 944;
constexpr short kSinkRef = 940;

using pm::pmeta::Referred;

bool FlagSet(GVObject* object, std::int16_t property) {
  long value = 0;
  // A property that cannot be read counts the same as one holding 0.
  return pm::pmeta::ReadInteger(object, property, value) && value != 0;
}

void NullInteger(GVObject* object, std::int16_t property) {
  // Accepting null lets RemoveTunnelsFromContinuations pass on a continuation lookup that found
  // nothing.
  if (object == nullptr) return;
  GVSPropertyAccessorT<long> typed;
  object->NullProperty(property, typed);
}

// Unlike NullInteger this dereferences object at once, so callers must test for null first.
void SetTyped(GVObject* object, std::int16_t property, long value) {
  GVSPropertyAccessorT<long> typed(value);
  object->SetProperty(property, typed, 1);
}

}  // namespace

MBArrowLinkContext::~MBArrowLinkContext() {
  m_xHsegs.clear();
  m_xVsegs.clear();
}

void MBArrowLink::SetInteger(short property, long value) { SetTyped(this, property, value); }

void MBArrowLink::AddSegment(const MBSegment& segment) { AddSegments(&segment, 1); }

void MBArrowLink::AddSegments(const MBSegment* segments, std::size_t count) {
  // The values wait in the accessor that adds them: made when a first
  // value comes, handed to the property and dropped at each flush.
  std::unique_ptr<GVVPropertyAccessorT<long>> pending;
  const auto append = [&](long value) {
    if (!pending) pending = std::make_unique<GVVPropertyAccessorT<long>>();
    pending->GetValueList().append(value);
  };
  const auto flush = [&] {
    if (!pending) return;
    SetProperty(ZQProperty::kVertices, *pending, GVPropertyAccessor::kAdd);
    pending.reset();
  };
  const auto setInteger = [&](short property, long value) {
    // Waiting vertices are written before the other property, which keeps the order of edits equal
    // to that of adding the segments one by one.
    flush();
    SetInteger(property, value);
  };
  for (std::size_t k = 0; k < count; ++k) {
    const MBSegment& segment = segments[k];
    // Counted before the tests below, which need a number starting at 1: the label mark stores it,
    // and the value 1 means the start point is still to be written.
    ++m_nSegmentCount;
    if (segment.GetSourceOrder() != 0)
      setInteger(ZQProperty::kSourceTunnelStyleFlag, segment.GetSourceTunnelStyle());
    if (segment.GetSinkOrder() != 0)
      setInteger(ZQProperty::kSinkTunnelStyleFlag, segment.GetSinkTunnelStyle());
    if (segment.GetLabeledSegment() != 0) setInteger(ZQProperty::kLabeledSegment, m_nSegmentCount);
    if (m_nSegmentCount == 1) {
      append(segment.GetXStart());
      append(segment.GetYStart());
    }
    // Each segment adds four values and the first adds two more, so three segments give 2 + 3 * 4
    // = 14 values. CountSegments relies on this layout.
    append(segment.GetXEnd());
    append(segment.GetYEnd());
    append(segment.GetTrimOrArrowPoint());
    append(segment.GetSegmentType());
  }
  // Writes what the last segments left waiting; with a count of 0 there is nothing pending and no
  // edit is made.
  flush();
}

void MBArrowLink::ConnectSource(MBAbstractLinkable* linkable) {
  GVSRefRawAccessor reference(linkable);
  SetProperty(kSourceRef, reference, 1);
}

void MBArrowLink::ConnectSink(MBAbstractLinkable* linkable) {
  GVSRefRawAccessor reference(linkable);
  SetProperty(kSinkRef, reference, 1);
}

KWTBoolean MBArrowLink::CountSegments(long& horizontal, long& vertical) {
  horizontal = 0;
  vertical = 0;
  GVVPropertyRawAccessorT<long> raw;
  // A link without a vertex list is valid and has no segments, so the result is true with both
  // counts 0.
  if (GetProperty(ZQProperty::kVertices, raw) != KWTTrue) return KWTTrue;
  const auto& items = raw.GetValueList().items();
  std::vector<long> values(items.begin(), items.end());
  // Six values are the least that hold a start point and one whole segment; a shorter list counts
  // as no segments.
  if (values.size() < 6) return KWTTrue;
  // After the start point, groups of x end, y end, trim point and type.
  for (std::size_t at = 2; at < values.size(); at += 4) {
    // Guards the read of the type at at + 3. With 10 values the groups start at 2 and 6 and both
    // fit; with 9 the second lacks its type and the result is false. The counts then keep what was
    // found so far.
    if (at + 3 >= values.size()) return KWTFalse;
    const long type = values[at + 3];
    if (type == MBSegment::kVertical)
      ++vertical;
    else if (type == MBSegment::kHorizontal)
      ++horizontal;
    else
      return KWTFalse;
  }
  return KWTTrue;
}

MBArrow* MBArrowLink::GetArrow() const {
  // Referred accepts a null owner and the cast accepts a null result, so a link without an owner
  // or an arrow gives null.
  return dynamic_cast<MBArrow*>(Referred(GetOwner(0, exact), 792));
}

KWTBoolean MBArrowLink::EndsAtBorder(short endProperty) const {
  GVObject* end = Referred(this, endProperty);
  // The inherit match lets types derived from 994 count as borders too; an end that is not set
  // gives false.
  return ToKWTBoolean(end != nullptr && end->IsType(994, inherit) == KWTTrue);
}

MBConnectionType MBArrowLink::GetSourceConnectionType() {
  auto* linkable = dynamic_cast<MBAbstractLinkable*>(Referred(this, kSourceRef));
  // An end that is unset, or refers to something that is not linkable, reads as no connection.
  return linkable != nullptr ? linkable->GetSourceConnectionType(this) : kMBNoConnection;
}

MBConnectionType MBArrowLink::GetSinkConnectionType() {
  auto* linkable = dynamic_cast<MBAbstractLinkable*>(Referred(this, kSinkRef));
  return linkable != nullptr ? linkable->GetSinkConnectionType(this) : kMBNoConnection;
}

MBArrowLink* MBArrowLink::GetSourceContinuation(KWTBoolean tunnelled) {
  auto* linkable = dynamic_cast<MBAbstractLinkable*>(Referred(this, kSourceRef));
  return linkable != nullptr ? linkable->GetSourceContinuation(this, tunnelled) : nullptr;
}

MBArrowLink* MBArrowLink::GetSinkContinuation(KWTBoolean tunnelled) {
  auto* linkable = dynamic_cast<MBAbstractLinkable*>(Referred(this, kSinkRef));
  return linkable != nullptr ? linkable->GetSinkContinuation(this, tunnelled) : nullptr;
}

void MBArrowLink::RemoveTunnelsFromContinuations() {
  // The facing ends are crossed: the link before this one touches it with its sink, the link after
  // it with its source.
  NullInteger(GetSourceContinuation(KWTTrue), ZQProperty::kSinkTunnelStyleFlag);
  NullInteger(GetSinkContinuation(KWTTrue), ZQProperty::kSourceTunnelStyleFlag);
}

void MBArrowLink::AddSquareTunnelsToContinuations() {
  // Looks for continuations with KWTFalse, whereas the removal of tunnels passes KWTTrue, and
  // stores style 2 at the end that faces this link.
  if (MBArrowLink* source = GetSourceContinuation(KWTFalse))
    SetTyped(source, ZQProperty::kSinkTunnelStyleFlag, 2);
  if (MBArrowLink* sink = GetSinkContinuation(KWTFalse))
    SetTyped(sink, ZQProperty::kSourceTunnelStyleFlag, 2);
}

void MBArrowLink::SourcePostEditSemantics(GVObject* object) {
  auto* linkable = dynamic_cast<MBAbstractLinkable*>(object);
  if (linkable == nullptr || !FlagSet(this, ZQProperty::kSourceTunnelStyleFlag)) return;
  // Asks the linkable passed in, not the one the source reference holds. Both facing flags are
  // cleared together, and only if a continuation is found; otherwise this link keeps its tunnel.
  if (MBArrowLink* continuation = linkable->GetSourceContinuation(this, KWTTrue)) {
    NullInteger(continuation, ZQProperty::kSinkTunnelStyleFlag);
    NullInteger(this, ZQProperty::kSourceTunnelStyleFlag);
  }
}

void MBArrowLink::SinkPostEditSemantics(GVObject* object) {
  auto* linkable = dynamic_cast<MBAbstractLinkable*>(object);
  if (linkable == nullptr || !FlagSet(this, ZQProperty::kSinkTunnelStyleFlag)) return;
  // Mirror image of SourcePostEditSemantics, with the source and sink flags exchanged.
  if (MBArrowLink* continuation = linkable->GetSinkContinuation(this, KWTTrue)) {
    NullInteger(continuation, ZQProperty::kSourceTunnelStyleFlag);
    NullInteger(this, ZQProperty::kSinkTunnelStyleFlag);
  }
}

void MBArrowLink::PostCreateSemantics(const sNlink* record) {
  if (record == nullptr) return;
  // Keeps only the bits above the lowest four: flags of 0x35 store 3.
  SetInteger(1056, record->lkflags >> 4);
  SetInteger(1203, record->width);
}

void MBArrowLink::ExpungeLoneNode(short endProperty) {
  // The cast limits this to nodes, so an end on any other kind of object is left alone.
  auto* node = dynamic_cast<MBNode*>(Referred(this, endProperty));
  if (node == nullptr || node->GetFlag(kRemoved) == KWTTrue) return;
  for (GVSubscriberReference* reference : node->GetSubscriberList().items()) {
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* other = dynamic_cast<MBArrowLink*>(reference->GetSubscriber());
    // Links already being removed do not keep the node, nor does this link itself.
    if (other != nullptr && other != this && other->GetFlag(kRemoved) != KWTTrue &&
        Referred(other, kSourceRef) != nullptr)
      return;
  }
  // Reached only after the walk has ended, so the subscriber list is not changed while it is being
  // read.
  node->Expunge(KWTTrue);
}

GVObjectSem::result MBArrowLinkOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  auto* link = dynamic_cast<MBArrowLink*>(object);
  if (link == nullptr) return 1;
  if (mode == kPostCreation) {
    auto* typed = context != nullptr
                      ? dynamic_cast<MBFactoryContextT<sNlink>*>(context->GetFactoryContext())
                      : nullptr;
    // Without a matching creation context the link is left as constructed and creation still
    // succeeds.
    if (typed != nullptr) link->PostCreateSemantics(typed->GetRecord());
    return 0;
  }
  if (mode != kPreDestruction) return 0;
  // Must come before the nodes are expunged, because the continuations are found through the
  // linkables at the two ends.
  link->AddSquareTunnelsToContinuations();
  link->ExpungeLoneNode(kSourceRef);
  link->ExpungeLoneNode(kSinkRef);
  return 0;
}
