#pragma once
// Shared by the fuzz targets of the object interface: property values made
// from the bytes of a chunk, the release of refused values, the commit
// passes and the walk over a tree.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/procdata_fuzz.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"

namespace pm::fuzz::zq {

inline constexpr size_t kChunk = 18;

inline char* Text(const uint8_t* bytes, size_t n) {
  auto* text = static_cast<char*>(farzcalloc(static_cast<DWORD>(n + 1), 1));
  if (text) std::memcpy(text, bytes, n);
  return text;
}

// A 2 x 2 BMP as hexadecimal text, or hexadecimal digits of the chunk.
inline char* BitmapText(const uint8_t* c) {
  std::string hex;
  char two[3];
  if (c[0] & 1) {
    static const uint8_t head[54] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                     2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                     0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    for (uint8_t b : head) std::snprintf(two, sizeof two, "%02x", b), hex += two;
    for (int i = 0; i < 16; ++i) std::snprintf(two, sizeof two, "%02x", c[i]), hex += two;
  } else {
    for (int i = 1; i < 1 + c[0] % 15; ++i)
      std::snprintf(two, sizeof two, "%02x", c[i]), hex += two;
  }
  return Text(reinterpret_cast<const uint8_t*>(hex.data()), hex.size());
}

inline uProp Value(LONG id, const uint8_t* c, const std::vector<ZQBase*>& objects) {
  uProp v = ZQNullValue();
  auto pick = [&](uint8_t b) -> ZQBase* {
    return b % 8 == 0 ? nullptr : objects[b % objects.size()];
  };
  switch (ZQBase::GetPropertyDataType(id)) {
    case DataType::DT_LPSTR:
      v.pszVal = Text(c + 1, c[0] % 16);
      break;
    case DataType::DT_LPNewStr:
      v.pszVal = BitmapText(c);
      break;
    case DataType::DT_CString:
    case DataType::DT_NewCString:
      v.pStr = new std::string(reinterpret_cast<const char*>(c + 1), c[0] % 16);
      break;
    case DataType::DT_LPLOGFONT:
      if (c[0] & 1) break;
      v.pLogFont = static_cast<LOGFONT*>(farzcalloc(1, sizeof(LOGFONT)));
      if (v.pLogFont) {
        std::memcpy(v.pLogFont, c, 16);
        std::memcpy(v.pLogFont->lfFaceName, c, 15);
      }
      break;
    case DataType::DT_LPZQID:
      if (c[0] & 1) break;
      {
        uint8_t bytes[PtUCId::kByteSize] = {};
        std::memcpy(bytes, c, 16);
        v.pId = new PtUCObjectId(PtUCId::FromBytes(bytes));
      }
      break;
    case DataType::DT_ref:
      v.pRef = pick(c[0]);
      break;
    case DataType::DT_sRefArray: {
      const LONG n = c[0] % 4;
      v.refs.items =
          static_cast<ZQBase**>(farzcalloc(static_cast<DWORD>(n ? n : 1), sizeof(ZQBase*)));
      for (LONG i = 0; v.refs.items && i < n; ++i) v.refs.items[i] = pick(c[1 + i]);
      v.refs.count = v.refs.items ? n : 0;
      break;
    }
    case DataType::DT_sPointArray: {
      // An orthogonal path on the 5-unit grid most of the time (start,
      // then end point and (trim, direction) per segment), else raw points.
      const LONG n = c[0] % 10;
      v.points.items =
          static_cast<POINT*>(farzcalloc(static_cast<DWORD>(n ? n : 1), sizeof(POINT)));
      if (!v.points.items) break;
      v.points.count = n;
      POINT at = {10 + 5 * (c[1] % 60), 10 + 5 * (c[2] % 60)};
      for (LONG i = 0; i < n; ++i) {
        const uint8_t b = c[3 + i % 13];
        if (c[0] & 0x80) {
          v.points.items[i] = {static_cast<LONG>(b) - 20, static_cast<LONG>(c[(i + 5) % 16]) - 20};
        } else if (i == 0) {
          v.points.items[i] = at;
        } else if (i % 2 == 1) {
          const bool horizontal = (i / 2) % 2 == 0;
          (horizontal ? at.x : at.y) += 5 * (b % 40) - 100;
          v.points.items[i] = at;
        } else {
          v.points.items[i] = {b, (i / 2) % 2 == 1 ? 1 : 2};
        }
      }
      break;
    }
    default:
      std::memcpy(&v, c, 16);
      break;
  }
  return v;
}

// Frees what a refused value points to (an accepted one belongs to the store).
inline void Release(LONG id, uProp& v) {
  switch (ZQBase::GetPropertyDataType(id)) {
    case DataType::DT_LPSTR:
    case DataType::DT_LPNewStr:
      farzfree(v.pszVal);
      break;
    case DataType::DT_CString:
    case DataType::DT_NewCString:
      delete v.pStr;
      break;
    case DataType::DT_LPLOGFONT:
      farzfree(v.pLogFont);
      break;
    case DataType::DT_LPZQID:
      delete v.pId;
      break;
    case DataType::DT_sRefArray:
      farzfree(v.refs.items);
      break;
    case DataType::DT_sPointArray:
      farzfree(v.points.items);
      break;
    default:
      break;
  }
}

inline void Commit(ZQModel& zq, sModel* m) {
  for (LONG pass = 0; pass <= 6; ++pass)
    for (ZQBase* child : std::vector<ZQBase*>(zq.GetChildArray()))
      if (child && child->GetCommitOrder() == pass) child->Commit(&zq, m);
}

inline void Walk(ZQBase* o, std::vector<ZQBase*>& out) {
  out.push_back(o);
  if (auto* c = dynamic_cast<ZQChildren*>(o))
    for (ZQBase* child : c->GetChildArray()) Walk(child, out);
}

// Each chunk sets (or, bit 7 of its second byte, removes) one property of
// the objects; a refused value is released.
inline void ApplyChunks(const std::vector<ZQBase*>& objects, const uint8_t* data, size_t size) {
  for (size_t at = 0; at + kChunk <= size; at += kChunk) {
    ZQBase* o = objects[data[at] % objects.size()];
    const LONG count = o->GetValidPropertyCount();
    if (count <= 0) continue;
    const LONG id = o->GetValidPropertyTypes()[(data[at + 1] & 0x7F) % count];
    if (data[at + 1] & 0x80) {
      o->RemoveProperty(id);
      continue;
    }
    uProp v = Value(id, data + at + 2, objects);
    // An empty text is freed by the store even when the value is refused.
    const bool emptyText =
        ZQBase::GetPropertyDataType(id) == DataType::DT_LPSTR && v.pszVal && !*v.pszVal;
    uProp kept = v;
    if (o->SetProperty(id, v) < 0 && !emptyText) Release(id, kept);
  }
}

// Every property of every object in the tree read as text.
inline void ReadAll(ZQModel& zq) {
  std::vector<ZQBase*> alive;
  for (ZQBase* child : zq.GetChildArray()) Walk(child, alive);
  for (ZQBase* o : alive)
    for (LONG i = 0; i < o->GetValidPropertyCount(); ++i) {
      std::string text;
      o->GetPropertyAsText(o->GetValidPropertyTypes()[i], text);
    }
}

// Starts the deferred deletes and deletes up to eight of the last objects,
// those the bits of the input's last byte pick, as a script would.
inline void DeleteMarked(const std::vector<ZQBase*>& objects, const uint8_t* data, size_t size) {
  const uint8_t marks = size ? data[size - 1] : 0;
  ZQNewDeferredDeletes();
  for (size_t i = 0; i < 8 && i < objects.size(); ++i)
    if (marks & (1u << i)) objects[objects.size() - 1 - i]->DeleteThisObject(1);
}

// Runs one input on a fresh base model and frees everything after it.
inline int RunOnBaseModel(void (*run)(sModel*, const uint8_t*, size_t), const uint8_t* data,
                          size_t size) {
  pm::fuzz::PrepareProcdata();
  new_base_model(0, 0, 0);
  sModel* m = gp_cm;
  if (!m) return 0;
  run(m, data, size);
  pm::procdata::ResetObjectApi();
  pm::procdata::UnlinkModel(m);
  free_model(m);
  return 0;
}

}  // namespace pm::fuzz::zq
