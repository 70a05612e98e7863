/*
 * Turns a visited property into save calls on the update object. Each visit first goes through
 * Begin, which finds the property id, writes the index 0 record and decides whether values may
 * follow. The single, list and reference paths then read the values and pass them to SaveValue or
 * SaveTarget. These steps share m_nResult, so a caller has to read GetResult after each visit,
 * before the next one overwrites it.
 */
#include "repository/repobridge/save_visitor.h"

#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/value_text.h"
#include "repository/repocore/phys_prop_handler.h"

CGVSavingPropVisitor::CGVSavingPropVisitor(CGVBaseObject* object, CGVClassFactory* factory,
                                           CQNPropUpdate* update)
    : m_pxObject(object), m_pxFactory(factory), m_pxUpdate(update) {}

CGVSavingPropVisitor::~CGVSavingPropVisitor() {
  m_pxObject = nullptr;
  m_pxFactory = nullptr;
  m_pxUpdate = nullptr;
}

bool CGVSavingPropVisitor::Begin(GVProperty* property, unsigned& id) {
  // A null property or a missing update ends the visit without touching m_nResult, which then
  // still shows the previous property's outcome.
  if (property == nullptr || m_pxUpdate == nullptr) return false;
  id = m_pxFactory != nullptr ? m_pxFactory->GetQuillonPropCode(property) : 0;
  // The mask keeps the low 16 bits: flags of 0x30010 are stored as 0x0010. A success also resets
  // m_nResult to 0, which is the result if no value follows.
  m_nResult = m_pxUpdate->SaveLong(m_pxObject, id, property->GetFlags() & 0xFFFFu, 0);
  return m_nResult == 0;
}

// The cast keeps the low 32 bits as an unsigned number, so -1 becomes 0xFFFFFFFF.
TVRRC CGVSavingPropVisitor::SaveValue(unsigned id, long value, int index) {
  return m_pxUpdate->SaveLong(m_pxObject, id, static_cast<std::uint32_t>(value), index);
}

TVRRC CGVSavingPropVisitor::SaveValue(unsigned id, const KWTString& value, int index) {
  return m_pxUpdate->SaveString(m_pxObject, id, value.data(), index);
}

// Overload resolution prefers the two plain overloads for an exact long or KWTString; other types,
// such as double or RECT, land here. The local string keeps the text alive during the save call.
template <class T>
TVRRC CGVSavingPropVisitor::SaveValue(unsigned id, const T& value, int index) {
  const std::string text = pm::repobridge::PortableText(value);
  return m_pxUpdate->SaveString(m_pxObject, id, text.c_str(), index);
}

// A null target is still saved, with a null wrapper, so it keeps its place: a list of A, null, B
// fills indexes 1, 2 and 3.
TVRRC CGVSavingPropVisitor::SaveTarget(unsigned id, GVObject* target, int index) {
  CQNObject* wrapper = nullptr;
  if (target != nullptr && m_pxFactory != nullptr) wrapper = m_pxFactory->FindWrapperFor(target);
  return m_pxUpdate->SaveReference(m_pxObject, id, wrapper, index);
}

template <class T>
void CGVSavingPropVisitor::SaveSingle(GVSPropertyT<T>* property) {
  unsigned id = 0;
  if (!Begin(property, id)) return;
  // Starts from the type's zero value, which is what gets saved when the read below is skipped.
  GVSPropertyAccessorT<T> accessor{T{}};
  if (property->GetFlag(GVProperty::kPreFetch) != KWTTrue)
    accessor.GetPropertyValue(property,
                              m_pxObject != nullptr ? m_pxObject->GetCoreObject() : nullptr);
  m_nResult = SaveValue(id, accessor.GetValue(), 1);
}

template <class T>
void CGVSavingPropVisitor::SaveList(GVVPropertyT<T>* property) {
  unsigned id = 0;
  if (!Begin(property, id) || property->GetFlag(GVProperty::kPreFetch) == KWTTrue) return;
  // In list order; the save calls never touch the framework property.
  int index = 0;
  for (const T& value : property->GetValueList().items()) {
    // The increment comes first because index 0 already holds the flags: three values go to 1, 2
    // and 3. If the second fails, the third is never sent and m_nResult keeps the failing code.
    m_nResult = SaveValue(id, value, ++index);
    if (m_nResult != 0) return;
  }
}

void CGVSavingPropVisitor::Visit(GVVPropertyT<long>* p) { SaveList(p); }
void CGVSavingPropVisitor::Visit(GVSPropertyT<long>* p) { SaveSingle(p); }
void CGVSavingPropVisitor::Visit(GVVPropertyT<KWTString>* p) { SaveList(p); }
void CGVSavingPropVisitor::Visit(GVSPropertyT<KWTString>* p) { SaveSingle(p); }
void CGVSavingPropVisitor::Visit(GVVPropertyT<float>* p) { SaveList(p); }
void CGVSavingPropVisitor::Visit(GVSPropertyT<float>* p) { SaveSingle(p); }
void CGVSavingPropVisitor::Visit(GVVPropertyT<double>* p) { SaveList(p); }
void CGVSavingPropVisitor::Visit(GVSPropertyT<double>* p) { SaveSingle(p); }
void CGVSavingPropVisitor::Visit(GVVPropertyT<POINT>* p) { SaveList(p); }
void CGVSavingPropVisitor::Visit(GVSPropertyT<POINT>* p) { SaveSingle(p); }
void CGVSavingPropVisitor::Visit(GVVPropertyT<RECT>* p) { SaveList(p); }
void CGVSavingPropVisitor::Visit(GVSPropertyT<RECT>* p) { SaveSingle(p); }
void CGVSavingPropVisitor::Visit(GVVPropertyT<LOGFONT>* p) { SaveList(p); }
void CGVSavingPropVisitor::Visit(GVSPropertyT<LOGFONT>* p) { SaveSingle(p); }

void CGVSavingPropVisitor::VisitType(GVSRef* property) {
  unsigned id = 0;
  if (!Begin(property, id) || property->GetFlag(GVProperty::kPreFetch) == KWTTrue) return;
  GVSRefAccessor accessor;
  // A failed read leaves just the flag record, and the result stays 0 from Begin, so it is not
  // reported as a save error.
  if (accessor.GetPropertyValue(
          property, m_pxObject != nullptr ? m_pxObject->GetCoreObject() : nullptr) != KWTTrue)
    return;
  m_nResult = SaveTarget(id, accessor.GetValue(), 1);
}

// Reads the list straight from the property, so unlike the single reference it needs no core
// object.
void CGVSavingPropVisitor::VisitType(GVVRef* property) {
  unsigned id = 0;
  if (!Begin(property, id) || property->GetFlag(GVProperty::kPreFetch) == KWTTrue) return;
  int index = 0;
  for (GVObject* target : property->GetValueList().items()) {
    m_nResult = SaveTarget(id, target, ++index);
    if (m_nResult != 0) return;
  }
}
