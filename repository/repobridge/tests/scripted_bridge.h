#pragma once
// The bridge's own classes and setting visitors with the calls a test
// scripts in their place: an empty call keeps the bridge's own, a scripted
// one stays until the fixture puts the bridge's own back.
#include <cstdint>
#include <functional>

#include "repository/repobridge/bridge_calls.h"

namespace bridge_test {

struct ScriptedBridgeClasses : pm::repobridge::BridgeClasses {
  using Base = pm::repobridge::BridgeClasses;
  std::function<CGVBaseObject*(unsigned short, CQNObject*, CQNFactoryContext*)> onCreateObject;
  std::function<pm::repobridge::UnitParts(unsigned short, CQNFactoryContext*, CQNObject*,
                                          CGVClassFactory*)>
      onCreatePersistenceUnit;
  std::function<CQNRepository*(const char*, CQNObject*, CGVClassFactory*)> onCreateRepository;
  std::function<int(CQNObject*)> onRestoreState;
  std::function<CQNPhysicalProperty*(CGVBaseObject*, std::int16_t, CGVClassFactory*)>
      onCreateProperty;
  std::function<CQNPhysPropIter*(CQNObject*, CGVClassFactory*)> onCreatePropertyIterator;
  std::function<GVSubjectListIter*(CGVBaseObject*)> onCreateSubjectIterator;

  CGVBaseObject* createObject(unsigned short id, CQNObject* parent,
                              CQNFactoryContext* context) override {
    return onCreateObject ? onCreateObject(id, parent, context)
                          : Base::createObject(id, parent, context);
  }
  pm::repobridge::UnitParts createPersistenceUnit(unsigned short id, CQNFactoryContext* context,
                                                  CQNObject* parent,
                                                  CGVClassFactory* factory) override {
    return onCreatePersistenceUnit ? onCreatePersistenceUnit(id, context, parent, factory)
                                   : Base::createPersistenceUnit(id, context, parent, factory);
  }
  CQNRepository* createRepository(const char* name, CQNObject* parent,
                                  CGVClassFactory* factory) override {
    return onCreateRepository ? onCreateRepository(name, parent, factory)
                              : Base::createRepository(name, parent, factory);
  }
  int restoreState(CQNObject* unit) override {
    return onRestoreState ? onRestoreState(unit) : Base::restoreState(unit);
  }
  CQNPhysicalProperty* createProperty(CGVBaseObject* wrapper, std::int16_t code,
                                      CGVClassFactory* factory) override {
    return onCreateProperty ? onCreateProperty(wrapper, code, factory)
                            : Base::createProperty(wrapper, code, factory);
  }
  CQNPhysPropIter* createPropertyIterator(CQNObject* wrapper, CGVClassFactory* factory) override {
    return onCreatePropertyIterator ? onCreatePropertyIterator(wrapper, factory)
                                    : Base::createPropertyIterator(wrapper, factory);
  }
  GVSubjectListIter* createSubjectIterator(CGVBaseObject* wrapper) override {
    return onCreateSubjectIterator ? onCreateSubjectIterator(wrapper)
                                   : Base::createSubjectIterator(wrapper);
  }
};

// The classes the fixture installs.
inline ScriptedBridgeClasses& ScriptedClasses() {
  static ScriptedBridgeClasses classes;
  return classes;
}

// Adds the scripted calls of `calls` to the installed classes.
inline void ScriptBridgeClasses(const ScriptedBridgeClasses& calls) {
  ScriptedBridgeClasses& c = ScriptedClasses();
  auto keep = [](auto& to, const auto& from) {
    if (from) to = from;
  };
  keep(c.onCreateObject, calls.onCreateObject);
  keep(c.onCreatePersistenceUnit, calls.onCreatePersistenceUnit);
  keep(c.onCreateRepository, calls.onCreateRepository);
  keep(c.onRestoreState, calls.onRestoreState);
  keep(c.onCreateProperty, calls.onCreateProperty);
  keep(c.onCreatePropertyIterator, calls.onCreatePropertyIterator);
  keep(c.onCreateSubjectIterator, calls.onCreateSubjectIterator);
  pm::repobridge::SetBridgeClassHost(&c);
}

// The bridge's own classes, visitors and property calls back, nothing
// scripted.
inline void ResetScriptedBridge() {
  ScriptedClasses() = ScriptedBridgeClasses{};
  pm::repobridge::ResetBridgeHosts();
}

}  // namespace bridge_test
