#include "repository/repobridge/setting_visitors.h"

CGVFlagSetPropVisitor::CGVFlagSetPropVisitor(GVObject* object, unsigned long flags)
    : m_pxObject(object), m_nFlags(static_cast<std::uint32_t>(flags)) {}

CGVFlagSetPropVisitor::~CGVFlagSetPropVisitor() { m_pxObject = nullptr; }

void CGVFlagSetPropVisitor::Apply(GVPropertyAccessor& accessor, GVProperty* property) {
  if (m_pxObject == nullptr || property == nullptr) return;
  accessor.SetFlags(static_cast<std::uint16_t>(m_nFlags & 0xFFFF));
  accessor.SetPropertyValue(property, m_pxObject, GVPropertyAccessor::kOwnFlags);
}

void CGVFlagSetPropVisitor::Visit(GVVPropertyT<long>* property) {
  GVVPropertyAccessorT<long> accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::Visit(GVSPropertyT<long>* property) {
  GVSPropertyAccessorT<long> accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::Visit(GVVPropertyT<KWTString>* property) {
  GVVPropertyAccessorT<KWTString> accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::Visit(GVSPropertyT<KWTString>* property) {
  GVSPropertyAccessorT<KWTString> accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::Visit(GVVPropertyT<float>* property) {
  GVVPropertyAccessorT<float> accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::Visit(GVSPropertyT<float>* property) {
  GVSPropertyAccessorT<float> accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::Visit(GVVPropertyT<double>* property) {
  GVVPropertyAccessorT<double> accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::Visit(GVSPropertyT<double>* property) {
  GVSPropertyAccessorT<double> accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::VisitType(GVVRef* property) {
  GVVRefAccessor accessor;
  Apply(accessor, property);
}
void CGVFlagSetPropVisitor::VisitType(GVSRef* property) {
  GVSRefAccessor accessor;
  Apply(accessor, property);
}
