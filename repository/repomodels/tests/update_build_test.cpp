// Building update scripts from two images made in memory: pairing by
// identity and by origin id, the records and their lines, the filters on
// creates and deletes, the searches of an object's record chain and the
// sequence-number links.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "repository/repocore/class_names.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/record_kinds.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/match_semantic_registry.h"
#include "repository/repomodels/phys_prop_writers.h"
#include "repository/repomodels/semantic_registry.h"
#include "repository/repomodels/tests/unit_client.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

using unit_client::ClientObject;
using unit_client::ClientUnit;
using unit_client::kFolderClass;
using unit_client::kItemClass;

// A client object with the build's object rules the test chooses, and a
// count of the identity comparisons made on it.
class Probe : public ClientObject {
 public:
  Probe(unsigned short classId, const char* name, CQNObject* context, DWORD id)
      : ClientObject(classId, nullptr, name, context, id) {}
  TVRCOMP CompareIdentity(CQNObject* other) override {
    ++compared;
    return ClientObject::CompareIdentity(other);
  }
  using ClientObject::CompareIdentity;
  int IsAutoDelete() override { return autoDelete; }
  int IsPhysical() override { return physical; }
  int GetCurrentMergeOption() override { return option; }
  // The client's copy: a like object in the container.
  CQNObject* Copy(CQNObject* container, DWORD flags) override {
    copyFlags = flags;
    return new Probe(static_cast<unsigned short>(GetClass()), GetName(), container, GetId());
  }
  int physical = 0;
  int option = 0;
  DWORD copyFlags = 0;
  int GetSequence() override { return sequence; }
  int compared = 0;
  int autoDelete = 0;
  int sequence = -1;
};

// A unit of the client that uses hash references (origin-id pairing).
class HashUnit : public ClientUnit {
 public:
  using ClientUnit::ClientUnit;
  int UsesHashRefs() override { return 1; }
  bool IsFilteredBySubmodel(CQNObject* o) override {
    return o == GetObjectA() ? filtered : filteredNames.count(o->GetName()) != 0;
  }
  bool filtered = false;
  std::set<std::string> filteredNames;
};

class OriginSemantic : public QNMatchSemanticI {
 public:
  void AddReference() override {}
  void RemoveReference() override {}
  bool Test(CQNObject*, CQNObject*) override {
    ++asked;
    return true;
  }
  int asked = 0;
};

// One object of an image: name, id, index of its container (-1: the root),
// class, origin id (0: none).
struct Spec {
  const char* name;
  DWORD id;
  int parent = -1;
  SHORT classId = kItemClass;
  BYTE origin = 0;
};

// Origin 0xFF: the origin id of a default object (number 1).
constexpr BYTE kDefaultOrigin = 0xFF;

void SetOrigin(CQNObject* o, BYTE origin) {
  BYTE id[20] = {};
  if (origin == kDefaultOrigin) {
    const BYTE guid[16] = {0x35, 0x6A, 0x14, 0x39, 0x13, 0xA7, 0xAA, 0x4C,
                           0x9F, 0xBF, 0x9A, 0xA5, 0x75, 0xFA, 0x9F, 0x44};
    std::memcpy(id, guid, 16);
    id[16] = 1;
  } else {
    id[0] = origin;
    id[19] = 1;
  }
  o->SetOriginId(id);
}

