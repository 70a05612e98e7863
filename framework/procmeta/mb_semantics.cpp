/*
 * Holds the semantic objects of the process classes and the table that ties them to class type
 * codes. A class's factory constructor calls RegisterClassLevel, which finds the row by code and
 * passes its entries to the object semantic, property semantic and notification registries in that
 * order. The registries receive pointers to the static objects defined here, not new objects. A
 * semantic therefore serves all objects of its class level and gets the object concerned as an
 * argument of Fire.
 */
#include "framework/procmeta/mb_semantics.h"

#include "framework/coremeta/gv_notification.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_class_semantics.h"

namespace {

using pm::pmeta::ClassLevel;
using pm::pmeta::PendingObjectSem;
using pm::pmeta::PendingPropertySem;

constexpr unsigned long kPostCreation = GVObjectSem::kPostCreation;
constexpr unsigned long kPreDestruction = GVObjectSem::kPreDestruction;
// The modes are bits, so a semantic that wants both firings passes their union to
// PendingObjectSem.
constexpr unsigned long kBoth = kPostCreation | kPreDestruction;

// The semantics local to their classes.
class MBBoxOS : public PendingObjectSem {
 public:
  // Asks for both firings; BoxSemantic receives the mode and has to tell them apart itself.
  MBBoxOS() : PendingObjectSem(kBoth) {}
  result Fire(mode m, GVObject* o, GVObjectSemContext* c) override {
    return pm::pmeta::BoxSemantic(m, o, c);
  }
};
class MBExternalOS : public PendingObjectSem {
 public:
  // Asks for destruction alone, so creation work for externals cannot be added to ExternalSemantic
  // without widening this mask.
  MBExternalOS() : PendingObjectSem(kPreDestruction) {}
  result Fire(mode m, GVObject* o, GVObjectSemContext* c) override {
    return pm::pmeta::ExternalSemantic(m, o, c);
  }
};
class MBTunnelOS : public PendingObjectSem {
 public:
  MBTunnelOS() : PendingObjectSem(kPreDestruction) {}
  result Fire(mode m, GVObject* o, GVObjectSemContext* c) override {
    return pm::pmeta::TunnelSemantic(m, o, c);
  }
};
class MBOrgChartRowOS : public PendingObjectSem {
 public:
  // The mask and OrgChartRowSemantic belong together: a mode handled there but not named here is
  // not among the declared interests.
  MBOrgChartRowOS() : PendingObjectSem(kBoth) {}
  result Fire(mode m, GVObject* o, GVObjectSemContext* c) override {
    return pm::pmeta::OrgChartRowSemantic(m, o, c);
  }
};
class MBOrgChartBoxOS : public PendingObjectSem {
 public:
  MBOrgChartBoxOS() : PendingObjectSem(kBoth) {}
  result Fire(mode m, GVObject* o, GVObjectSemContext* c) override {
    return pm::pmeta::OrgChartBoxSemantic(m, o, c);
  }
};

// One static object per registration; they live as long as the library.
MBBaseObjectOS g_baseObjectOS;
MBAbstractDiagramOS g_abstractDiagramOS;
MBAbstractActivityOS g_abstractActivityOS;
MBAbstractExternalOS g_abstractExternalOS;
// Works with g_nextExternalNumberPS below. This one sits on number property 862 of class 983 and
// names counter 887; the other sits on counter 887 of the model and names class 983 with property
// 862. Codes changed in one must be changed in the other.
MBSeqWithNextPS g_externalNumberPS(983, 887);
MBAbstractLinkableOS g_abstractLinkableOS;
MBActivityCostOS g_activityCostOS;
MBArrowOS g_arrowOS;
MBArrowLinkOS g_arrowLinkOS;
MBArrowNameScopeOS g_arrowNameScopeOS;
MBAssociationOS g_associationOS;
MBBoxOS g_boxOS;
MBColorOS g_colorOS;
// The sequence semantic takes no parameters, yet each of the four sequence properties has an
// object of its own.
MBSimpleSequencePS g_colorSequencePS;
MBCostCenterOS g_costCenterOS;
MBSimpleSequencePS g_costCenterSequencePS;
MBCRUDOS g_crudOS;
MBDatastoreOS g_datastoreOS;
MBDiagramOS g_diagramOS;
MBDecompositionOfPS g_decompositionOfPS;
MBTevroAttributeOS g_tevroAttributeOS;
MBTevroEntityOS g_tevroEntityOS;
MBExternalOS g_externalOS;
MBFontOS g_fontOS;
MBIDEFActivityOS g_idefActivityOS;
MBIRUNOS g_irunOS;
MBModelOS g_modelOS;
MBModel_NamePS g_modelNamePS;
MBModelNextBoxNumberPS g_modelNextBoxNumberPS;
MBNextAvailableIdPS g_nextExternalNumberPS(983, 862);
MBNextAvailableIdPS g_nextJunctionNumberPS(1034, 1055);
// Counter 886 of the model covers class 999 by property 828. Row 999 registers no property
// semantic in return, unlike the externals and junctions.
MBNextAvailableIdPS g_nextDatastoreNumberPS(999, 828);
MBNodeTreeOS g_nodeTreeOS;
MBTextBlockOS g_textBlockOS;
MBTunnelOS g_tunnelOS;
MBUDPCategoryOS g_udpCategoryOS;
MBUDPDefinitionOS g_udpDefinitionOS;
MBSimpleSequencePS g_udpDefinitionSequencePS;
MBDefinedByRefPS g_definedByRefPS;
MBUDPValueOS g_udpValueOS;
// A single object serves four properties of row 1018: 867, 830, 948 and 872.
MBUDPValuePS g_udpValuePS;
MBSimpleSequencePS g_udpValueSequencePS;
MBJunctionBoxOS g_junctionBoxOS;
// The junction counterpart of the external pair: number property 1055 of class 1034 names counter
// 888, and g_nextJunctionNumberPS on 888 names 1034 and 1055.
MBSeqWithNextPS g_junctionNumberPS(1034, 888);
MBPaletteOS g_paletteOS;
MBOrgChartRowOS g_orgChartRowOS;
MBOrgChartBoxOS g_orgChartBoxOS;
MBPageRulerOS g_pageRulerOS;
MBBitmapOS g_bitmapOS;
MBRoleTypeOS g_roleTypeOS;
MBRoleOS g_roleOS;
MBResourceOS g_resourceOS;
MBRRGAssociationOS g_rrgAssociationOS;
MBTVModelOS g_tvModelOS;

// What each class level registers: its object semantic and its property
// semantics by property code, in registration order.
const ClassLevel kClassLevels[] = {
    {987, &g_baseObjectOS, 0, {}},
    {988, nullptr, 0, {}},
    {981, &g_abstractDiagramOS, 0, {}},
    {985, nullptr, 0, {}},
    {979, &g_abstractActivityOS, 0, {}},
    {983, &g_abstractExternalOS, 1, {{862, &g_externalNumberPS}}},
    {986, nullptr, 0, {}},
    {982, nullptr, 0, {}},
    {984, &g_abstractLinkableOS, 0, {}},
    {980, nullptr, 0, {}},
    {989, &g_activityCostOS, 0, {}},
    {990, &g_arrowOS, 0, {}},
    {991, &g_arrowLinkOS, 0, {}},
    {992, &g_arrowNameScopeOS, 0, {}},
    {993, &g_associationOS, 0, {}},
    {994, nullptr, 0, {}},
    {995, &g_boxOS, 0, {}},
    {996, &g_colorOS, 1, {{926, &g_colorSequencePS}}},
    {997, &g_costCenterOS, 1, {{926, &g_costCenterSequencePS}}},
    {998, &g_crudOS, 0, {}},
    {999, &g_datastoreOS, 0, {}},
    {1000, &g_diagramOS, 1, {{834, &g_decompositionOfPS}}},
    {1001, &g_tevroAttributeOS, 0, {}},
    {1002, &g_tevroEntityOS, 0, {}},
    {1003, &g_externalOS, 0, {}},
    {1004, &g_fontOS, 0, {}},
    {1005, &g_idefActivityOS, 0, {}},
    {1006, &g_irunOS, 0, {}},
    {1007,
     &g_modelOS,
     5,
     {{147, &g_modelNamePS},
      {885, &g_modelNextBoxNumberPS},
      {887, &g_nextExternalNumberPS},
      {888, &g_nextJunctionNumberPS},
      {886, &g_nextDatastoreNumberPS}}},
    {1008, nullptr, 0, {}},
    {1009, &g_nodeTreeOS, 0, {}},
    {1010, nullptr, 0, {}},
    {1011, &g_textBlockOS, 0, {}},
    {1012, &g_tunnelOS, 0, {}},
    {1013, &g_udpCategoryOS, 0, {}},
    {1014, &g_udpDefinitionOS, 1, {{926, &g_udpDefinitionSequencePS}}},
    {1015, nullptr, 1, {{971, &g_definedByRefPS}}},
    {1018,
     &g_udpValueOS,
     5,
     {{867, &g_udpValuePS},
      {830, &g_udpValuePS},
      {948, &g_udpValuePS},
      {872, &g_udpValuePS},
      {927, &g_udpValueSequencePS}}},
    {1034, &g_junctionBoxOS, 1, {{1055, &g_junctionNumberPS}}},
    {1062, &g_paletteOS, 0, {}},
    {1211, &g_orgChartRowOS, 0, {}},
    {1212, &g_orgChartBoxOS, 0, {}},
    {1213, &g_pageRulerOS, 0, {}},
    {1214, &g_bitmapOS, 0, {}},
    {1215, &g_roleTypeOS, 0, {}},
    {1216, &g_roleOS, 0, {}},
    {1217, &g_resourceOS, 0, {}},
    {1218, &g_rrgAssociationOS, 0, {}},
    {1301, &g_tvModelOS, 0, {}},
};

}  // namespace

