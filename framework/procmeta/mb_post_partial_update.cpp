/*
 * After a partial update, pairs arrow link ends that continue on another diagram and puts tunnel
 * style 2 on those without a partner. AddSquareTunnels first collects the arrows of the updated
 * links as dictionary keys, then walks the whole model to wrap every link of those arrows, and
 * finally pairs or marks each open end. The walk has to finish before pairing starts, since a
 * partner can be any link of the same arrow. The dictionary's containers own the wrappers, and a
 * guard destroys keys and containers when the pass ends.
 */
#include "framework/procmeta/mb_post_partial_update.h"

#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_diagram.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

// Being nonzero, this value also makes NeedsPartner turn the end down from then on.
constexpr long kSquareTunnel = 2;

// Null when the referred object is missing or is not an MBAbstractLinkable, which callers treat as
// an end without continuation.
MBAbstractLinkable* LinkableAt(MBArrowLink* link, std::int16_t end) {
  return dynamic_cast<MBAbstractLinkable*>(pm::pmeta::Referred(link, end));
}

// An end takes part when it has no tunnel mark and its linkable continues
// the arrow on another diagram.
bool NeedsPartner(MBArrowLink* link, std::int16_t end, std::int16_t tunnelStyle) {
  // A failed read counts as no mark, so an end without the property can still take part.
  long style = 0;
  if (link == nullptr || (pm::pmeta::ReadInteger(link, tunnelStyle, style) && style != 0))
    return false;
  MBAbstractLinkable* linkable = LinkableAt(link, end);
  return linkable != nullptr && linkable->GetContinuationDiagram() != nullptr;
}

// Clears an end's tunnel mark. A mark that is absent or 0 already says "no
// tunnel" and is left as it is: the program writes 0 for every end at a box
// or border, and a cleared row in its place would be a change nobody made.
void NullTunnelStyle(MBArrowLink* link, std::int16_t tunnelStyle) {
  long style = 0;
  if (!pm::pmeta::ReadInteger(link, tunnelStyle, style) || style == 0) return;
  GVSPropertyAccessorT<long> firing;
  link->NullProperty(tunnelStyle, firing);
}

// The candidate of the wrappers for W's end (its own end code and the
// candidate's opposite one): on the continuation diagram D, with the
// opposite end at what W's linkable continues into; the first whose
// connection type there equals W's, else the first at all.
template <class Wrappers>
MBLinkWrapper* FindPartner(const Wrappers& wrappers, MBDiagram* diagram,
                           MBAbstractLinkable* linkable, MBConnectionType type, bool sourceEnd) {
  // Remembers the fallback. If the wanted type is X and the matching candidates have types Y, Z
  // and X in that order, the third wins; with just Y and Z, the result is Y.
  MBLinkWrapper* first = nullptr;
  for (const auto& candidate : wrappers) {
    MBLinkWrapper* k = candidate.get();
    // The diagram passed in is not null, because NeedsPartner has required a continuation diagram;
    // a candidate without a diagram is therefore skipped too.
    if (k->GetDiagram() != diagram) continue;
    // An arrow runs on from one link's sink to the next link's source, so a source end is compared
    // with the candidate's sink and a sink end with its source.
    GVObject* meets = sourceEnd ? static_cast<GVObject*>(k->GetSinkLinkable())
                                : static_cast<GVObject*>(k->GetSourceLinkable());
    if (linkable->ContinuedInto(meets) != KWTTrue) continue;
    MBArrowLink* link = k->GetLink();
    const MBConnectionType theirs =
        sourceEnd ? link->GetSinkConnectionType() : link->GetSourceConnectionType();
    // The candidate's own tunnel mark is not tested: a marked end can be chosen, and pairing then
    // clears the mark.
    if (theirs == type) return k;
    if (first == nullptr) first = k;
  }
  return first;
}

using ArrowDictionary = KWTPtrHDict<MBLinkWrapperKey, MBLinkWrapperContainer>;

// Clears the dictionary with its keys and containers however the pass ends
// (the framework's property operations may throw).
class DictionaryGuard {
 public:
  // Keeps a reference, so the guard must be declared after the dictionary and thus be destroyed
  // before it.
  explicit DictionaryGuard(ArrowDictionary& dictionary) : m_xDictionary(dictionary) {}
  DictionaryGuard(const DictionaryGuard&) = delete;
  DictionaryGuard& operator=(const DictionaryGuard&) = delete;
  ~DictionaryGuard() { m_xDictionary.clearAndDestroy(); }

 private:
  ArrowDictionary& m_xDictionary;
};

}  // namespace