class BuildTest : public repocore_test::RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repocore_test::NumberRecordKinds();
    CQNObject::SetCurrentClassFactory(&factory);
    pm::repocore::ObjectNamingCalls naming;
    naming.propertyId = [](CQNObject*, const char* name) -> unsigned short {
      return std::string(name) == "Name" ? 1 : 0;
    };
    naming.scriptName = [](CQNObject* o, CString& text, int, int) {
      text = o->GetName() != nullptr ? o->GetName() : "";
    };
    pm::repocore::SetObjectNamingCalls(naming);
  }
  void TearDown() override {
    script.reset();
    for (ClientObject* root : roots) {
      root->DropContents(nullptr);
      root->Drop();
    }
    QNMatchSemanticRegistry::Terminate();
    pm::repocore::SetObjectNamingCalls({});
    RepoCoreTest::TearDown();
  }

  // An image: a root folder and the objects of the specs, in order.
  std::vector<Probe*> Image(const std::vector<Spec>& specs, DWORD rootId = 1) {
    auto* root = new ClientObject(kFolderClass, nullptr, "root", nullptr, rootId);
    roots.push_back(root);
    std::vector<Probe*> made;
    for (const Spec& s : specs) {
      CQNObject* context = s.parent < 0 ? static_cast<CQNObject*>(root) : made[s.parent];
      auto* o = new Probe(static_cast<unsigned short>(s.classId), s.name, context, s.id);
      if (s.origin != 0) SetOrigin(o, s.origin);
      made.push_back(o);
    }
    return made;
  }
  ClientObject* Root(std::size_t i) { return roots[i]; }

  // A unit of the given objects, origin ids set in model order.
  HashUnit* Unit(const std::vector<Spec>& specs, BYTE unitOrigin = 99) {
    auto* library = new ClientObject(unit_client::kLibraryClass, nullptr, "Lib", nullptr, 40);
    roots.push_back(library);
    CQNFactoryContext made(unit_client::kUnitClass, "Model", 500);
    auto* unit = new HashUnit(&made, "Model", library, 500);
    for (const Spec& s : specs) unit->model.push_back({s.classId, s.name, s.parent, {}, {}, {}});
    unit->RetrieveFromClient();
    std::size_t i = 0;
    CQNRefResolver* resolver = unit->GetResolver();
    for (CQNObject* o = resolver->GetFirstObject(); o != nullptr; o = resolver->GetNextObject()) {
      if (o == unit) continue;
      if (i < specs.size()) {
        if (specs[i].origin != 0) SetOrigin(o, specs[i].origin);
        o->SetId(specs[i].id);
      }
      ++i;
    }
    SetOrigin(unit, unitOrigin);
    return unit;
  }

  TVRRC Build(CQNObject* pre, CQNObject* post, int noDeletes = 0, int resetNewIds = 0,
              DWORD flags = 0) {
    script = std::make_unique<CQNUpdateScript>(nullptr);
    return script->Build(pre, post, noDeletes, 0, resetNewIds, flags, 0);
  }

  // The script's lines in script order.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    char buffer[400];
    for (POSITION p = script->GetHeadPosition(); p != nullptr;) {
      CQNUpdate* r = script->GetNext(p);
      buffer[0] = '\0';
      const int rc = r->GetObjectA()->DescribeUpdate(r, buffer, sizeof buffer);
      out.push_back(rc != 0 ? buffer : "");
    }
    return out;
  }
  std::vector<CQNUpdate*> Records() {
    std::vector<CQNUpdate*> out;
    for (POSITION p = script->GetHeadPosition(); p != nullptr;) out.push_back(script->GetNext(p));
    return out;
  }

  unit_client::ClientFactory factory;
  std::unique_ptr<CQNUpdateScript> script;
  std::vector<ClientObject*> roots;
};

