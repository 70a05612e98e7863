// The common semantics on records and objects of the repository layer made
// in memory: which record becomes the parent of which, the moment the
// delayed registration completes, the place of a semantic registered by
// others, and the run-time record codes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repomodels/semantic_registry.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"
#include "repository/reposemantics/common_semantics.h"

namespace {

// A base object of the layer that keeps a chain of contents per class, so
// that objects can be made inside it.
class Node : public CQNBaseObject {
 public:
  Node(const char* name, CQNObject* context) : CQNBaseObject(10, name, context, 0) {
    Use();  // its own use: the test owns the object
  }
  ~Node() override {
    if (GetContext() != nullptr) DropFromContextChain();
    SetObjectFlags(GetObjectFlags() | kQNFlagBeingDestroyed);
  }
  const char* GetClassName() override { return "Thing"; }
  CQNObject** GetContextChainAnchor(SHORT classId) override { return &heads_[classId]; }

 private:
  std::map<SHORT, CQNObject*> heads_;
};

void SetCodes(unsigned short first) {
  unsigned short c = first;
  for (unsigned short* code :
       {&CQNRepository::m_nDoCreate, &CQNRepository::m_nDoDelete, &CQNRepository::m_nDoAddMember,
        &CQNRepository::m_nDoRemoveMember, &CQNRepository::m_nDoSetProperty,
        &CQNRepository::m_nDoSetPhysicalProp, &CQNRepository::m_nDoSetPermission,
        &CQNRepository::m_nDoSetProfileAssignment, &CQNRepository::m_nDoSetFeature})
    *code = first == 0 ? 0 : c++;
}

// One script with its objects and records. Records go on their objects'
// update chains in script order (as linking puts them) unless made off the
// chain; Fire offers them to their objects, which hand them to the
// registry, in the order the test chose.
class Scene {
 public:
  explicit Scene(CQNClassFactory* factory) : factory_(factory) {}
  ~Scene() {
    script.reset();  // the records go before their objects
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) it->reset();
  }

  Node* O(const char* name, Node* context = nullptr) {
    nodes_.push_back(std::make_unique<Node>(name, context));
    Node* n = nodes_.back().get();
    names_[n] = name;
    return n;
  }

  CQNUpdate* Create(Node* o) { return Made(factory_->CreateDoCreate(o, script.get()), "+", o); }
  CQNUpdate* Delete(Node* o) { return Made(factory_->CreateDoDelete(o, script.get()), "-", o); }
  CQNUpdate* Add(Node* group, Node* member) {
    return Made(factory_->CreateDoAddMember(group, member, script.get()), "add", group, member);
  }
  CQNUpdate* Remove(Node* group, Node* member) {
    return Made(factory_->CreateDoRemoveMember(group, member, script.get()), "remove", group,
                member);
  }
  CQNUpdate* Prop(Node* o) {
    return Made(factory_->CreateDoSetProperty(o, o, "Name", script.get()), "prop", o);
  }
  CQNUpdate* Phys(Node* o) {
    return Made(factory_->CreateDoSetPhysicalProp(o, o, 77, script.get()), "phys", o);
  }
  CQNUpdate* Perm(Node* o) {
    return Made(factory_->CreateDoSetPermission(o, o, "Read", 1, script.get()), "perm", o);
  }
  // A profile assignment on the object for the user and profile handles.
  CQNUpdate* Assign(Node* o, DWORD user, DWORD profile, const std::string& label) {
    return Made(factory_->CreateDoSetProfileAssign(o, o, user, profile, script.get()),
                "assign " + label, o);
  }

  void OffChain(CQNUpdate* r) { offChain_.insert(r); }
  void SetFireOrder(std::vector<CQNUpdate*> order) { fireOrder_ = std::move(order); }

  // Puts the records on their chains, fires them and takes the chains off
  // again; every record once, in the chosen order (default: as made).
  void FireAll() {
    Chains(true);
    for (CQNUpdate* r : fireOrder_.empty() ? made_ : fireOrder_)
      r->GetObjectA()->FindAndLinkRelatedUpdates(r, script.get());
    Chains(false);
  }

  // Every link as "parent > child", sorted.
  std::set<std::string> Links() const {
    std::set<std::string> out;
    for (CQNUpdate* r : made_)
      for (CQNUpdate* p : r->Parents()) out.insert(Label(p) + " > " + Label(r));
    return out;
  }
  std::string Label(CQNUpdate* r) const { return labels_.at(r); }

