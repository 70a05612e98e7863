// What a script hands the model object interface is outside input: object
// identifiers as VARIANTs and property values. Whatever the bytes, an
// identifier finds the model object exactly when its array holds the
// model's identifier, and values set on the model object are checked,
// committed into the model and read back without reading past anything.
//
// Input: byte 0, bit 0 picks the test (0: identifier, 1: values). Identifier:
// bit 1 picks the VARIANT type (array of bytes or of signed bytes), the rest
// is the array, whose first 20 bytes also become the model's identifier.
// Values: chunks of 1 + 16 bytes, a property of the model's list and the
// value's bytes (texts and arrays are made from them).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/procdata_fuzz.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"
#include "procdata/objectapi/zq_model.h"

namespace {

void Identifier(sModel* model, const uint8_t* data, size_t size) {
  const bool bytes = (data[0] & 2) == 0;
  const uint8_t* array = data + 1;
  const size_t length = size - 1;
  if (length >= PtUCId::kByteSize) model->qnid3 = new PtUCObjectId(PtUCId::FromBytes(array));
  ZQModel zq(model);
  VARIANT v;
  VariantInit(&v);
  v.vt = static_cast<VARTYPE>(VT_ARRAY | (bytes ? VT_UI1 : VT_I1));
  v.parray = SafeArrayCreateVector(bytes ? VT_UI1 : VT_I1, 0, static_cast<ULONG>(length));
  if (!v.parray) return;
  void* at = nullptr;
  if (SUCCEEDED(SafeArrayAccessData(v.parray, &at)) && at) {
    if (length) std::memcpy(at, array, length);
    SafeArrayUnaccessData(v.parray);
  }
  BYTE own[PtUCId::kByteSize];
  model->qnid3->ToBytes(own);
  const bool expected =
      bytes && length >= PtUCId::kByteSize && std::memcmp(own, array, PtUCId::kByteSize) == 0;
  if ((zq.GetObjectFromOriginID(v) == &zq) != expected) std::abort();
  VariantClear(&v);
}

char* Text(const uint8_t* chunk, size_t n) {
  auto* text = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (text) std::memcpy(text, chunk, n);
  return text;
}

uProp Value(LONG id, const uint8_t* chunk) {
  uProp v = ZQNullValue();
  switch (ZQBase::GetPropertyDataType(id)) {
    case DataType::DT_LPSTR:
      v.pszVal = Text(chunk, chunk[0] % 16);
      break;
    case DataType::DT_ref:
      break;  // no object: the null reference
    case DataType::DT_sLongArray: {
      const LONG n = chunk[0] % 16;
      v.longs.items = static_cast<LONG*>(farzcalloc(static_cast<DWORD>(n ? n : 1), sizeof(LONG)));
      for (LONG i = 0; v.longs.items && i < n; ++i) v.longs.items[i] = chunk[i];
      v.longs.count = v.longs.items ? n : 0;
      break;
    }
    case DataType::DT_sStrArray: {
      const LONG n = chunk[0] % 4;
      v.strs.items = static_cast<char**>(farzcalloc(static_cast<DWORD>(n ? n : 1), sizeof(char*)));
      for (LONG i = 0; v.strs.items && i < n; ++i) v.strs.items[i] = Text(chunk + 1 + i, i * 3);
      v.strs.count = v.strs.items ? n : 0;
      break;
    }
    default:
      std::memcpy(&v, chunk, 16);
      break;
  }
  return v;
}

// Frees what a refused value points to (an accepted one belongs to the store).
void Release(LONG id, uProp& v) {
  switch (ZQBase::GetPropertyDataType(id)) {
    case DataType::DT_LPSTR:
      farzfree(v.pszVal);
      break;
    case DataType::DT_sLongArray:
      farzfree(v.longs.items);
      break;
    case DataType::DT_sStrArray:
      for (LONG i = 0; v.strs.items && i < v.strs.count; ++i) farzfree(v.strs.items[i]);
      farzfree(v.strs.items);
      break;
    default:
      break;
  }
}

void Values(sModel* model, const uint8_t* data, size_t size) {
  ZQModel zq(model);
  const LONG* ids = zq.GetValidPropertyTypes();
  const LONG count = zq.GetValidPropertyCount();
  for (size_t at = 1; at + 17 <= size; at += 17) {
    const LONG id = ids[data[at] % count];
    uProp v = Value(id, data + at + 1);
    // An empty text is freed by the store even when the value is refused.
    const bool emptyText =
        ZQBase::GetPropertyDataType(id) == DataType::DT_LPSTR && v.pszVal && !*v.pszVal;
    uProp kept = v;
    if (zq.SetProperty(id, v) < 0 && !emptyText) Release(id, kept);
  }
  if (zq.CommitModelProperties() != 1) std::abort();
  zq.RemoveProperties();
  for (LONG i = 0; i < count; ++i) {
    std::string text;
    zq.GetPropertyAsText(ids[i], text);
  }
  // The currency record stays well formed: symbol and cost unit end in it.
  if (model->currency && std::memchr(model->currency + kCurrencySymbolOffset, 0,
                                     kCurrencyNameOffset - kCurrencySymbolOffset) == nullptr)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  if (size < 1) return 0;
  auto* model = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  if (!model) return 0;
  if (data[0] & 1)
    Values(model, data, size);
  else
    Identifier(model, data, size);
  free_model(model);
  return 0;
}
