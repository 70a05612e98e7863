#pragma once
// Model objects over models made with the library's own calls, and a plain
// API object for the tree mechanics of the base (owner chains, deletion
// order) where no class of the interface is built yet: it takes any value
// and stands for a record of the given slot, as the record classes do.
#include <cstring>
#include <string>
#include <vector>

#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {

class ZQPlainObject : public ZQBase, public ZQChildren {
 public:
  ZQPlainObject(ZQBase* owner, ZQClassId classId, std::string name = {},
                std::vector<std::string>* removed = nullptr, LONG key = -1,
                PtUCObjectId** recordSlot = nullptr)
      : ZQBase(owner, key, nullptr),
        m_classId(classId),
        m_name(std::move(name)),
        m_removed(removed),
        m_slot(recordSlot) {}

  int GetZQID(VARIANT& id) override {
    PtUCObjectId* origin = SetOriginId(m_lKey >= 0 && m_slot ? m_slot : &m_pOriginId);
    m_pOriginId = origin;
    return origin && origin->ToVariant(&id);
  }
  int PValueIsValid(LONG, uProp) override { return 1; }
  void DeleteArdelObject(sModel*) override {
    if (m_removed) m_removed->push_back(m_name);
  }
  const LONG* GetValidPropertyTypes() override { return nullptr; }
  ZQClassId GetObjectType() override { return m_classId; }

  // As a record class's constructor does: the identifier, then the map.
  void Register() {
    VARIANT scratch;
    VariantInit(&scratch);
    GetZQID(scratch);
    VariantClear(&scratch);
    if (ZQModel* model = GetModel()) model->AddOriginId(this);
  }
  // An identifier this object made for itself is its own until a commit.
  ~ZQPlainObject() override {
    if (!(m_lKey >= 0 && m_slot)) delete m_pOriginId;
  }

 private:
  ZQClassId m_classId;
  std::string m_name;
  std::vector<std::string>* m_removed;
  PtUCObjectId** m_slot;
};

// A heap text, as clients hand texts to SetProperty.
inline char* HeapText(const char* text) {
  auto* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(std::strlen(text) + 1)));
  std::memcpy(copy, text, std::strlen(text) + 1);
  return copy;
}

inline uProp TextValue(const char* text) {
  uProp v = ZQNullValue();
  v.pszVal = HeapText(text);
  return v;
}

inline uProp LongValue(LONG n) {
  uProp v = ZQNullValue();
  v.lVal = n;
  return v;
}

inline uProp RefValue(ZQBase* object) {
  uProp v = ZQNullValue();
  v.pRef = object;
  return v;
}

class ZQTest : public LifecycleTest {
 protected:
  ~ZQTest() override { pm::procdata::ResetObjectApi(); }
};

inline uProp ByteValue(BYTE b) {
  uProp v = ZQNullValue();
  v.byVal = b;
  return v;
}

inline uProp DoubleValue(double d) {
  uProp v = ZQNullValue();
  v.dVal = d;
  return v;
}

// A reference array value, owned by the store it is set in.
inline uProp RefsValue(std::vector<ZQBase*> refs) {
  uProp v = ZQNullValue();
  v.refs.count = static_cast<LONG>(refs.size());
  if (!refs.empty()) {
    v.refs.items =
        static_cast<ZQBase**>(farzcalloc(static_cast<DWORD>(refs.size()), sizeof(ZQBase*)));
    for (std::size_t i = 0; i < refs.size(); ++i) v.refs.items[i] = refs[i];
  }
  return v;
}

// SetProperty, freeing a non-empty text or an array that it refuses (the
// caller keeps what SetProperty does not take).
inline LONG SetOrFree(ZQBase& o, LONG id, uProp v) {
  const LONG at = o.SetProperty(id, v);
  if (at >= 0) return at;
  const DataType::DataType_e t = ZQBase::GetPropertyDataType(id);
  if (t == DataType::DT_LPSTR || t == DataType::DT_LPNewStr) farzfree(v.pszVal);
  if (t == DataType::DT_sRefArray) farzfree(v.refs.items);
  return at;
}

// What GetProperty answers: found, the value and the flags. Arrays handed
// out are freed by the caller (Free).
struct ZQRead {
  int found = 0;
  uProp value = ZQNullValue();
  DWORD flags = 0xFFFF;
};
inline ZQRead Read(ZQBase& o, LONG id) {
  ZQRead r;
  r.found = o.GetProperty(id, r.value, r.flags);
  return r;
}

// A model made with the library's calls and the root of its API tree.
class ZQTreeTest : public ZQTest {
 protected:
  ZQTreeTest() : m(NewModel()), zq(new ZQModel(m)) {}
  ~ZQTreeTest() override { delete zq; }

  // The model commit's passes over the model's children.
  void CommitPasses() {
    for (LONG pass = 0; pass <= 6; ++pass)
      for (ZQBase* child : std::vector<ZQBase*>(zq->GetChildArray()))
        if (child && child->GetCommitOrder() == pass) child->Commit(zq, m);
  }

  // An object as the tree generation makes it for an existing record.
  template <class T, class Owner>
  T* Generated(Owner* owner, LONG key) {
    g_bGeneratingZQModel = 1;
    T* object = new T(owner, key);
    g_bGeneratingZQModel = 0;
    return object;
  }

  sModel* m;
  ZQModel* zq;
};

}  // namespace pm::test
