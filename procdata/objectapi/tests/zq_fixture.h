#pragma once
// Model objects over models made with the library's own calls, and a plain
// API object for the tree mechanics of the base (owner chains, deletion
// order) where no class of the interface is built yet: it takes any value
// and stands for a record of the given slot, as the record classes do.
#include <cstring>
#include <string>
#include <vector>

#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {

class ZQPlainObject : public ZQBase, public ZQChildren {
 public:
  ZQPlainObject(ZQBase* owner, LONG classId, std::string name = {},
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
  LONG GetObjectType() override { return m_classId; }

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
  LONG m_classId;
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

}  // namespace pm::test
