/*
 * Puts a stored flag word back onto a property. Every visit forwards to Apply, naming the accessor
 * type that fits the property's value type and its single or list form; Apply does the same work
 * for all of them.
 */
#include "repository/repobridge/setting_visitors.h"

CGVFlagSetPropVisitor::CGVFlagSetPropVisitor(GVObject* object, unsigned long flags)
    : m_pxObject(object), m_nFlags(static_cast<std::uint32_t>(flags)) {}

CGVFlagSetPropVisitor::~CGVFlagSetPropVisitor() { m_pxObject = nullptr; }

template <class Accessor>
void CGVFlagSetPropVisitor::Apply(GVProperty* property) {
  if (m_pxObject == nullptr || property == nullptr) return;
  Accessor accessor;  // the semantic kind; mode 8 fires nothing all the same
  // The accessor must carry the flags before SetPropertyValue, which copies them from it to the
  // property. Bits above the low 16 are cut off: a stored 0x12345678 gives 0x5678.
  accessor.SetFlags(static_cast<std::uint16_t>(m_nFlags & 0xFFFF));
  accessor.SetPropertyValue(property, m_pxObject, GVPropertyAccessor::kOwnFlags);
}

// A new value type needs both a single and a list visit here, each with its own accessor.
void CGVFlagSetPropVisitor::Visit(GVVPropertyT<long>* p) { Apply<GVVPropertyAccessorT<long>>(p); }
void CGVFlagSetPropVisitor::Visit(GVSPropertyT<long>* p) { Apply<GVSPropertyAccessorT<long>>(p); }
void CGVFlagSetPropVisitor::Visit(GVVPropertyT<KWTString>* p) {
  Apply<GVVPropertyAccessorT<KWTString>>(p);
}
void CGVFlagSetPropVisitor::Visit(GVSPropertyT<KWTString>* p) {
  Apply<GVSPropertyAccessorT<KWTString>>(p);
}
void CGVFlagSetPropVisitor::Visit(GVVPropertyT<float>* p) { Apply<GVVPropertyAccessorT<float>>(p); }
void CGVFlagSetPropVisitor::Visit(GVSPropertyT<float>* p) { Apply<GVSPropertyAccessorT<float>>(p); }
void CGVFlagSetPropVisitor::Visit(GVVPropertyT<double>* p) {
  Apply<GVVPropertyAccessorT<double>>(p);
}
void CGVFlagSetPropVisitor::Visit(GVSPropertyT<double>* p) {
  Apply<GVSPropertyAccessorT<double>>(p);
}
void CGVFlagSetPropVisitor::VisitType(GVVRef* p) { Apply<GVVRefAccessor>(p); }
void CGVFlagSetPropVisitor::VisitType(GVSRef* p) { Apply<GVSRefAccessor>(p); }
