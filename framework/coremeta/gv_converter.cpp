#include "framework/coremeta/gv_converter.h"

#include <string>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_vproperty.h"

GVPropertyConverterRegistry* GVPropertyConverterRegistry::c_pxSingleton = nullptr;

GVPropertyConverter::~GVPropertyConverter() = default;
GVToStringConverter::~GVToStringConverter() = default;

GVPropertyConverterRegistry::~GVPropertyConverterRegistry() {
  for (auto& entry : m_xConverters)
    for (GVPropertyConverter* converter : entry.second) delete converter;
}

GVPropertyConverterRegistry* GVPropertyConverterRegistry::Instance() {
  if (c_pxSingleton == nullptr) c_pxSingleton = new GVPropertyConverterRegistry;
  return c_pxSingleton;
}

void GVPropertyConverterRegistry::Destroy() {
  delete c_pxSingleton;
  c_pxSingleton = nullptr;
}

void GVPropertyConverterRegistry::Register(GVPropertyConverter* converter) {
  if (converter == nullptr) return;
  Instance()->m_xConverters[converter->GetFromType()].push_back(converter);
}

const GVPropertyConverter* GVPropertyConverterRegistry::GetConverter_(
    std::int16_t sourceType, std::int16_t targetType) const {
  auto at = m_xConverters.find(sourceType);
  if (at == m_xConverters.end()) return nullptr;
  for (const GVPropertyConverter* converter : at->second)
    if (converter->Supports(targetType) == KWTTrue) return converter;
  return nullptr;
}

const GVPropertyConverter* GVPropertyConverterRegistry::GetConverter(std::int16_t sourceType,
                                                                     std::int16_t targetType) {
  GVPropertyConverterRegistry* registry = Instance();
  if (const GVPropertyConverter* found = registry->GetConverter_(sourceType, targetType))
    return found;
  return registry->GetConverter_(GVFactoryRegistry::Translate(sourceType, KWTFalse), targetType);
}

KWTBoolean GVFromStringConverter::Supports(std::int16_t t) const { return ToKWTBoolean(t == 91); }
KWTBoolean GVFromIntegerConverter::Supports(std::int16_t t) const { return ToKWTBoolean(t == 91); }
KWTBoolean GVFromStringListConverter::Supports(std::int16_t t) const {
  return ToKWTBoolean(t == 91);
}

KWTBoolean GVFromStringConverter::AsString(const GVProperty* property, KWTString& out) const {
  auto* typed = dynamic_cast<const GVSPropertyT<KWTString>*>(property);
  if (typed == nullptr) return KWTFalse;
  out = typed->GetValue();
  return KWTTrue;
}

KWTBoolean GVFromIntegerConverter::AsString(const GVProperty* property, KWTString& out) const {
  auto* typed = dynamic_cast<const GVSPropertyT<long>*>(property);
  if (typed == nullptr) return KWTFalse;
  out = KWTString(std::to_string(typed->GetValue()).c_str());
  return KWTTrue;
}

KWTBoolean GVFromStringListConverter::AsString(const GVProperty* property, KWTString& out) const {
  auto* typed = dynamic_cast<const GVVPropertyT<KWTString>*>(property);
  if (typed == nullptr) return KWTFalse;
  std::string text;
  bool first = true;
  const KWTSList<KWTString> values = typed->GetValues();
  for (const KWTString& value : values.items()) {
    if (!first) text += ", ";
    text += value.data();
    first = false;
  }
  out = KWTString(text.c_str());
  return KWTTrue;
}
