#pragma once
// The process meta-model's registration tables as data: concrete and
// abstract object types, alias property types and property usages, each in
// the order the registration walks them.
#include <cstddef>
#include <cstdint>

#include "procmeta_export.h"

#include "procdata/objectapi/zq_property_ids.h"

namespace pm::pmeta {

constexpr std::int32_t kObjectPoolCount = 0;
constexpr std::int32_t kRectPoolCount = 10;
constexpr std::int16_t kModelType = 1007;
constexpr std::int16_t kRootType = 1;
constexpr unsigned long kObjectTypeMetaFlags = 1;

struct ConcreteType {
  std::int16_t code;
  const char* name;
  std::int16_t supertype;
  std::int16_t ownerType;
  // Builds the type's factory, which registers the type.
  void (*makeFactory)(const ConcreteType& type);
};

struct AbstractType {
  std::int16_t code;
  const char* name;
  std::int16_t supertype;
};

struct AliasProperty {
  std::int16_t code;
  const char* name;
  std::int16_t valueType;
};

PROCMETA_API extern const ConcreteType kConcreteTypes[];
PROCMETA_API extern const std::size_t kConcreteTypeCount;
PROCMETA_API extern const AbstractType kAbstractTypes[];
PROCMETA_API extern const std::size_t kAbstractTypeCount;
PROCMETA_API extern const AliasProperty kAliasProperties[];
PROCMETA_API extern const std::size_t kAliasPropertyCount;
PROCMETA_API extern const std::int16_t kPropertyUsages[];

}  // namespace pm::pmeta
