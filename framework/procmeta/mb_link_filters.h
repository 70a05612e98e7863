#pragma once
// The filters that pick the links continuing an arrow across a
// decomposition: links of the same arrow as a given link (the arrow is
// taken at construction) with one end at a box, or at a border; the inner
// filter decides last.
#include <cstdint>

#include "framework/coretools/kwt_iter.h"
#include "framework/procmeta/mb_base_object.h"
#include "procmeta_export.h"

class MBArrow;
class MBArrowLink;

// Links of the arrow whose end (940 or 944) refers to the box.
class PROCMETA_API MBBorderArrowLinkFilter : public KWTFilter<GVObject*> {
 public:
  MBBorderArrowLinkFilter(KWTFilter<GVObject*>& inner, MBArrowLink* link, GVObject* box,
                          std::int16_t end);
  KWTBoolean Test(GVObject*& object) override;

 private:
  KWTFilter<GVObject*>& m_xInner;
  MBArrow* m_pxArrow;
  GVObject* m_pxBox;
  std::int16_t m_nEnd;
};

// Links of the arrow whose end (940 or 944) is at a border.
class PROCMETA_API MBBoxDecompositionLinkFilter : public KWTFilter<GVObject*> {
 public:
  MBBoxDecompositionLinkFilter(KWTFilter<GVObject*>& inner, MBArrowLink* link, std::int16_t end);
  KWTBoolean Test(GVObject*& object) override;

 private:
  KWTFilter<GVObject*>& m_xInner;
  MBArrow* m_pxArrow;
  std::int16_t m_nEnd;
};
