#pragma once
// Identity comparisons of process objects: whether two bridge objects of two
// images of a model stand for the same border, diagram, font, arrow link
// (border stubs only) or arrow name scope. Each answers 1 for the same
// object, 0 otherwise; each class has one static instance.
#include <cstdint>

#include "framework/coretools/kwt_iter.h"
#include "repository/repobridge/gv_compare_ident.h"

class GVObject;
class XVArrowLinkEnds;

class XVBorderIdent : public CGVAbstractCompareIdent {
 public:
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;
  static const XVBorderIdent& Instance();
};

class XVDiagramIdent : public CGVAbstractCompareIdent {
 public:
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;
  static const XVDiagramIdent& Instance();
};

class XVFontIdent : public CGVAbstractCompareIdent {
 public:
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;
  static const XVFontIdent& Instance();
};

class XVArrowLinkIdent : public CGVAbstractCompareIdent {
 public:
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;
  static const XVArrowLinkIdent& Instance();
};

class XVArrowNameScopeIdent : public CGVAbstractCompareIdent {
 public:
  int CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const override;
  static const XVArrowNameScopeIdent& Instance();
};

// Passes the arrow links of the given link's arrow whose opposite end is on
// the box that the given link's diagram decomposes.
class ArrowIdentParentFilter : public KWTFilter<GVObject*> {
 public:
  ArrowIdentParentFilter(std::int16_t endProperty, GVObject* link);
  KWTBoolean Test(GVObject*& object) override;

 private:
  std::int16_t m_nOppositeEnd = 0;
  GVObject* m_pxDecomposedBox = nullptr;
  GVObject* m_pxArrow = nullptr;
};

// The link of the parent diagram that continues a border stub: the one at
// the box edge that corresponds to the stub's border, else the first other.
class XVArrowLinkParentMatch {
 public:
  XVArrowLinkParentMatch(std::int16_t endProperty, const XVArrowLinkEnds& ends);
  XVArrowLinkParentMatch(const XVArrowLinkParentMatch&) = delete;
  XVArrowLinkParentMatch& operator=(const XVArrowLinkParentMatch&) = delete;
  ~XVArrowLinkParentMatch();
  GVObject* GetMatch() const {
    return m_pxExactMatch != nullptr ? m_pxExactMatch : m_pxFirstCandidate;
  }
  GVObject* GetExactMatch() const { return m_pxExactMatch; }
  GVObject* GetCandidate() const { return m_pxFirstCandidate; }

 private:
  GVObject* m_pxExactMatch = nullptr;
  GVObject* m_pxFirstCandidate = nullptr;
  GVObject* m_pxLink = nullptr;
  std::int16_t m_nEndProperty = 0;
  std::int16_t m_nOppositeEnd = 0;
  GVObject* m_pxDiagram = nullptr;
  GVObject* m_pxParentDiagram = nullptr;
  std::int32_t m_nWantedSide = 0;
};
