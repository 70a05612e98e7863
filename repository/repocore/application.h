#pragma once
// The client program's side of the layer: its application object, bound to
// a repository to tell it the application's name and default extension,
// and the callback through which the layer connects, disconnects, clears
// and displays a client's persistence unit.
#include <string>

#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNPersistenceUnit;
class CQNRepository;

class REPOOBJECTS_API CQNApplication {
 public:
  CQNApplication() = default;
  virtual std::string GetApplicationName() = 0;
  virtual const char* GetDefaultExtension() = 0;
  // A bound repository forgets the application.
  virtual ~CQNApplication();

  // The application keeps the repository and the repository the
  // application; a repository bound before is unbound first.
  void BindRepository(CQNRepository* repository);
  // Both pointers are cleared.
  void UnbindRepository(CQNRepository* repository);
  CQNRepository* GetRepository() const { return m_pRepository; }

 protected:
  // A copy is bound to nothing.
  CQNApplication(const CQNApplication&) {}
  CQNApplication& operator=(const CQNApplication&) { return *this; }

 private:
  CQNRepository* m_pRepository = nullptr;
};

// The function that reacts while the user toggles an update of a script
// between two persistence units.
using QNToggleCallback = void (*)(void*, void*, void*, void*);

class REPOOBJECTS_API CQNAbstractAppCallback {
 public:
  CQNAbstractAppCallback() = default;
  virtual void Connect(CQNPersistenceUnit* unit) = 0;
  virtual void Disconnect(CQNPersistenceUnit* unit) = 0;
  virtual void Clear(CQNPersistenceUnit* unit) = 0;
  virtual void Display(CQNPersistenceUnit* unit) = 0;
  // The base answers the layer's default toggle handler.
  virtual QNToggleCallback GetToggleCallback(CQNPersistenceUnit* first, CQNPersistenceUnit* second);
  // A bound unit forgets its callback.
  virtual ~CQNAbstractAppCallback();

  // The unit sets these when it binds or unbinds the callback.
  CQNPersistenceUnit* GetPersistenceUnit() const { return m_pUnit; }
  void SetPersistenceUnit(CQNPersistenceUnit* unit) { m_pUnit = unit; }

 protected:
  // A copy is bound to no unit.
  CQNAbstractAppCallback(const CQNAbstractAppCallback&) {}
  CQNAbstractAppCallback& operator=(const CQNAbstractAppCallback&) { return *this; }

 private:
  CQNPersistenceUnit* m_pUnit = nullptr;
};

namespace pm::repocore {

// What the repository answers from its bound application (null: none
// bound): the application's name, else "Quillon"; its default extension,
// else "".
REPOOBJECTS_API std::string ApplicationNameOf(CQNApplication* application);
REPOOBJECTS_API const char* DefaultExtensionOf(CQNApplication* application);

// The persistence unit's side of its callback: the unit forgets its
// callback; the toggle rules of the update scripts of two units (what the
// default toggle handler runs). The repository models install it.
class REPOOBJECTS_API AppCallbackUnitHost {
 public:
  virtual ~AppCallbackUnitHost() = default;
  virtual void clearUnitCallback(CQNPersistenceUnit* unit) = 0;
  virtual void toggle(void* first, void* second, void* third, void* fourth) = 0;
};
// Until persistence units exist, nothing is done.
class REPOOBJECTS_API NoAppCallbackUnits : public AppCallbackUnitHost {
 public:
  void clearUnitCallback(CQNPersistenceUnit*) override {}
  void toggle(void*, void*, void*, void*) override {}
};
// The host is not owned; null puts NoAppCallbackUnits back.
REPOOBJECTS_API void SetAppCallbackUnitHost(AppCallbackUnitHost* host);
REPOOBJECTS_API AppCallbackUnitHost& CurrentAppCallbackUnitHost();

// The layer's default toggle handler (GetToggleCallback of the base).
REPOOBJECTS_API void DefaultToggleHandler(void* first, void* second, void* third, void* fourth);

}  // namespace pm::repocore
