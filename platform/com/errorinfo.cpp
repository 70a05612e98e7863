/*
 * Builds error records and keeps the current one for each thread. Report fills a new record
 * through ICreateErrorInfo, asks the same object for IErrorInfo and places it in the thread's
 * slot, where GetErrorInfo later takes it out. Both public report functions go through Report,
 * which answers the hr it was given even if no record could be made.
 */
#include "platform/com/errorinfo.h"

namespace pm::com {
namespace {

class ErrorInfo : public Object<IErrorInfo, ICreateErrorInfo> {
 public:
  HRESULT GetGUID(GUID* pGUID) override {
    if (!pGUID) return E_INVALIDARG;
    *pGUID = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* out) override { return CopyOut(source_, out); }
  HRESULT GetDescription(BSTR* out) override { return CopyOut(description_, out); }
  HRESULT GetHelpFile(BSTR* out) override { return CopyOut(helpFile_, out); }
  HRESULT GetHelpContext(DWORD* out) override {
    if (!out) return E_INVALIDARG;
    *out = helpContext_;
    return S_OK;
  }

  HRESULT SetGUID(REFGUID guid) override {
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(LPOLESTR text) override { return CopyIn(text, source_); }
  HRESULT SetDescription(LPOLESTR text) override { return CopyIn(text, description_); }
  HRESULT SetHelpFile(LPOLESTR text) override { return CopyIn(text, helpFile_); }
  HRESULT SetHelpContext(DWORD context) override {
    helpContext_ = context;
    return S_OK;
  }

 private:
  // A null copy means out of memory only when the stored string is not null; a null field is
  // handed out as null with S_OK.
  static HRESULT CopyOut(const Bstr& from, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = from.Copy();
    return (*out || !from.get()) ? S_OK : E_OUTOFMEMORY;
  }
  // Null text empties the field and succeeds. The old text is replaced before the check, so after
  // E_OUTOFMEMORY the field is null.
  static HRESULT CopyIn(LPOLESTR text, Bstr& to) {
    to.Attach(SysAllocString(text));
    return (to.get() || !text) ? S_OK : E_OUTOFMEMORY;
  }

  GUID guid_ = GUID_NULL;
  Bstr source_;
  Bstr description_;
  Bstr helpFile_;
  DWORD helpContext_ = 0;
};

thread_local ComPtr<IErrorInfo> t_errorInfo;

}  // namespace

namespace {
HRESULT Report(HRESULT hr, std::string_view source, const Bstr& description, REFGUID guid,
               std::string_view helpFile, DWORD helpContext) {
  ComPtr<ICreateErrorInfo> create;
  if (FAILED(CreateErrorInfo(create.put()))) {
    // Drops any earlier record, which the caller would otherwise read as the explanation of this
    // hr.
    SetErrorInfo(0, nullptr);
    return hr;
  }
  create->SetGUID(guid);
  create->SetSource(Bstr(source).get());
  create->SetDescription(description.get());
  if (!helpFile.empty()) create->SetHelpFile(Bstr(helpFile).get());
  create->SetHelpContext(helpContext);
  ComPtr<IErrorInfo> info;
  create.As(info);
  SetErrorInfo(0, info.get());
  return hr;
}
}  // namespace

HRESULT ReportError(HRESULT hr, std::string_view source, std::string_view description, REFGUID guid,
                    std::string_view helpFile, DWORD helpContext) {
  return Report(hr, source, Bstr(description), guid, helpFile, helpContext);
}

HRESULT ReportErrorUtf16(HRESULT hr, std::string_view source, std::u16string_view description,
                         REFGUID guid) {
  return Report(hr, source, Bstr(description), guid, {}, 0);
}

}  // namespace pm::com

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
  return pm::com::CreateInstance<pm::com::ErrorInfo>(IID_ICreateErrorInfo,
                                                     reinterpret_cast<void**>(pperrinfo));
}

HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo) {
  if (dwReserved != 0) return E_INVALIDARG;
  pm::com::t_errorInfo = perrinfo;
  return S_OK;
}

// Detach passes the slot's reference to the caller, who must release it; a second call with no new
// record set answers S_FALSE. With a nonzero dwReserved the output is null and the record stays in
// the slot.
HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  *pperrinfo = nullptr;
  if (dwReserved != 0) return E_INVALIDARG;
  *pperrinfo = pm::com::t_errorInfo.Detach();
  return *pperrinfo ? S_OK : S_FALSE;
}
