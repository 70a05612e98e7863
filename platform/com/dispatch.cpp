#include "platform/com/dispatch.h"

#include <cstring>

namespace pm::com {

namespace detail {

VARIANT* ArgSource::Find(UINT i, bool isPutValue, UINT& index) const {
  const DISPID wanted = isPutValue ? DISPID_PROPERTYPUT : static_cast<DISPID>(i);
  for (UINT k = 0; k < params->cNamedArgs; ++k)
    if (params->rgdispidNamedArgs[k] == wanted) {
      index = k;
      return &params->rgvarg[k];
    }
  if (isPutValue) return nullptr;
  const UINT positional = params->cArgs - params->cNamedArgs;
  if (i >= positional) return nullptr;
  index = params->cArgs - 1 - i;
  return &params->rgvarg[index];
}

}  // namespace detail

void ClearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  std::memset(info, 0, sizeof *info);
}

void FillExcepInfo(HRESULT hr, EXCEPINFO* info) {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  info->scode = hr;
  ComPtr<IErrorInfo> error;
  if (GetErrorInfo(0, error.put()) == S_OK && error) {
    error->GetSource(&info->bstrSource);
    error->GetDescription(&info->bstrDescription);
    error->GetHelpFile(&info->bstrHelpFile);
    error->GetHelpContext(&info->dwHelpContext);
    return;
  }
  std::string text = HResultText(hr);
  if (!text.empty()) info->bstrDescription = TextToBstr(text);
}

HRESULT InvokeByName(IDispatch* object, std::string_view name, WORD flags,
                     std::vector<Variant> args, VARIANT* result, EXCEPINFO* excepInfo) {
  if (!object) return E_POINTER;
  Bstr wide(name);
  LPOLESTR names[] = {wide.get()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  // DISPPARAMS wants the last argument first.
  std::vector<VARIANT> reversed;
  reversed.reserve(args.size());
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it);
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                    static_cast<UINT>(reversed.size()), 0};
  UINT argErr = 0;
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, excepInfo,
                        &argErr);
}

}  // namespace pm::com
