#pragma once
// The bridge's classes that are built on top of the base object and the
// class factory, reached through call sets so that tests can put their own
// in. Empty members give the bridge's own classes: the plain wrapper, the
// persistence unit (and the restore state its wrappers read), the bridge's
// plug-in repository, the property objects and iterators, the subject
// iterator and the setting visitors.
#include <cstdint>
#include <functional>

#include "repobridge_export.h"
#include "repository/repocore/qn_types.h"

class CGVBaseObject;
class CGVClassFactory;
class CQNFactoryContext;
class CQNObject;
class CQNPersistenceUnit;
class CQNPhysicalProperty;
class CQNPhysPropIter;
class CQNRepository;
class GVObject;
class GVSubjectListIter;
class GVVisitor;

namespace pm::repobridge {

// A new persistence unit: its persistence-unit part and its wrapper part.
struct UnitParts {
  CQNPersistenceUnit* unit = nullptr;
  CGVBaseObject* wrapper = nullptr;
};

struct BridgeClassCalls {
  // The plain bridge object of the class (its wrapper part takes the
  // framework object from a CGVFactoryContext); empty: a CGVObject.
  std::function<CGVBaseObject*(unsigned short classId, CQNObject* parent,
                               CQNFactoryContext* context)>
      createObject;
  std::function<UnitParts(unsigned short classId, CQNFactoryContext* context, CQNObject* parent,
                          CGVClassFactory* factory)>
      createPersistenceUnit;
  // Null: the repository layer's own repository.
  std::function<CQNRepository*(const char* name, CQNObject* parent, CGVClassFactory* factory)>
      createRepository;
  // The restore state of a persistence-unit object (3 when it is no bridge
  // unit).
  std::function<int(CQNObject* unitObject)> restoreState;
  // A new property object of a wrapper for a framework property type;
  // empty: a CGVProperty, a CGVPropIter and a CGVSubjectListIter.
  std::function<CQNPhysicalProperty*(CGVBaseObject* wrapper, std::int16_t code,
                                     CGVClassFactory* factory)>
      createProperty;
  std::function<CQNPhysPropIter*(CQNObject* wrapper, CGVClassFactory* factory)>
      createPropertyIterator;
  // The subjects a wrapper is subscribed to (owned by the caller).
  std::function<GVSubjectListIter*(CGVBaseObject* wrapper)> createSubjectIterator;
};

// The visitors that set a value coming back from the repository on the
// framework property they visit; each answers a new visitor (the caller
// deletes it). Empty: the bridge's flag, number, string restore and
// reference setting visitors.
struct SettingVisitorCalls {
  std::function<GVVisitor*(GVObject* core, unsigned long flags)> flagSet;
  std::function<GVVisitor*(GVObject* core, unsigned long value)> rawLong;
  std::function<GVVisitor*(GVObject* core, unsigned long value)> cookedLong;
  std::function<GVVisitor*(GVObject* core, const char* text)> rawString;
  std::function<GVVisitor*(GVObject* core, const char* text)> cookedString;
  std::function<GVVisitor*(GVObject* core, GVObject* referenced)> rawRef;
  std::function<GVVisitor*(GVObject* core, GVObject* referenced)> cookedRef;
};

// Empty members keep the calls installed so far.
REPOBRIDGE_API void SetBridgeClassCalls(const BridgeClassCalls& calls);
REPOBRIDGE_API void SetSettingVisitorCalls(const SettingVisitorCalls& calls);
REPOBRIDGE_API const BridgeClassCalls& GetBridgeClassCalls();
REPOBRIDGE_API const SettingVisitorCalls& GetSettingVisitorCalls();
// Back to the defaults (tests).
REPOBRIDGE_API void ResetBridgeCalls();

}  // namespace pm::repobridge
