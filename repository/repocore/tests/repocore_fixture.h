/*
 * Derives concrete test classes from the core's object and repository classes, with property
 * methods that do nothing and answer zero or null, and wraps each test in a reset of the core.
 * TestObject keeps the last text property set on it and lets a test dictate its identity answer;
 * TestContainer builds on it with chain heads by class. A test queues answers with ExpectBoxes
 * before the code that shows the boxes, and TearDown fails the test if answers are left over. A
 * derived fixture calls the base SetUp first and the base TearDown last.
 */
#pragma once
// Small objects of the tests and a fixture that gives each test a fresh
// layer state, a scripted message box and a scripted clipboard.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/core/services.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

namespace repocore_test {

// A named object with no physical properties.
class TestObject : public CQNObject {
 public:
  TestObject(unsigned short classId, const char* name, CQNObject* context = nullptr, DWORD id = 0,
             std::string className = "Thing")
      : CQNObject(classId, name, context, id),
        name_(name != nullptr ? name : ""),
        className_(std::move(className)) {}

  void SetName(const char* name) override { name_ = name != nullptr ? name : ""; }
  const char* GetName() override { return name_.c_str(); }
  const char* GetClassName() override { return className_.c_str(); }
  int HasProperty(unsigned short) override { return 0; }
  int IsClientObjectAttached() override { return 0; }
  void DestroyClientObject() override {}
  TVRRC SetPhysicalProp(unsigned, CQNObject*, int, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned id, const char* text, int, int) override {
    lastTextId = id;
    lastText = text != nullptr ? text : "";
    return 0;
  }
  TVRRC SetPhysicalProp(unsigned, DWORD, int, int) override { return 0; }
  int GetPhysicalPropCount() override { return 0; }
  CQNPhysicalProperty* FindProperty(const char*) override { return nullptr; }
  CQNPhysicalProperty* FindProperty(unsigned) override { return nullptr; }
  CQNPhysPropIter* GetPropertyIterator() override { return nullptr; }
  void ClearPhysicalProps() override {}
  int IsArchive() override { return archive; }
  using CQNObject::CompareIdentity;
  // An identityAnswer of 0 or more is returned whatever the context is; the initial -1 leaves the
  // decision to the base class. The using declaration above keeps the base's other overloads
  // callable, which this override would hide by name.
  TVRCOMP CompareIdentity(CQNFactoryContext* context) override {
    return identityAnswer >= 0 ? identityAnswer : CQNObject::CompareIdentity(context);
  }

  unsigned lastTextId = 0;
  std::string lastText;
  int archive = 0;
  TVRCOMP identityAnswer = -1;

 private:
  std::string name_;
  std::string className_;
};

// A container with one chain per class it keeps (all classes when none is
// named).
class TestContainer : public TestObject {
 public:
  TestContainer(unsigned short classId, const char* name, CQNObject* context = nullptr,
                std::set<SHORT> kept = {})
      : TestObject(classId, name, context, 0, "Container"), kept_(std::move(kept)) {}
  // Null means that the container keeps no chain for the class. For a kept class the map makes a
  // null head on first use, and its address stays valid while other classes are added, because
  // std::map does not move its nodes.
  CQNObject** GetContextChainAnchor(SHORT classId) override {
    if (!kept_.empty() && kept_.count(classId) == 0) return nullptr;
    return &heads_[classId];
  }
  // Reading a class that has no head yet adds a null one, even for a class that kept_ excludes, so
  // a null answer does not tell whether the chain is kept.
  CQNObject* Head(SHORT classId) { return heads_[classId]; }

 private:
  std::set<SHORT> kept_;
  std::map<SHORT, CQNObject*> heads_;
};

// A repository record without loaded tables.
class BareRepository : public CQNRepository {
 public:
  BareRepository() : CQNRepository("rep", nullptr) {}
  void SetName(const char*) override {}
  const char* GetName() override { return "rep"; }
  int HasProperty(unsigned short) override { return 0; }
  int IsClientObjectAttached() override { return 0; }
  void DestroyClientObject() override {}
  TVRRC SetPhysicalProp(unsigned, CQNObject*, int, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned, const char*, int, int) override { return 0; }
  TVRRC SetPhysicalProp(unsigned, DWORD, int, int) override { return 0; }
  int GetPhysicalPropCount() override { return 0; }
  CQNPhysicalProperty* FindProperty(const char*) override { return nullptr; }
  CQNPhysicalProperty* FindProperty(unsigned) override { return nullptr; }
  CQNPhysPropIter* GetPropertyIterator() override { return nullptr; }
  void ClearPhysicalProps() override {}
};

class RepoCoreTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::repocore::ResetRepositoryCore(); }
  // box and clipboard are members and are destroyed after this runs, so the reset still works with
  // the scripted services in place.
  void TearDown() override {
    pm::repocore::ResetRepositoryCore();
    EXPECT_EQ(box->Pending(), 0u) << "a message box that was expected did not show";
  }
  // The next n message boxes are expected; each answers OK.
  void ExpectBoxes(int n) {
    for (int i = 0; i < n; ++i) box->Answer(IDOK);
  }
  std::string LastBoxText() const {
    return box->Calls().empty() ? std::string() : box->Calls().back().text;
  }
  // Empty when nothing has been logged, so a test can stream it into a failure text without
  // checking first.
  std::string LastLogged() const {
    CMessage* m = CMessage::LastEvent();
    return m != nullptr ? m->GetMessageText() : std::string();
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  pm::platform::ScopedService<pm::platform::ScriptedClipboard> clipboard;
};

}  // namespace repocore_test
