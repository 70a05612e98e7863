/*
 * Decides whether two bridge objects stand for the same thing by what they are attached to or
 * contain. Each comparer answers 1 for the same and 0 otherwise, and missing data counts as
 * different. Scopes and border stubs pass the question on: a scope to its single link, a stub to
 * its counterpart on the parent diagram, and Identical then asks those objects' wrappers.
 * XVArrowLinkParentMatch finds the counterpart by walking the parent diagram with
 * ArrowIdentParentFilter.
 */
#include "modelstudio/repository/xv_identity.h"

#include <cstring>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_walker.h"
#include "modelstudio/repository/xv_link_ends.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"

using namespace xvcodes;

namespace {

constexpr TVRCOMP kSame = 3;

// Works on a different scale from the comparers below, which answer 1 or 0: here only a result of
// exactly kSame counts. Null never equals null, so callers can pass failed lookups directly.
bool Identical(CQNObject* a, CQNObject* b) {
  return a != nullptr && b != nullptr && a->CompareIdentity(b) == kSame;
}

// The first border reference of the owner diagram that refers to the
// wrapped border; 0 when none does.
std::int16_t BorderProperty(CGVBaseObject* x) {
  GVObject* border = x != nullptr ? x->GetCoreObject() : nullptr;
  GVObject* owner = border != nullptr ? border->GetOwner() : nullptr;
  if (owner == nullptr) return 0;
  for (std::int16_t code :
       {ZQProperty::kTopRef, ZQProperty::kBottomRef, ZQProperty::kLeftRef, ZQProperty::kRightRef}) {
    if (xvread::Ref(owner, code) == border) return code;
  }
  return 0;
}

// The flag must be readable as well as zero, so a diagram without it is rejected. The box is
// fetched only after that test.
bool NonFeoDecomposition(CGVBaseObject* x, CGVBaseObject*& box) {
  long flag = 0;
  if (x->GetLongPropertyValue(ZQProperty::kFEOFlag, flag) != KWTTrue || flag != 0) return false;
  return x->GetRefPropertyValue(ZQProperty::kDecompositionOfRef, box) == KWTTrue;
}

// The one object a name scope owns, none when it owns none or several.
GVObject* SingleOwnee(GVObject* scope) {
  GVOwneeListIter owned(scope, nullptr, nullptr);
  // Two or more ownees give none, since picking one of them would make the answer depend on their
  // order.
  if (owned.GetCount() != 1) return nullptr;
  // The iterator starts before its first element and has to be advanced before the value is read.
  return ++owned == KWTTrue ? owned.GetValue() : nullptr;
}

// The source is tested first, so it wins if both ends lie on a border; 0 means neither does.
std::int16_t BorderEnd(const XVArrowLinkEnds& ends) {
  if (ends.IsSourceOnBorder()) return ZQProperty::kSourceConnectionRef;
  if (ends.IsSinkOnBorder()) return ZQProperty::kSinkConnectionRef;
  return 0;
}

}  // namespace

// Borders match when they lie in the same context and their diagrams refer to them through the
// same property: two left borders match, a left and a top one do not.
int XVBorderIdent::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  if (dynamic_cast<CGVBaseObject*>(a->GetContext()) == nullptr ||
      dynamic_cast<CGVBaseObject*>(b->GetContext()) == nullptr || !SameContext(a, b))
    return 0;
  const std::int16_t ka = BorderProperty(a);
  // The test for 0 is needed because two borders that no reference names would otherwise compare
  // as equal.
  return ka != 0 && ka == BorderProperty(b) ? 1 : 0;
}

// Two ordinary decompositions are the same when they detail the same box; their names and contents
// play no part. An FEO diagram never matches, because a box can have it beside its ordinary
// decomposition.
int XVDiagramIdent::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  CGVBaseObject* boxA = nullptr;
  CGVBaseObject* boxB = nullptr;
  if (!NonFeoDecomposition(a, boxA) || !NonFeoDecomposition(b, boxB)) return 0;
  return Identical(boxA, boxB) ? 1 : 0;
}