  std::unique_ptr<CQNUpdateScript> script = std::make_unique<CQNUpdateScript>(nullptr);

 private:
  template <typename R>
  CQNUpdate* Made(R* r, const std::string& what, Node* o, Node* second = nullptr) {
    std::string label = what + " " + names_[o];
    if (second != nullptr) label += " " + names_[second];
    labels_[r] = label;
    made_.push_back(r);
    return r;
  }
  void Chains(bool build) {
    for (CQNUpdate* r : made_) {
      r->GetObjectA()->ClearFirstUpdate();
      if (r->GetObjectA()->GetImage() != nullptr) r->GetObjectA()->GetImage()->ClearFirstUpdate();
    }
    if (!build) return;
    for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
      CQNUpdate* r = script->GetNext(pos);
      if (offChain_.count(r) == 0) r->GetObjectA()->AddToObjectUpdateChain(r);
    }
  }

  CQNClassFactory* factory_;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::map<CQNObject*, std::string> names_;
  std::map<CQNUpdate*, std::string> labels_;
  std::vector<CQNUpdate*> made_;
  std::vector<CQNUpdate*> fireOrder_;
  std::set<CQNUpdate*> offChain_;
};

class SemanticsTest : public repocore_test::RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    SetCodes(1);
    CQNObject::SetCurrentClassFactory(&factory);
    pm::reposemantics::ResetSemantics();
  }
  void TearDown() override {
    pm::reposemantics::ResetSemantics();
    CQNObject::SetCurrentClassFactory(nullptr);
    SetCodes(0);
    RepoCoreTest::TearDown();
  }

  CQNClassFactory factory;
};

// A semantic of the test: for each record it is offered, whether the record
// had parents and children at that moment.
class Recorder : public QNSemanticI {
 public:
  void AddReference() override {}
  void RemoveReference() override {}
  void Fire(CQNUpdate* update, CQNUpdateScript*) override {
    seen[update] = {update->GetParentCount(), update->GetChildCount()};
  }
  std::map<CQNUpdate*, std::pair<int, int>> seen;
};

using Links = std::set<std::string>;

// X and its member M both created, with the add-member record fired after
// M's create and before X's (memberFirst) or after both.
Links MembershipOfCreated(Scene& s, bool memberFirst) {
  Node* x = s.O("X");
  Node* m = s.O("M");
  CQNUpdate* cm = s.Create(m);
  CQNUpdate* add = s.Add(x, m);
  CQNUpdate* cx = s.Create(x);
  if (memberFirst) {
    s.SetFireOrder({cm, add, cx});
    return Links{"+ M > add X M"};
  }
  s.SetFireOrder({cx, cm, add});
  return Links{"+ M > add X M", "+ X > add X M"};
}

// An assignment on T of user U to profile P, where the named one of U and P
// is created in the script (none: U only gets a set-property record).
Links AssignOnT(Scene& s, const std::string& created) {
  Node* t = s.O("T");
  Node* u = s.O("U");
  Node* p = s.O("P");
  if (created == "U") s.Create(u);
  if (created == "P") s.Create(p);
  if (created.empty()) s.Prop(u);
  s.Assign(t, u->GetHandle(), p->GetHandle(), "U");
  return created == "U" ? Links{"+ U > assign U T"} : Links{};
}

