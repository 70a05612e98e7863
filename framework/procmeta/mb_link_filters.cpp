#include "framework/procmeta/mb_link_filters.h"

#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_dependants.h"

MBBorderArrowLinkFilter::MBBorderArrowLinkFilter(KWTFilter<GVObject*>& inner, MBArrowLink* link,
                                                 GVObject* box, std::int16_t end)
    : m_xInner(inner),
      m_pxArrow(link != nullptr ? link->GetArrow() : nullptr),
      m_pxBox(box),
      m_nEnd(end) {}

KWTBoolean MBBorderArrowLinkFilter::Test(GVObject*& object) {
  auto* link = dynamic_cast<MBArrowLink*>(object);
  if (link == nullptr || pm::pmeta::ReferenceTarget(link, m_nEnd) != m_pxBox ||
      link->GetArrow() != m_pxArrow)
    return KWTFalse;
  return m_xInner.Test(object);
}

MBBoxDecompositionLinkFilter::MBBoxDecompositionLinkFilter(KWTFilter<GVObject*>& inner,
                                                           MBArrowLink* link, std::int16_t end)
    : m_xInner(inner), m_pxArrow(link != nullptr ? link->GetArrow() : nullptr), m_nEnd(end) {}

KWTBoolean MBBoxDecompositionLinkFilter::Test(GVObject*& object) {
  auto* link = dynamic_cast<MBArrowLink*>(object);
  if (link == nullptr || link->GetArrow() != m_pxArrow || link->EndsAtBorder(m_nEnd) != KWTTrue)
    return KWTFalse;
  return m_xInner.Test(object);
}
