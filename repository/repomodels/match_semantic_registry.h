#pragma once
// Match semantics: a client's own rule of when two objects of a class are
// the same one, registered for a class name. The script builder asks the
// registry whether a class has one and lets the first one registered for
// the class decide. The registry holds one reference on each semantic.
#include <memory>
#include <vector>

#include "platform/core/collections.h"
#include "repoobjects_export.h"
#include "repository/repocore/reference_counted.h"

class CQNObject;

class REPOOBJECTS_API QNMatchSemanticI : public QNReferenceCountedI {
 public:
  QNMatchSemanticI() = default;
  QNMatchSemanticI(const QNMatchSemanticI&) = default;
  QNMatchSemanticI& operator=(const QNMatchSemanticI&) = default;
  // Whether a and b are the same object.
  virtual bool Test(CQNObject* a, CQNObject* b) = 0;
};

class REPOOBJECTS_API QNMatchSemanticRegistry {
 public:
  // The registry, made empty on first use.
  static QNMatchSemanticRegistry* Instance();
  // Releases every semantic and destroys the registry; a later Instance
  // starts a new, empty one.
  static void Terminate();

  // Appends the class name and the semantic (a null semantic is not
  // registered). A name registered twice keeps both entries; only the first
  // is ever asked.
  void Register(const CString& className, QNMatchSemanticI* semantic);
  // Exact, case-sensitive comparison.
  bool HasSemantics(const CString& className) const;
  // Whether any class has a semantic.
  bool IsEmpty() const { return m_pImpl->semantics.GetSize() == 0; }
  // The first semantic of a's class decides; false when the class has none.
  bool Test(CQNObject* a, CQNObject* b) const;

  QNMatchSemanticRegistry(const QNMatchSemanticRegistry&) = default;
  QNMatchSemanticRegistry& operator=(const QNMatchSemanticRegistry&) = default;
  ~QNMatchSemanticRegistry();

 private:
  struct Impl {
    CArray<CString> classNames;
    CArray<QNMatchSemanticI*> semantics;
    ~Impl();
  };
  QNMatchSemanticRegistry();
  QNMatchSemanticI* Find(const char* className) const;

  std::shared_ptr<Impl> m_pImpl;
};