int XVFontIdent::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  LOGFONT fa{};
  LOGFONT fb{};
  if (a->GetFontPropertyValue(ZQProperty::kLogfont, fa) != KWTTrue ||
      b->GetFontPropertyValue(ZQProperty::kLogfont, fb) != KWTTrue)
    return 0;
  // Compares field by field, not the structure as one block, because bytes behind the end of a
  // face name may differ between equal fonts.
  const bool metrics = fa.lfHeight == fb.lfHeight && fa.lfWidth == fb.lfWidth &&
                       fa.lfEscapement == fb.lfEscapement && fa.lfOrientation == fb.lfOrientation &&
                       fa.lfWeight == fb.lfWeight && fa.lfItalic == fb.lfItalic &&
                       fa.lfUnderline == fb.lfUnderline && fa.lfStrikeOut == fb.lfStrikeOut &&
                       fa.lfCharSet == fb.lfCharSet && fa.lfOutPrecision == fb.lfOutPrecision &&
                       fa.lfClipPrecision == fb.lfClipPrecision && fa.lfQuality == fb.lfQuality &&
                       fa.lfPitchAndFamily == fb.lfPitchAndFamily;
  if (!metrics) return 0;
  // Exact comparison of the face names, never past the field.
  const std::size_t n = sizeof(fa.lfFaceName);
  // The length stops at the field's size even without a terminator. "Arial" and "arial" both give
  // 5 but differ in the bytes, so the fonts count as different.
  const std::size_t la = strnlen(fa.lfFaceName, n);
  const std::size_t lb = strnlen(fb.lfFaceName, n);
  return la == lb && std::memcmp(fa.lfFaceName, fb.lfFaceName, la) == 0 ? 1 : 0;
}

// Both scopes must lie in the same context and own exactly one object each; the answer is then
// that of the two owned objects. A scope with two links matches nothing here.
int XVArrowNameScopeIdent::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  GVObject* sa = a->GetCoreObject();
  GVObject* sb = b->GetCoreObject();
  if (!xvread::IsA(sa, kArrowNameScope) || !xvread::IsA(sb, kArrowNameScope) || !SameContext(a, b))
    return 0;
  GVObject* la = SingleOwnee(sa);
  GVObject* lb = SingleOwnee(sb);
  if (la == nullptr || lb == nullptr) return 0;
  const CGVClassFactory* factory = CGVClassFactory::GetInstance();
  return Identical(factory->FindWrapperFor(la), factory->FindWrapperFor(lb)) ? 1 : 0;
}

int XVArrowLinkIdent::CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const {
  if (a == nullptr || b == nullptr) return 0;
  GVObject* la = a->GetCoreObject();
  GVObject* lb = b->GetCoreObject();
  if (!xvread::IsA(la, kArrowLink) || !xvread::IsA(lb, kArrowLink)) return 0;
  const XVArrowLinkEnds ea(la);
  const XVArrowLinkEnds eb(lb);
  const std::int16_t endA = BorderEnd(ea);
  const std::int16_t endB = BorderEnd(eb);
  // Both links must be stubs on the border at the same end: one whose source is on the border
  // never matches one whose sink is. These tests come before the parent matches, each of which may
  // walk a whole diagram.
  if (!ea.IsBorderStub() || !eb.IsBorderStub() || endA == 0 || endA != endB) return 0;
  const XVArrowLinkParentMatch pa(endA, ea);
  const XVArrowLinkParentMatch pb(endB, eb);
  if (pa.GetMatch() == nullptr || pb.GetMatch() == nullptr) return 0;
  const CGVClassFactory* factory = CGVClassFactory::GetInstance();
  // Two stubs are the same when the links they continue on their parent diagrams are identical.
  return Identical(factory->FindWrapperFor(pa.GetMatch()), factory->FindWrapperFor(pb.GetMatch()))
             ? 1
             : 0;
}

