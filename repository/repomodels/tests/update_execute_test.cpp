// Window execution of scripts and record kinds on a client-object double
// that records its calls and answers from a script, inverse execution with
// and without the client's incremental interface, the pre-image update,
// releasing updated objects and client handles.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "repository/repocore/client_object.h"
#include "repository/repocore/tests/object_test_access.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace update_test {
namespace {

// One log shared by the doubles of a test, so that the order of calls across different objects can
// be compared as a single list. Tests with several steps clear it in between.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// A client object that records window calls and answers from a table of
// call names (0 when not listed).
class RecordingClient : public CQNClientObject {
 public:
  explicit RecordingClient(std::string name) : name_(std::move(name)) {}
  // The log entry carries the object's name but the answer is looked up without it: "a:delete" is
  // logged and "delete" is the key to set in answers. The call is logged even when it is refused.
  TVRRC Answer(const std::string& call) {
    Calls().push_back(name_ + ":" + call);
    auto it = answers.find(call);
    return it != answers.end() ? it->second : 0;
  }
  TVRRC WindowSetProperty(HWND, CQNObject*, const char* p, int) override {
    return Answer(std::string("set ") + p);
  }
  TVRRC WindowDelete(HWND) override { return Answer("delete"); }
  TVRRC WindowAddMember(HWND, CQNObject* m) override {
    return Answer(std::string("add ") + m->GetName());
  }
  TVRRC WindowCreateFromDBMS(HWND) override { return Answer("create from dbms"); }
  TVRRC PostWindowCreate(HWND) override { return Answer("post create"); }
  // The arguments are part of the key, so a refusal can be aimed at one value: "set phys 12 0 0"
  // refuses property 12 and lets 13 pass.
  TVRRC WindowSetPhysicalProp(HWND, unsigned id, int index, int arg) override {
    return Answer("set phys " + std::to_string(id) + " " + std::to_string(index) + " " +
                  std::to_string(arg));
  }
  TVRRC WindowClearPhysicalProp(HWND, unsigned id, int arg) override {
    return Answer("clear phys " + std::to_string(id) + " " + std::to_string(arg));
  }
  std::map<std::string, TVRRC> answers;

 private:
  std::string name_;
};

// An object with a client object, a clone of its own and a record of the
// client object's destruction.
class Client : public Obj {
 public:
  Client(const char* name, int order = 1, CQNObject* context = nullptr, DWORD id = 0)
      : Obj(name, order, 10, context, id), client(name) {
    SetClientObject(&client);
  }
  // Detaches the client object before the members are destroyed. The base destructor runs after
  // that and must not find a pointer to a member that is gone.
  ~Client() override { SetClientObject(nullptr); }
  // The copy is owned by this object and handed out as a raw pointer. It is a plain Obj, so what
  // is done to the copy does not appear in the log.
  CQNObject* Clone1() override {
    Calls().push_back(std::string("clone1 ") + GetName());
    clone = std::make_unique<Obj>(GetName());
    return clone.get();
  }
  void Clone2() override { Calls().push_back(std::string("clone2 ") + GetName()); }
  void DestroyClientObject() override { Calls().push_back(std::string("destroy ") + GetName()); }
  // Null unless a test sets it, so reversals use the cloning road by default.
  void* CreateIncrementalUpdateInterface() override { return incremental; }
  RecordingClient client;
  std::unique_ptr<Obj> clone;
  void* incremental = nullptr;
};

// Logs the steps of a reversal, including its own deletion, which shows that the interface is
// released after EndUpdate.
class Incremental : public QNOIncrementalUpdateI {
 public:
  void BeginUpdate() override { Calls().push_back("begin"); }
  void RecreateObject(const BYTE* origin, CQNObject* o, const CString& cls) override {
    Calls().push_back("recreate " + std::string(o->GetName()) + " " + cls + " " +
                      std::to_string(origin[0]));
  }
  void RemoveObject(const BYTE* origin) override {
    Calls().push_back("remove " + std::to_string(origin[0]));
  }
  void EndUpdate() override { Calls().push_back("end"); }
  void RestoreProperty(const BYTE* origin, CQNObject*, DWORD id) override {
    Calls().push_back("restore " + std::to_string(origin[0]) + " " + std::to_string(id));
  }
  ~Incremental() override { Calls().push_back("deleted"); }
};

// The log prints the first byte, so that is the one that tells the objects of a test apart.
void Origin(CQNObject* o, BYTE first) {
  BYTE id[20] = {first, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  o->SetOriginId(id);
}

class ExecuteTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    Calls().clear();
  }
};

