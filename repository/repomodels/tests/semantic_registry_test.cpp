// The semantic registry and the base update linker.
#include "repository/repomodels/phys_prop_writers.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace update_test {
namespace {

// Records which semantics fired, in order.
struct Log {
  std::vector<std::string> fired;
};

class Named : public QNSemanticI {
 public:
  Named(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  void AddReference() override { ++refs; }
  void RemoveReference() override { --refs; }
  void Fire(CQNUpdate*, CQNUpdateScript*) override { log_->fired.push_back(name_); }
  int refs = 0;

 private:
  Log* log_;
  std::string name_;
};

class Delayed : public QNDelayedSemanticRegistrationI {
 public:
  explicit Delayed(QNSemanticI* semantic) : semantic_(semantic) {}
  void Register() override {
    ++runs;
    QNSemanticRegistry::Instance()->Register(0, semantic_);
  }
  int runs = 0;

 private:
  QNSemanticI* semantic_;
};

using RegistryTest = UpdateTest;

TEST_F(RegistryTest, ClassZeroFiresFirstThenTheObjectsClass) {
  Log log;
  Named forClass(&log, "class"), all(&log, "all"), other(&log, "other"), late(&log, "late");
  Obj o("o", 1, 10);
  CQNUpdate* r = Create(&o);
  QNSemanticRegistry* registry = QNSemanticRegistry::Instance();
  registry->Fire(r, &script);  // nothing registered: nothing happens
  EXPECT_TRUE(log.fired.empty());
  registry->Register(10, &forClass);
  registry->Register(11, &other);
  registry->Register(0, &all);
  registry->Register(0, nullptr);
  EXPECT_EQ(all.refs, 1);
  registry->Fire(r, &script);
  EXPECT_EQ(log.fired, (std::vector<std::string>{"all", "class"}));
  // A delayed registration added now runs at the next Fire, once, and its
  // semantic takes part in that Fire.
  Delayed delayed(&late);
  registry->DelayedRegister(&delayed);
  EXPECT_EQ(delayed.runs, 0);
  log.fired.clear();
  registry->Fire(r, &script);
  registry->Fire(r, &script);
  EXPECT_EQ(delayed.runs, 1);
  EXPECT_EQ(log.fired, (std::vector<std::string>{"all", "late", "class", "all", "late", "class"}));
  // A copy shares the registry; terminating releases every reference.
  QNSemanticRegistry copy = *registry;
  QNSemanticRegistry::Terminate();
  EXPECT_EQ(all.refs, 1);  // the copy still holds them
  log.fired.clear();
  copy.Fire(r, &script);
  EXPECT_EQ(log.fired.size(), 3u);
}

TEST_F(RegistryTest, TerminateReleasesEverySemantic) {
  Log log;
  Named a(&log, "a"), b(&log, "b");
  QNSemanticRegistry::Instance()->Register(0, &a);
  QNSemanticRegistry::Instance()->Register(5, &b);
  QNSemanticRegistry::Instance()->Register(5, &b);
  EXPECT_EQ(b.refs, 2);
  QNSemanticRegistry::Terminate();
  EXPECT_EQ(a.refs, 0);
  EXPECT_EQ(b.refs, 0);
  log.fired.clear();
  Obj o("o", 1, 5);
  CQNDoCreate r(&o);
  QNSemanticRegistry::Instance()->Fire(&r, &script);  // a new, empty registry
  EXPECT_TRUE(log.fired.empty());
}

TEST_F(RegistryTest, LinkerMakesTheCreateParentOfTopLevelChanges) {
  Obj context("ctx");
  Obj o("o", 1, 10, &context);
  Obj member("m");
  Obj user("u");
  CQNUpdate* contextCreate = Create(&context);
  CQNUpdate* create = Create(&o);
  CQNUpdate* name = SetProp(&o);
  CQNUpdate* phys = SetPhys(&o);
  CQNUpdate* linked = SetProp(&o, "Comment");
  CQNUpdate* other = Create(&member);
  script.LinkParentChild(other, linked);  // no longer top level
  CQNUpdate* add = factory.CreateDoAddMember(&o, &member, &script);
  CQNUpdate* assign = factory.CreateDoSetProfileAssign(&o, &o, user.GetHandle(), 0, &script);
  CQNUpdate* userCreate = Create(&user);
  context.createDelete = contextCreate;
  member.createDelete = other;
  user.createDelete = userCreate;
  // The object's chain, as LinkUpdates builds it.
  for (POSITION p = script.GetTailPosition(); p != nullptr;) {
    CQNUpdate* r = script.GetPrev(p);
    r->GetObjectA()->AddToObjectUpdateChain(r);
  }
  CQNUpdateLinkerBaseImpl linker(&o);
  for (CQNUpdate* r : {create, add, assign}) linker.FindAndLinkRelatedUpdates(r, &script);
  EXPECT_EQ(create->Parents(), std::vector<CQNUpdate*>{contextCreate});
  EXPECT_EQ(create->Children(), (std::vector<CQNUpdate*>{phys, name, add}));
  EXPECT_EQ(linked->Parents(), std::vector<CQNUpdate*>{other});
  EXPECT_EQ(add->Parents(), (std::vector<CQNUpdate*>{create, other}));
  EXPECT_EQ(assign->Parents(), std::vector<CQNUpdate*>{userCreate});
  EXPECT_EQ(create->GetParentCount() + create->GetChildCount(), 4);  // never itself
  for (CQNUpdate* r : {static_cast<CQNUpdate*>(create), contextCreate, other, userCreate})
    r->GetObjectA()->ClearFirstUpdate();
  // The copy links for the same object.
  CQNUpdateLinkerBaseImpl copy(linker);
  copy.FindAndLinkRelatedUpdates(nullptr, &script);
}

}  // namespace
}  // namespace update_test

namespace update_test {
namespace {

// The physical-property writers reach the script through the calls the
// update scripts install: a referenced object's delete in the script is
// cancelled by the user, a create or delete of the referenced object in a
// context of the same class becomes the parent of the writer's record.
TEST_F(RegistryTest, PropertyWritersCancelAndLinkThroughTheScript) {
  Obj box("box", 1, 20);
  Obj owner("owner", 1, 10, &box);
  Obj target("target", 1, 10, &box);
  owner.SetPhysicalProp(30u, static_cast<CQNObject*>(&target), 0, 1, 1);
  CQNUpdate* del = Delete(&target);
  CQNUpdate* set = SetPhys(&owner, 30u);
  CQNPhysicalProperty* property = owner.FindProperty(30u);
  ASSERT_NE(property, nullptr);
  CQNPhysPropUpdate writer(set, &script);
  property->RemoveCancelledDeletes(&writer);
  EXPECT_TRUE(del->IsCancelledByUser());
  target.createDelete = del;
  property->FindAndLinkRelatedUpdates(&writer);
  EXPECT_EQ(set->Parents(), std::vector<CQNUpdate*>{del});
  delete property;
  owner.ClearPhysicalProps();
}

}  // namespace
}  // namespace update_test
