#pragma once
// DllRegisterServer-style registration of a class in the classes tree of the
// registry store (HKEY_CLASSES_ROOT), and its removal.
//
// Written, for a class with both program ids:
//   <ProgId>                      = progIdDescription, sub-key CLSID = {clsid}
//   <VersionIndependentProgId>    = versionIndependentDescription, sub-keys
//                                   CLSID = {clsid} and, when asked, CurVer = <ProgId>
//   CLSID\{clsid}                 = classDescription, sub-keys ProgID,
//                                   VersionIndependentProgID, InprocServer32 (or
//                                   LocalServer32) = serverPath with the value
//                                   ThreadingModel when one is given, and when
//                                   given Programmable, Version, TypeLib.
// Registration first removes the class's CLSID key with everything below it.
// Unregistration removes the program id keys and the class's CLSID key, never
// the CLSID key above them.
#include <string>
#include <string_view>

#include "platform/com/guid_type.h"
#include "platform/com/hresult.h"
#include "platform_com_export.h"

namespace pm::com {

struct ServerRegistration {
  CLSID clsid = GUID_NULL;
  std::string classDescription;
  std::string progId;                         // versioned; empty: none
  std::string progIdDescription;              // empty: classDescription
  std::string versionIndependentProgId;       // empty: none
  std::string versionIndependentDescription;  // empty: classDescription
  bool curVer = false;                        // write <VersionIndependentProgId>\CurVer
  std::string serverPath;                     // the module's full path
  bool localServer = false;                   // LocalServer32 instead of InprocServer32
  std::string threadingModel;                 // empty: no ThreadingModel value
  bool programmable = false;
  std::string version;  // empty: no Version key
  std::string typeLib;  // "{...}"; empty: no TypeLib key
};

// S_OK, or SELFREG_E_CLASS when the store refuses an entry.
PLATFORM_COM_API HRESULT RegisterServer(const ServerRegistration& reg);
PLATFORM_COM_API HRESULT UnregisterServer(const ServerRegistration& reg);

// The full path of a library of the process known by that name ("xmlexchange",
// any spelling dynlib.h accepts), for the serverPath of a registration; empty
// when no such library is loaded.
PLATFORM_COM_API std::string ServerModulePath(std::string_view moduleName);

}  // namespace pm::com
