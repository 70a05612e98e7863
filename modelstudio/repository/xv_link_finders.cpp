/*
 * Both finders work out in the constructor what a counterpart must look like, then walk the other
 * diagram depth first, passing each object through Qualifies and each survivor to Record. The walk
 * stops at the first exact match; otherwise the candidate is the first qualifying link in walk
 * order. The filter and the ends are used only during construction, so they need not outlive it.
 */
#include "modelstudio/repository/xv_link_finders.h"

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_walker.h"
#include "modelstudio/repository/xv_link_ends.h"

using namespace xvcodes;

// The finder does not own the links it found; they are only forgotten here, not deleted.
XVBaseLinkFinder::~XVBaseLinkFinder() {
  m_pxMatch = nullptr;
  m_pxCandidate = nullptr;
}

bool XVBaseLinkFinder::Record(GVObject* object, bool sideFits) {
  if (sideFits) {
    m_pxMatch = object;
    return true;
  }
  // A candidate seen before the match stays recorded, so both can be set after a search.
  if (m_pxCandidate == nullptr) m_pxCandidate = object;
  return false;
}

// The wanted side is on the decomposed box: a link whose source is on the left border (7) looks
// for a parent link whose sink is on the box's left edge (1).
XVParentLinkFinder::XVParentLinkFinder(std::int16_t endProperty, KWTFilter<GVObject*>& filter,
                                       const XVArrowLinkEnds& ends)
    : m_pxLink(ends.GetLink()),
      m_nEndProperty(endProperty),
      m_nOppositeEnd(xvread::OppositeEnd(endProperty)),
      m_pxFilter(&filter),
      m_nWantedSide(ends.GetCounterpartSide(endProperty)) {
  m_nDrawingStyle = xvread::DrawingStyle(m_pxLink);
  m_pxArrow = xvread::ArrowOfLink(m_pxLink);
  m_pxDiagram = m_pxLink != nullptr ? m_pxLink->GetOwner(kDiagram, GVItem::inherit) : nullptr;
  m_pxParentDiagram = xvread::Ref(m_pxDiagram, ZQProperty::kParentDiagramRef);
  m_pxDecomposedBox = xvread::Ref(m_pxDiagram, ZQProperty::kDecompositionOfRef);
  // Without this return a null box would equal the missing reference of an unconnected end, and
  // Qualifies would let such links through.
  if (m_pxParentDiagram == nullptr || m_pxDecomposedBox == nullptr) return;
  GVDepthFirstWalker walk(m_pxParentDiagram, nullptr);
  while (walk.Traverse() == KWTTrue) {
    GVObject* object = walk.GetValue();
    if (!Qualifies(object)) continue;
    const XVArrowLinkEnds found(object);
    if (Record(object, found.GetSide(m_nOppositeEnd) == m_nWantedSide)) break;
  }
}

bool XVParentLinkFinder::Qualifies(GVObject* object) {
  if (!xvread::IsA(object, kArrowLink)) return false;
  if (m_nOppositeEnd == 0 || xvread::Ref(object, m_nOppositeEnd) != m_pxDecomposedBox) return false;
  if (xvread::DrawingStyle(object) != m_nDrawingStyle) return false;
  if (xvread::ArrowOfLink(object) != m_pxArrow) return false;
  // The filter takes the pointer by reference, but it gets this method's own copy, so the object
  // the constructor records is not affected.
  return m_pxFilter->Test(object) == KWTTrue;
}

XVChildLinkFinder::XVChildLinkFinder(std::int16_t endProperty, KWTFilter<GVObject*>& filter,
                                     const XVArrowLinkEnds& ends, GVObject* childDiagram)
    : m_pxLink(ends.GetLink()),
      m_nEndProperty(endProperty),
      m_nOppositeEnd(xvread::OppositeEnd(endProperty)),
      m_pxFilter(&filter),
      m_pxChildDiagram(childDiagram) {
  m_nDrawingStyle = xvread::DrawingStyle(m_pxLink);
  m_pxArrow = xvread::ArrowOfLink(m_pxLink);
  std::int16_t borderRef = 0;
  // Only an end on a box edge leads to a border: right edge 3 gives 8 and kRightRef. Ends on a
  // border, unconnected or undetermined leave borderRef 0, and nothing is searched.
  switch (ends.GetCounterpartSide(endProperty)) {
    case 5:
      borderRef = ZQProperty::kTopRef;
      break;
    case 6:
      borderRef = ZQProperty::kBottomRef;
      break;
    case 7:
      borderRef = ZQProperty::kLeftRef;
      break;
    case 8:
      borderRef = ZQProperty::kRightRef;
      break;
    default:
      break;
  }
  GVObject* wantedBorder = borderRef != 0 ? xvread::Ref(m_pxChildDiagram, borderRef) : nullptr;
  if (m_nEndProperty == 0 || m_pxArrow == nullptr || wantedBorder == nullptr) return;
  GVDepthFirstWalker walk(m_pxChildDiagram, nullptr);
  while (walk.Traverse() == KWTTrue) {
    GVObject* object = walk.GetValue();
    if (!Qualifies(object)) continue;
    // Comparing the border object itself gives the exact match; a link at another border can only
    // become the candidate.
    if (Record(object, xvread::Ref(object, m_nOppositeEnd) == wantedBorder)) break;
  }
}

bool XVChildLinkFinder::Qualifies(GVObject* object) {
  if (!xvread::IsA(object, kArrowLink)) return false;
  if (m_nOppositeEnd == 0 || !xvread::IsA(xvread::Ref(object, m_nOppositeEnd), kBorder))
    return false;
  if (xvread::ArrowOfLink(object) != m_pxArrow) return false;
  if (xvread::DrawingStyle(object) != m_nDrawingStyle) return false;
  return m_pxFilter->Test(object) == KWTTrue;
}
