// The linkable level: the side of a linkable a link's end lies on, the link
// that continues a link through it on another diagram, and the removal of
// its links when it goes.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_semantics.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

bool EndRefersTo(GVObject* link, std::int16_t end, const GVObject* linkable) {
  // A null link, an end that cannot be read and an end on another object all give false, so
  // callers need not test for them beforehand.
  GVSRefAccessor reference;
  return link != nullptr && link->GetProperty(end, reference) == KWTTrue &&
         reference.GetValue() == linkable;
}

// The continuation through the filter on the candidate's tunnel flag.
template <class Lookup>
MBArrowLink* Continuation(KWTBoolean tunnelled, std::int16_t flag, Lookup lookup) {
  // The two filters are different types, hence the two branches around one lookup. Each filter
  // lives only until lookup returns, so lookup must not keep it.
  if (tunnelled == KWTTrue) {
    MBFilterOnIntegerFlagSet filter(flag);
    return lookup(filter);
  }
  MBFilterOnIntegerFlagReset filter(flag);
  return lookup(filter);
}

}  // namespace

MBDiagram* MBAbstractLinkable::GetOwningDiagram() const {
  // Null when there is no owner or the owner is not a diagram; the callers must allow for both.
  return dynamic_cast<MBDiagram*>(GetOwner(0, exact));
}

KWTBoolean MBAbstractLinkable::OwningDiagramPropagatesArrows() const {
  const MBDiagram* diagram = GetOwningDiagram();
  return diagram != nullptr ? diagram->PropagatesArrows() : KWTFalse;
}

MBConnectionType MBAbstractLinkable::GetSourceConnectionType(MBArrowLink* link) {
  // The end is checked here, so GetSourceConnectionType_ is asked only about links whose source
  // really is this linkable.
  if (!EndRefersTo(link, ZQProperty::kSourceConnectionRef, this)) return kMBNoConnection;
  return GetSourceConnectionType_(link);
}

MBConnectionType MBAbstractLinkable::GetSinkConnectionType(MBArrowLink* link) {
  if (!EndRefersTo(link, ZQProperty::kSinkConnectionRef, this)) return kMBNoConnection;
  return GetSinkConnectionType_(link);
}

MBArrowLink* MBAbstractLinkable::GetSourceContinuation(MBArrowLink* link, KWTBoolean tunnelled) {
  // The diagram is asked first: where arrows are not propagated, or without an owning diagram,
  // there is no continuation and the link is not looked at.
  if (OwningDiagramPropagatesArrows() != KWTTrue) return nullptr;
  const MBConnectionType type = GetSourceConnectionType(link);
  if (type == kMBNoConnection) return nullptr;
  // The flag belongs to the opposite end: a link that starts here is continued by one that ends
  // here, so the candidate's sink flag is tested. The sink case mirrors this with the source flag.
  return Continuation(
      tunnelled, ZQProperty::kSinkTunnelStyleFlag,
      [&](KWTFilter<GVObject*>& filter) { return GetSourceContinuation_(link, filter, type); });
}

MBArrowLink* MBAbstractLinkable::GetSinkContinuation(MBArrowLink* link, KWTBoolean tunnelled) {
  if (OwningDiagramPropagatesArrows() != KWTTrue) return nullptr;
  const MBConnectionType type = GetSinkConnectionType(link);
  if (type == kMBNoConnection) return nullptr;
  return Continuation(
      tunnelled, ZQProperty::kSourceTunnelStyleFlag,
      [&](KWTFilter<GVObject*>& filter) { return GetSinkContinuation_(link, filter, type); });
}

GVObjectSem::result MBAbstractLinkableOS::Fire(mode mode, GVObject* object, GVObjectSemContext*) {
  if (mode != kPreDestruction || object == nullptr) return 0;
  // Each link once, even when both its ends are on this linkable.
  std::vector<GVObject*> links;
  // A link with both ends here can appear in the subscriber list more than once; the set keeps it
  // single while the vector keeps the order found.
  std::unordered_set<GVObject*> collected;
  for (GVSubscriberReference* reference : object->GetSubscriberList().items()) {
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* link = dynamic_cast<MBArrowLink*>(reference->GetSubscriber());
    if (link == nullptr || collected.count(link) != 0) continue;
    if (EndRefersTo(link, ZQProperty::kSourceConnectionRef, object) ||
        EndRefersTo(link, ZQProperty::kSinkConnectionRef, object)) {
      links.push_back(link);
      collected.insert(link);
    }
  }
  // Expunging waits until the walk is over, since it would change the subscriber list being read.
  // The flag test skips a link that is already marked removed, for instance through the expunging
  // of an earlier one.
  for (GVObject* link : links)
    if (link->GetFlag(GVObject::kRemoved) != KWTTrue) link->Expunge(KWTTrue);
  return 0;
}
