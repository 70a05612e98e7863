#include "framework/procmeta/mb_diagram.h"

#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"

MBBorder::MBBorder(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractLinkable(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBBorder::MBBorder(GVObject* owner, GVFactoryContext* context)
    : MBAbstractLinkable(kType, owner, context) {}

MBBorder::~MBBorder() = default;

void MBBorder::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBBorderVisitor>(this, visitor))
    MBAbstractLinkable::AcceptVisitor(visitor);
}

MBDiagram::MBDiagram(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context)
    : MBAbstractDiagram(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBDiagram::MBDiagram(GVObject* owner, GVFactoryContext* context)
    : MBAbstractDiagram(kType, owner, context) {}

MBDiagram::~MBDiagram() = default;

void MBDiagram::AcceptVisitor(GVVisitor* visitor) {
  if (!pm::pmeta::Dispatch<MBDiagramVisitor>(this, visitor))
    MBAbstractDiagram::AcceptVisitor(visitor);
}

namespace {
constexpr std::int16_t kMethodologyCode = 882;
constexpr std::int16_t kFEOFlag = 864;
constexpr long kIdef0 = 0;
constexpr long kDFD = 1;
constexpr long kIdef3 = 2;
constexpr long kSTM = 3;
}  // namespace

long MBDiagram::GetMethodology() const {
  GVSPropertyAccessorT<long> accessor;
  if (const_cast<MBDiagram*>(this)->GetProperty(kMethodologyCode, accessor) != KWTTrue) return 0;
  return accessor.GetValue();
}

KWTBoolean MBDiagram::IsIdef0() const { return ToKWTBoolean(GetMethodology() == kIdef0); }
KWTBoolean MBDiagram::IsDFD() const { return ToKWTBoolean(GetMethodology() == kDFD); }
KWTBoolean MBDiagram::IsIdef3() const { return ToKWTBoolean(GetMethodology() == kIdef3); }
KWTBoolean MBDiagram::IsSTM() const { return ToKWTBoolean(GetMethodology() == kSTM); }

KWTBoolean MBDiagram::PropagatesArrows() const {
  if (IsIdef3() == KWTTrue) return KWTFalse;
  long feo = 0;
  pm::pmeta::ReadInteger(const_cast<MBDiagram*>(this), kFEOFlag, feo);
  return ToKWTBoolean(feo == 0);
}
