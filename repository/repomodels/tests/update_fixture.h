#pragma once
// Objects and a fixture of the update-script tests: base objects with a
// create order, a class name and a physical-property store of their own,
// the program's class factory, and action ids as a loaded repository has
// them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/tests/record_kinds.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repomodels/semantic_registry.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace update_test {

// A base object whose create order and class name the test chooses.
class Obj : public CQNBaseObject {
 public:
  Obj(const char* name, int order = 1, unsigned short classId = 10, CQNObject* context = nullptr,
      DWORD id = 0, std::string className = "Thing")
      : CQNBaseObject(classId, name, context, id), order_(order), className_(std::move(className)) {
    Use();  // a use of its own: no Drop deletes an object on the stack
  }
  // Test objects live on the stack: their end is expected.
  ~Obj() override {
    if (GetContext() != nullptr) DropFromContextChain();
    SetObjectFlags(GetObjectFlags() | kQNFlagBeingDestroyed);
  }
  int GetCreateOrder() override { return order_; }
  const char* GetClassName() override { return className_.c_str(); }
  int IsInternal() override { return internal; }
  bool IsUpstream() override { return upstream; }
  int IsLocalProperty(unsigned short) override { return localProps; }
  CQNUpdate* FindCreateDeleteUpdate(CQNUpdateScript*) override { return createDelete; }
  CQNObject** GetContextChainAnchor(SHORT classId) override { return &heads_[classId]; }

  int internal = 0;
  bool upstream = false;
  int localProps = 0;
  CQNUpdate* createDelete = nullptr;

 private:
  int order_;
  std::string className_;
  std::map<SHORT, CQNObject*> heads_;
};

// The program's factory with its own property records, so that the
// physical-property finders answer.
class Factory : public CQNClassFactory {
 public:
  CQNPhysicalProperty* CreateProperty(CQNPropFactoryContext* context) override {
    auto* c = dynamic_cast<CQNPhysPropFactCtx*>(context);
    if (c == nullptr) return nullptr;
    return new CQNPhysicalProperty(c->m_pHandler, c->m_nValue);
  }
};

class UpdateTest : public repocore_test::RepoCoreTest {
 public:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repocore_test::NumberRecordKinds();
    CQNRepository::m_nLibraryClass = 40;
    CQNObject::SetCurrentClassFactory(&factory);
  }

  // Records made by the factory for the script (inserted there).
  CQNUpdate* Create(CQNObject* o) { return factory.CreateDoCreate(o, &script); }
  CQNUpdate* Delete(CQNObject* o) { return factory.CreateDoDelete(o, &script); }
  CQNUpdate* SetProp(CQNObject* o, const char* name = "Name") {
    return factory.CreateDoSetProperty(o, o, name, &script);
  }
  CQNUpdate* SetPhys(CQNObject* o, unsigned id = 77) {
    return factory.CreateDoSetPhysicalProp(o, o, id, &script);
  }
  std::vector<CQNUpdate*> Order() {
    std::vector<CQNUpdate*> out;
    for (POSITION p = script.GetHeadPosition(); p != nullptr;) out.push_back(script.GetNext(p));
    return out;
  }
  std::vector<WORD> Keys() {
    std::vector<WORD> out;
    for (CQNUpdate* r : Order()) out.push_back(r->GetOrder());
    return out;
  }

  Factory factory;
  CQNUpdateScript script{nullptr};
};

}  // namespace update_test
