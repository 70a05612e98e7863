#pragma once
// The reference-counted interfaces of the layer and the guard that holds
// one reference for a scope; the repository's narrow interface and the
// call that hands out the current repository through it.
#include "repoobjects_export.h"

class QNLockManager;
class QNOChangeConsistencyCheckerI;

class REPOOBJECTS_API QNReferenceCountedI {
 public:
  QNReferenceCountedI() = default;
  QNReferenceCountedI(const QNReferenceCountedI&) = default;
  QNReferenceCountedI& operator=(const QNReferenceCountedI&) = default;
  virtual void AddReference() = 0;
  // Gives one reference back; the object is destroyed with its last one.
  virtual void RemoveReference() = 0;
  virtual ~QNReferenceCountedI();
};

// Holds one reference on a target (null: none) and gives it back when it
// goes out of scope.
class REPOOBJECTS_API QNReferenceCountedSafety {
 public:
  QNReferenceCountedSafety() = default;
  QNReferenceCountedSafety(QNReferenceCountedI* target, bool addReference);
  ~QNReferenceCountedSafety();
  QNReferenceCountedSafety(const QNReferenceCountedSafety&) = delete;
  QNReferenceCountedSafety& operator=(const QNReferenceCountedSafety&) = delete;

  // Forgets the target without releasing it.
  void Detach() { m_pTarget = nullptr; }
  // Holds the new target (taking a reference on it when asked) and releases
  // the old one; true when an old target was released. The new reference
  // is taken first, so that setting the held target again cannot destroy it
  // in between.
  bool SetTarget(QNReferenceCountedI* target, bool addReference);
  QNReferenceCountedI* Target() const { return m_pTarget; }

 private:
  QNReferenceCountedI* m_pTarget = nullptr;
};

// The repository as model-level clients see it.
class REPOOBJECTS_API QNORepositoryI {
 public:
  virtual short ClientId() const = 0;
  virtual bool MetamodelDump() const = 0;
  virtual QNOChangeConsistencyCheckerI* CreateConsistencyChecker(bool) = 0;
  virtual QNLockManager& GetLockManager() = 0;
  virtual ~QNORepositoryI();
};

// The current repository (CQNObject::m_pCurrentRepository) as its narrow
// interface; null when there is none or it does not implement it.
REPOOBJECTS_API QNORepositoryI* CurrentRepository();
