/*
 * Makes the bridge's objects and visitors with plain new and holds the switch that decides who
 * makes them. Callers fetch a host from CurrentBridgeClassHost or CurrentSettingVisitorHost and
 * call through its interface, so a host that a setter puts in answers from the next lookup on. The
 * two host pointers are shared by all callers. They start at the built-in objects and the setters
 * never store null, which is why the getters dereference them without a check.
 */
#include "repository/repobridge/bridge_calls.h"

#include <cstdint>

#include "framework/coretools/kwt_cast.h"
#include "repository/repobridge/bridge_plugin.h"
#include "repository/repobridge/bridge_property.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/ref_visitors.h"
#include "repository/repobridge/restore_visitors.h"
#include "repository/repobridge/setting_visitors.h"

namespace pm::repobridge {
namespace {
BridgeClasses g_ownClasses;
BridgeClassHost* g_classes = &g_ownClasses;
BridgeSettingVisitors g_ownVisitors;
SettingVisitorHost* g_visitors = &g_ownVisitors;
}  // namespace

CGVBaseObject* BridgeClasses::createObject(unsigned short classId, CQNObject* parent,
                                           CQNFactoryContext* context) {
  return new CGVObject(classId, parent, context);
}

UnitParts BridgeClasses::createPersistenceUnit(unsigned short classId, CQNFactoryContext* context,
                                               CQNObject* parent, CGVClassFactory* factory) {
  // Both members of the answer point into this one object, each as a different base class, so
  // deleting it through one of them leaves the other dangling.
  auto* unit = new CGVPersistenceUnit(classId, parent, context, factory);
  return UnitParts{unit, unit};
}

CQNRepository* BridgeClasses::createRepository(const char* name, CQNObject* parent,
                                               CGVClassFactory* factory) {
  return new CGVRepository(name, parent, factory);
}

int BridgeClasses::restoreState(CQNObject* unitObject) {
  // An object that KWTKnownCast does not turn into a bridge unit answers kUnknown, so callers need
  // not check the kind of unit first.
  auto* bridgeUnit = KWTKnownCast<CGVPersistenceUnit>(unitObject);
  return bridgeUnit != nullptr ? bridgeUnit->GetRestoreState() : CGVBaseObject::kUnknown;
}

CQNPhysicalProperty* BridgeClasses::createProperty(CGVBaseObject* wrapper, std::int16_t code,
                                                   CGVClassFactory* factory) {
  return new CGVProperty(wrapper, code, factory);
}

CQNPhysPropIter* BridgeClasses::createPropertyIterator(CQNObject* wrapper,
                                                       CGVClassFactory* factory) {
  // The static_cast checks nothing at run time: the wrapper must really be a CGVBaseObject. A null
  // pointer stays null through the cast.
  return new CGVPropIter(static_cast<CGVBaseObject*>(wrapper), factory);
}

GVSubjectListIter* BridgeClasses::createSubjectIterator(CGVBaseObject* wrapper) {
  return new CGVSubjectListIter(wrapper);
}

GVVisitor* BridgeSettingVisitors::flagSet(GVObject* core, unsigned long flags) {
  return new CGVFlagSetPropVisitor(core, flags);
}

GVVisitor* BridgeSettingVisitors::rawLong(GVObject* core, unsigned long value) {
  // The narrowing to 32 bits comes first so that the sign survives where long has 64 bits:
  // 0xFFFFFFFE becomes -2, while a direct cast to long would give 4294967294.
  return new CGVRawSettingPropVisitorT<long>(core,
                                             static_cast<long>(static_cast<std::int32_t>(value)));
}

GVVisitor* BridgeSettingVisitors::cookedLong(GVObject* core, unsigned long value) {
  return new CGVCookedSettingPropVisitorT<long>(
      core, static_cast<long>(static_cast<std::int32_t>(value)));
}

GVVisitor* BridgeSettingVisitors::rawString(GVObject* core, const char* text) {
  return new CGVRawStringRestorePropVisit(core, text);
}

GVVisitor* BridgeSettingVisitors::cookedString(GVObject* core, const char* text) {
  return new CGVCookedStringRestorePropVisit(core, text);
}

GVVisitor* BridgeSettingVisitors::rawRef(GVObject* core, GVObject* referenced) {
  return new CGVRawRefSettingVisitor(core, referenced);
}

GVVisitor* BridgeSettingVisitors::cookedRef(GVObject* core, GVObject* referenced) {
  return new CGVCookedRefSettingVisitor(core, referenced);
}

// Only the pointer is kept, so the host must outlive its time in place; put another one or null in
// before destroying it.
void SetBridgeClassHost(BridgeClassHost* host) { g_classes = host ? host : &g_ownClasses; }
BridgeClassHost& CurrentBridgeClassHost() { return *g_classes; }
void SetSettingVisitorHost(SettingVisitorHost* host) { g_visitors = host ? host : &g_ownVisitors; }
SettingVisitorHost& CurrentSettingVisitorHost() { return *g_visitors; }

void ResetBridgeHosts() {
  g_classes = &g_ownClasses;
  g_visitors = &g_ownVisitors;
  // The property host's pointer lives in bridge_property.cpp, out of reach here, so it is reset
  // through its own setter.
  SetBridgePropertyHost(nullptr);
}

}  // namespace pm::repobridge
