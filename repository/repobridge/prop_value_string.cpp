/*
 * Turns a property's value into display text by sending a visitor to it. The overload for the
 * value type writes into the visitor's one stream and ends with a zero character, and GetText
 * reads back up to that zero. References are written by the overloads here, plain values by the
 * formatter template through the WriteValueText functions.
 */
#include "repository/repobridge/prop_value_string.h"

#include <cstring>
#include <string>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_vproperty.h"
#include "procdata/core/ucid.h"
#include "repository/repobridge/gv_base_object.h"

namespace pm::repobridge {

void WriteValueText(std::ostream& out, long value) { out << value; }
// The stream's default form: general notation, six significant digits.
void WriteValueText(std::ostream& out, float value) { out << value; }
void WriteValueText(std::ostream& out, double value) { out << value; }
void WriteValueText(std::ostream& out, const KWTString& value) {
  out.write(value.data(), static_cast<std::streamsize>(value.length()));
}
void WriteValueText(std::ostream& out, const CGVLogPalette& value) { value.SaveTo(out); }
void WriteValueText(std::ostream& out, const LOGFONT& value) { out << value; }
void WriteValueText(std::ostream& out, const RECT& value) { out << value; }
void WriteValueText(std::ostream& out, const POINT& value) { out << value.x << ' ' << value.y; }

// A fresh visitor for each call keeps texts apart, since the stream is not cleared between visits.
// If no formatter is reached, the stream stays empty and so does the text.
KWTString PropertyValueText(GVObject* object, std::int16_t type) {
  if (object == nullptr) return KWTString();
  CGVPropValStringVisitor visitor;
  object->VisitProperty(type, &visitor);
  return visitor.GetText();
}

}  // namespace pm::repobridge

CGVPropValStringVisitor::~CGVPropValStringVisitor() = default;

KWTString CGVPropValStringVisitor::GetText() {
  const std::string all = m_xStream.str();
  // c_str is read up to the first zero, so after two visits the text is still that of the first.
  return KWTString(all.c_str());
}

void CGVPropValStringVisitor::WriteTarget(GVObject* target) {
  if (target == nullptr) return;
  const KWTString name = GVFactoryRegistry::Lookup(target->GetType(), KWTString());
  m_xStream.write(name.data(), static_cast<std::streamsize>(name.length()));
  m_xStream << ' ';
  // A stored object carries its origin id in its QuillonId property.
  GVSPropertyAccessorT<PtUCObjectId> id;
  // An id equal to a default-made one counts as not stored. For a type name Task and number 12 the
  // text is "Task", two blanks and "(12) "; otherwise it is "Task (New) ".
  if (target->GetProperty(ZQProperty::kQuillonId, id) == KWTTrue && id.GetValue() != PtUCObjectId())
    m_xStream << " (" << id.GetValue().GetNumber() << ") ";
  else
    m_xStream << "(New) ";
}

void CGVPropValStringVisitor::VisitType(GVSRef* reference) {
  if (reference == nullptr) return;
  GVObject* target =
      reference->GetFlag(GVProperty::kNulled) == KWTTrue ? nullptr : reference->GetValue();
  if (target != nullptr)
    WriteTarget(target);
  else
    m_xStream << ' ';
  m_xStream << '\0';
}

void CGVPropValStringVisitor::VisitType(GVVRef* reference) {
  if (reference == nullptr) return;
  // An empty list writes just the zero, not the blank a single reference without target gets; null
  // entries are skipped by WriteTarget.
  KWTSListIter<GVObject*> walk(reference->GetValueList());
  while (++walk == KWTTrue) WriteTarget(walk.key());
  m_xStream << '\0';
}
