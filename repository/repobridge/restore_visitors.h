#pragma once
// The string restore visitors: one repository text value parsed into the
// value type of the property visited and set on it (a single value
// replaced, a list value appended). The raw visitor sets it without
// property semantics and notification (while a stored model is read back),
// the cooked visitor as an ordinary edit.
//
// Properties of other value types (long, references, ...) have no visitor
// base here and are left as they are.
#include <cmath>
#include <type_traits>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coretools/kwt_string.h"
#include "framework/proptypes/graphic_values.h"
#include "platform/core/wintypes.h"
#include "repobridge_export.h"
#include "repository/repobridge/value_setting.h"

class REPOBRIDGE_API CGVBaseStringRestorePropVisit : public GVPropertyVisitorT<KWTString>,
                                                     public GVPropertyVisitorT<float>,
                                                     public GVPropertyVisitorT<double>,
                                                     public GVPropertyVisitorT<POINT>,
                                                     public GVPropertyVisitorT<RECT>,
                                                     public GVPropertyVisitorT<LOGFONT> {
 public:
  // Neither is owned; the text is used only while the visit runs.
  CGVBaseStringRestorePropVisit(GVObject* object, const char* text);
  CGVBaseStringRestorePropVisit(const CGVBaseStringRestorePropVisit&) = delete;
  CGVBaseStringRestorePropVisit& operator=(const CGVBaseStringRestorePropVisit&) = delete;
  ~CGVBaseStringRestorePropVisit() override;

  using GVPropertyVisitorT<KWTString>::Visit;
  using GVPropertyVisitorT<float>::Visit;
  using GVPropertyVisitorT<double>::Visit;
  using GVPropertyVisitorT<POINT>::Visit;
  using GVPropertyVisitorT<RECT>::Visit;
  using GVPropertyVisitorT<LOGFONT>::Visit;

  // The text read as a value of the type; members the text does not give
  // are zero.
  float ParseFloat() const;
  double ParseDouble() const;
  POINT ParsePoint() const;
  RECT ParseRect() const;
  LOGFONT ParseLogFont() const;
  KWTString ParseString() const { return KWTString(m_pcText); }

  GVObject* GetObject() const { return m_pxObject; }
  const char* GetText() const { return m_pcText; }

 protected:
  GVObject* m_pxObject;
  const char* m_pcText;
};

namespace pm::repobridge {

// The twelve visits of both visitors; Cooked chooses the semantic
// accessors.
template <bool Cooked>
class StringRestoreVisit : public CGVBaseStringRestorePropVisit {
 public:
  using CGVBaseStringRestorePropVisit::CGVBaseStringRestorePropVisit;
  void Visit(GVVPropertyT<KWTString>* p) override { Append(p, ParseString()); }
  void Visit(GVSPropertyT<KWTString>* p) override { Replace(p, ParseString()); }
  void Visit(GVVPropertyT<float>* p) override { Append(p, ParseFloat()); }
  void Visit(GVSPropertyT<float>* p) override { Replace(p, ParseFloat()); }
  void Visit(GVVPropertyT<double>* p) override { Append(p, ParseDouble()); }
  void Visit(GVSPropertyT<double>* p) override { Replace(p, ParseDouble()); }
  void Visit(GVVPropertyT<POINT>* p) override { Append(p, ParsePoint()); }
  void Visit(GVSPropertyT<POINT>* p) override { Replace(p, ParsePoint()); }
  void Visit(GVVPropertyT<RECT>* p) override { Append(p, ParseRect()); }
  void Visit(GVSPropertyT<RECT>* p) override { Replace(p, ParseRect()); }
  void Visit(GVVPropertyT<LOGFONT>* p) override { Append(p, ParseLogFont()); }
  using GVVisitor::Visit;
  void Visit(GVSPropertyT<LOGFONT>* p) override { Replace(p, ParseLogFont()); }

 private:
  template <class T>
  void Replace(GVSPropertyT<T>* property, const T& value) {
    if (property == nullptr) return;
    ReplaceValue<Cooked>(property, m_pxObject, value,
                         GVPropertyAccessor::kAdd | ForceBits(*property, value));
  }
  template <class T>
  void Append(GVVPropertyT<T>* property, const T& value) {
    AppendValue<Cooked>(property, m_pxObject, value);
  }
  // The accessor skips a value equal to the one held; -0.0 equals 0.0 but
  // is another value, which must come back as it was stored.
  template <class T>
  static long ForceBits(const GVSPropertyT<T>& property, const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
      const T held = property.GetValue();
      if (property.GetFlag(GVProperty::kNulled) != KWTTrue && held == value &&
          std::signbit(held) != std::signbit(value))
        return GVPropertyAccessor::kForce;
    }
    return 0;
  }
};

}  // namespace pm::repobridge

class REPOBRIDGE_API CGVRawStringRestorePropVisit
    : public pm::repobridge::StringRestoreVisit<false> {
 public:
  CGVRawStringRestorePropVisit(GVObject* object, const char* text)
      : StringRestoreVisit<false>(object, text) {}
  ~CGVRawStringRestorePropVisit() override;
};

class REPOBRIDGE_API CGVCookedStringRestorePropVisit
    : public pm::repobridge::StringRestoreVisit<true> {
 public:
  CGVCookedStringRestorePropVisit(GVObject* object, const char* text)
      : StringRestoreVisit<true>(object, text) {}
  ~CGVCookedStringRestorePropVisit() override;
};
