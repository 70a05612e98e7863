/*
 * Fills the framework's registries at start-up and deletes them at shutdown. Initialize registers
 * object types, value types, aliases, converters and usages in that order, so the codes that
 * aliases and usages refer to are registered before them. The registrations are plain code tables
 * and constructor calls; the results live in the registries, and the only state kept here is the
 * initialised flag. Terminate deletes the registries and leaves the flag set.
 */
#include "framework/coremeta/zenthra.h"

#include <cstdint>

#include "framework/coremeta/gv_addin_hook.h"
#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/gv_name_space.h"
#include "framework/coremeta/gv_notification.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coretools/kwt_string.h"

namespace {

// Set by Initialize and cleared only by ClearZenthraForTests.
bool g_initialized = false;

constexpr KWTBoolean T = KWTTrue;
constexpr KWTBoolean F = KWTFalse;
constexpr std::int32_t kPoolCount = 10;
// Given to each object type registered directly below; GVMetaInfo::GetObjectTypes can select types
// by this value.
constexpr unsigned long kMetaFlags = 5;

// The usage table: the number of entries, then per object type its code,
// its entry count and that many (property type, clip reference) pairs; a
// zero object type ends it. The walk does not use the leading count.
constexpr std::int16_t kUsages[] = {8,                                        //
                                    1,   2, 1165, 0, 132, 0,                  // AbstractObject
                                    301, 4, 304,  0, 303, 0, 307, 0, 583, 0,  // NameSpace
                                    302, 2, 305,  0, 306, 0,                  // StringInfo
                                    0};

// Property is the class that holds the value, and the code is the number by which aliases and
// lookups name the type.
template <class Property>
void RegisterValueType(std::int16_t code, const char* name) {
  // The pointer is not kept: constructing the factory is what registers it.
  new GVPropertyFactoryT<Property>(code, KWTString(name), T, F, kPoolCount);
}

void RegisterObjectTypes() {
  GVMetaInfo::SetFlags(GVNameSpace::kType, kMetaFlags);
  // The 1 after the name is the supertype, the code of the abstract root.
  new GVFactoryT<GVNameSpace, GVObject>(GVNameSpace::kType, KWTString("NameSpace"), 1, 0, F, F);
  GVMetaInfo::SetFlags(GVStringInfo::kType, kMetaFlags);
  new GVFactoryT<GVStringInfo, GVObject>(GVStringInfo::kType, KWTString("StringInfo"), 1, 0, F, F);
  GVMetaInfo::SetFlags(GVGenericObject::kType, kMetaFlags);
  new GVObjectFactoryT<GVGenericObject, GVObject>(
      GVGenericObject::kType, KWTString("GenericObject"), 1, 0, kPoolCount, 0, F, F);
  // The add-in hook registers its own type, the fourth below the root.
  GVAddInHook::RegisterType();
  // The root comes after the four types that already name it.
  GVFactoryRegistry::RegisterAbstractObject(GVObject::kType, KWTString("AbstractObject"), 0);
}

// The codes are fixed numbers that other tables repeat: the aliases below name 87 to 91 as their
// value types. Changing one here means changing each alias that uses it.
void RegisterValueTypes() {
  RegisterValueType<GVSPropertyT<double>>(1036, "Double");
  RegisterValueType<GVSPropertyT<float>>(85, "Float");
  RegisterValueType<GVVPropertyT<float>>(86, "FloatList");
  RegisterValueType<GVSPropertyT<long>>(87, "Integer");
  RegisterValueType<GVVPropertyT<long>>(88, "IntegerList");
  RegisterValueType<GVSRef>(89, "Reference");
  RegisterValueType<GVVRef>(90, "ReferenceList");
  RegisterValueType<GVSPropertyT<KWTString>>(91, "String");
  RegisterValueType<GVVPropertyT<KWTString>>(92, "StringList");
  RegisterValueType<GVSPropertyT<PtUCObjectId>>(93, "OriginId");
  RegisterValueType<GVSPropertyT<tgt_target*>>(248, "TargetReference");
}

void RegisterAliases() {
  // A row gives the alias code, its name and the value type it stands for, then four options
  // passed on in this order. Row 132, for instance, makes "Id" an integer, since 87 is the integer
  // type.
  struct Alias {
    std::int16_t code;
    const char* name;
    std::int16_t valueType;
    KWTBoolean f1, f2, f3, f4;
  };
  static const Alias aliases[] = {
      {583, "AncestorNameSpace", 89, T, F, F, F},
      {582, "CloneId", 87, T, F, F, F},
      {132, "Id", 87, F, F, F, F},
      {133, "IdSpace", 89, T, F, F, F},
      {147, "Name", 91, T, F, F, T},
      {307, "NameSpaces", 90, F, F, F, T},
      {152, "Parent", 89, T, F, F, F},
      {306, "StringInfoCount", 87, F, F, F, F},
      {303, "StringInfoList", 90, F, F, F, T},
      {305, "StringInfoObject", 89, F, F, F, F},
      {1165, "TypeCode", 87, T, F, F, F},
      {304, "ValidTypeList", 88, T, F, F, F},
  };
  for (const Alias& a : aliases)
    GVFactoryRegistry::RegisterAliasProperty(a.code, KWTString(a.name), a.valueType, a.f1, a.f2,
                                             a.f3, a.f4);
}

void RegisterUsages() {
  // Steps over the leading count to the first object type.
  const std::int16_t* at = kUsages + 1;
  while (*at != 0) {
    const std::int16_t objectType = at[0];
    const long count = at[1];
    // The count is in pairs, not numbers, and at + 2 is the first pair.
    GVFactoryRegistry::AddPropertyUsages(objectType, at + 2, count);
    // Two header numbers plus two per pair. From index 1, type 1 with 2 pairs steps 6 to index 7,
    // type 301 with 4 pairs steps 10 to 17, and type 302 with 2 pairs steps 6 to 23, the closing
    // zero. A count that disagrees with its row would make the walk read a pair as a header.
    at += 2 + 2 * count;
  }
}

}  // namespace