TEST_F(ExecuteTest, ARefusedRecordIsCancelledWithItsChildrenAndCounted) {
  Client a("a");
  Client b("b");
  // Makes the client object refuse the delete; 79 then comes back from WindowExecute unchanged.
  a.client.answers["delete"] = 79;
  CQNUpdate* del = Delete(&a);
  CQNUpdate* child = SetProp(&b);
  script.LinkParentChild(del, child);
  // Alone, the refused record is counted once.
  auto* lone = new CQNDoDelete(&a);
  // A separate script, so that the count covers this record and not the pair linked above.
  CQNUpdateScript one(nullptr);
  one.Insert(lone);
  EXPECT_EQ(one.WindowExecute(nullptr, 0), 79);
  EXPECT_TRUE(lone->IsCancelledByUser());
  EXPECT_EQ(one.GetExecuteCount(), 1u);
  EXPECT_EQ(script.WindowExecute(nullptr, 0), 79);
  EXPECT_TRUE(del->IsCancelledByUser());
  // The property change is cancelled because its parent was refused; its own client object had no
  // refusal set.
  EXPECT_TRUE(child->IsCancelledByUser());
  EXPECT_FALSE(CMessage::InScriptExecution());
}

TEST_F(ExecuteTest, CreatesArePostCreatedUnlessCancelled) {
  Client kept("kept", 1), cancelled("cancelled", 1);
  Create(&kept);
  CQNUpdate* gone = Create(&cancelled);
  gone->SetStatusBits(kUpdUserCancel);
  EXPECT_EQ(script.WindowExecute(nullptr, 0), 0);
  // The create itself makes no window call; what is logged is the step after it, and the cancelled
  // one does not get that far.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"kept:post create"}));
  EXPECT_EQ(script.GetExecuteCount(), 2u) << "one record, one post-create";
}

TEST_F(ExecuteTest, PhysicalPropertyRecordsClearThenSet) {
  Client o("o"), to("to");
  struct Case {
    // With a target object, -2 as an argument suppresses that step, so the third case makes no
    // call. Without a target the clear goes out even with -2, as in the last case. Property 392 is
    // set without a clear before it. The clear goes to the first object and the set to the second.
    unsigned id;
    bool withTo;
    int clearArg, setArg;
    std::vector<std::string> calls;
  } cases[] = {
      {10, true, 3, 4, {"o:clear phys 10 3", "to:set phys 10 -1 4"}},
      {392, true, 3, 4, {"to:set phys 392 -1 4"}},
      {10, true, -2, -2, {}},
      {10, false, -2, -2, {"o:clear phys 10 -2"}},
  };
  for (const Case& c : cases) {
    Calls().clear();
    CQNDoSetPhysicalProp r(&o, c.withTo ? &to : nullptr, c.id, c.clearArg, c.setArg);
    EXPECT_EQ(r.WindowExecute(nullptr, 0), 0);
    EXPECT_EQ(Calls(), c.calls) << c.id;
  }
  // A clear refused with 5 stops before the set.
  Calls().clear();
  o.client.answers["clear phys 10 3"] = 5;
  CQNDoSetPhysicalProp r(&o, &to, 10, 3, 4);
  EXPECT_EQ(r.WindowExecute(nullptr, 0), 5);
  // The refused clear is the one call logged; setting the new value after it would have hidden the
  // failure.
  EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(ExecuteTest, TheBaseClientObjectEndsAtTheFirstMemberRecord) {
  Obj box("box", 1), item("item", 2);
  CQNClientObject boxClient;
  box.SetClientObject(&boxClient);
  // Its record is inserted first and its double accepts the member, so one record succeeds before
  // the script stops.
  Client taker("taker", 1);
  factory.CreateDoAddMember(&taker, &item, &script);
  CQNUpdate* add = factory.CreateDoAddMember(&box, &item, &script);
  EXPECT_EQ(script.WindowExecute(nullptr, 0), 5);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"taker:add item"}));
  EXPECT_EQ(script.GetExecuteCount(), 1u) << "the record before it stays carried out";
  // Unlike the refusal with 79 above, the 5 ends the run without cancelling the record.
  EXPECT_FALSE(add->IsCancelled());
  // The client object is declared after box and so is destroyed before it; the pointer has to go
  // first.
  box.SetClientObject(nullptr);
}

