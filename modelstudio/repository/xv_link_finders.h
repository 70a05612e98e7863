#pragma once
// Link finders: the counterpart of an arrow link on the other level of a
// decomposition. XVParentLinkFinder goes up from a link that ends at a
// border of a decomposition diagram to the link of the parent diagram at
// the decomposed box; XVChildLinkFinder goes down from a link at a box into
// one decomposition diagram of that box. Each searches in its constructor
// and holds the exact match and the first link that passed every test but
// the side test.
#include <cstdint>

#include "framework/coretools/kwt_iter.h"

class GVObject;
class XVArrowLinkEnds;

class XVBaseLinkFinder {
 public:
  XVBaseLinkFinder() = default;
  XVBaseLinkFinder(const XVBaseLinkFinder&) = delete;
  XVBaseLinkFinder& operator=(const XVBaseLinkFinder&) = delete;
  virtual ~XVBaseLinkFinder();
  GVObject* GetMatch() const { return m_pxMatch; }
  GVObject* GetCandidate() const { return m_pxCandidate; }

 protected:
  // Records the object: as match when its side fits (answers true: stop),
  // else as first candidate unless there is one.
  bool Record(GVObject* object, bool sideFits);

  GVObject* m_pxMatch = nullptr;
  GVObject* m_pxCandidate = nullptr;
};

class XVParentLinkFinder : public XVBaseLinkFinder {
 public:
  XVParentLinkFinder(std::int16_t endProperty, KWTFilter<GVObject*>& filter,
                     const XVArrowLinkEnds& ends);

 private:
  bool Qualifies(GVObject* object);

  GVObject* m_pxLink = nullptr;
  std::int16_t m_nEndProperty = 0;
  std::int16_t m_nOppositeEnd = 0;
  KWTFilter<GVObject*>* m_pxFilter = nullptr;
  GVObject* m_pxDiagram = nullptr;
  GVObject* m_pxParentDiagram = nullptr;
  long m_nWantedSide = 0;
  GVObject* m_pxDecomposedBox = nullptr;
  GVObject* m_pxArrow = nullptr;
  long m_nDrawingStyle = 0;
};

class XVChildLinkFinder : public XVBaseLinkFinder {
 public:
  XVChildLinkFinder(std::int16_t endProperty, KWTFilter<GVObject*>& filter,
                    const XVArrowLinkEnds& ends, GVObject* childDiagram);

 private:
  bool Qualifies(GVObject* object);

  GVObject* m_pxLink = nullptr;
  std::int16_t m_nEndProperty = 0;
  std::int16_t m_nOppositeEnd = 0;
  KWTFilter<GVObject*>* m_pxFilter = nullptr;
  GVObject* m_pxChildDiagram = nullptr;
  GVObject* m_pxArrow = nullptr;
  long m_nDrawingStyle = 0;
};
