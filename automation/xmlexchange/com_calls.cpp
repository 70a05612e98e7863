/*
 * Turns failed automation calls into message text, creates the automation application, and
 * converts BSTRs and variants to std::string. ShowComError gets its text from ComErrorText, which
 * tries the thread's error object, then the system's text, then a formatted code. The error object
 * belongs to the latest failure, so the text should be fetched before further COM calls replace
 * it.
 */
#include "automation/xmlexchange/com_calls.h"

#include <cstdint>
#include <cstdio>

#include "automation/autoapi/apiobjects/ulmec_ids.h"
#include "automation/xmlexchange/ui_calls.h"
#include "platform/com/activation.h"
#include "platform/com/errorinfo.h"
#include "platform/com/hresult.h"

namespace xmlexchange {

std::string ComErrorText(const ComError& e) {
  // The automation API's own description says which object and property
  // failed; the system's text for the code stands in when there is none.
  std::string text;
  IErrorInfo* info = nullptr;
  // GetErrorInfo also clears the thread's error object, so a second request for the same error
  // gets only the system's text.
  if (GetErrorInfo(0, &info) == S_OK && info) {
    BSTR description = nullptr;
    if (SUCCEEDED(info->GetDescription(&description))) text = TakeBstr(description);
    info->Release();
  }
  if (text.empty()) text = pm::com::HResultText(e.hr);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) {
    char buffer[64];
    const unsigned long code = static_cast<std::uint32_t>(e.hr);
    // Codes in this range are shown as an offset from its start: 0x80040205 gives "IDispatch error
    // #5".
    if (code >= 0x80040200ul && code <= 0x8004FFFFul)
      std::snprintf(buffer, sizeof buffer, "IDispatch error #%d",
                    static_cast<int>(code - 0x80040200ul));
    else
      std::snprintf(buffer, sizeof buffer, "Unknown error 0x%0lX", code);
    text = buffer;
  }
  return text;
}

void ShowComError(const ComError& e, const std::string& where) {
  const std::string text = ComErrorText(e);
  ShowMessage(where.empty() ? text : where + ": " + text);
}

ComPtr<Ulmec::IULApplication> CreateApplication() {
  ComPtr<IUnknown> unknown;
  if (FAILED(CoCreateInstance(Ulmec::CLSID_Application, nullptr, CLSCTX_ALL, IID_IUnknown,
                              unknown.put_void())) ||
      !unknown)
    return {};
  if (FAILED(OleRun(unknown.get()))) return {};
  ComPtr<Ulmec::IULApplication> app;
  if (FAILED(unknown->QueryInterface(Ulmec::IID_IULApplication, app.put_void()))) return {};
  return app;
}

std::string TakeBstr(BSTR b) {
  std::string out = pm::com::BstrToText(b);
  SysFreeString(b);
  return out;
}

// Conversion works on a copy, so v is unchanged; on failure out keeps its earlier value.
bool VariantText(const VARIANT& v, std::string& out) {
  if (v.vt == VT_BSTR) {
    out = pm::com::BstrToText(v.bstrVal);
    return true;
  }
  Variant copy;
  if (FAILED(VariantChangeType(&copy, &v, 0, VT_BSTR))) return false;
  out = pm::com::BstrToText(copy.bstrVal);
  return true;
}

}  // namespace xmlexchange
