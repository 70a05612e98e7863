#pragma once
// GVEnvironment: the framework's hook for data that belongs to a whole
// model rather than to one object, and for the orderly shut-down. The
// application installs one derived environment once (SetSingleton); the
// persistence controller and the clipboard call it while they save and
// restore. The base writes and reads one kind of global data, the factory
// registry's user-defined property types, and shuts down the registry
// interface library and then the framework.
#include "coremeta_export.h"
#include "framework/coretools/kwt_string.h"

class GVObject;
class GVStream;
class GVUDPMap;

namespace pm::coremeta {
// Uninstalls the environment (test reset only; the object is not deleted).
COREMETA_API void ClearEnvironmentForTests();
}  // namespace pm::coremeta

class COREMETA_API GVEnvironment {
 public:
  GVEnvironment() = default;
  GVEnvironment(const GVEnvironment&) = default;
  GVEnvironment& operator=(const GVEnvironment&) = default;
  virtual ~GVEnvironment();

  // The installed environment, null until one is installed.
  static GVEnvironment* GetInstance() { return c_pxSingleton; }

  virtual void SaveGlobals(GVStream& stream, GVObject* root);
  // Token 17 only (else EXUnknownToken); a null map address throws
  // EXNoMapPointer; a null map is made and stored through the address.
  // Both checks come before anything is read.
  virtual void RestoreGlobalToken(char token, GVStream& stream, GVUDPMap** map);
  virtual KWTBoolean HandleUnknownToken(char token, GVStream& stream);

  void NotifyOfShutdown() { Shutdown(); }

 protected:
  // A null environment or a second installation throws EXUnexpected and
  // leaves the first in place.
  static void SetSingleton(GVEnvironment* environment);
  virtual void Shutdown();

 private:
  static GVEnvironment* c_pxSingleton;
  friend void pm::coremeta::ClearEnvironmentForTests();
};

namespace pm::coremeta {
// The installed environment, or the base behaviour while none is: what the
// persistence controller and the clipboard call, so that a save, restore,
// copy or paste without an installed environment does not reach null.
COREMETA_API GVEnvironment& CurrentEnvironment();
}  // namespace pm::coremeta
