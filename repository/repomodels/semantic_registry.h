#pragma once
// The update-script semantic registry: rules from outside the layer that
// link a record to related records of its script while the script is
// linked (every record is offered to its object, whose base hands it here),
// and the base update linker that links one object's records by fixed
// rules.
#include <map>
#include <memory>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/reference_counted.h"

class CQNObject;
class CQNPhysicalProperty;
class CQNUpdate;
class CQNUpdateScript;

class REPOOBJECTS_API QNSemanticI : public QNReferenceCountedI {
 public:
  QNSemanticI() = default;
  QNSemanticI(const QNSemanticI&) : QNReferenceCountedI() {}
  QNSemanticI& operator=(const QNSemanticI&) { return *this; }
  virtual void Fire(CQNUpdate* update, CQNUpdateScript* script) = 0;
};

class REPOOBJECTS_API QNDelayedSemanticRegistrationI {
 public:
  QNDelayedSemanticRegistrationI() = default;
  QNDelayedSemanticRegistrationI(const QNDelayedSemanticRegistrationI&) {}
  QNDelayedSemanticRegistrationI& operator=(const QNDelayedSemanticRegistrationI&) { return *this; }
  virtual void Register() = 0;
  virtual ~QNDelayedSemanticRegistrationI();
};

class REPOOBJECTS_API QNSemanticRegistry {
 public:
  // Made empty on first use.
  static QNSemanticRegistry* Instance();
  // Releases every semantic and destroys the registry; a later Instance
  // makes a new, empty one.
  static void Terminate();

  // Class 0: every record; else records of objects of the class. The
  // registry takes one reference (a null semantic is not registered).
  void Register(short classId, QNSemanticI* semantic);
  // Runs at the start of the next Fire (the registry holds no reference).
  void DelayedRegister(QNDelayedSemanticRegistrationI* registration);
  // The waiting registrations, then the semantics of every record, then
  // those of the record's object's class, each in registration order.
  void Fire(CQNUpdate* update, CQNUpdateScript* script);

  // Both registries share one implementation.
  QNSemanticRegistry(const QNSemanticRegistry&) = default;
  QNSemanticRegistry& operator=(const QNSemanticRegistry&) = default;

 private:
  QNSemanticRegistry();
  struct Impl {
    std::vector<QNSemanticI*> all;
    std::map<short, std::vector<QNSemanticI*>> byClass;
    std::vector<QNDelayedSemanticRegistrationI*> delayed;
    ~Impl();
  };
  std::shared_ptr<Impl> m_pImpl;
};

class REPOOBJECTS_API IQNUpdateLinker {
 public:
  virtual void FindAndLinkRelatedUpdates(CQNUpdate* update, CQNUpdateScript* script) = 0;
  virtual ~IQNUpdateLinker();
};

// Links a record of its object: to the context's create or delete, to the
// property's physical-property links, a create or delete as parent of the
// object's top-level changes, a membership or a profile assignment to the
// create or delete of the objects it names.
class REPOOBJECTS_API CQNUpdateLinkerBaseImpl : public IQNUpdateLinker {
 public:
  explicit CQNUpdateLinkerBaseImpl(CQNObject* object) : m_pObject(object) {}
  CQNUpdateLinkerBaseImpl(const CQNUpdateLinkerBaseImpl&) = default;
  CQNUpdateLinkerBaseImpl& operator=(const CQNUpdateLinkerBaseImpl&) = default;
  ~CQNUpdateLinkerBaseImpl() override;
  void FindAndLinkRelatedUpdates(CQNUpdate* update, CQNUpdateScript* script) override;

 private:
  CQNObject* m_pObject;
};