TEST_F(ExecuteTest, ClientHandlesAndTheInterfaceHook) {
  Obj a("a"), b("b");
  a.SetImage(&b);
  a.SetClientHandle(reinterpret_cast<void*>(0x10));
  EXPECT_EQ(b.GetClientHandle(), reinterpret_cast<void*>(0x10)) << "set on both of a pair";
  // Clearing works from the other side as well: b clears the handle that was set through a.
  b.SetClientHandle(nullptr);
  EXPECT_EQ(a.GetClientHandle(), nullptr);
  Obj lone("lone");
  lone.SetImage(&b);
  b.SetClientHandle(reinterpret_cast<void*>(0x20));
  Obj fresh("fresh");
  // Paired after the handle was set, so it has none of its own and the answer must come from b.
  fresh.SetImage(&b);
  EXPECT_EQ(fresh.GetClientHandle(), reinterpret_cast<void*>(0x20)) << "the image's answers";
  // Without the live object's mark no handle is answered, neither its own
  // stored one nor its image's.
  Obj marked("marked");
  marked.SetClientHandle(reinterpret_cast<void*>(0x30));
  // The loop covers both roads: marked has its own handle and fresh relies on its image. The valid
  // mark is put back so that the objects can be used, and later destroyed, as live ones.
  for (Obj* o : {&marked, &fresh}) {
    CQNObjectTestAccess::SetMark(*o, kQNObjectDestroyed);
    EXPECT_EQ(o->GetClientHandle(), nullptr) << o->GetName();
    CQNObjectTestAccess::SetMark(*o, kQNObjectValid);
  }
  EXPECT_EQ(marked.GetClientHandle(), reinterpret_cast<void*>(0x30));
  EXPECT_EQ(fresh.GetClientHandle(), reinterpret_cast<void*>(0x20));
  // WindowSetPhysicalProps goes on past a value the client refuses.
  Client c("c");
  c.SetPhysicalProp(12u, "x", 0, 1);
  c.SetPhysicalProp(13u, "y", 0, 1);
  c.client.answers["set phys 12 0 0"] = 79;
  // The refusal of property 12 is not reported, and 13 is still sent, which gives the two calls.
  EXPECT_EQ(c.WindowSetPhysicalProps(nullptr), 0);
  EXPECT_EQ(Calls().size(), 2u);
  class Ui : public QNOUserInterfaceI {
    void ShowConsistencyResults(QNOChangeConsistencyCheckerI*) override {}
  } ui;
  EXPECT_EQ(UserInterface(), nullptr);
  SetUserInterface(&ui);
  EXPECT_EQ(UserInterface(), &ui);
  // The hook keeps a pointer to a local object, so it is reset before that object goes out of
  // scope.
  SetUserInterface(nullptr);
}

TEST_F(ExecuteTest, InverseExecutionRecreatesContainersFirstAndKeepsTheFirstFailure) {
  // Nothing cancelled: 0 and nothing done.
  Client box("box", 1, nullptr, 7), member("member", 2, &box, 8), made("made", 1);
  Origin(&box, 3);
  Create(&made);
  EXPECT_EQ(script.InverseExecute(), 0);
  EXPECT_TRUE(Calls().empty());
  // Cancelled deletes of the member and its container: the container first.
  CQNUpdateScript deletes(nullptr);
  // The member's record is inserted before that of its container, so the order checked below
  // cannot come from the order of insertion.
  CQNUpdate* d1 = factory.CreateDoDelete(&member, &deletes);
  CQNUpdate* d2 = factory.CreateDoDelete(&box, &deletes);
  d1->SetStatusBits(kUpdUserCancel);
  d2->SetStatusBits(kUpdUserCancel);
  EXPECT_EQ(deletes.InverseExecute(), 76);
  // Clone2 runs on each copy (a plain object here).
  EXPECT_EQ(Calls(), (std::vector<std::string>{"clone1 box", "clone1 member"}));
  ASSERT_NE(box.clone, nullptr);
  // The copy takes over the identity of the deleted object: linked to it as image, with the same
  // id 7 and the same origin.
  EXPECT_EQ(box.clone->GetImage(), &box);
  EXPECT_EQ(box.clone->GetId(), 7u);
  EXPECT_EQ(box.clone->GetOriginIdPtr()[0], 3);
  // The pairs are undone by hand before the copies and their originals are destroyed.
  box.clone->SetImage(nullptr);
  member.clone->SetImage(nullptr);
  // Only cancelled creates: 76, their client objects destroyed.
  Calls().clear();
  script.GetAt(script.GetHeadPosition())->SetStatusBits(kUpdUserCancel);
  EXPECT_EQ(script.InverseExecute(), 76);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"destroy made"}));
  // A set-property reversal resets the image's name only.
  Client image("renamed");
  Obj object("original");
  object.SetImage(&image);
  CQNUpdateScript props(nullptr);
  factory.CreateDoSetProperty(&object, &image, "Comment", &props)->SetStatusBits(kUpdUserCancel);
  EXPECT_EQ(props.InverseExecute(), 76);
  EXPECT_EQ(std::string(image.GetName()), "original");
  object.SetImage(nullptr);
}

