#pragma once
// Activation: COM's start and end on a thread, class objects by class id,
// program ids, and the text forms of class and interface ids.
//
// A class is found, in this order: among the class objects registered in
// this process (CoRegisterClassObject, for any context asked for), then in
// the classes tree of the registry store (HKEY_CLASSES_ROOT\CLSID\{...}) with
// an InprocServer32 library, which is loaded by name and asked through its
// DllGetClassObject. There are no local or remote servers: a class that the
// registry knows only as a LocalServer32 is not registered for this runtime
// (REGDB_E_CLASSNOTREG), whatever context is asked for.
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform_com_export.h"

using CLSCTX = DWORD;
inline constexpr CLSCTX CLSCTX_INPROC_SERVER = 0x1;
inline constexpr CLSCTX CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr CLSCTX CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr CLSCTX CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr CLSCTX CLSCTX_ALL =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr CLSCTX CLSCTX_SERVER =
    CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;

struct COSERVERINFO;

// Counted per thread: S_OK the first time, S_FALSE when the thread was
// already initialised. Every call is matched by a CoUninitialize.
PLATFORM_COM_API HRESULT CoInitialize(LPVOID pvReserved);
// The last one on a thread releases the thread's error information; the last
// one in the process also unloads the server libraries that say (through
// DllCanUnloadNow) that they may go.
PLATFORM_COM_API void CoUninitialize();

// Makes a class object known to this process for clsid (all contexts).
PLATFORM_COM_API HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* pUnk, DWORD dwClsContext,
                                               DWORD flags, LPDWORD lpdwRegister);
PLATFORM_COM_API HRESULT CoRevokeClassObject(DWORD dwRegister);

// The class object of clsid answering riid. CO_E_NOTINITIALIZED before
// CoInitialize, REGDB_E_CLASSNOTREG for a class not found as above,
// CO_E_DLLNOTFOUND when its library cannot be loaded, CO_E_ERRORINDLL when the
// library has no DllGetClassObject.
PLATFORM_COM_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext,
                                          COSERVERINFO* pServerInfo, REFIID riid, LPVOID* ppv);
PLATFORM_COM_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                                          REFIID riid, LPVOID* ppv);

// The class id a program id names: a program id registered in this process,
// else HKEY_CLASSES_ROOT\<progid>\CLSID. CO_E_CLASSSTRING when neither knows it.
PLATFORM_COM_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
// The program id of a class (task memory the caller frees with
// CoTaskMemFree); REGDB_E_CLASSNOTREG when it has none.
PLATFORM_COM_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case digits, in task
// memory the caller frees with CoTaskMemFree.
PLATFORM_COM_API HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
// Reads that form (either case); E_INVALIDARG for anything else.
PLATFORM_COM_API HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid);

// Puts an object into its running state: in-process objects always are.
PLATFORM_COM_API HRESULT OleRun(IUnknown* pUnknown);

namespace pm::com {

// Registers a class object as CoRegisterClassObject does and, when progId is
// not empty, the program id that names it in this process. Revoke it with
// CoRevokeClassObject(*cookie).
PLATFORM_COM_API HRESULT RegisterClassObject(REFCLSID clsid, std::string_view progId,
                                             IUnknown* factory, DWORD* cookie);

// CLSIDFromProgID and CoCreateInstance in one call, for a 1252 program id.
PLATFORM_COM_API HRESULT CreateInstanceByProgId(std::string_view progId, DWORD context, REFIID riid,
                                                void** ppv);

// The registry text form of a GUID (upper case) and its strict reader.
PLATFORM_COM_API std::string GuidText(REFGUID guid);
PLATFORM_COM_API bool ParseGuidText(std::string_view text, GUID& guid);

// For tests: revokes every class object, unloads every server library,
// forgets the program ids and initialisations of the process.
PLATFORM_COM_API void ResetComRuntime();

}  // namespace pm::com
