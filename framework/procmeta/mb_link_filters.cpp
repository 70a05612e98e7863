/*
 * Each filter makes its own tests first and asks the inner filter last, so the inner one sees only
 * links of the right arrow and end. The arrow is read once, at construction, and a later change of
 * the given link's arrow goes unnoticed. The inner filter is kept by address and must outlive the
 * filter that wraps it.
 */
#include "framework/procmeta/mb_link_filters.h"

#include "framework/procmeta/mb_arrow_link.h"

namespace {

// The arrow of a link, kept by the filters instead of the link itself.
MBArrow* ArrowOf(MBArrowLink* link) { return link != nullptr ? link->GetArrow() : nullptr; }

}  // namespace

MBBorderArrowLinkFilter::MBBorderArrowLinkFilter(KWTFilter<GVObject*>& inner, MBArrowLink* link,
                                                 GVObject* box, std::int16_t endProperty)
    : m_pxInner(&inner), m_pxArrow(ArrowOf(link)), m_pxBox(box), m_nEndProperty(endProperty) {}

KWTBoolean MBBorderArrowLinkFilter::Test(GVObject*& object) {
  auto* link = dynamic_cast<MBArrowLink*>(object);
  if (link == nullptr || pm::pmeta::Referred(link, m_nEndProperty) != m_pxBox ||
      link->GetArrow() != m_pxArrow)
    return KWTFalse;
  return m_pxInner->Test(object);
}

MBBoxDecompositionLinkFilter::MBBoxDecompositionLinkFilter(KWTFilter<GVObject*>& inner,
                                                           MBArrowLink* link,
                                                           std::int16_t endProperty)
    : m_pxInner(&inner), m_pxArrow(ArrowOf(link)), m_nEndProperty(endProperty) {}

KWTBoolean MBBoxDecompositionLinkFilter::Test(GVObject*& object) {
  auto* link = dynamic_cast<MBArrowLink*>(object);
  // The cast comes first, as a candidate that is not an arrow link has neither arrow nor end to
  // compare.
  if (link == nullptr || link->GetArrow() != m_pxArrow ||
      link->EndsAtBorder(m_nEndProperty) != KWTTrue)
    return KWTFalse;
  return m_pxInner->Test(object);
}