TEST_F(ExecuteTest, TheIncrementalInterfaceTakesTheReversal) {
  Client first("first", 1);
  // The kid sits inside parent, whose create is cancelled too. The lone object below sits inside
  // first, whose create is kept, so it has to be removed by itself.
  Client parent("parent", 1, nullptr, 0), kid("kid", 2, &parent);
  Client lone("lone", 3, &first);
  Client gone("gone", 1);
  Origin(&parent, 1);
  Origin(&kid, 2);
  Origin(&lone, 3);
  Origin(&gone, 4);
  Origin(&first, 5);
  // Not deleted by the test: the reversal does that, as the closing "deleted" in the log shows.
  auto* incremental = new Incremental;
  CQNUpdateScript s(nullptr);
  // The first record's object (the delete's: deletes come first) offers
  // the interface.
  CQNUpdate* head = factory.CreateDoCreate(&first, &s);
  gone.incremental = incremental;
  factory.CreateDoCreate(&parent, &s)->SetStatusBits(kUpdUserCancel);
  factory.CreateDoCreate(&kid, &s)->SetStatusBits(kUpdUserCancel);
  factory.CreateDoCreate(&lone, &s)->SetStatusBits(kUpdUserCancel);
  factory.CreateDoDelete(&gone, &s)->SetStatusBits(kUpdUserCancel);
  factory.CreateDoSetPhysicalProp(&gone, nullptr, 77u, &s)->SetStatusBits(kUpdUserCancel);
  (void)head;
  // With the interface the result is 0, where the cloning road above gave 76.
  EXPECT_EQ(s.InverseExecute(), 0);
  // "Thing" without its first four characters is "g"; the kid goes with
  // its created container, the parent has no container: one removal.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"begin", "recreate gone g 4", "restore 4 77",
                                               "remove 3", "end", "deleted"}));
}

TEST_F(ExecuteTest, UnlockLeavesKeptDeletesAlone) {
  Obj created("c"), changed("p"), kept("k"), undone("u");
  Create(&created);
  SetProp(&changed);
  Delete(&kept);
  Delete(&undone)->SetStatusBits(kUpdUserCancel);
  // Taken after the records are made, so that whatever use they take of the object is already
  // included.
  const unsigned before = kept.GetUseCount();
  EXPECT_EQ(script.UnlockUpdatedObjects(), 0);
  EXPECT_EQ(kept.GetUseCount(), before);
  EXPECT_EQ(created.GetUseCount(), before);
  EXPECT_EQ(undone.GetUseCount(), before);
}

// A set-property record whose reversal answers what the test sets.
class Reversal : public CQNDoSetProperty {
 public:
  // Both sides are the same object, since the test needs the record's answer and no real change.
  Reversal(CQNObject* o, TVRRC rc) : CQNDoSetProperty(o, o, "Comment"), rc_(rc) {}
  TVRRC InverseExecute() override { return rc_; }

 private:
  TVRRC rc_;
};

TEST_F(ExecuteTest, ALaterReversalDoesNotHideAnEarlierFailure) {
  Client made("made"), a("a"), b("b");
  Create(&made)->SetStatusBits(kUpdUserCancel);
  // Visited from the tail: the failing one first, then a success.
  auto* succeeds = new Reversal(&a, 0);
  // Inserted last and so visited first. The success that follows must not replace its 19.
  auto* fails = new Reversal(&b, 19);
  script.Insert(succeeds);
  script.Insert(fails);
  succeeds->SetStatusBits(kUpdUserCancel);
  fails->SetStatusBits(kUpdUserCancel);
  // Neither the later 0 nor the 76 that a cancelled create gives on its own replaces the first
  // failure.
  EXPECT_EQ(script.InverseExecute(), 19);
  EXPECT_TRUE(Calls().empty()) << "created objects stay in the client after a failure";
}

}  // namespace
}  // namespace update_test
