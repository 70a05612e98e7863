#pragma once
// Error information: the record a failing method leaves for its caller
// (source, description, help file and context, the interface's GUID), set for
// the calling thread with SetErrorInfo and taken with GetErrorInfo. An object
// says through ISupportErrorInfo for which of its interfaces it leaves one.
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform_com_export.h"

// {1CF2B120-547D-101B-8E65-08002B2BD119}
inline constexpr IID IID_IErrorInfo{
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
// {22F03340-547D-101B-8E65-08002B2BD119}
inline constexpr IID IID_ICreateErrorInfo{
    0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
// {DF0B3D60-548F-101B-8E65-08002B2BD119}
inline constexpr IID IID_ISupportErrorInfo{
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct IErrorInfo : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_IErrorInfo; }
  virtual HRESULT GetGUID(GUID* pGUID) = 0;
  virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
  virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
  virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_ICreateErrorInfo; }
  virtual HRESULT SetGUID(REFGUID rguid) = 0;
  virtual HRESULT SetSource(LPOLESTR szSource) = 0;
  virtual HRESULT SetDescription(LPOLESTR szDescription) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR szHelpFile) = 0;
  virtual HRESULT SetHelpContext(DWORD dwHelpContext) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};

struct ISupportErrorInfo : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_ISupportErrorInfo; }
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

// A new, empty error information record.
PLATFORM_COM_API HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo);
// Makes perrinfo (or none) the calling thread's error information, releasing
// the one it had. dwReserved must be 0.
PLATFORM_COM_API HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
// Hands the thread's error information to the caller and clears it; S_FALSE
// and null when there is none.
PLATFORM_COM_API HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);

namespace pm::com {

// Sets a new error information record with this source and description
// (1252 texts), GUID and help context, and answers hr: the one call with
// which a failing method reports. When the record cannot be made the thread
// keeps none, and hr is still answered.
PLATFORM_COM_API HRESULT ReportError(HRESULT hr, std::string_view source,
                                     std::string_view description, REFGUID guid = GUID_NULL,
                                     std::string_view helpFile = {}, DWORD helpContext = 0);
// The same with a description of any characters, for one that names what a
// caller wrote (a file name) as it was written.
PLATFORM_COM_API HRESULT ReportErrorUtf16(HRESULT hr, std::string_view source,
                                          std::u16string_view description,
                                          REFGUID guid = GUID_NULL);

}  // namespace pm::com
