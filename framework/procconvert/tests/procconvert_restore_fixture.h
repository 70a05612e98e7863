#pragma once
// Framework models built through the factory registry for the restore
// tests, the restorer's private steps, and its protected primitives.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/status_strings.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_model.h"
#include "procconvert_fixture.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"

class xvModelRestoreProbe {
 public:
  explicit xvModelRestoreProbe(xvModelRestore& r) : r_(r) {}
  void Reindex() { r_.ReindexCoreModel(); }
  void Allocate() { r_.AllocateModel(); }
  void Load() { r_.LoadModel(); }
  sModel* Record() const { return r_.m_pxRecord; }
  void Resolve() {
    r_.ResolveDuplicateActivityReferences();
    r_.ResolveLinkEnds();
  }
  xvModelRestore& r_;
};

namespace procconvert_test {

// The primitives, public for the tests.
class PrimitiveProbe : public xvBaseRestore {
 public:
  using xvBaseRestore::AllocateBuffer;
  using xvBaseRestore::PutBit;
  using xvBaseRestore::PutFlagCond;
  using xvBaseRestore::RestoreByte;
  using xvBaseRestore::RestoreChar;
  using xvBaseRestore::RestoreColor;
  using xvBaseRestore::RestoreDate;
  using xvBaseRestore::RestoreLPSTR;
  using xvBaseRestore::RestoreQNOriginIdStr;
  using xvBaseRestore::RestoreReferenceIndex;
  using xvBaseRestore::RestoreSByte;
  using xvBaseRestore::RestoreShort;
  using xvBaseRestore::RestoreUDFInstancesFor;
};

class RestoreTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    pm::procdata::InstallHeapHooks();
    model_ = Make<MBModel>(1007, nullptr);
  }
  void TearDown() override {
    pm::pconv::SetModelRecordsFill(nullptr);
    if (model_ != nullptr) model_->Expunge(KWTFalse);
    pm::basicutil::ResetBasicUtil();
    ConvertTest::TearDown();
  }

  template <class T = MBBaseObject>
  T* Make(std::int16_t type, GVObject* owner) {
    return dynamic_cast<T*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
  }
  static void Int(MBBaseObject* o, std::int16_t code, long v) { o->PostCreateSetInteger(code, v); }
  static void Ref(MBBaseObject* o, std::int16_t code, GVObject* t) { o->PostCreateSetRef(code, t); }

  // The objects of the type (subtypes included) in the walk's order.
  std::vector<MBBaseObject*> WalkOrder(std::int16_t type) {
    std::vector<MBBaseObject*> out;
    GVDepthFirstWalker walker(model_, nullptr);
    while (walker.Traverse() == KWTTrue)
      if (walker.GetValue()->IsType(type, GVItem::inherit) == KWTTrue)
        out.push_back(dynamic_cast<MBBaseObject*>(walker.GetValue()));
    return out;
  }

  MBModel* model_ = nullptr;
};

// A status table whose one known text is "DRAFT": a copy of it is freed
// and the shared text comes back, any other text stays the object's own.
class DraftStatus : public XVAbstractStatusString {
 public:
  // Registered while it lives; tests run without one otherwise.
  DraftStatus() { set_global_status_strings(this); }
  ~DraftStatus() override { set_global_status_strings(nullptr); }
  StatusStringType ClassifyStatus(const char* text, int& id) override {
    if (text == nullptr) return kNoText;
    id = 1;
    return text == shared ? kSharedText : kPrivateText;
  }
  char* ResolveStatus(char* text) override {
    if (text == nullptr || std::strcmp(text, shared) != 0) return text;
    DeallocateArdelMemory(text);
    return shared;
  }
  void FreeStatus(char* text) override {
    if (text != shared) DeallocateArdelMemory(text);
  }
  char shared[6] = "DRAFT";
};

// Frees an adopted record when the test ends.
struct AdoptedModel {
  sModel* m = nullptr;
  ~AdoptedModel() {
    if (m == nullptr) return;
    if (gp_cm == m) gp_cm = nullptr;
    free_model(m);
  }
};

}  // namespace procconvert_test
