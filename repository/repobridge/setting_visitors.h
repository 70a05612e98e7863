#pragma once
// The setting visitors of numbers coming back from the repository: the
// flag word of a property (index 0 of its stored values) and an integer
// value (indexes 1 to n), set raw while the stored model is read back and
// as an ordinary edit otherwise.
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coretools/kwt_string.h"
#include "repobridge_export.h"
#include "repository/repobridge/value_setting.h"

// Writes the low 16 bits of a stored flag word onto the property visited
// (long, text, float, double and reference properties); the value stays,
// nothing fires and nobody is notified. Other value types keep their flags.
class REPOBRIDGE_API CGVFlagSetPropVisitor : public GVPropertyVisitorT<long>,
                                             public GVPropertyVisitorT<KWTString>,
                                             public GVPropertyVisitorT<float>,
                                             public GVPropertyVisitorT<double>,
                                             public GVRefVisitor {
 public:
  CGVFlagSetPropVisitor(GVObject* object, unsigned long flags);
  CGVFlagSetPropVisitor(const CGVFlagSetPropVisitor&) = delete;
  CGVFlagSetPropVisitor& operator=(const CGVFlagSetPropVisitor&) = delete;
  ~CGVFlagSetPropVisitor() override;

  void Visit(GVVPropertyT<long>* property) override;
  void Visit(GVSPropertyT<long>* property) override;
  void Visit(GVVPropertyT<KWTString>* property) override;
  void Visit(GVSPropertyT<KWTString>* property) override;
  void Visit(GVVPropertyT<float>* property) override;
  void Visit(GVSPropertyT<float>* property) override;
  void Visit(GVVPropertyT<double>* property) override;
  void Visit(GVSPropertyT<double>* property) override;
  void VisitType(GVVRef* property) override;
  void VisitType(GVSRef* property) override;
  using GVPropertyVisitorT<long>::Visit;

 private:
  // Mode 8: only the accessor's flag word is written onto the property.
  template <class Accessor>
  void Apply(GVProperty* property);

  GVObject* m_pxObject;
  std::uint32_t m_nFlags;
};

namespace pm::repobridge {
// Sets one value of T on a single-value property (replacing it) or a list
// property (appending it), mode 1; Cooked with property semantics and
// notification. Without an object nothing happens.
template <class T, bool Cooked>
class SettingPropVisit : public GVPropertyVisitorT<T> {
 public:
  SettingPropVisit(GVObject* object, const T& value) : m_pxObject(object), m_xValue(value) {}
  SettingPropVisit(const SettingPropVisit&) = delete;
  SettingPropVisit& operator=(const SettingPropVisit&) = delete;
  ~SettingPropVisit() override { m_pxObject = nullptr; }

  void Visit(GVVPropertyT<T>* property) override {
    AppendValue<Cooked>(property, m_pxObject, m_xValue);
  }
  void Visit(GVSPropertyT<T>* property) override {
    ReplaceValue<Cooked>(property, m_pxObject, m_xValue);
  }
  using GVPropertyVisitorT<T>::Visit;

  GVObject* GetObject() const { return m_pxObject; }
  const T& GetValue() const { return m_xValue; }

 private:
  GVObject* m_pxObject;
  T m_xValue;
};
}  // namespace pm::repobridge

template <class T>
class CGVRawSettingPropVisitorT : public pm::repobridge::SettingPropVisit<T, false> {
 public:
  CGVRawSettingPropVisitorT(GVObject* object, const T& value)
      : pm::repobridge::SettingPropVisit<T, false>(object, value) {}
};

template <class T>
class CGVCookedSettingPropVisitorT : public pm::repobridge::SettingPropVisit<T, true> {
 public:
  CGVCookedSettingPropVisitorT(GVObject* object, const T& value)
      : pm::repobridge::SettingPropVisit<T, true>(object, value) {}
};
