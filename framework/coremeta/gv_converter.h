#pragma once
// Converters of property values to other value types, registered per
// source type; the framework's three write a value as text (type 91).
#include <cstdint>
#include <map>
#include <vector>

#include "coremeta_export.h"
#include "framework/coremeta/gv_property.h"
#include "procdata/objectapi/zq_property_ids.h"

class COREMETA_API GVPropertyConverter {
 public:
  explicit GVPropertyConverter(std::int16_t fromType) : m_nFromType(fromType) {}
  virtual ~GVPropertyConverter();
  virtual KWTBoolean Supports(std::int16_t targetType) const = 0;
  std::int16_t GetFromType() const { return m_nFromType; }

 private:
  std::int16_t m_nFromType;
};

class COREMETA_API GVToStringConverter {
 public:
  virtual ~GVToStringConverter();
  // False, leaving out as it was, for a property of another class.
  virtual KWTBoolean AsString(const GVProperty* property, KWTString& out) const = 0;
};

// The converters by source type, in registration order; owns them.
class COREMETA_API GVPropertyConverterRegistry {
 public:
  static void Register(GVPropertyConverter* converter);
  // The first that supports the target, for the source type or else for
  // the value type it translates to; null when none.
  static const GVPropertyConverter* GetConverter(std::int16_t sourceType, std::int16_t targetType);
  // Deletes the registry and every converter in it.
  static void Destroy();

 private:
  GVPropertyConverterRegistry() = default;
  ~GVPropertyConverterRegistry();
  static GVPropertyConverterRegistry* Instance();
  const GVPropertyConverter* GetConverter_(std::int16_t sourceType, std::int16_t targetType) const;

  static GVPropertyConverterRegistry* c_pxSingleton;
  std::map<std::int16_t, std::vector<GVPropertyConverter*>> m_xConverters;
};

class COREMETA_API GVFromStringConverter : public GVPropertyConverter, public GVToStringConverter {
 public:
  GVFromStringConverter() : GVPropertyConverter(91) {}
  KWTBoolean Supports(std::int16_t targetType) const override;
  KWTBoolean AsString(const GVProperty* property, KWTString& out) const override;
};

class COREMETA_API GVFromIntegerConverter : public GVPropertyConverter, public GVToStringConverter {
 public:
  GVFromIntegerConverter() : GVPropertyConverter(87) {}
  KWTBoolean Supports(std::int16_t targetType) const override;
  KWTBoolean AsString(const GVProperty* property, KWTString& out) const override;
};

class COREMETA_API GVFromStringListConverter : public GVPropertyConverter,
                                               public GVToStringConverter {
 public:
  GVFromStringListConverter() : GVPropertyConverter(92) {}
  KWTBoolean Supports(std::int16_t targetType) const override;
  KWTBoolean AsString(const GVProperty* property, KWTString& out) const override;
};
