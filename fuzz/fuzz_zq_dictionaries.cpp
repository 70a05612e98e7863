// Values a script sets on the model-level dictionaries of the object
// interface (fonts, palette and colors, bitmaps, role dictionary entries,
// UDP definitions and categories, data models, entities and attributes) are
// outside input. Whatever they are, they are checked, committed pass by
// pass, deleted and read back without reading or writing past a table, and
// the tables stay consistent: the palette holds every committed color, the
// category tables and display sets hold the capacity.
//
// Input: chunks of 2 + 16 bytes. Byte 0 picks the object, byte 1 the
// property of its list (bit 7: remove the property instead of setting it),
// the 16 bytes the value (texts, identifiers, fonts, references and arrays
// are made from them). The last byte of the input marks objects to delete
// after the first commit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/procdata_fuzz.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"

namespace {

constexpr size_t kChunk = 18;

char* Text(const uint8_t* bytes, size_t n) {
  auto* text = static_cast<char*>(farzcalloc(static_cast<DWORD>(n + 1), 1));
  if (text) std::memcpy(text, bytes, n);
  return text;
}

// A 2 x 2 BMP as hexadecimal text, or hexadecimal digits of the chunk.
char* BitmapText(const uint8_t* c) {
  std::string hex;
  char two[3];
  if (c[0] & 1) {
    static const uint8_t head[54] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                     2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                     0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    for (uint8_t b : head) std::snprintf(two, sizeof two, "%02x", b), hex += two;
    for (int i = 0; i < 16; ++i) std::snprintf(two, sizeof two, "%02x", c[i]), hex += two;
  } else {
    for (int i = 1; i < 1 + c[0] % 15; ++i) std::snprintf(two, sizeof two, "%02x", c[i]), hex += two;
  }
  return Text(reinterpret_cast<const uint8_t*>(hex.data()), hex.size());
}

uProp Value(LONG id, const uint8_t* c, const std::vector<ZQBase*>& objects) {
  uProp v = ZQNullValue();
  auto pick = [&](uint8_t b) -> ZQBase* { return b % 8 == 0 ? nullptr : objects[b % objects.size()]; };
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
      v.refs.items = static_cast<ZQBase**>(farzcalloc(static_cast<DWORD>(n ? n : 1), sizeof(ZQBase*)));
      for (LONG i = 0; v.refs.items && i < n; ++i) v.refs.items[i] = pick(c[1 + i]);
      v.refs.count = v.refs.items ? n : 0;
      break;
    }
    default:
      std::memcpy(&v, c, 16);
      break;
  }
  return v;
}

// Frees what a refused value points to (an accepted one belongs to the store).
void Release(LONG id, uProp& v) {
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
    default:
      break;
  }
}

void Commit(ZQModel& zq, sModel* m) {
  for (LONG pass = 0; pass <= 6; ++pass)
    for (ZQBase* child : std::vector<ZQBase*>(zq.GetChildArray()))
      if (child && child->GetCommitOrder() == pass) child->Commit(&zq, m);
}

void Walk(ZQBase* o, std::vector<ZQBase*>& out) {
  out.push_back(o);
  if (auto* c = dynamic_cast<ZQChildren*>(o))
    for (ZQBase* child : c->GetChildArray()) Walk(child, out);
}

void Check(const sModel* m) {
  for (const RWBitVec* set : m->catsets)
    if (set && m->udpcat_names && set->length() < static_cast<std::size_t>(m->udpcatslots)) std::abort();
  if (m->pal && m->npal != m->pal->palNumEntries) std::abort();
}

void Run(sModel* m, const uint8_t* data, size_t size) {
  ZQModel zq(m);
  std::vector<ZQBase*> objects;
  g_bGeneratingZQModel = 1;
  auto* pal = new ZQPalette(&zq, 0);
  objects.push_back(pal);
  for (LONG i = 0; m->pal && i < 4; ++i) objects.push_back(new ZQColor(pal, i));
  objects.push_back(new ZQUDPCategory(&zq, 0));
  if (m->fontslots > 0 && m->fonts[0].inuse) objects.push_back(new ZQFont(&zq, 0));
  g_bGeneratingZQModel = 0;
  objects.push_back(new ZQColor(pal));
  objects.push_back(new ZQFont(&zq));
  objects.push_back(new ZQBitmap(&zq));
  objects.push_back(new ZQRole(&zq));
  objects.push_back(new ZQRoleGroup(&zq));
  objects.push_back(new ZQResource(&zq));
  objects.push_back(new ZQRRGAssociation(&zq));
  objects.push_back(new ZQUDPDefinition(&zq));
  objects.push_back(new ZQUDPDefinition(&zq));
  objects.push_back(new ZQUDPCategory(&zq));
  objects.push_back(new ZQTevroModel(&zq));
  auto* entity = new ZQTevroEntity(&zq);
  objects.push_back(entity);
  objects.push_back(new ZQTevroAttribute(entity));
  objects.push_back(new ZQTevroAttribute(entity));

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
  for (ZQBase* o : objects) o->IsValid();
  Commit(zq, m);
  Check(m);
  // Records left by refused commits may refer to objects about to go.
  zq.RemovePropertiesRecurse();
  const uint8_t marks = size ? data[size - 1] : 0;
  ZQNewDeferredDeletes();
  for (size_t i = 0; i < 8 && i < objects.size(); ++i)
    if (marks & (1u << i)) objects[objects.size() - 1 - i]->DeleteThisObject(1);
  zq.CheckDeletes(m);
  ZQRunUdpValueRemovals(m);
  ZQRunDeferredDeletes(m);
  Check(m);
  std::vector<ZQBase*> alive;
  for (ZQBase* child : zq.GetChildArray()) Walk(child, alive);
  for (ZQBase* o : alive)
    for (LONG i = 0; i < o->GetValidPropertyCount(); ++i) {
      std::string text;
      o->GetPropertyAsText(o->GetValidPropertyTypes()[i], text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  new_base_model(0, 0, 0);
  sModel* m = gp_cm;
  if (!m) return 0;
  Run(m, data, size);
  pm::procdata::ResetObjectApi();
  pm::procdata::UnlinkModel(m);
  free_model(m);
  return 0;
}