void Zenthra::Initialize() {
  if (g_initialized) return;
  RegisterObjectTypes();
  RegisterValueTypes();
  RegisterAliases();
  GVPropertyConverterRegistry::Register(new GVFromStringConverter);
  GVPropertyConverterRegistry::Register(new GVFromIntegerConverter);
  GVPropertyConverterRegistry::Register(new GVFromStringListConverter);
  RegisterUsages();
  // Set last, so if a registration throws, the flag stays clear and the next call starts again
  // from the first step.
  g_initialized = true;
}

void Zenthra::Terminate() {
  // Every instance pointer is cleared with its object, so that a later
  // call finds no registry instead of a deleted one.
  delete GVFactoryRegistry::GetInstance();
  GVFactoryRegistry::c_pxSingleton = nullptr;
  GVFactoryRegistry::c_pxImplementation = nullptr;
  delete GVObjectSemReg::GetInstance();
  delete GVPropertySemanticRegistry::c_pxSingleton;
  GVPropertySemanticRegistry::c_pxSingleton = nullptr;
  delete GVNotificationDirectory::c_pxSingleton;
  GVNotificationDirectory::c_pxSingleton = nullptr;
  GVPropertyConverterRegistry::Destroy();
  delete GVMetaInfo::c_pxSingleton;
  GVMetaInfo::c_pxSingleton = nullptr;
  // The id space is reset rather than deleted, after the registries have gone.
  GVObject::GetIdSpace()->Reset();
}

double Zenthra::GetVersion() { return 1.0; }

// Clears the flag alone and touches no registry; the next Initialize then runs every registration
// again.
void pm::coremeta::ClearZenthraForTests() { g_initialized = false; }
