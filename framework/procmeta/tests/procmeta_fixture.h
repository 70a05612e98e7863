#pragma once
// A fixture that starts every test with the framework and the process
// meta-model registered afresh, and a few helpers to make process objects.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/zenthra.h"
#include "framework/procmeta/procmeta.h"

namespace procmeta_test {

class ProcmetaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::pmeta::ResetForTests();
    Zenthra::Initialize();
    procmeta::Initialize();
  }
  void TearDown() override { pm::pmeta::ResetForTests(); }
};

template <class T = GVObject>
T* Create(std::int16_t type, GVObject* owner, GVFactoryContext* context = nullptr) {
  return dynamic_cast<T*>(GVFactoryRegistry::CreateItem(type, owner, context, nullptr));
}

// Expunges a root object (and so everything below it) when the test ends,
// without a veto (an arrow outside a model vetoes an ordinary expunge).
class RootGuard {
 public:
  explicit RootGuard(GVObject* root) : m_pxRoot(root) {}
  RootGuard(const RootGuard&) = delete;
  RootGuard& operator=(const RootGuard&) = delete;
  ~RootGuard() {
    if (m_pxRoot != nullptr) m_pxRoot->Expunge(KWTFalse);
  }
  GVObject* get() const { return m_pxRoot; }

 private:
  GVObject* m_pxRoot;
};

}  // namespace procmeta_test
