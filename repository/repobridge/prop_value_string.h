#pragma once
// CGVPropValStringVisitor: the display text of a framework property's value,
// as the change descriptions of a review show it. One formatter per value
// type writes into the one stream the visitor holds: numbers in decimal,
// reals in the stream's six-digit general form, texts as they are,
// palettes, fonts, rectangles and points in their text forms; each value of
// a list is followed by one blank. A reference shows its target's type name
// and " (n) " for a stored object (n: the number of its origin id) or
// "(New) " for one not stored yet. Other value types write nothing.
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coretools/kwt_string.h"
#include "framework/proptypes/graphic_values.h"
#include "framework/proptypes/log_palette.h"
#include "repobridge_export.h"

class REPOBRIDGE_API CGVPropFormatterMixin {
 public:
  virtual std::ostream& GetStream() = 0;

 protected:
  ~CGVPropFormatterMixin() = default;
};

namespace pm::repobridge {
// The text of one value.
REPOBRIDGE_API void WriteValueText(std::ostream& out, long value);
REPOBRIDGE_API void WriteValueText(std::ostream& out, float value);
REPOBRIDGE_API void WriteValueText(std::ostream& out, double value);
REPOBRIDGE_API void WriteValueText(std::ostream& out, const KWTString& value);
REPOBRIDGE_API void WriteValueText(std::ostream& out, const CGVLogPalette& value);
REPOBRIDGE_API void WriteValueText(std::ostream& out, const LOGFONT& value);
REPOBRIDGE_API void WriteValueText(std::ostream& out, const RECT& value);
REPOBRIDGE_API void WriteValueText(std::ostream& out, const POINT& value);
}  // namespace pm::repobridge

// Writes a single value, or every value of a list followed by a blank, and
// then the end-of-text zero.
template <class T>
class CGVPropFormatterT : public GVPropertyVisitorT<T>, public virtual CGVPropFormatterMixin {
 public:
  void Visit(GVVPropertyT<T>* property) override {
    if (property == nullptr) return;
    std::ostream& out = GetStream();
    KWTSListIter<T> walk(property->GetValueList());
    while (++walk == KWTTrue) {
      pm::repobridge::WriteValueText(out, walk.key());
      out << ' ';
    }
    out << '\0';
  }
  void Visit(GVSPropertyT<T>* property) override {
    if (property == nullptr) return;
    std::ostream& out = GetStream();
    pm::repobridge::WriteValueText(out, property->GetValue());
    out << '\0';
  }
  using GVPropertyVisitorT<T>::Visit;
};

class REPOBRIDGE_API CGVPropValStringVisitor : public CGVPropFormatterT<long>,
                                               public CGVPropFormatterT<float>,
                                               public CGVPropFormatterT<double>,
                                               public CGVPropFormatterT<KWTString>,
                                               public CGVPropFormatterT<CGVLogPalette>,
                                               public CGVPropFormatterT<LOGFONT>,
                                               public CGVPropFormatterT<RECT>,
                                               public CGVPropFormatterT<POINT>,
                                               public GVRefVisitor {
 public:
  CGVPropValStringVisitor() = default;
  CGVPropValStringVisitor(const CGVPropValStringVisitor&) = delete;
  CGVPropValStringVisitor& operator=(const CGVPropValStringVisitor&) = delete;
  ~CGVPropValStringVisitor() override;

  std::ostream& GetStream() override { return m_xStream; }
  // What was written, up to the first end-of-text zero.
  KWTString GetText();

  // The target's text, or one blank without target.
  void VisitType(GVSRef* reference) override;
  // Each target's text in list order.
  void VisitType(GVVRef* reference) override;

  using CGVPropFormatterT<long>::Visit;
  using CGVPropFormatterT<float>::Visit;
  using CGVPropFormatterT<double>::Visit;
  using CGVPropFormatterT<KWTString>::Visit;
  using CGVPropFormatterT<CGVLogPalette>::Visit;
  using CGVPropFormatterT<LOGFONT>::Visit;
  using CGVPropFormatterT<RECT>::Visit;
  using CGVPropFormatterT<POINT>::Visit;

 private:
  void WriteTarget(GVObject* target);

  std::ostringstream m_xStream;
};

namespace pm::repobridge {
// The display text of the object's property of the type ("" when it has
// none or its value type has no formatter).
REPOBRIDGE_API KWTString PropertyValueText(GVObject* object, std::int16_t type);
}  // namespace pm::repobridge
