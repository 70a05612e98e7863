// Arbitrary stored value texts through the repository bridge's string
// restore visitors, for every value type the repository keeps as text
// (text, float, double, point, rectangle, logical font; single values and
// lists), raw and cooked. Checks: no crash, no read or write past a field
// (the sanitizers watch the 32-byte face name), and the value set is well
// formed: a face name ends inside its field, a text is the input up to its
// first zero byte.
//
// Input: byte 0 picks the type (low three bits, modulo 6), bit 3 a list,
// bit 4 the cooked visitor; the rest, cut at its first zero byte, is the
// text.
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/zenthra.h"
#include "framework/proptypes/graphic_values.h"
#include "repository/repobridge/restore_visitors.h"

namespace {

constexpr std::int16_t kListBase = 1200;
// Single-value types, then the list type of each (by index).
constexpr std::int16_t kSingles[] = {91, 85, 1036, ZQProperty::kGraphicPoint, 978, 403};
constexpr std::int16_t kLists[] = {
    92, 86, kListBase + 0, ZQProperty::kGraphicPointList, kListBase + 1, kListBase + 2};

// The graphic types register themselves when their library is loaded.
void Register() {
  Zenthra::Initialize();
  new GVPropertyFactoryT<GVVPropertyT<double>>(kListBase + 0, "DoubleList", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVVPropertyT<RECT>>(kListBase + 1, "RectList", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVVPropertyT<LOGFONT>>(kListBase + 2, "FontList", KWTTrue, KWTFalse, 1);
}

void CheckFont(const LOGFONT& font) {
  if (std::memchr(font.lfFaceName, 0, LF_FACESIZE) == nullptr) __builtin_trap();
}

void Check(GVObject* object, std::int16_t type, const std::string& text) {
  const GVProperty* p = object->FindProperty(type, KWTTrue);
  if (p == nullptr) __builtin_trap();
  if (auto* s = dynamic_cast<const GVSPropertyT<KWTString>*>(p)) {
    if (std::string(s->GetValue().data()) != text) __builtin_trap();
  } else if (auto* f = dynamic_cast<const GVSPropertyT<LOGFONT>*>(p)) {
    CheckFont(f->GetValue());
  } else if (auto* fl = dynamic_cast<const GVVPropertyT<LOGFONT>*>(p)) {
    for (const LOGFONT& font : const_cast<GVVPropertyT<LOGFONT>*>(fl)->GetValueList().items())
      CheckFont(font);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const bool started = (Register(), true);
  (void)started;
  const unsigned pick = (data[0] & 0x7) % 6;
  const bool list = (data[0] & 0x8) != 0;
  const bool cooked = (data[0] & 0x10) != 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  text.resize(std::strlen(text.c_str()));
  const std::int16_t type = list ? kLists[pick] : kSingles[pick];

  auto* object = dynamic_cast<GVObject*>(
      GVFactoryRegistry::CreateItem(GVGenericObject::kType, nullptr, nullptr, nullptr));
  if (object == nullptr) return 0;
  // Twice, so that a list gets a second value and a single one its equal.
  for (int round = 0; round < 2; ++round) {
    if (cooked) {
      CGVCookedStringRestorePropVisit visitor(object, text.c_str());
      object->CreateAndVisitProperty(type, &visitor);
    } else {
      CGVRawStringRestorePropVisit visitor(object, text.c_str());
      object->CreateAndVisitProperty(type, &visitor);
    }
  }
  Check(object, type, text);
  object->Expunge(KWTTrue);
  return 0;
}
