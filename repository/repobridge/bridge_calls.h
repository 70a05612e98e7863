#pragma once
// The bridge's classes that are built on top of the base object and the
// class factory, reached through hosts so that tests can put their own in.
// Without one the bridge's own classes answer: the plain wrapper, the
// persistence unit (and the restore state its wrappers read), the bridge's
// plug-in repository, the property objects and iterators, the subject
// iterator and the setting visitors.
#include <cstdint>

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

class REPOBRIDGE_API BridgeClassHost {
 public:
  virtual ~BridgeClassHost() = default;
  // The plain bridge object of the class (its wrapper part takes the
  // framework object from a CGVFactoryContext).
  virtual CGVBaseObject* createObject(unsigned short classId, CQNObject* parent,
                                      CQNFactoryContext* context) = 0;
  virtual UnitParts createPersistenceUnit(unsigned short classId, CQNFactoryContext* context,
                                          CQNObject* parent, CGVClassFactory* factory) = 0;
  virtual CQNRepository* createRepository(const char* name, CQNObject* parent,
                                          CGVClassFactory* factory) = 0;
  // The restore state of a persistence-unit object (3 when it is no bridge
  // unit).
  virtual int restoreState(CQNObject* unitObject) = 0;
  // A new property object of a wrapper for a framework property type.
  virtual CQNPhysicalProperty* createProperty(CGVBaseObject* wrapper, std::int16_t code,
                                              CGVClassFactory* factory) = 0;
  virtual CQNPhysPropIter* createPropertyIterator(CQNObject* wrapper, CGVClassFactory* factory) = 0;
  // The subjects a wrapper is subscribed to (owned by the caller).
  virtual GVSubjectListIter* createSubjectIterator(CGVBaseObject* wrapper) = 0;
};

// The bridge's own: a CGVObject, a CGVPersistenceUnit (both parts), a
// CGVRepository, the restore state of a CGVPersistenceUnit, a CGVProperty,
// a CGVPropIter and a CGVSubjectListIter.
class REPOBRIDGE_API BridgeClasses : public BridgeClassHost {
 public:
  CGVBaseObject* createObject(unsigned short classId, CQNObject* parent,
                              CQNFactoryContext* context) override;
  UnitParts createPersistenceUnit(unsigned short classId, CQNFactoryContext* context,
                                  CQNObject* parent, CGVClassFactory* factory) override;
  CQNRepository* createRepository(const char* name, CQNObject* parent,
                                  CGVClassFactory* factory) override;
  int restoreState(CQNObject* unitObject) override;
  CQNPhysicalProperty* createProperty(CGVBaseObject* wrapper, std::int16_t code,
                                      CGVClassFactory* factory) override;
  CQNPhysPropIter* createPropertyIterator(CQNObject* wrapper, CGVClassFactory* factory) override;
  GVSubjectListIter* createSubjectIterator(CGVBaseObject* wrapper) override;
};

// The visitors that set a value coming back from the repository on the
// framework property they visit; each answers a new visitor (the caller
// deletes it).
class REPOBRIDGE_API SettingVisitorHost {
 public:
  virtual ~SettingVisitorHost() = default;
  virtual GVVisitor* flagSet(GVObject* core, unsigned long flags) = 0;
  virtual GVVisitor* rawLong(GVObject* core, unsigned long value) = 0;
  virtual GVVisitor* cookedLong(GVObject* core, unsigned long value) = 0;
  virtual GVVisitor* rawString(GVObject* core, const char* text) = 0;
  virtual GVVisitor* cookedString(GVObject* core, const char* text) = 0;
  virtual GVVisitor* rawRef(GVObject* core, GVObject* referenced) = 0;
  virtual GVVisitor* cookedRef(GVObject* core, GVObject* referenced) = 0;
};

// The bridge's flag, number (the stored value a signed 32-bit number: -1
// comes as 0xFFFFFFFF), string restore and reference setting visitors.
class REPOBRIDGE_API BridgeSettingVisitors : public SettingVisitorHost {
 public:
  GVVisitor* flagSet(GVObject* core, unsigned long flags) override;
  GVVisitor* rawLong(GVObject* core, unsigned long value) override;
  GVVisitor* cookedLong(GVObject* core, unsigned long value) override;
  GVVisitor* rawString(GVObject* core, const char* text) override;
  GVVisitor* cookedString(GVObject* core, const char* text) override;
  GVVisitor* rawRef(GVObject* core, GVObject* referenced) override;
  GVVisitor* cookedRef(GVObject* core, GVObject* referenced) override;
};

// The hosts are not owned; null puts the bridge's own back.
REPOBRIDGE_API void SetBridgeClassHost(BridgeClassHost* host);
REPOBRIDGE_API BridgeClassHost& CurrentBridgeClassHost();
REPOBRIDGE_API void SetSettingVisitorHost(SettingVisitorHost* host);
REPOBRIDGE_API SettingVisitorHost& CurrentSettingVisitorHost();
// The bridge's own classes, visitors and property calls back (tests).
REPOBRIDGE_API void ResetBridgeHosts();

}  // namespace pm::repobridge