// --- key and wrapper ------------------------------------------------------------

unsigned MBLinkWrapperKey::Hash(const MBLinkWrapperKey& key) {
  // Uses the arrow's id alone, so keys built separately for one arrow hash alike, as the lookups
  // with temporary keys need. A null arrow hashes to 0.
  return key.m_pxArrow != nullptr ? static_cast<unsigned>(key.m_pxArrow->GetId()) : 0u;
}

// An end already paired from the other side has its partner set and no longer asks for one.
KWTBoolean MBLinkWrapper::NeedsSourcePartner() const {
  return ToKWTBoolean(
      m_pxSourcePartner == nullptr &&
      NeedsPartner(m_pxLink, ZQProperty::kSourceConnectionRef, ZQProperty::kSourceTunnelStyleFlag));
}

KWTBoolean MBLinkWrapper::NeedsSinkPartner() const {
  return ToKWTBoolean(
      m_pxSinkPartner == nullptr &&
      NeedsPartner(m_pxLink, ZQProperty::kSinkConnectionRef, ZQProperty::kSinkTunnelStyleFlag));
}

MBAbstractLinkable* MBLinkWrapper::GetSourceLinkable() const {
  return LinkableAt(m_pxLink, ZQProperty::kSourceConnectionRef);
}

MBAbstractLinkable* MBLinkWrapper::GetSinkLinkable() const {
  return LinkableAt(m_pxLink, ZQProperty::kSinkConnectionRef);
}

MBDiagram* MBLinkWrapper::GetSourceContinuationDiagram() const {
  MBAbstractLinkable* linkable = GetSourceLinkable();
  return linkable != nullptr ? linkable->GetContinuationDiagram() : nullptr;
}

MBDiagram* MBLinkWrapper::GetSinkContinuationDiagram() const {
  MBAbstractLinkable* linkable = GetSinkLinkable();
  return linkable != nullptr ? linkable->GetContinuationDiagram() : nullptr;
}

MBDiagram* MBLinkWrapper::GetDiagram() const {
  return m_pxLink != nullptr
             ? dynamic_cast<MBDiagram*>(m_pxLink->GetOwner(MBDiagram::kType, GVItem::inherit))
             : nullptr;
}

// Records the pair on both wrappers: this link's source with the partner's sink. When the pass
// later reaches the partner, its sink end is already settled and is neither searched for nor
// marked.
void MBLinkWrapper::PairSource(MBLinkWrapper& partner) {
  m_pxSourcePartner = partner.m_pxLink;
  partner.m_pxSinkPartner = m_pxLink;
  NullTunnelStyle(m_pxLink, ZQProperty::kSourceTunnelStyleFlag);
  NullTunnelStyle(partner.m_pxLink, ZQProperty::kSinkTunnelStyleFlag);
}

// Mirror image of PairSource: this link's sink is joined to the partner's source.
void MBLinkWrapper::PairSink(MBLinkWrapper& partner) {
  m_pxSinkPartner = partner.m_pxLink;
  partner.m_pxSourcePartner = m_pxLink;
  NullTunnelStyle(m_pxLink, ZQProperty::kSinkTunnelStyleFlag);
  NullTunnelStyle(partner.m_pxLink, ZQProperty::kSourceTunnelStyleFlag);
}

void MBLinkWrapper::MarkSourceSquareTunnel() {
  if (m_pxLink == nullptr) return;
  GVSPropertyAccessorT<long> square(kSquareTunnel);
  m_pxLink->SetProperty(ZQProperty::kSourceTunnelStyleFlag, square, 1);
}

void MBLinkWrapper::MarkSinkSquareTunnel() {
  if (m_pxLink == nullptr) return;
  GVSPropertyAccessorT<long> square(kSquareTunnel);
  m_pxLink->SetProperty(ZQProperty::kSinkTunnelStyleFlag, square, 1);
}

// --- container ------------------------------------------------------------------

MBLinkWrapperContainer::~MBLinkWrapperContainer() = default;

void MBLinkWrapperContainer::Add(MBArrowLink* link) {
  // Dropping null links here is what lets FindPartner use GetLink without a test. Wrappers keep
  // the order in which they were added, which decides between equally good candidates, and each
  // has its own allocation, so its address survives growth of the list.
  if (link != nullptr) m_xWrappers.push_back(std::make_unique<MBLinkWrapper>(link));
}

