#pragma once
// Filters that choose, among candidate arrow links, those that continue an
// arrow across a box's decomposition: the links of the same arrow that end
// at a given box, or at a border of the decomposition diagram.
#include <cstdint>

#include "framework/coretools/kwt_iter.h"
#include "procmeta_export.h"

class GVObject;
class MBArrow;
class MBArrowLink;

// Passes an arrow link whose end (940 sink or 944 source) refers to the box
// and whose arrow is the given link's, when the inner filter passes it too.
class PROCMETA_API MBBorderArrowLinkFilter : public KWTFilter<GVObject*> {
 public:
  MBBorderArrowLinkFilter(KWTFilter<GVObject*>& inner, MBArrowLink* link, GVObject* box,
                          std::int16_t endProperty);
  KWTBoolean Test(GVObject*& object) override;

 private:
  KWTFilter<GVObject*>* m_pxInner;
  MBArrow* m_pxArrow;
  GVObject* m_pxBox;
  std::int16_t m_nEndProperty;
};

// Passes an arrow link of the given link's arrow whose end (940 or 944) is
// on a border, when the inner filter passes it too.
class PROCMETA_API MBBoxDecompositionLinkFilter : public KWTFilter<GVObject*> {
 public:
  MBBoxDecompositionLinkFilter(KWTFilter<GVObject*>& inner, MBArrowLink* link,
                               std::int16_t endProperty);
  KWTBoolean Test(GVObject*& object) override;

 private:
  KWTFilter<GVObject*>* m_pxInner;
  MBArrow* m_pxArrow;
  std::int16_t m_nEndProperty;
};
