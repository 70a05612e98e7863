/*
 * Builds dictionary grids for tests, over a vector of fake objects or over a model. Objects fills
 * the vector and the name list together, using each object's index as its tag; Grid then joins the
 * list and a wrapper in a row source and loads a CDictionaryCore from it. The wrapper reads and
 * writes whichever object SetObjectId last put it on. Call Objects before Grid, since loading
 * reads the list.
 */
#pragma once
// Dictionary grids driven as a user drives them: a model with the
// registry's meta-data, row wrappers of our own that offer or lack each
// property interface, and the real activity and attribute wrappers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/column_strategies.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_row_source.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"

namespace pm::test {

// A name list over (name, tag) pairs.
class RowList : public XVBaseNameListIter {
 public:
  std::vector<std::pair<std::string, DWORD>> items;

 protected:
  // After the last item it returns without calling SetCurrent, which is the one sign of the end
  // that it gives.
  void Advance() override {
    if (next_ < items.size()) {
      SetCurrent(items[next_].first.c_str(), items[next_].second);
      ++next_;
    }
  }
  void ResetImplementation() override { next_ = 0; }

 private:
  std::size_t next_ = 0;
};

// One object of the fake table.
struct FakeObject {
  std::string name;
  std::string definition;
  bool readOnly = false;
  // Cleared by DeleteObject. The entry stays in the vector, so the ids of the other objects, which
  // are their indices, do not shift.
  bool alive = true;
  // When false, SetObjectId refuses the object although it is alive, as if it could not be
  // reached.
  bool selectable = true;
};

// Objects in a vector; the row wrapper stands on one of them. Names are
// compared without case.
class FakeWrapperBase : public XVBaseWrapper,
                        public XVBaseNameProp,
                        public XVBaseDefinitionProp,
                        public XVBaseObjectIdProp {
 public:
  explicit FakeWrapperBase(std::vector<FakeObject>* objects) : objects_(objects) {}
  void UpdateDisplay() override {}
  int GetObjectId() override { return at_; }
  // A refused id leaves the wrapper on its former object, so a caller that ignores FALSE would go
  // on to read or write that one.
  BOOL SetObjectId(int id) override {
    if (id < 0 || id >= static_cast<int>(objects_->size()) || !(*objects_)[id].alive ||
        !(*objects_)[id].selectable)
      return FALSE;
    at_ = id;
    return TRUE;
  }
  void GetName(std::string& name) override { name = Current() ? Current()->name : ""; }
  BOOL SetName(std::string name) override {
    if (!Current()) return FALSE;
    Current()->name = std::move(name);
    return TRUE;
  }
  void GetDefinition(std::string& text) override { text = Current() ? Current()->definition : ""; }
  BOOL SetDefinition(std::string text) override {
    if (!Current()) return FALSE;
    Current()->definition = std::move(text);
    return TRUE;
  }
  int stores = 0;

 protected:
  // Null until the first successful SetObjectId. The pointer goes into the vector and CreateObject
  // may make that reallocate, so fetch it anew for each use. A deleted object is still returned,
  // as alive is not checked here.
  FakeObject* Current() const {
    return at_ >= 0 && at_ < static_cast<int>(objects_->size()) ? &(*objects_)[at_] : nullptr;
  }
  // Not owned: the vector must outlive the wrapper.
  std::vector<FakeObject>* objects_;
  int at_ = -1;
};

// With the create, delete and read-only interfaces too.
class FakeWrapper : public FakeWrapperBase,
                    public XVBaseModifyObjectProp,
                    public XVBaseReadWriteProp {
 public:
  using FakeWrapperBase::FakeWrapperBase;
  BOOL CreateObject() override {
    if (refuseCreate) return FALSE;
    objects_->push_back(FakeObject{});
    // The new object becomes the current one, so a SetName or SetDefinition that follows lands on
    // it. With two objects present it gets id 2.
    at_ = static_cast<int>(objects_->size()) - 1;
    return TRUE;
  }
  BOOL ConfirmDelete(BOOL) override { return TRUE; }
  BOOL CanDelete() override { return TRUE; }
  BOOL DeleteObject() override {
    if (!Current()) return FALSE;
    Current()->alive = false;
    return TRUE;
  }
  int GetObjectCount() override {
    int n = 0;
    // Counts living objects, so after one of three is deleted this gives 2 while the vector still
    // holds 3.
    for (const auto& o : *objects_) n += o.alive ? 1 : 0;
    return n;
  }
  BOOL IsReadOnly() override { return Current() && Current()->readOnly ? TRUE : FALSE; }
  bool refuseCreate = false;
};

// The entity column as the entity strategy gives it: the entity index in
// the selection attribute.
class TestEntityStrategy : public CXVBaseStrategy {
 public:
  TestEntityStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
      : CXVBaseStrategy(core), entity_(dynamic_cast<XVBaseAttEntityListProp*>(wrapper)) {
    // entity_ is null when the wrapper lacks the entity list interface, and LoadCell then returns
    // FALSE without touching the cell.
    m_nKind = 40;
  }
  void SetupCell() override {}
  BOOL LoadCell() override {
    ROWCOL r = 0, c = 0;
    if (!entity_ || !Cell(r, c)) return FALSE;
    CGXStyle s;
    s.SetUserAttribute(pm::gridcells::kAttrListSelection,
                       std::to_string(entity_->GetEntityIndex()));
    Apply(r, c, s);
    return TRUE;
  }
  BOOL StoreCell() override { return TRUE; }
  BOOL ValidateCell() override { return TRUE; }
  // Call this from the test body or a derived fixture's constructor: the base fixture's
  // constructor resets the makers and would drop it.
  static void Install() {
    pm::dictionaries::SetStrategyMaker(
        "CXVEntityListStrategy", [](CDictionaryCore* c, XVBaseWrapper* w) {
          return std::unique_ptr<CXVBaseStrategy>(std::make_unique<TestEntityStrategy>(c, w));
        });
  }

