/*
 * Fills the framework's registries with the process meta-model by walking the constant tables
 * once, in a fixed order: concrete types, abstract types, the rectangle property, alias
 * properties, property usages. The order matters within the property part, because alias rows name
 * the rectangle type as their value type and the usage records name alias codes. Types refer to
 * one another by numeric code, so a row can name a supertype that is registered later in the same
 * pass. One static flag records a finished pass and turns later calls into no-ops; the test reset
 * clears it together with the framework's own state.
 */
#include "framework/procmeta/procmeta.h"

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/gv_object.h"
#include "framework/procmeta/procmeta_tables.h"
#include "framework/proptypes/graphic_values.h"
#include "framework/proptypes/proptypes_app.h"

// True only after a complete pass: Initialize sets it as its last step, and ClearProcmetaForTests
// is the one place that clears it again.
KWTBoolean procmeta::m_bInitialize = KWTFalse;

// Clears the flag and nothing else. Registered types stay where they are, so on its own this makes
// the next Initialize build a second set of factories for the same codes; ResetForTests pairs it
// with the framework's reset for that reason.
void ClearProcmetaForTests() { procmeta::m_bInitialize = KWTFalse; }

void procmeta::Initialize() {
  using namespace pm::pmeta;
  // Makes repeated calls harmless. Without this return a second call would construct another
  // factory for every concrete type and add the owner types and usages again.
  if (m_bInitialize == KWTTrue) return;
  // A factory constructor that throws leaves the flag false: the exception
  // goes to the caller, and nothing registered so far is taken back.
  for (std::size_t i = 0; i < kConcreteTypeCount; ++i) {
    const ConcreteType& type = kConcreteTypes[i];
    GVMetaInfo::SetFlags(type.code, kObjectTypeMetaFlags);
    type.makeFactory(type);
    // Lets the root type own the object in addition to the owner named in its row: a box (995) has
    // 1000 from its row and gets 1 here. The model is left out because its row already names 1 as
    // its owner type.
    if (type.code != kModelType) GVFactoryRegistry::AddOwnerType(type.code, kRootType);
  }
  // Abstract types have no class to instantiate, so they are registered by code, name and
  // supertype without a factory. The concrete rows above have already named these codes as
  // supertypes, for instance 995 names 984.
  for (std::size_t i = 0; i < kAbstractTypeCount; ++i)
    GVFactoryRegistry::RegisterAbstractObject(
        kAbstractTypes[i].code, KWTString(kAbstractTypes[i].name), kAbstractTypes[i].supertype);
  // Has to come before the alias loop: the rows 953 and 1102 use this type, 818, as their value
  // type. As with the object factories, constructing the object is what registers it, so the
  // pointer is not kept.
  new GVPropertyFactoryT<GVSPropertyT<RECT>>(ZQProperty::kConcreteRect, KWTString("XVConcreteRect"),
                                             KWTTrue, KWTFalse, kRectPoolCount);
  // The four flags are the same for all alias rows, which is why the table has no columns for
  // them.
  for (std::size_t i = 0; i < kAliasPropertyCount; ++i)
    GVFactoryRegistry::RegisterAliasProperty(
        kAliasProperties[i].code, KWTString(kAliasProperties[i].name),
        kAliasProperties[i].valueType, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
  // Each record is a type code, a count n and n pairs, so the next one starts 2 + 2n values on.
  // The record of 980 has n = 2 and takes 6 values, which leads to 981. The end mark is tested
  // only in the code position, so the zeros inside the pairs do not stop the walk. A count that
  // disagrees with its pairs would make the loop read a property code as a type code.
  for (const std::int16_t* at = kPropertyUsages; *at != 0; at += 2 + 2 * at[1])
    GVFactoryRegistry::AddPropertyUsages(at[0], at + 2, at[1]);
  m_bInitialize = KWTTrue;
}

void procmeta::Terminate() {}

double procmeta::GetVersion() { return 1.0; }

// Both steps are needed. With the framework reset but the flag still true, the next Initialize
// would return at once and leave the registries without the process types.
void pm::pmeta::ResetForTests() {
  pm::proptypes::ResetForTests();
  ClearProcmetaForTests();
}
