// Building update scripts from two images made in memory: pairing by
// identity and by origin id, the records and their lines, the filters on
// creates and deletes, the searches of an object's record chain and the
// sequence-number links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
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
// count of the identity and of the property comparisons made on it.
class Probe : public ClientObject {
 public:
  Probe(unsigned short classId, const char* name, CQNObject* context, DWORD id)
      : ClientObject(classId, nullptr, name, context, id) {}
  TVRCOMP CompareIdentity(CQNObject* other) override {
    ++compared;
    if (byName)
      return std::strcmp(GetName(), other->GetName()) == 0 ? kTvrCompSame : kTvrCompDifferent;
    return ClientObject::CompareIdentity(other);
  }
  // An object paired by its name whatever its ids: no index may pass it by.
  bool IdentityFollowsKeys() override { return !byName; }
  bool byName = false;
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
  using CQNObject::IsModified;
  int IsModified(CQNObject* other) override {
    ++propertiesCompared;
    return ClientObject::IsModified(other);
  }
  int compared = 0;
  int propertiesCompared = 0;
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

// Objects named by their plain names; "Name" is property 1.
struct PlainNaming : pm::repocore::BuiltObjectNaming {
  void scriptName(CQNObject* o, CString& text, int, int) override {
    text = o->GetName() != nullptr ? o->GetName() : "";
  }
  unsigned short propertyId(CQNObject*, const char* name) override {
    return std::string(name) == "Name" ? 1 : 0;
  }
};

class BuildTest : public repocore_test::RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repocore_test::NumberRecordKinds();
    CQNObject::SetCurrentClassFactory(&factory);
    pm::repocore::SetObjectNamingHost(&naming);
  }
  void TearDown() override {
    script.reset();
    for (ClientObject* root : roots) {
      root->DropContents(nullptr);
      root->Drop();
    }
    QNMatchSemanticRegistry::Terminate();
    pm::repocore::SetObjectNamingHost(nullptr);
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

  PlainNaming naming;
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
      {"other class",
       {{"C", 8, -1, kItemClass}},
       {{"C", 8, -1, kFolderClass}},
       0,
       {"Delete C", "Create C "},
       {kTvrUpdateDelete, kTvrUpdateCreate}},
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
  HashUnit* post = Unit(
      {{"A1", 0, -1, kItemClass, 1}, {"A2", 0, -1, kItemClass, 1}, {"B", 0, -1, kFolderClass, 2}});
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
        flags == 0 ? std::vector<std::string>{"Delete Old", "Create Plain ", "Create Dflt ",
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
  // The pre-image does not count as a unit at all.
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
  std::vector<Probe*> objs = Image(
      {{"F1", 1, -1, kFolderClass}, {"F2", 2, -1, kFolderClass}, {"Refers", 3, 0}, {"Made", 0, 1}});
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

// --- The identity pairing against the walk over every candidate ---

// The classes of the pairing cases: by name is a class whose objects pair
// by name alone.
constexpr SHORT kByNameClass = 63;

void ForEachIn(CQNObject* owner, unsigned short order, SHORT classId,
               const std::function<bool(CQNObject*)>& fn) {
  CQNIterator* it = owner->GetIterator(order, -1);
  for (CQNObject* o = pm::repocore::IteratorFirst(it, classId); o != nullptr;
       o = pm::repocore::IteratorNext(it))
    if (!fn(o)) break;
  pm::repocore::DestroyIterator(it);
}

// The identity pairing as the build made it by trying, for each pre-image
// object, every unpaired object of its class in the pool until one
// compares Same or Changed: the reference the build's pairing must equal.
void WalkPairing(CQNObject* preImage, CQNObject* postImage) {
  ForEachIn(postImage, 0x40, 0, [](CQNObject* c) {
    c->PrepareForDiff();
    return true;
  });
  ForEachIn(preImage, 0x40, 0, [&](CQNObject* o) {
    o->SetImage(nullptr);
    CQNObject* context = o->GetContext();
    CQNObject* pool =
        context != nullptr && context->GetImage() != nullptr ? context->GetImage() : postImage;
    CQNObject* taken = nullptr;
    TVRCOMP r = kTvrCompDifferent;
    ForEachIn(pool, pool == postImage ? 0x40 : 0, static_cast<SHORT>(o->GetClass()),
              [&](CQNObject* c) {
                if (c->GetImage() != nullptr) return true;
                r = c->Compare(o, 1);
                if (r == kTvrCompChanged || r == kTvrCompSame) r = c->PostCompareVerify(o, r);
                if (r != kTvrCompChanged && r != kTvrCompSame) return true;
                taken = c;
                return false;
              });
    if (taken == nullptr) return true;
    taken->CopyAccessInfo(o);
    o->SetImage(taken);
    o->SetCompState(r);
    taken->SetCompState(r);
    if (o->GetId() != 0 && taken->GetId() == 0)
      taken->SetId(o->GetId());
    else if (o->GetId() == 0 && taken->GetId() != 0)
      o->SetId(taken->GetId());
    if (o->GetVersion() != 0 && taken->GetVersion() == 0)
      taken->SetVersion(o->GetVersion());
    else if (o->GetVersion() == 0 && taken->GetVersion() != 0)
      o->SetVersion(taken->GetVersion());
    if (taken->GetClientHandle() != nullptr) o->SetClientHandle(taken->GetClientHandle());
    if (taken->CopyPermissionsOnUpdate()) taken->CopyPermissions(o);
    return true;
  });
}

// What a pairing left: for each pre-image object its partner's place in
// the post-image (-1: none), its verdict and id; for each post-image object
// its verdict, id and first origin byte.
struct Pairing {
  std::vector<int> partner;
  std::vector<int> verdicts;
  std::vector<DWORD> ids;
  bool operator==(const Pairing&) const = default;
};

Pairing PairingOf(const std::vector<Probe*>& pre, const std::vector<Probe*>& post) {
  Pairing p;
  for (Probe* o : pre) {
    const auto at = std::find(post.begin(), post.end(), o->GetImage());
    p.partner.push_back(at == post.end() ? -1 : static_cast<int>(at - post.begin()));
    p.verdicts.push_back(o->GetImage() != nullptr ? o->GetCompState() : -1);
    p.ids.push_back(o->GetId());
  }
  for (Probe* c : post) {
    p.verdicts.push_back(c->GetImage() != nullptr ? c->GetCompState() : -1);
    p.ids.push_back(c->GetId() * 256 + c->GetOriginIdPtr()[0]);
  }
  return p;
}

std::string Show(const Pairing& p) {
  std::string out;
  for (int i : p.partner) out += std::to_string(i) + " ";
  return out;
}

// A made-up image of n objects: classes, ids, origin ids (few, so that
// they repeat), names and containers drawn from a fixed sequence.
std::vector<Spec> Drawn(int n, std::uint32_t seed, std::vector<std::string>& names) {
  std::vector<Spec> specs;
  names.resize(static_cast<std::size_t>(n));
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; i < n; ++i) {
    Spec s{nullptr, 0};
    const std::uint32_t kind = next() % 10;
    s.classId = kind < 5 ? kItemClass : kind < 8 ? kFolderClass : kByNameClass;
    s.id = next() % 3 == 0 ? 1 + next() % 40 : 0;
    s.origin = static_cast<BYTE>(next() % 4 == 0 ? 0 : 1 + next() % 60);
    s.parent =
        i == 0 || next() % 3 == 0 ? -1 : static_cast<int>(next() % static_cast<std::uint32_t>(i));
    names[static_cast<std::size_t>(i)] = "N" + std::to_string(next() % 25);
    specs.push_back(s);
  }
  for (int i = 0; i < n; ++i)
    specs[static_cast<std::size_t>(i)].name = names[static_cast<std::size_t>(i)].c_str();
  return specs;
}

TEST_F(BuildTest, TheIdentityPairingEqualsTheWalkOverEveryCandidate) {
  struct Case {
    const char* what;
    std::vector<Spec> pre, post;
  };
  std::vector<std::string> drawnNames[6];
  const std::vector<Case> cases = {
      {"an id pairs past an object of another id", {{"A", 5}}, {{"X", 7}, {"A", 5}}},
      {"of two with one origin id the first in pool order",
       {{"P", 0, -1, kItemClass, 1}, {"P2", 0, -1, kItemClass, 1}},
       {{"Q", 0, -1, kItemClass, 1}, {"R", 0, -1, kItemClass, 1}, {"S", 0, -1, kItemClass, 1}}},
      {"a shared id beats other origin ids",
       {{"A", 5, -1, kItemClass, 1}},
       {{"B", 0, -1, kItemClass, 1}, {"C", 5, -1, kItemClass, 2}}},
      {"an origin id on one side only",
       {{"A", 0, -1, kItemClass, 1}, {"B", 6, -1, kItemClass, 2}},
       {{"A", 0}, {"B", 6}}},
      {"no origin id on the pre-image side",
       {{"A", 0}, {"B", 4}},
       {{"B", 0, -1, kItemClass, 3}, {"A", 4, -1, kItemClass, 4}}},
      {"children pair in their container's image",
       {{"F", 1, -1, kFolderClass, 1}, {"C", 0, 0, kItemClass, 2}},
       {{"C", 0, -1, kItemClass, 2}, {"F", 1, -1, kFolderClass, 1}, {"C", 0, 1, kItemClass, 2}}},
      {"a child of an unpaired container looks in the whole image",
       {{"F", 0, -1, kFolderClass, 1}, {"C", 0, 0, kItemClass, 2}},
       {{"G", 0, -1, kFolderClass, 9}, {"C", 0, 0, kItemClass, 2}}},
      {"only objects of the class", {{"C", 8, -1, kItemClass, 5}}, {{"C", 8, -1, kFolderClass, 5}}},
      {"an id given by an earlier pair",
       {{"A", 0, -1, kItemClass, 1}, {"B", 0, -1, kItemClass, 1}},
       {{"X", 5, -1, kItemClass, 1}, {"Y", 0, -1, kItemClass, 1}}},
      {"a class paired by name whatever the ids",
       {{"N", 0, -1, kByNameClass, 1}, {"M", 3, -1, kByNameClass, 2}},
       {{"M", 0, -1, kByNameClass, 7}, {"N", 9, -1, kByNameClass, 8}}},
      {"drawn 1", Drawn(150, 1, drawnNames[0]), Drawn(150, 2, drawnNames[1])},
      {"drawn 2", Drawn(300, 3, drawnNames[2]), Drawn(200, 3, drawnNames[3])},
      {"drawn 3", Drawn(250, 7, drawnNames[4]), Drawn(250, 7, drawnNames[5])},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto image = [&](const std::vector<Spec>& specs) {
      std::vector<Probe*> made = Image(specs);
      for (Probe* o : made) o->byName = o->GetClass() == kByNameClass;
      return made;
    };
    const std::vector<Probe*> walkPre = image(c.pre), walkPost = image(c.post);
    WalkPairing(Root(roots.size() - 2), Root(roots.size() - 1));
    const std::vector<Probe*> pre = image(c.pre), post = image(c.post);
    ASSERT_EQ(Build(Root(roots.size() - 2), Root(roots.size() - 1)), 0);
    const Pairing walked = PairingOf(walkPre, walkPost), built = PairingOf(pre, post);
    EXPECT_EQ(built, walked) << "walk: " << Show(walked) << "\nbuilt: " << Show(built);
  }
}

TEST_F(BuildTest, TheIdentityPairingTriesOnlyTheCandidatesItsKeysAllow) {
  // 250 objects with origin ids of their own, the post-image in the reverse
  // order: the walk tries half the image for each object, the pairing one.
  constexpr int kObjects = 250;
  std::vector<std::string> names;
  std::vector<Spec> pre;
  for (int i = 0; i < kObjects; ++i) names.push_back("O" + std::to_string(i));
  for (int i = 0; i < kObjects; ++i)
    pre.push_back(
        {names[static_cast<std::size_t>(i)].c_str(), 0, -1, kItemClass, static_cast<BYTE>(1 + i)});
  const std::vector<Spec> post(pre.rbegin(), pre.rend());
  auto comparisons = [](const std::vector<Probe*>& objects) {
    int n = 0;
    for (Probe* c : objects) n += c->compared;
    return n;
  };
  Image(pre);
  const std::vector<Probe*> walked = Image(post);
  WalkPairing(Root(0), Root(1));
  EXPECT_GT(comparisons(walked), kObjects * kObjects / 4) << "the walk is quadratic";
  Image(pre);
  const std::vector<Probe*> built = Image(post);
  ASSERT_EQ(Build(Root(2), Root(3)), 0);
  EXPECT_LE(comparisons(built), 2 * kObjects);
  EXPECT_TRUE(Lines().empty()) << Lines().front();
}

// The pairing decides on identity; each pair's properties are compared
// once, by the pass that makes its records, and that comparison gives the
// pair its Changed: the records and verdicts stay those of a build that
// compared the properties while pairing too (the walk above).
TEST_F(BuildTest, EachPairsPropertiesAreComparedOnceForItsRecords) {
  std::vector<std::string> preNames, postNames;
  const std::vector<Spec> preSpecs = Drawn(200, 11, preNames),
                          postSpecs = Drawn(200, 11, postNames);
  // The same drawing, three objects renamed.
  for (int i : {3, 50, 120}) postNames[static_cast<std::size_t>(i)] += "x";
  std::vector<Spec> renamed = postSpecs;
  for (std::size_t i = 0; i < renamed.size(); ++i) renamed[i].name = postNames[i].c_str();
  const std::vector<Probe*> walkPre = Image(preSpecs), walkPost = Image(renamed);
  WalkPairing(Root(0), Root(1));
  const std::vector<Probe*> pre = Image(preSpecs), post = Image(renamed);
  ASSERT_EQ(Build(Root(2), Root(3)), 0);
  EXPECT_EQ(PairingOf(pre, post), PairingOf(walkPre, walkPost));
  int pairs = 0, changed = 0, compared = 0;
  for (Probe* o : pre) {
    if (o->GetImage() == nullptr) continue;
    ++pairs;
    changed += o->GetCompState() == kTvrCompChanged ? 1 : 0;
    compared += o->propertiesCompared + static_cast<Probe*>(o->GetImage())->propertiesCompared;
  }
  ASSERT_GT(pairs, 100);
  EXPECT_EQ(compared, pairs) << "one property comparison per pair";
  std::vector<std::string> renames;
  for (const std::string& line : Lines())
    if (line.rfind("Change ", 0) == 0) renames.push_back(line);
  EXPECT_EQ(static_cast<int>(renames.size()), changed) << "a record for every changed pair";
  EXPECT_GE(changed, 3);
}

}  // namespace
