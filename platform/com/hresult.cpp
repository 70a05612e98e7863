/*
 * Turns an HRESULT into message text in two stages. A fixed table of COM and automation codes is
 * searched first; a code it lacks is reduced to a Windows error number, where it has one, and
 * handed to ErrorText. An empty string is the sole sign of failure, so callers test for that and
 * not for an error code.
 */
#include "platform/com/hresult.h"

#include <cstdint>

#include "platform/com/guid_type.h"
#include "platform/core/winerror.h"

namespace pm::com {
namespace {

// The text members point at string literals, so the table owns nothing; a match is copied into the
// returned std::string.
struct Entry {
  HRESULT code;
  const char* text;
};

// The platform's texts for the COM and automation codes.
constexpr Entry kTexts[] = {
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_NONAMEDARGS, "No named arguments."},
    {DISP_E_BADVARTYPE, "Bad variable type."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_UNKNOWNLCID, "Unknown language."},
    {DISP_E_ARRAYISLOCKED, "Memory is locked."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, "Parameter not optional."},
    {DISP_E_BADCALLEE, "Invalid callee."},
    {DISP_E_NOTACOLLECTION, "Does not support a collection."},
    {DISP_E_DIVBYZERO, "Division by zero."},
    {CLASS_E_NOAGGREGATION, "Class does not support aggregation (or class object is remote)"},
    {CLASS_E_CLASSNOTAVAILABLE, "ClassFactory cannot supply requested class"},
    {REGDB_E_READREGDB, "Could not read key from registry"},
    {REGDB_E_WRITEREGDB, "Could not write key to registry"},
    {REGDB_E_KEYMISSING, "Could not find the key in the registry"},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {REGDB_E_IIDNOTREG, "Interface not registered"},
    {CO_E_NOTINITIALIZED, "CoInitialize has not been called."},
    {CO_E_DLLNOTFOUND, "DLL for class not found"},
    {CO_E_ERRORINDLL, "Error in the DLL"},
    {CO_E_CLASSSTRING, "Invalid class string"},
    {CO_E_IIDSTRING, "Invalid interface string"},
    {CO_E_OBJNOTREG, "Object is not registered"},
};

}  // namespace

// The table goes first, so its wording wins over any text ErrorText might have. E_ACCESSDENIED has
// no row and takes the second stage: 0x80070005 has facility 7 and code 5, so error 5 is looked
// up.
std::string HResultText(HRESULT hr) {
  for (const Entry& e : kTexts)
    if (e.code == hr) return e.text;
  // Codes of the Windows facility and plain Windows numbers carry the text of
  // their error number; the platform's table knows them.
  DWORD win32 = 0;
  // FAILED keeps success codes of the Windows facility out: 0x00070005 is also above 0xFFFF and
  // ends with no text.
  if (HRESULT_FACILITY(hr) == FACILITY_WIN32 && FAILED(hr))
    win32 = static_cast<DWORD>(HRESULT_CODE(hr));
  else if (hr >= 0 && hr <= 0xFFFF)
    win32 = static_cast<DWORD>(hr);
  else
    return {};
  std::string text = ErrorText(win32);
  // This relies on the opening words of ErrorText's placeholder. If that wording changes, callers
  // receive the placeholder and their own fallback no longer appears.
  if (text.rfind("Unknown error", 0) == 0) return {};
  return text;
}

}  // namespace pm::com