TEST_F(SemanticsTest, CaseTableOfParentsAndFiringTwice) {
  struct Case {
    const char* name;
    // Builds the scene and answers the links expected.
    std::function<Links(Scene&)> build;
  };
  const std::vector<Case> cases = {
      {"delete of an object whose context is deleted is the context's child",
       [](Scene& s) {
         Node* c = s.O("C");
         Node* x = s.O("X", c);
         s.Delete(c);
         s.Delete(x);
         return Links{"- C > - X"};
       }},
      {"create of an object in a created context is the context's child",
       [](Scene& s) {
         Node* lib = s.O("Lib");
         Node* m1 = s.O("M1", lib);
         Node* m2 = s.O("M2", lib);
         s.Create(m2);
         s.Create(lib);
         s.Create(m1);
         return Links{"+ Lib > + M1", "+ Lib > + M2"};
       }},
      {"create of an object whose context is untouched gets no parent",
       [](Scene& s) {
         Node* c = s.O("C");
         Node* x = s.O("X", c);
         s.Prop(c);
         s.Create(x);
         return Links{};
       }},
      {"add and remove member whose member is created are children of its create",
       [](Scene& s) {
         Node* g = s.O("G");
         Node* h = s.O("H");
         Node* m = s.O("M");
         s.Create(m);
         s.Add(g, m);
         s.Remove(h, m);
         return Links{"+ M > add G M", "+ M > remove H M"};
       }},
      {"membership of an existing member gets no parent",
       [](Scene& s) {
         Node* g = s.O("G");
         Node* m = s.O("M");
         s.Add(g, m);
         s.Prop(m);
         return Links{};
       }},
      {"create adopts its object's parentless phys, permission and membership records",
       [](Scene& s) {
         Node* x = s.O("X");
         Node* m = s.O("M");
         s.Create(x);
         s.Phys(x);
         s.Perm(x);
         s.Add(x, m);
         s.Remove(x, m);
         s.Prop(x);  // never adopted
         return Links{"+ X > phys X", "+ X > perm X", "+ X > add X M", "+ X > remove X M"};
       }},
      {"delete adopts as a create does",
       [](Scene& s) {
         Node* x = s.O("X");
         s.Delete(x);
         s.Perm(x);
         s.Prop(x);
         return Links{"- X > perm X"};
       }},
      {"create adopts through the twin's chain when its object has none",
       [](Scene& s) {
         Node* x = s.O("X");
         Node* y = s.O("Y");
         x->SetImage(y);
         s.OffChain(s.Create(x));
         s.Phys(y);
         s.Perm(y);
         s.Prop(y);
         return Links{"+ X > phys Y", "+ X > perm Y"};
       }},
      {"create never adopts a record that has a parent already",
       [](Scene& s) {
         Node* x = s.O("X");
         Node* y = s.O("Y");
         s.Create(x);
         CQNUpdate* phys = s.Phys(x);
         CQNUpdate* other = s.Prop(y);
         s.script->LinkParentChild(other, phys);
         return Links{"prop Y > phys X"};
       }},
      {"membership under its member's create before the object's create keeps one parent",
       [](Scene& s) { return MembershipOfCreated(s, true); }},
      {"membership fired after the object's create gets both parents",
       [](Scene& s) { return MembershipOfCreated(s, false); }},
      {"profile assignment of a created user is the user's create's child",
       [](Scene& s) { return AssignOnT(s, "U"); }},
      {"profile assignment of an existing user gets no parent",
       [](Scene& s) { return AssignOnT(s, ""); }},
      {"profile assignment whose profile alone is created gets no parent",
       [](Scene& s) { return AssignOnT(s, "P"); }},
      {"profile assignment with a retired user handle gets no parent",
       [](Scene& s) {
         Node* t = s.O("T");
         DWORD dead = 0;
         {
           Node gone("gone", nullptr);
           dead = gone.GetHandle();
         }
         s.Assign(t, dead, 0, "dead");
         return Links{};
       }},
      {"profile assignment with an unknown or no user handle gets no parent",
       [](Scene& s) {
         Node* t = s.O("T");
         s.Assign(t, 0x7FFF1234, 0, "unknown");
         s.Assign(t, 0, 0, "none");
         return Links{};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm::reposemantics::ResetSemantics();
    QNCommonSemantics::Initialize();
    Scene scene(&factory);
    const Links expected = c.build(scene);
    scene.FireAll();
    EXPECT_EQ(scene.Links(), expected);
    // Every record fired a second time: no link is added.
    scene.FireAll();
    EXPECT_EQ(scene.Links(), expected) << "after firing twice";
  }
  EXPECT_TRUE(box->Calls().empty()) << "the semantics report nothing: " << LastBoxText();
}

TEST_F(SemanticsTest, BeforeInitializeOnlyTheAssignmentIsLinkedFromTheFirstRecordOn) {
  Scene s(&factory);
  Node* lib = s.O("Lib");
  Node* m = s.O("M", lib);
  Node* g = s.O("G");
  Node* u = s.O("U");
  CQNUpdate* assign = s.Assign(g, u->GetHandle(), 0, "U");
  s.Create(lib);
  s.Create(m);
  s.Phys(m);
  s.Add(g, m);
  s.Create(u);
  // The assignment is the first record fired: its own Fire completes the
  // registration, and the user's create, fired later, is found all the
  // same (the chains are built before any record fires).
  s.FireAll();
  EXPECT_EQ(s.Links(), (Links{"+ U > assign U G"}));
  EXPECT_EQ(assign->GetParentCount(), 1);

  // A second script in the same process: still only the assignment.
  Scene t(&factory);
  Node* v = t.O("V");
  Node* c = t.O("C");
  Node* x = t.O("X", c);
  t.Create(c);
  t.Create(x);
  t.Create(v);
  t.Assign(c, v->GetHandle(), 0, "V");
  t.FireAll();
  EXPECT_EQ(t.Links(), (Links{"+ V > assign V C"}));
}

TEST_F(SemanticsTest, ALaterSemanticFiresAfterTheThreeAndBeforeUsersAndPermissions) {
  QNCommonSemantics::Initialize();
  Recorder recorder;
  QNSemanticRegistry::Instance()->Register(0, &recorder);

  Scene s(&factory);
  Node* lib = s.O("Lib");
  Node* m = s.O("M", lib);
  Node* g = s.O("G");
  Node* u = s.O("U");
  CQNUpdate* cl = s.Create(lib);
  CQNUpdate* cm = s.Create(m);
  CQNUpdate* phys = s.Phys(m);
  CQNUpdate* add = s.Add(g, m);
  CQNUpdate* cu = s.Create(u);
  CQNUpdate* assign = s.Assign(g, u->GetHandle(), 0, "U");
  // The user's create and the assignment come first, so the delayed
  // registration completes in the first Fire behind the test's semantic.
  s.SetFireOrder({cu, assign, cl, cm, add, phys});
  s.FireAll();
  EXPECT_EQ(s.Links(), (Links{"+ Lib > + M", "+ M > phys M", "+ M > add G M", "+ U > assign U G"}));
  ASSERT_EQ(recorder.seen.size(), 6u);
  // ContextCD had linked the model's create, SetProperty had adopted its
  // physical property and Membership had placed the add-member...
  EXPECT_EQ(recorder.seen[cm], std::make_pair(1, 1));
  EXPECT_EQ(recorder.seen[add], std::make_pair(1, 0));
  // ...while the assignment had no parent yet: UsersAndPermissions comes
  // after the test's semantic.
  EXPECT_EQ(recorder.seen[assign], std::make_pair(0, 0));
  EXPECT_EQ(assign->GetParentCount(), 1);
  QNSemanticRegistry::Terminate();  // before the recorder goes
}

TEST_F(SemanticsTest, RecordCodesAreReadAtEachUse) {
  QNCommonSemantics::Initialize();
  // The same scene for every set of codes; the codes change after
  // Initialize and between scripts.
  auto run = [this] {
    Scene s(&factory);
    Node* lib = s.O("Lib");
    Node* m = s.O("M", lib);
    Node* g = s.O("G");
    Node* u = s.O("U");
    s.Create(lib);
    s.Create(m);
    s.Perm(m);
    s.Add(g, m);
    s.Create(u);
    s.Assign(g, u->GetHandle(), 0, "U");
    s.FireAll();
    return s.Links();
  };
  const Links all = {"+ Lib > + M", "+ M > perm M", "+ M > add G M", "+ U > assign U G"};
  EXPECT_EQ(run(), all);
  SetCodes(21);
  EXPECT_EQ(run(), all) << "codes renumbered";
  CQNRepository::m_nDoAddMember = 0;
  CQNRepository::m_nDoSetProfileAssignment = 0;
  EXPECT_EQ(run(), (Links{"+ Lib > + M", "+ M > perm M"})) << "membership and assignment codes 0";
  CQNRepository::m_nDoSetPermission = CQNRepository::m_nDoSetProperty;
  EXPECT_EQ(run(), (Links{"+ Lib > + M"})) << "permission records carry the set-property code";
  SetCodes(0);
  EXPECT_EQ(run(), Links{}) << "all codes 0";
}

TEST_F(SemanticsTest, ResetFilesTheDelayedRegistrationAgain) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pm::reposemantics::ResetSemantics();
    Scene s(&factory);
    Node* g = s.O("G");
    Node* u = s.O("U");
    s.Create(u);
    s.Assign(g, u->GetHandle(), 0, "U");
    s.FireAll();
    EXPECT_EQ(s.Links(), (Links{"+ U > assign U G"}));
  }
  // After a bare Terminate nothing is registered or pending.
  QNSemanticRegistry::Terminate();
  Scene s(&factory);
  Node* g = s.O("G");
  Node* u = s.O("U");
  s.Create(u);
  s.Assign(g, u->GetHandle(), 0, "U");
  s.FireAll();
  EXPECT_EQ(s.Links(), Links{});
}

}  // namespace