TEST_F(BuildTest, TwoImagesGiveTheirRecordsAndLines) {
  struct Case {
    const char* what;
    std::vector<Spec> pre, post;
    int noDeletes;
    std::vector<std::string> lines;
    std::vector<TVRUPDATE> kinds;
  };
  const std::vector<Case> cases = {
      {"rename", {{"X", 5}}, {{"Y", 5}}, 0, {"Change X name to {\\bY\\}"}, {kTvrUpdateOther}},
      {"new object", {}, {{"N", 0}}, 0, {"Create N "}, {kTvrUpdateCreate}},
      {"removed object", {{"D", 7}}, {}, 0, {"Delete D"}, {kTvrUpdateDelete}},
      {"no deletes", {{"D", 7}}, {}, 1, {}, {}},
      {"unchanged", {{"S", 3}, {"T", 4, 0}}, {{"S", 3}, {"T", 4, 0}}, 0, {}, {}},
      // Same id in another class: only candidates of the object's class are
      // tried, so the two are a delete and a create.
      {"other class", {{"C", 8, -1, kItemClass}}, {{"C", 8, -1, kFolderClass}}, 0,
       {"Delete C", "Create C "}, {kTvrUpdateDelete, kTvrUpdateCreate}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Probe*> pre = Image(c.pre);
    std::vector<Probe*> post = Image(c.post);
    ASSERT_EQ(Build(Root(roots.size() - 2), Root(roots.size() - 1), c.noDeletes), 0);
    EXPECT_EQ(Lines(), c.lines);
    std::vector<TVRUPDATE> kinds;
    for (CQNUpdate* r : Records()) kinds.push_back(r->GetOperation());
    EXPECT_EQ(kinds, c.kinds);
    for (CQNUpdate* r : Records())
      if (r->GetOperation() == kTvrUpdateDelete) {
        EXPECT_EQ(r->GetObjectA(), pre[0]);
        EXPECT_EQ(r->GetParentCount(), 0);
      }
    if (c.lines.size() == 1 && c.kinds[0] == kTvrUpdateOther) {
      EXPECT_EQ(pre[0]->GetImage(), post[0]);
      EXPECT_EQ(pre[0]->GetCompState(), kTvrCompChanged);
      EXPECT_EQ(post[0]->GetCompState(), kTvrCompChanged);
    }
    if (std::string(c.what) == "other class") {
      EXPECT_EQ(pre[0]->compared, 0) << "no candidate of another class is compared";
    }
  }
}

TEST_F(BuildTest, ResetNewIdsAndIdentityExchange) {
  std::vector<Probe*> pre = Image({{"Kept", 5}});
  std::vector<Probe*> post = Image({{"Kept", 5}, {"New", 9}});
  pre[0]->SetVersion(4);
  post[0]->SetClientHandle(reinterpret_cast<void*>(0x77));
  ASSERT_EQ(Build(Root(0), Root(1), 0, 1), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Create New "}));
  EXPECT_EQ(post[1]->GetId(), 0u) << "reset-new-ids clears the created object's id";
  EXPECT_EQ(post[0]->GetId(), 5u);
  EXPECT_EQ(post[0]->GetVersion(), 4u) << "the version fills the new object's gap";
  EXPECT_EQ(pre[0]->GetClientHandle(), reinterpret_cast<void*>(0x77));
  EXPECT_EQ(pre[0]->GetImage(), post[0]);
  EXPECT_EQ(post[0]->GetImage(), pre[0]);
}

TEST_F(BuildTest, MatchSemanticsOnlyAfterADecidedDifference) {
  OriginSemantic semantic;
  QNMatchSemanticRegistry::Instance()->Register("Item", &semantic);
  // Different origin ids compare as different (1): the semantic pairs them.
  {
    std::vector<Probe*> pre = Image({{"P", 5, -1, kItemClass, 1}});
    std::vector<Probe*> post = Image({{"Q", 6, -1, kItemClass, 2}});
    ASSERT_EQ(Build(Root(0), Root(1)), 0);
    EXPECT_EQ(semantic.asked, 1);
    EXPECT_EQ(pre[0]->GetImage(), post[0]);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Change P name to {\\bQ\\}"}));
  }
  // Without origin ids the last comparison is undecided (0): no semantic.
  {
    semantic.asked = 0;
    std::vector<Probe*> pre = Image({{"P", 5}});
    std::vector<Probe*> post = Image({{"Q", 6}});
    ASSERT_EQ(Build(Root(2), Root(3)), 0);
    EXPECT_EQ(semantic.asked, 0);
    EXPECT_EQ(pre[0]->GetImage(), nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Delete P", "Create Q "}));
  }
  QNMatchSemanticRegistry::Terminate();
}

TEST_F(BuildTest, AutoDeletedObjectsFollowTheirContainer) {
  // The container goes too: only the container's delete.
  {
    std::vector<Probe*> pre = Image({{"F", 2, -1, kFolderClass}, {"I", 3, 0}});
    pre[1]->autoDelete = 1;
    Image({});
    ASSERT_EQ(Build(Root(0), Root(1)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Delete F"}));
  }
  // The container stays: the auto-deleted object gets its delete.
  {
    std::vector<Probe*> pre = Image({{"F", 2, -1, kFolderClass}, {"I", 3, 0}});
    pre[1]->autoDelete = 1;
    Image({{"F", 2, -1, kFolderClass}});
    ASSERT_EQ(Build(Root(2), Root(3)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Delete I"}));
  }
  // Exempt (flag 0x400) objects get none.
  {
    std::vector<Probe*> pre = Image({{"E", 4}});
    pre[0]->SetObjectFlags(static_cast<WORD>(pre[0]->GetObjectFlags() | 0x400));
    Image({});
    ASSERT_EQ(Build(Root(4), Root(5)), 0);
    EXPECT_TRUE(Lines().empty());
  }
}

TEST_F(BuildTest, OriginIdsPairTheLaterObjectAcrossClasses) {
  HashUnit* pre = Unit({{"A", 10, -1, kItemClass, 1}, {"B", 11, -1, kItemClass, 2}});
  // Two post-image objects share origin 1: the later one is paired. Origin 2
  // is held by a folder: paired across classes, no create or delete.
  HashUnit* post = Unit({{"A1", 0, -1, kItemClass, 1},
                         {"A2", 0, -1, kItemClass, 1},
                         {"B", 0, -1, kFolderClass, 2}});
  ASSERT_EQ(Build(pre, post), 0);
  std::vector<CQNObject*> preObjects, postObjects;
  for (CQNObject* o = pre->GetResolver()->GetFirstObject(); o != nullptr;
       o = pre->GetResolver()->GetNextObject())
    if (o != pre) preObjects.push_back(o);
  for (CQNObject* o = post->GetResolver()->GetFirstObject(); o != nullptr;
       o = post->GetResolver()->GetNextObject())
    if (o != post) postObjects.push_back(o);
  ASSERT_EQ(preObjects.size(), 2u);
  ASSERT_EQ(postObjects.size(), 3u);
  EXPECT_EQ(preObjects[0]->GetImage(), postObjects[1]);
  EXPECT_EQ(preObjects[1]->GetImage(), postObjects[2]);
  EXPECT_EQ(postObjects[1]->GetId(), 10u) << "identity exchange gives the id";
  EXPECT_EQ(preObjects[1]->GetCompState(), postObjects[2]->GetCompState());
  std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"Create A1 ", "Change A name to {\\bA2\\}"}));
}

TEST_F(BuildTest, SubmodelingMakesNoCreateUnderADefaultObject) {
  for (DWORD flags : {0u, 2u, 3u}) {
    SCOPED_TRACE(flags);
    HashUnit* pre = Unit({{"Old", 10, -1, kItemClass, 1}}, 90);
    pre->filtered = true;
    pre->filteredNames = {"Old"};
    HashUnit* post = Unit({{"Plain", 0, -1, kItemClass, 3},
                           {"Dflt", 0, -1, kFolderClass, kDefaultOrigin},
                           {"Under", 0, 1, kItemClass, 4}},
                          91);
    ASSERT_EQ(Build(pre, post, 0, 0, flags), 0);
    // Submodeling (flags 2/3): nothing is created at or under a default
    // object, and the filtered pre-image object gets no delete.
    const std::vector<std::string> expected =
        flags == 0
            ? std::vector<std::string>{"Delete Old", "Create Plain ", "Create Dflt ",
                                       "Create Under "}
            : std::vector<std::string>{"Create Plain "};
    EXPECT_EQ(Lines(), expected);
  }
}

TEST_F(BuildTest, SubmodelingMakesNoCreateForModelClassObjects) {
  // The repository names the folder class "002 Model": folders are model
  // objects. Only the model object itself is passed over; what it holds is
  // created (it is no default object).
  repocore_test::RepositoryPtr repository = repocore_test::MakeRepository();
  repository->UseClassTable(
      repocore_test::MakeClassTable({{kFolderClass, "002 Model", 0, 1, 0, 0}}));
  CQNObject::SetCurrentRepository(repository.get());
  QNClassNames::ResetIds();
  ASSERT_EQ(QNClassNames::_ModelId(), kFolderClass);
  CQNObject::SetCurrentRepository(nullptr);
  for (DWORD flags : {0u, 2u, 3u}) {
    SCOPED_TRACE(flags);
    HashUnit* pre = Unit({{"Old", 10, -1, kItemClass, 1}}, 90);
    pre->filtered = true;
    HashUnit* post = Unit({{"Plain", 0, -1, kItemClass, 3},
                           {"Sub", 0, -1, kFolderClass, 5},
                           {"Inside", 0, 1, kItemClass, 6}},
                          91);
    ASSERT_EQ(Build(pre, post, 0, 0, flags), 0);
    const std::vector<std::string> expected =
        flags == 0 ? std::vector<std::string>{"Delete Old", "Create Plain ", "Create Sub ",
                                              "Create Inside "}
                   : std::vector<std::string>{"Delete Old", "Create Plain ", "Create Inside "};
    EXPECT_EQ(Lines(), expected);
  }
  QNClassNames::ResetIds();
  CQNRepository::ResetStatics();
  repocore_test::NumberRecordKinds();
}

TEST_F(BuildTest, AUnitWithoutResolverAnswers2WithNoRecord) {
  HashUnit* post = Unit({{"A", 0}});
  // The pre-image is no unit at all.
  std::vector<Probe*> pre = Image({{"A", 1}});
  ExpectBoxes(1);
  EXPECT_EQ(Build(Root(roots.size() - 1), post), 2);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 21774u);
  EXPECT_NE(LastLogged().find("a persistence unit without a reference resolver"),
            std::string::npos);
  EXPECT_EQ(script->GetCount(), 0);
  EXPECT_EQ(post->GetResolver()->GetObjectCount(), 1u);
}

TEST_F(BuildTest, ChainSearchesAndTheSequenceRule) {
  std::vector<Probe*> pre = Image({{"S1", 1}, {"S2", 2}, {"Moved", 3}});
  std::vector<Probe*> post = Image({{"S2", 2}, {"Moved", 3}});
  pre[0]->sequence = 1;
  pre[1]->sequence = 5;
  pre[2]->sequence = 3;
  post[0]->sequence = 5;
  post[1]->sequence = 3;
  Root(1)->SetImage(Root(0));
  script = std::make_unique<CQNUpdateScript>(nullptr);
  post[1]->SetImage(pre[2]);
  post[0]->SetImage(pre[1]);
  CQNUpdate* del = factory.CreateDoDelete(pre[0], script.get());
  CQNUpdate* seq = factory.CreateDoSetProperty(post[1], post[1], "Sequence Number", script.get());
  CQNUpdate* name = factory.CreateDoSetProperty(post[1], post[1], "Name", script.get());
  CQNUpdate* other = factory.CreateDoSetProperty(pre[1], pre[1], "Sequence Number", script.get());
  pre[0]->AddToObjectUpdateChain(del);
  post[1]->AddToObjectUpdateChain(seq);
  post[1]->AddToObjectUpdateChain(name);
  EXPECT_EQ(post[1]->FindPropUpdate("Name"), name);
  EXPECT_EQ(post[1]->FindPropUpdate("name"), nullptr) << "names compare case-sensitively";
  EXPECT_EQ(post[1]->FindPropUpdate(static_cast<unsigned short>(1)), name);
  EXPECT_EQ(post[1]->FindUpdate(name), name);
  EXPECT_EQ(post[1]->FindCreateDeleteUpdate(script.get()), nullptr);
  EXPECT_EQ(post[1]->FindPhysPropUpdate(12u), nullptr);
  // An object without chain searches its image's.
  EXPECT_EQ(pre[0]->FindCreateDeleteUpdate(script.get()), del);
  auto* stranger = new ClientObject(kItemClass, nullptr, "x", Root(1), 0);
  stranger->SetImage(pre[0]);
  EXPECT_EQ(stranger->FindCreateDeleteUpdate(script.get()), del);
  stranger->SetImage(nullptr);

  // The deleted sibling of lower sequence becomes the parent of the
  // "Sequence Number" record; the "Name" record gets none.
  post[1]->FindAndLinkSequenceUpdates(seq, script.get());
  post[1]->FindAndLinkSequenceUpdates(name, script.get());
  ASSERT_EQ(seq->GetParentCount(), 1);
  EXPECT_EQ(seq->GetParent(0), del);
  EXPECT_EQ(name->GetParentCount(), 0);
  // A sibling of higher sequence does not become a parent.
  pre[0]->sequence = 9;
  pre[1]->FindAndLinkSequenceUpdates(other, script.get());
  EXPECT_EQ(other->GetParentCount(), 0);
  for (Probe* p : pre) p->ClearFirstUpdate();
  for (Probe* p : post) p->ClearFirstUpdate();
}

TEST_F(BuildTest, CopyAccessInfoTakesTheOthersState) {
  std::vector<Probe*> objs = Image({{"A", 1}, {"B", 2}});
  SetOrigin(objs[0], 7);
  objs[0]->SetAccessMode(6);
  objs[0]->MarkOpen(0x12);
  objs[0]->SetObjectFlags(static_cast<WORD>(objs[0]->GetObjectFlags() | 0x400));
  objs[1]->CopyAccessInfo(objs[0]);
  EXPECT_EQ(objs[1]->GetId(), 1u);
  EXPECT_EQ(objs[1]->GetAccessMode(), 6);
  EXPECT_EQ(objs[1]->GetOpenFlags(), 0x12);
  EXPECT_TRUE(objs[1]->IsOpen());
  EXPECT_NE(objs[1]->GetObjectFlags() & 0x400, 0);
  EXPECT_EQ(std::memcmp(objs[1]->GetOriginIdPtr(), objs[0]->GetOriginIdPtr(), 20), 0);
  objs[0]->MarkClosed();
  objs[1]->MarkClosed();
}

TEST_F(BuildTest, MergeOptionsLinkRenameOrIgnore) {
  std::vector<Probe*> pre = Image({{"L", 1}, {"R", 2}, {"I", 3}});
  std::vector<Probe*> post = Image({{"L", 1}, {"R", 2}, {"I", 3}});
  post[0]->option = CQNRepository::m_nLink;
  post[1]->option = CQNRepository::m_nRename;
  post[2]->option = CQNRepository::m_nIgnore;
  post[1]->SetClientHandle(reinterpret_cast<void*>(0x5));
  auto merge = std::make_unique<CQN2WayMergeScript>(nullptr);
  ASSERT_EQ(merge->Build(Root(0), Root(1)), 0);
  // Link: the pair stays and the option is recorded.
  EXPECT_EQ(post[0]->GetImage(), pre[0]);
  EXPECT_EQ(post[0]->GetAppliedMergeOption(), CQNRepository::m_nLink);
  // Rename: a new name, unmatched; create and delete follow.
  // Nothing else starts with "R" besides the object and its image.
  EXPECT_EQ(std::string(post[1]->GetName()), "R/2");
  EXPECT_EQ(post[1]->GetImage(), nullptr);
  EXPECT_EQ(post[1]->GetUnmatchedImage(), pre[1]);
  EXPECT_EQ(post[1]->GetAppliedMergeOption(), CQNRepository::m_nRename);
  EXPECT_EQ(post[1]->GetId(), 0u);
  EXPECT_EQ(pre[1]->GetClientHandle(), nullptr) << "the shared client handle goes";
  // Ignore: unmatched under its own name.
  EXPECT_EQ(post[2]->GetImage(), nullptr);
  EXPECT_EQ(post[2]->GetAppliedMergeOption(), CQNRepository::m_nIgnore);
  std::vector<std::string> lines;
  char buffer[400];
  for (POSITION p = merge->GetHeadPosition(); p != nullptr;) {
    CQNUpdate* r = merge->GetNext(p);
    buffer[0] = '\0';
    r->GetObjectA()->DescribeUpdate(r, buffer, sizeof buffer);
    lines.push_back(buffer);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Delete I", "Delete R", "Create I ", "Create R/2 "}));
}

TEST_F(BuildTest, RenameCountsTheNamesSharingTheStart) {
  std::vector<Probe*> objs = Image({{"A", 1}, {"A", 2}, {"AB", 3}, {"B", 4}});
  EXPECT_EQ(objs[0]->GetDupCount(2, 1), 4);
  objs[0]->Rename();
  EXPECT_EQ(std::string(objs[0]->GetName()), "A/4");
  objs[1]->physical = 1;
  objs[1]->Rename();
  // "A/4" and "AB" share the first character.
  EXPECT_EQ(std::string(objs[1]->GetName()), "A_4");
}

TEST_F(BuildTest, UpdatePreImageCopiesCreatesAndDropsDeletes) {
  std::vector<Probe*> pre = Image({{"Kept", 1}, {"Gone", 2}});
  std::vector<Probe*> post = Image({{"Kept", 1}, {"New", 0}});
  post[1]->SetClientHandle(reinterpret_cast<void*>(0x9));
  pre[1]->Use();  // the delete's Drop gives this use back
  ASSERT_EQ(Build(Root(0), Root(1)), 0);
  const unsigned uses = pre[1]->GetUseCount();
  EXPECT_EQ(script->UpdatePreImage(), 0);
  EXPECT_EQ(pre[1]->GetUseCount(), uses - 1) << "the deleted object is closed and dropped";
  std::vector<std::string> names;
  CQNObject* copy = nullptr;
  CQNIterator* it = Root(0)->GetIterator(0, -1);
  for (CQNObject* o = pm::repocore::IteratorFirst(it, 0); o != nullptr;
       o = pm::repocore::IteratorNext(it)) {
    names.push_back(o->GetName());
    if (std::string(o->GetName()) == "New") copy = o;
  }
  pm::repocore::DestroyIterator(it);
  ASSERT_NE(copy, nullptr) << "the created object has its copy in the pre-image";
  EXPECT_EQ(copy->GetImage(), nullptr) << "the copy's link is cleared at the end";
  EXPECT_EQ(copy->GetClientHandle(), reinterpret_cast<void*>(0x9));
  EXPECT_EQ(post[1]->copyFlags, 4u);
}

TEST_F(BuildTest, UpdatePreImageTakesAKeptRenameOnly) {
  for (const bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled);
    std::vector<Probe*> pre = Image({{"Old", 1}});
    std::vector<Probe*> post = Image({{"New", 1}});
    ASSERT_EQ(Build(Root(roots.size() - 2), Root(roots.size() - 1)), 0);
    ASSERT_EQ(Lines(), (std::vector<std::string>{"Change Old name to {\\bNew\\}"}));
    if (cancelled) Records()[0]->CancelWithChildren(nullptr, kUpdUserCancel);
    EXPECT_EQ(script->UpdatePreImage(), 0);
    // The pre-image holds what is stored now: the new name after the
    // rename ran (the transformation without a script takes the name), the
    // old one when the rename was cancelled.
    EXPECT_STREQ(pre[0]->GetName(), cancelled ? "Old" : "New");
    EXPECT_STREQ(post[0]->GetName(), "New");
  }
}

TEST_F(BuildTest, ThePhysicalPropertyStepLinksTheReferencedObjectsCreate) {
  // Two folders of one class, an item in each: the first item's reference
  // property names the second item, which is created in the script.
  std::vector<Probe*> objs = Image({{"F1", 1, -1, kFolderClass},
                                    {"F2", 2, -1, kFolderClass},
                                    {"Refers", 3, 0},
                                    {"Made", 0, 1}});
  objs[2]->SetPhysicalProp(62u, static_cast<CQNObject*>(objs[3]), -1, 1, 0);
  script = std::make_unique<CQNUpdateScript>(nullptr);
  CQNUpdate* create = factory.CreateDoCreate(objs[3], script.get());
  CQNUpdate* set = factory.CreateDoSetPhysicalProp(objs[2], objs[2], 62u, script.get());
  objs[3]->AddToObjectUpdateChain(create);
  // The writer alone.
  CQNPhysPropUpdate writer(set, script.get());
  writer.LinkRefUpdate(objs[2], 62u, objs[3], 0);
  ASSERT_EQ(set->GetParentCount(), 1);
  EXPECT_EQ(set->GetParent(0), create);
  // The base linker's physical-property step finds the same through the
  // property's values (the link is made once).
  CQNUpdateLinkerBaseImpl linker(objs[2]);
  linker.FindAndLinkRelatedUpdates(set, script.get());
  EXPECT_EQ(set->GetParentCount(), 1);
  // A referenced object whose container is of another class is not linked.
  Probe* loose = Image({{"Holder", 5, -1, kItemClass}, {"Loose", 0, 0}})[1];
  CQNUpdate* looseCreate = factory.CreateDoCreate(loose, script.get());
  loose->AddToObjectUpdateChain(looseCreate);
  writer.LinkRefUpdate(objs[2], 62u, loose, 0);
  EXPECT_EQ(set->GetParentCount(), 1);
  objs[3]->ClearFirstUpdate();
  loose->ClearFirstUpdate();
}

}  // namespace