namespace pm::pmeta {

// The default for a semantic that does not override Fire: 0 lets the firing go on and the object
// is left untouched.
GVObjectSem::result PendingObjectSem::Fire(mode, GVObject*, GVObjectSemContext*) { return 0; }

GVPropertySemantic::result PendingPropertySem::Fire(mode, GVObject*, GVProperty*,
                                                    GVPropertySemanticContext*) {
  return 0;
}

// A linear search, so rows need no sorting, and the first row would win if a code stood twice. The
// result points into the static table and must not be freed.
const ClassLevel* FindClassLevel(std::int16_t type) {
  for (const ClassLevel& level : kClassLevels)
    if (level.type == type) return &level;
  return nullptr;
}

void RegisterClassLevel(std::int16_t type, GVFactoryContext* context) {
  const ClassLevel* level = FindClassLevel(type);
  // A code without a row registers nothing, not even the null notification entry.
  if (level == nullptr) return;
  // Called even when the row's object semantic is null, as in rows 988 and 1008, so the registry
  // hears of these levels too.
  GVObjectSemReg::Register(type, context, level->objectSemantic, KWTTrue);
  // A level without property semantics still makes one entry, with property 0 and a null semantic;
  // the loop below then runs zero times.
  if (level->propertyCount == 0)
    GVPropertySemanticRegistry::Register(type, context, 0, nullptr, KWTTrue, KWTFalse);
  // Follows row order: for 1007 the properties are 147, 885, 887, 888 and 886. Rows 1007 and 1018
  // fill all five slots, so a sixth property needs a larger kMaxProperties. A propertyCount above
  // the number of entries written would register zeroed slots as property 0 with a null semantic.
  for (int i = 0; i < level->propertyCount; ++i)
    GVPropertySemanticRegistry::Register(type, context, level->properties[i].property,
                                         level->properties[i].semantic, KWTTrue, KWTFalse);
  // No level in the table supplies a notification; the null entry is made once per call, however
  // many properties the row has.
  GVNotificationDirectory::Register(type, context, 0, nullptr, KWTTrue);
}

}  // namespace pm::pmeta