// The instance is built on the first call and lasts until the program ends, so callers may keep
// the reference.
const XVBorderIdent& XVBorderIdent::Instance() {
  static const XVBorderIdent instance;
  return instance;
}
const XVDiagramIdent& XVDiagramIdent::Instance() {
  static const XVDiagramIdent instance;
  return instance;
}
const XVFontIdent& XVFontIdent::Instance() {
  static const XVFontIdent instance;
  return instance;
}
const XVArrowLinkIdent& XVArrowLinkIdent::Instance() {
  static const XVArrowLinkIdent instance;
  return instance;
}
const XVArrowNameScopeIdent& XVArrowNameScopeIdent::Instance() {
  static const XVArrowNameScopeIdent instance;
  return instance;
}

// Gathers what a counterpart must share with the link: the arrow of its scope, and the box that
// its diagram decomposes. For a stub with its source on the border, the counterpart's sink is the
// end to examine.
ArrowIdentParentFilter::ArrowIdentParentFilter(std::int16_t endProperty, GVObject* link)
    : m_nOppositeEnd(xvread::OppositeEnd(endProperty)) {
  GVObject* scope = link != nullptr ? link->GetOwner() : nullptr;
  GVObject* diagram = scope != nullptr ? scope->GetOwner() : nullptr;
  if (scope != nullptr && diagram != nullptr) {
    m_pxArrow = xvread::Ref(scope, ZQProperty::kArrowRef);
    m_pxDecomposedBox = xvread::Ref(diagram, ZQProperty::kDecompositionOfRef);
  }
}

KWTBoolean ArrowIdentParentFilter::Test(GVObject*& object) {
  if (!xvread::IsA(object, kArrowLink)) return KWTFalse;
  GVObject* end = m_nOppositeEnd != 0 ? xvread::Ref(object, m_nOppositeEnd) : nullptr;
  // An unconnected end is rejected first; otherwise it would equal a missing decomposed box and
  // let unrelated links through.
  if (end == nullptr || end != m_pxDecomposedBox) return KWTFalse;
  GVObject* scope = object->GetOwner();
  if (scope == nullptr) return KWTFalse;
  GVObject* arrow = xvread::Ref(scope, ZQProperty::kArrowRef);
  return arrow == m_pxArrow ? KWTTrue : KWTFalse;
}

// The whole search runs in the constructor, so the result reflects the model at that moment and
// does not follow later changes.
XVArrowLinkParentMatch::XVArrowLinkParentMatch(std::int16_t endProperty,
                                               const XVArrowLinkEnds& ends)
    : m_pxLink(ends.GetLink()),
      m_nEndProperty(endProperty),
      m_nOppositeEnd(xvread::OppositeEnd(endProperty)),
      m_nWantedSide(static_cast<std::int32_t>(ends.GetCounterpartSide(endProperty))) {
  m_pxDiagram = m_pxLink != nullptr ? m_pxLink->GetOwner(kDiagram, GVItem::inherit) : nullptr;
  m_pxParentDiagram = xvread::Ref(m_pxDiagram, ZQProperty::kParentDiagramRef);
  if (m_pxParentDiagram == nullptr) return;
  ArrowIdentParentFilter filter(m_nEndProperty, m_pxLink);
  GVDepthFirstWalker walk(m_pxParentDiagram, nullptr);
  while (walk.Traverse() == KWTTrue) {
    GVObject* x = walk.GetValue();
    if (filter.Test(x) != KWTTrue) continue;
    const XVArrowLinkEnds candidate(x);
    // A candidate on the wanted side ends the walk; the first one on another side is remembered.
    // With side 2 wanted and candidates on 1, 3 and 2, the first is kept as candidate and the
    // third becomes the exact match.
    if (candidate.GetSide(m_nOppositeEnd) == m_nWantedSide) {
      m_pxExactMatch = x;
      break;
    }
    if (m_pxFirstCandidate == nullptr) m_pxFirstCandidate = x;
  }
}

// The match only borrows model objects, so the pointers are cleared and nothing is deleted.
XVArrowLinkParentMatch::~XVArrowLinkParentMatch() {
  m_pxExactMatch = nullptr;
  m_pxFirstCandidate = nullptr;
}
