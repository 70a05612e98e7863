/*
 * Composes error descriptions as the component, "! " and a message, and sets them as the thread's
 * COM error. Flag bit 1 links ClearErrorInfo and ReportErrorAs: clear before a nested call, then
 * report with the flag to keep what that call said.
 */
#include <string>

#include "automation/autoapi/apiobjects/object_base.h"
#include "automation/autoapi/provider/model_directory_factories.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "platform/core/codepage.h"
#include "platform/core/file_paths.h"

namespace Ulmec {

HRESULT ReportErrorAs(std::string_view component, std::string_view source, HRESULT code,
                      unsigned short flags, const MessageArgs& args) {
  std::string description(component);
  description += "! ";
  if (flags & 1) {
    // An error that a nested call already reported wins over this one.
    IErrorInfo* pending = nullptr;
    // GetErrorInfo takes the error object off the thread, so it is put back before the local
    // reference is released. The caller still gets `code`, not the nested one.
    if (GetErrorInfo(0, &pending) == S_OK && pending) {
      SetErrorInfo(0, pending);
      pending->Release();
      return code;
    }
  }
  // The low 16 bits of the code are the string id: 0x8004020A loads string 0x020A.
  std::string format = LoadModuleString(static_cast<unsigned>(code) & 0xFFFF);
  if (!format.empty())
    description += FormatMessageText(format, args);
  else
    description += "Failed to prepare an error message";
  return pm::com::ReportError(code, source, description);
}

HRESULT ReportProxyErrorAs(std::string_view component, std::string_view source, HRESULT code,
                           std::string_view message) {
  std::string description(component);
  description += "! ";
  description += message;
  return pm::com::ReportError(code, source, description);
}

HRESULT ReportUnheldLocatorAs(std::string_view component, std::string_view source,
                              std::u16string_view locator) {
  // The locator stays UTF-16, since it may hold characters that code page 1252 lacks.
  std::u16string description = pm::cp1252::ToUtf16(std::string(component) + "! ");
  description += locator;
  description += pm::cp1252::ToUtf16("\n" + pm::platform::UnheldNameReason());
  return pm::com::ReportErrorUtf16(ULMEC_E_INVALIDARG, source, description);
}

void ClearErrorInfo(unsigned short flags) {
  if (flags & 1) SetErrorInfo(0, nullptr);
}

void ResetAutomationApi() {
  QuorbaProxy::CQuorbaProxy::Instance().ResetForTests();
  QuorbaProxy::SetConnectionFactory({});
  UlmecProxy::ClearProxyError();
  UlmecProxy::InstallModelDirectoryFactories({});
}

long& ModuleLockCount() {
  // One count for the module, changed by callers through the returned reference.
  static long locks = 0;
  return locks;
}

}  // namespace Ulmec
