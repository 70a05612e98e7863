#include "automation/xmlexchange/com_calls.h"

#include "automation/autoapi/apiobjects/ulmec_ids.h"
#include "automation/xmlexchange/ui_calls.h"
#include "platform/com/activation.h"
#include "platform/com/hresult.h"

namespace xmlexchange {

void ShowComError(const ComError& e) {
  std::string text = pm::com::HResultText(e.hr);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  ShowMessage(text);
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