 private:
  XVBaseAttEntityListProp* entity_;
};

class DictionaryGridTest : public ShellModelTest {
 protected:
  // The meta-data and the strategy makers outlive a single test, so they are cleared here and
  // again in the destructor. Otherwise a maker installed by one test would still serve the next.
  DictionaryGridTest() : resources_(GetRC_Handle()) {
    CXVMetaData::Terminate();
    EXPECT_EQ(pm::shell::RegisterDictionaryMetaData(), 1);
    pm::dictionaries::ResetStrategyMakers();
    pm::gridcells::InstallGridCells();
    model = NewModel();
    g_drbkcolor = RGB(255, 255, 224);
  }
  ~DictionaryGridTest() override {
    pm::dictionaries::ResetStrategyMakers();
    CXVMetaData::Terminate();
  }

  // A fake table of the names given, listed in id order.
  void Objects(const std::vector<std::string>& names) {
    objects.clear();
    list.items.clear();
    for (const auto& n : names) {
      // The tag is the vector's size before the push, so the first object gets 0. An unnamed
      // object is listed as "?" but keeps its empty name, so the list and the wrapper disagree
      // about it on purpose.
      list.items.emplace_back(n.empty() ? "?" : n, static_cast<DWORD>(objects.size()));
      objects.push_back(FakeObject{n, "def of " + n});
    }
  }
  // A grid of the kind over the fake table, loaded.
  CDictionaryCore& Grid(int kind = 1, XVBaseWrapper* wrapper = nullptr) {
    // The core holds a bare pointer to the row source, so it goes before rows is replaced.
    // References returned by an earlier call end here.
    core.reset();
    rows = std::make_unique<XVWrapperDictionaryIter>(model, &list, wrapper ? wrapper : &fake);
    core = std::make_unique<CDictionaryCore>(rows.get(), kind, nullptr);
    core->Initialize();
    core->LoadDictionary();
    return *core;
  }
  // The name cells of rows 1 to the row count.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // Includes the empty row at the end, which shows up as a last "" in the result.
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r) out.push_back(core->GetValueRowCol(r, 1));
    return out;
  }
  // The texts of the message boxes so far, oldest first. Nothing clears them between steps of a
  // test.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& c : box_->Calls()) out.push_back(c.text);
    return out;
  }

  pm::platform::ScopedResourceHandle resources_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  sModel* model = nullptr;
  std::vector<FakeObject> objects;
  RowList list;
  FakeWrapper fake{&objects};
  // Declared after the objects, list and fake it uses, and before core. Members are destroyed in
  // reverse, so the core goes first and then its row source.
  std::unique_ptr<XVWrapperDictionaryIter> rows;
  std::unique_ptr<CDictionaryCore> core;
};

}  // namespace pm::test