MBLinkWrapper* MBLinkWrapperContainer::FindSourcePartner(MBLinkWrapper* wrapper) const {
  // Beyond saving work, this test ensures that the linkable and its continuation diagram exist
  // before FindPartner uses them.
  if (wrapper == nullptr || wrapper->NeedsSourcePartner() != KWTTrue) return nullptr;
  return FindPartner(m_xWrappers, wrapper->GetSourceContinuationDiagram(),
                     wrapper->GetSourceLinkable(), wrapper->GetLink()->GetSourceConnectionType(),
                     true);
}

MBLinkWrapper* MBLinkWrapperContainer::FindSinkPartner(MBLinkWrapper* wrapper) const {
  if (wrapper == nullptr || wrapper->NeedsSinkPartner() != KWTTrue) return nullptr;
  // False selects the sink-end comparison, which looks at the candidates' source linkables and
  // source connection types.
  return FindPartner(m_xWrappers, wrapper->GetSinkContinuationDiagram(), wrapper->GetSinkLinkable(),
                     wrapper->GetLink()->GetSinkConnectionType(), false);
}

// --- the pass -------------------------------------------------------------------

void MBPostPartialUpdate::PostProcess() { AddSquareTunnels(); }

void MBPostPartialUpdate::AddSquareTunnels() {
  ArrowDictionary arrows(&MBLinkWrapperKey::Hash, 64);
  // Declared right after the dictionary, so entries are destroyed even if a later step throws.
  DictionaryGuard clear(arrows);

  // The arrows of the updated links.
  for (GVObject* object : m_xUpdated.items()) {
    auto* link = object != nullptr && object->IsType(MBArrowLink::kType, GVItem::inherit) == KWTTrue
                     ? dynamic_cast<MBArrowLink*>(object)
                     : nullptr;
    MBArrow* arrow = link != nullptr ? link->GetArrow() : nullptr;
    if (arrow == nullptr) continue;
    MBLinkWrapperKey key(arrow);
    // Several updated links of one arrow share a single entry; the key on the stack serves only
    // for this lookup.
    if (arrows.contains(&key) == KWTTrue) continue;
    auto owned = std::make_unique<MBLinkWrapperKey>(arrow);
    auto container = std::make_unique<MBLinkWrapperContainer>();
    // The smart pointers keep ownership until the insertion has returned, so a throw there leaks
    // nothing. They must let go afterwards, because the guard destroys the same key and container.
    arrows.insertKeyAndValue(owned.get(), container.get());
    owned.release();
    container.release();
  }

  // Every link of those arrows, in walk order; every diagram its FEO check.
  MBArrowLinkFilter filter;
  GVDepthFirstWalker walker(m_pxModel, &filter);
  while (walker.Traverse() == KWTTrue) {
    GVObject* object = walker.GetValue();
    if (object == nullptr) continue;
    if (object->IsType(MBArrowLink::kType, GVItem::inherit) == KWTTrue) {
      auto* link = dynamic_cast<MBArrowLink*>(object);
      MBArrow* arrow = link != nullptr ? link->GetArrow() : nullptr;
      if (arrow == nullptr) continue;
      MBLinkWrapperKey key(arrow);
      // Links of arrows that had no updated link find no container and are left alone.
      if (MBLinkWrapperContainer* container = arrows.findValue(&key)) container->Add(link);
    } else if (object->IsType(MBDiagram::kType, GVItem::inherit) == KWTTrue) {
      // Applies to every diagram the walk delivers, whether or not an updated arrow touches it.
      if (auto* diagram = dynamic_cast<MBDiagram*>(object)) diagram->SetFEOIfHasNonFEOSibling();
    }
  }

  // Pair or mark the ends at borders.
  KWTPtrHDictIter<MBLinkWrapperKey, MBLinkWrapperContainer> entries(arrows);
  while (++entries == KWTTrue) {
    MBLinkWrapperContainer* container = entries.value();
    for (const auto& each : container->GetWrappers()) {
      MBLinkWrapper* wrapper = each.get();
      // Asked afresh for each wrapper, since pairing an earlier one may already have settled this
      // end.
      if (wrapper->NeedsSourcePartner() == KWTTrue) {
        if (MBLinkWrapper* partner = container->FindSourcePartner(wrapper))
          wrapper->PairSource(*partner);
        else
          wrapper->MarkSourceSquareTunnel();
      }
      // The two ends are independent: one link can be paired at its source and marked at its sink.
      if (wrapper->NeedsSinkPartner() == KWTTrue) {
        if (MBLinkWrapper* partner = container->FindSinkPartner(wrapper))
          wrapper->PairSink(*partner);
        else
          wrapper->MarkSinkSquareTunnel();
      }
    }
  }
}
