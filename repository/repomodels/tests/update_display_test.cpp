// Display lines: describing mode end to end on a recording connection,
// main and nested lines, the wording of every kind, the cut texts, the
// popup tables and the description emitters.
#include <cstring>
#include <memory>

#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/tests/handed_host.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace update_test {
namespace {

// A record of a client class that renames its object and links it to its
// parent: operations that reach the server even while a script is
// described.
class RenameRecord : public CQNUpdate {
 public:
  explicit RenameRecord(CQNObject* o) : CQNUpdate(o) { SetOrder(3000); }
  unsigned short GetUpdateClass() override { return 90; }
  TVRUPDATE GetOperation() override { return kTvrUpdateOther; }
  // The answer of the rename is dropped, so the record's result is whatever ServerSetChild
  // returns.
  TVRRC ServerExecute() override {
    GetObjectA()->SecureServerRename(GetObjectA()->GetName(), 0);
    return GetObjectA()->ServerSetChild();
  }
};

// The wordings are checked with objects shown by their plain names.
struct PlainNaming : pm::repocore::BuiltObjectNaming {
  // A null name becomes an empty text here, since assigning a null pointer to the text is not
  // something to rely on.
  void scriptName(CQNObject* o, CString& text, int, int) override {
    text = o->GetName() != nullptr ? o->GetName() : "";
  }
  // Names are matched exactly and an unknown one gets 0. "Type" gives 2, while "MiscName", used by
  // the describing test, gives 0.
  unsigned short propertyId(CQNObject*, const char* name) override {
    const std::string n(name);
    return n == "Name" ? 1 : n == "Type" ? 2 : n == "Cardinality" ? 3 : n == "Comment" ? 4 : 0;
  }
};

// Tests store the list from GetEnglish in displays and leave its release to TearDown. A repository
// is opt-in through UseRepository, so a test can also run without a current one.
class DisplayTest : public UpdateTest {
 public:
  void SetUp() override {
    UpdateTest::SetUp();
    pm::repocore::SetObjectNamingHost(&naming);
  }
  // The lines go first, while the script and records of the base fixture still exist. The static
  // server and repository pointers are cleared before the repository is dropped, so that neither
  // is left pointing at something gone.
  void TearDown() override {
    CQNUpdateScript::DeleteDisplay(displays);
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::SetCurrentRepository(nullptr);
    if (repository_ != nullptr) repository_->Drop();
    UpdateTest::TearDown();
  }
  // The buffer is filled with 'x' first, so the returned text depends on GetDescription writing
  // its own terminator. The return code is dropped here; tests that care about it call
  // GetDescription directly.
  std::string Describe(CQNUpdateDisplay* d, int size = 300) {
    std::vector<char> buffer(static_cast<std::size_t>(size), 'x');
    d->GetDescription(buffer.data(), size);
    return buffer.data();
  }
  CQNUpdateDisplay* Line(int i) {
    POSITION pos = displays->GetHeadPosition();
    while (i-- > 0) displays->GetNext(pos);
    return static_cast<CQNUpdateDisplay*>(displays->GetAt(pos));
  }
  // A repository record made current for the test.
  repocore_test::TestRepository* UseRepository() {
    // The record is held by a raw pointer and released through Drop in TearDown, not by delete.
    // Call this once per test, because a second call would overwrite the pointer that TearDown
    // drops.
    repository_ = new repocore_test::TestRepository();
    CQNObject::SetCurrentRepository(repository_);
    return repository_;
  }
  // Holds one list at a time. A test that wants a second list deletes the first and stores the new
  // one here, so that TearDown releases the right one.
  CPtrList* displays = nullptr;

 private:
  PlainNaming naming;
  repocore_test::TestRepository* repository_ = nullptr;
};

// Five records are described on a connection that logs calls. Four have their own wording and must
// stay off the server; the rename record calls server operations directly, and these must get
// through.
TEST_F(DisplayTest, DescribingModeSendsOnlyWhatIsNotDescribed) {
  pm::dbtest::RecordingConnection rec;
  CQNServerProc proc(repocore_test::ServerTypeOfKind(kDbmsSqlServer));
  proc.SetRecorder(&rec);
  ASSERT_EQ(proc.Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
  CQNObject::m_CurrentServer = &proc;
  UseRepository();
  // Clears what Init logged, so that the later count covers the description run alone.
  rec.calls.clear();
  // Output positions 0 to 7 hold the same number, so the procedures that run find an answer at
  // whichever of them they read.
  for (int i = 0; i < 8; ++i) rec.outputs[i] = pm::dbtest::RecordingConnection::Number(1, 4);
  rec.answers["GetResults"] = {0};  // the permission check's one result, then no more

  Obj parent("parent", 1, 10, nullptr, 7);
  Obj o("o", 2, 11, nullptr, 8);
  // 7 is the id that parent was built with above.
  o.SetParent(7, 1);
  // Set before the description runs, so that the create has a physical property to show as a
  // nested line.
  o.SetPhysicalProp(12u, "blue", 0, 1);
  CQNUpdate* create = Create(&o);
  CQNUpdate* name = SetProp(&o, "MiscName");
  CQNUpdate* del = Delete(&parent);
  CQNUpdate* perm = factory.CreateDoSetPermission(&o, &o, "Manage", 1, &script);
  auto* rename = new RenameRecord(&o);
  script.Insert(rename);
  script.LinkParentChild(create, name);
  // The rename record becomes the second child of the create. It produces no line of its own but
  // still enters the child count checked below.
  script.LinkParentChild(create, rename);
  displays = script.GetEnglish();

  std::vector<std::string> procedures;
  // "CallInit:" is nine characters long, so the rest is the procedure's name with whatever follows
  // it.
  for (const std::string& c : rec.Starting("CallInit:")) procedures.push_back(c.substr(9));
  // Three calls for five records: the create, the property change, the delete and the grant were
  // turned into lines instead of being sent.
  ASSERT_EQ(procedures.size(), 3u);
  for (const std::string& p : procedures) {
    // The three names are accepted in whatever order they come, and the trace shows the call that
    // did not fit.
    SCOPED_TRACE(p);
    EXPECT_TRUE(p.find("qn_Permission_Check") != std::string::npos ||
                p.find("qn_Property_New") != std::string::npos ||
                p.find("qn_Link_ParentChild") != std::string::npos);
  }
  // The describing state lives in statics, so GetEnglish has to leave both null; otherwise later
  // work on objects would still run as if a script were being described.
  EXPECT_EQ(CQNObject::m_pDisplayUpdateScript, nullptr);
  EXPECT_EQ(CQNObject::m_pCurrentUpdate, nullptr);
  // One main line per record; the create's physical property is a nested
  // line under it.
  int mains = 0;
  for (POSITION p = displays->GetHeadPosition(); p != nullptr;) {
    // A nested line carries an internal update and a main line has none, which is how the two are
    // told apart in the one flat list.
    auto* d = static_cast<CQNUpdateDisplay*>(displays->GetNext(p));
    if (d->GetInternalUpdate() == nullptr) ++mains;
  }
  EXPECT_EQ(mains, 4);  // the rename record describes nothing
  CQNUpdateDisplay* createLine = create->GetDisplay();
  ASSERT_NE(createLine, nullptr);
  // Cells hold handles, not pointers, so they are compared with GetHandle and turned back into a
  // line with FromHandle.
  EXPECT_EQ(createLine->GetPropA(kColObject), o.GetHandle());
  EXPECT_EQ(createLine->GetPropA(kColRecord), create->GetHandle());
  ASSERT_EQ(createLine->NestedLines().size(), 1u);
  CQNUpdateDisplay* nested = CQNUpdateDisplay::FromHandle(createLine->NestedLines()[0]);
  ASSERT_NE(nested, nullptr);
  // A nested line names the create as its update, and the physical property record made for the
  // line as its internal update.
  EXPECT_EQ(nested->GetUpdate(), create);
  EXPECT_EQ(nested->GetInternalUpdate()->GetUpdateClass(), CQNRepository::m_nDoSetPhysicalProp);
  EXPECT_EQ(nested->GetPropA(kColInternal), nested->GetInternalUpdate()->GetHandle());
  EXPECT_EQ(createLine->GetPropA(kColChildCount), 3u);  // two children and the nested line
  // Linked children come first in link order, then the nested lines: index 0 is the property
  // change, 1 the rename record, 2 the nested line, and 3 is past the end and gives 0.
  EXPECT_EQ(createLine->GetChild(displays, 2), nested->GetHandle());
  EXPECT_EQ(createLine->GetChild(displays, 3), 0u);
  EXPECT_EQ(createLine->GetChild(displays, 0), name->GetDisplay()->GetHandle());
  // The nested line has the create's line as its single parent, so index 1 gives 0, and it holds
  // nothing itself.
  EXPECT_EQ(nested->GetParent(displays, 0), createLine->GetHandle());
  EXPECT_EQ(nested->GetParent(displays, 1), 0u);
  EXPECT_EQ(nested->GetChild(displays, 0), 0u);
  EXPECT_EQ(del->GetDisplay()->GetPropA(kColTopLevel), 1u);
  EXPECT_EQ(perm->GetDisplay()->GetPropA(kColOperation), 3u);
  EXPECT_EQ(Describe(createLine), "Create o ");
  EXPECT_EQ(Describe(del->GetDisplay()), "Delete parent");
  EXPECT_EQ(Describe(perm->GetDisplay()), "Grant o permission {\\bManage\\}");
  EXPECT_EQ(o.FindInScript(1), 0);  // only while a list is produced
}

// The links form a diamond: a leads to b and c, and both lead to d. Following the links without
// remembering what was done would run d twice.
TEST_F(DisplayTest, RecordReachedThroughTwoParentsIsDescribedOnce) {
  struct Counting : CQNUpdate {
    using CQNUpdate::CQNUpdate;
    // Counts the runs and adds a line through AddToScript. A record that skips that call leaves no
    // line, as the rename record of the previous test shows.
    TVRRC ServerExecute() override {
      ++runs;
      GetObjectA()->AddToScript(nullptr);
      return 0;
    }
    int runs = 0;
  };
  Obj o("o");
  auto* a = new Counting(&o);
  auto* b = new Counting(&o);
  auto* c = new Counting(&o);
  auto* d = new Counting(&o);
  for (CQNUpdate* r : std::vector<CQNUpdate*>{a, b, c, d}) script.Insert(r);
  script.LinkParentChild(a, b);
  script.LinkParentChild(a, c);
  script.LinkParentChild(b, d);
  script.LinkParentChild(c, d);
  displays = script.GetEnglish();
  // One run and four lines; a second visit of d would show up as runs 2, or as a fifth line.
  EXPECT_EQ(d->runs, 1);
  EXPECT_EQ(displays->GetCount(), 4);
  // A killed record is not shown.
  CQNUpdateScript::DeleteDisplay(displays);
  // With b killed, d is still reached through c, so a, c and d remain. The count of b stays at the
  // 1 it got from the first list.
  b->Kill();
  displays = script.GetEnglish();
  EXPECT_EQ(b->runs, 1);
  EXPECT_EQ(displays->GetCount(), 3);
}

// A record of a property the client keeps up itself (a diagram's revision)
// holds no line under it: the lines linked to it are shown beside it, under
// the lines it is shown under itself; its links stay as they are.
TEST_F(DisplayTest, ABookkeepingRecordHoldsNoLineAndWhatItHoldsShowsBesideIt) {
  UseRepository();
  // Id 12 gets the name that is declared as bookkeeping below, id 13 an ordinary one. propertyText
  // answers nothing, as this test looks at the structure and not at the wording.
  class Names final : public pm::repomodels::DescriptionHost {
   public:
    CString propertyName(unsigned short id) override {
      return id == 12 ? "XVVersion" : id == 13 ? "Colour" : "";
    }
    bool propertyText(CQNObject*, const char*, CString&) override { return false; }
  } names;
  const repomodels_test::Handed<&pm::repomodels::SetDescriptionHost> handed(&names);
  // The list of names is global and not tied to the script, which is why the test empties it again
  // at its end.
  pm::repomodels::SetBookkeepingProperties({"XVVersion"});
  Obj page("page"), upper("upper"), box("box"), inside("inside"), fresh("fresh");
  // Both pages carry both properties, so whether a record is bookkeeping depends on the property
  // it sets and not on its object.
  for (Obj* o : {&page, &upper}) {
    o->SetPhysicalProp(12u, "2", 0, 1);
    o->SetPhysicalProp(13u, "red", 0, 1);
  }
  // The top page's revision holds a deleted box with its contents; another
  // page's colour holds that page's revision, which holds a new box.
  CQNUpdate* revision = SetPhys(&page, 12u);
  CQNUpdate* removed = Delete(&box);
  CQNUpdate* contents = Delete(&inside);
  CQNUpdate* colour = SetPhys(&upper, 13u);
  CQNUpdate* revision2 = SetPhys(&upper, 12u);
  CQNUpdate* created = Create(&fresh);
  // Two chains are built: revision, removed, contents; and colour, revision2, created. The
  // bookkeeping record heads the first chain and sits in the middle of the second, so its contents
  // have to move to the top level in one and under the colour in the other.
  script.LinkParentChild(revision, removed);
  script.LinkParentChild(removed, contents);
  script.LinkParentChild(colour, revision2);
  script.LinkParentChild(revision2, created);
  EXPECT_TRUE(revision->IsBookkeeping());
  EXPECT_FALSE(colour->IsBookkeeping());
  displays = script.GetEnglish();
  // These helpers look up the line when called, so they work only after GetEnglish has given the
  // records their lines.
  auto line = [](CQNUpdate* r) { return r->GetDisplay(); };
  auto cell = [&](CQNUpdate* r, TVR_UPDATE_COLUMN c) { return line(r)->GetPropA(c); };
  auto child = [&](CQNUpdate* r, int i) { return line(r)->GetChild(displays, i); };
  auto parent = [&](CQNUpdate* r, int i) { return line(r)->GetParent(displays, i); };
  ASSERT_NE(line(removed), nullptr);
  // The revision: a line of the top level with nothing under it.
  EXPECT_EQ(cell(revision, kColTopLevel), 1u);
  // The record still has the deleted box as a linked child; the count in the cell is of what is
  // shown, not of the links.
  EXPECT_EQ(cell(revision, kColChildCount), 0u);
  EXPECT_EQ(child(revision, 0), 0u);
  // The deleted box: at the top level, its contents under it.
  EXPECT_EQ(cell(removed, kColTopLevel), 1u);
  // The shown parent count is 0 although the record's own GetParentCount, checked at the end, is
  // 1.
  EXPECT_EQ(cell(removed, kColParentCount), 0u);
  EXPECT_EQ(child(removed, 0), line(contents)->GetHandle());
  EXPECT_EQ(parent(contents, 0), line(removed)->GetHandle());
  EXPECT_TRUE(pm::repomodels::ShownAtTopLevel(removed));
  // Under a line that is no bookkeeping: the revision and the new box both
  // under the colour.
  EXPECT_EQ(cell(colour, kColChildCount), 2u);
  // The revision keeps its place as first child, and the box it holds follows it at index 1.
  EXPECT_EQ(child(colour, 0), line(revision2)->GetHandle());
  EXPECT_EQ(child(colour, 1), line(created)->GetHandle());
  EXPECT_EQ(cell(created, kColTopLevel), 0u);
  EXPECT_EQ(parent(created, 0), line(colour)->GetHandle());
  EXPECT_FALSE(pm::repomodels::ShownAtTopLevel(created));
  // The links themselves stay: cancelling the revision still cancels what
  // waits for it.
  EXPECT_EQ(removed->GetParentCount(), 1);
  // The parent by link is still revision2, while the parent shown above is the colour.
  EXPECT_EQ(created->GetParent(0), revision2);
  // With the names emptied the same record stops being bookkeeping at once, so the answer is
  // worked out when asked and not stored when the record is made.
  pm::repomodels::SetBookkeepingProperties({});
  EXPECT_FALSE(revision->IsBookkeeping());
}

TEST_F(DisplayTest, WordingOfTheKinds) {
  UseRepository();
  // Property 12 is "Colour"; only "Comment" shows, as "hello".
  class Descriptions final : public pm::repomodels::DescriptionHost {
   public:
    // Ids 13 and 14 get no name here. 13 is then named by the script's own map, and 14 falls back
    // to its number, "PID=14".
    CString propertyName(unsigned short id) override { return id == 12 ? "Colour" : ""; }
    // Answering false for a property other than "Comment" makes a set record word itself as a
    // clear, which is how the "Type" case below gets its text.
    bool propertyText(CQNObject*, const char* name, CString& text) override {
      if (std::string(name) != "Comment") return false;
      text = "hello";
      return true;
    }
  } descriptions;
  const repomodels_test::Handed<&pm::repomodels::SetDescriptionHost> handed(&descriptions);
  // Names id 13 for this script; it is used by the last check of the test, where the property
  // shows as 'Owner'.
  std::map<unsigned short, CString> udps{{13, "Owner"}};
  script.SetUDPNameMap(&udps);
  Obj o("o");
  Obj to("to");
  Obj user("u");
  Obj profile("p");
  Obj box("box");
  to.SetPhysicalProp(12u, "red", 0, 1);
  // 151 characters is one more than the wording shows, the smallest length that is cut.
  to.SetPhysicalProp(13u, std::string(151, 'v').c_str(), 0, 1);
  struct Case {
    CQNUpdate* record;
    const char* action;
    const char* fact;
  };
  // The first text words the record as something to do, the second as the state that holds once it
  // is done: a delete reads "Delete o" and then "o does not exist". Assignments, permissions and
  // membership read the same both ways. The base record at the end has no wording.
  const std::vector<Case> cases = {
      {Create(&o), "Create o ", "o"},
      {Delete(&o), "Delete o", "o does not exist"},
      {factory.CreateDoSetProperty(&o, &to, "Name", &script), "Change o name to {\\bto\\}",
       "Thing name is {\\b to\\}"},
      {factory.CreateDoSetProperty(&o, &to, "Comment", &script),
       "Set o 'Comment' property to 'hello'", "o 'Comment' property is 'hello'"},
      {factory.CreateDoSetProperty(&o, &to, "Type", &script), "Clear o 'Type' property",
       "No value for o 'Type' property"},
      {factory.CreateDoSetPhysicalProp(&o, &to, 12u, &script), "Set o 'Colour' property to red",
       "o 'Colour' property is 'red'"},
      {factory.CreateDoSetPhysicalProp(&o, nullptr, 14u, &script), "Clear o 'PID=14' property",
       "No value for o 'PID=14' property"},
      {factory.CreateDoSetProfileAssign(&o, &o, user.GetHandle(), profile.GetHandle(), &script),
       "For o assign u to p", "For o assign u to p"},
      {factory.CreateDoSetProfileAssign(&o, &o, 0, profile.GetHandle(), &script),
       "Set default profile to {\\bp\\}", "Set default profile to {\\bp\\}"},
      {factory.CreateDoSetProfileAssign(&o, nullptr, user.GetHandle(), 0, &script),
       "Clear o profile assignment for u", "Clear o profile assignment for u"},
      {factory.CreateDoSetPermission(&o, &o, "Manage", 0, &script),
       "Revoke o permission {\\bManage\\}", "Revoke o permission {\\bManage\\}"},
      {factory.CreateDoSetPermission(&o, nullptr, "Manage", 0, &script),
       "Clear o permission {\\bManage\\}", "Clear o permission {\\bManage\\}"},
      {factory.CreateDoAddMember(&box, &o, &script), "Add o to box", "Add o to box"},
      {factory.CreateDoRemoveMember(&box, &o, &script), "Remove o from box", "Remove o from box"},
      {factory.CreateUpdate(&o, &script), "", ""},
  };
  char buffer[400];
  // The first pass expects the action texts and the second the fact texts, with the same records
  // used for both.
  for (int facts = 0; facts < 2; ++facts) {
    script.SetFacts(facts);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.action);
      std::memset(buffer, 'x', sizeof buffer);
      // An empty string at the start means that a call which writes nothing compares as empty and
      // not as a run of 'x'.
      buffer[0] = '\0';
      const int rc = c.record->GetObjectA()->DescribeUpdate(c.record, buffer, sizeof buffer);
      // A return of 0 counts as no text, whatever the buffer holds; this is what lets the base
      // record match its empty entry.
      EXPECT_EQ(std::string(rc != 0 ? buffer : ""), facts != 0 ? c.fact : c.action);
    }
  }
  script.SetFacts(0);
  // A physical value of 151 characters shows 150 and "...".
  CQNDoSetPhysicalProp owner(&o, &to, 13u);
  // The record is built on the stack and not inserted in the script, so it is linked by hand.
  // Without the link it could not reach the script's name map.
  owner.LinkScript(&script);
  ASSERT_EQ(o.DescribeUpdate(&owner, buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "Set o 'Owner' property to " + std::string(150, 'v') + "...");
}

TEST_F(DisplayTest, TypeCodesOfEntitiesAndRelationships) {
  // Matches the class id that the object below is built with, so that it counts as an entity.
  CQNRepository::m_nEntity_Class = 30;
  Obj entity("e", 1, 30);
  struct Case {
    // The numbers are those PlainNaming hands out: 2 for "Type", 3 for "Cardinality", 4 for
    // "Comment".
    unsigned short id;
    const char* value;
    const char* shown;
  } cases[] = {
      {2, "1", "Independent Entity"}, {2, "3", "3"}, {2, "17", "View"}, {3, "-1", "Zero or One"},
      {3, "-3", "Zero, One or More"}, {4, "1", "1"}, {2, "1x", "1x"},
  };
  // A value without a wording is shown as it is: type "3" has none, "Comment" holds no code, and
  // "1x" is not taken for 1 because of its trailing letter.
  for (const Case& c : cases) EXPECT_EQ(entity.GetTevroTypeInfo(c.id, c.value), c.shown);
}

TEST_F(DisplayTest, ReturnUpdateInfoCutsToTheBuffer) {
  char buffer[16];
  // The text buffer is static and may still hold a line from earlier work. Once it is cleared
  // there is nothing to return, so the answer is 0.
  CQNObject::ClearScriptText();
  EXPECT_EQ(CQNObject::ReturnUpdateInfo(buffer, 10), 0);
  std::strcpy(CQNObject::m_pScriptTextBuf, "0123456789");
  // The ten characters are cut to size - 5 followed by "...": size 6 keeps one, size 9 keeps four.
  // Size 5 leaves room for none, so the buffer is emptied and 0 returned.
  struct Case {
    int size;
    int rc;
    const char* text;
  } cases[] = {{5, 0, ""}, {6, 1, "0..."}, {9, 1, "0123..."}};
  for (const Case& c : cases) {
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(CQNObject::ReturnUpdateInfo(buffer, c.size), c.rc);
    EXPECT_STREQ(buffer, c.text);
  }
  std::strcpy(CQNObject::m_pScriptTextBuf, "0123456");
  // Seven characters fit a buffer of 9 and come back uncut.
  EXPECT_EQ(CQNObject::ReturnUpdateInfo(buffer, 9), 1);
  EXPECT_STREQ(buffer, "0123456");
  // A null buffer still answers 1, which tells that there is a text without copying it.
  EXPECT_EQ(CQNObject::ReturnUpdateInfo(nullptr, 9), 1);
}

class FixedEmitter : public QNOUpdateDescriptionEmitterI {
 public:
  explicit FixedEmitter(std::string text) : text_(std::move(text)) {}
  // Returns true even for an empty text, so a test can tell "answered with nothing" from "did not
  // answer". The counter shows whether the registry came here at all.
  bool Emit(CQNUpdateDisplay*, CString& text) override {
    ++calls;
    text = text_;
    return true;
  }
  int calls = 0;

 private:
  std::string text_;
};

TEST_F(DisplayTest, EmittersWordTheirClasses) {
  UseRepository();
  auto* registry = QNOUpdateDescriptionEmitterRegistry::Instance();
  Obj o("o", 1, 10);
  CQNUpdate* create = Create(&o);
  CPtrList list;
  CQNUpdateDisplay line(&list, o.GetHandle(), 1, create, TVR_UPDATE_STATUS{}, 0, nullptr);
  // Ten characters plus the terminator do not fit the buffer of 10 below, which forces the cut.
  FixedEmitter exact("0123456789");
  EXPECT_FALSE(registry->Register(0, 10, nullptr));
  ASSERT_TRUE(registry->Register(0, 10, &exact));
  char buffer[10];
  // Six characters, three dots and the terminator fill the ten bytes exactly. This cut keeps one
  // character more than that of ReturnUpdateInfo for the same size.
  EXPECT_EQ(line.GetDescription(buffer, 10), 1);
  EXPECT_STREQ(buffer, "012345...");  // size - 4 characters and "..."
  // A size of 3 cannot hold a cut text and gives 0, while a null buffer of the same size gives 1
  // because a text exists.
  EXPECT_EQ(line.GetDescription(buffer, 3), 0);
  EXPECT_EQ(line.GetDescription(nullptr, 3), 1);
  FixedEmitter empty("");
  // Registering again for the same client and class takes over from the emitter before it. Its
  // empty text then makes GetDescription return 0.
  registry->Register(0, 10, &empty);
  EXPECT_EQ(line.GetDescription(buffer, 10), 0);
  // By class name: acts from the next Emit under the id the name has then.
  FixedEmitter named("named");
  ASSERT_TRUE(registry->Register(0, CString("Later Class"), &named));
  EXPECT_EQ(named.calls, 0);
  CString text;
  registry->Emit(nullptr, text);  // resolves the name: unknown yet, id 0
  // An object of class 0 matches because the unresolved name also stands at id 0.
  Obj zero("z", 1, 0);
  CQNDoCreate zeroCreate(&zero);
  CQNUpdateDisplay zeroLine(&list, zero.GetHandle(), 1, &zeroCreate, TVR_UPDATE_STATUS{}, 0,
                            nullptr);
  EXPECT_EQ(Describe(&zeroLine), "named");
  // Without a current repository no emitter answers: the built-in wording.
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(Describe(&line), "Create o ");
  CString value;
  EXPECT_FALSE(registry->PropertyValue(&o, 12, value));
  // The property is missing at the first call, which answers false. Once it is set, its 160
  // characters are cut to 150 and "...".
  o.SetPhysicalProp(12u, std::string(160, 'a').c_str(), 0, 1);
  EXPECT_TRUE(registry->PropertyValue(&o, 12, value));
  EXPECT_EQ(value, std::string(150, 'a') + "...");
  // No name is known for 99, so the number itself is shown.
  registry->GetPropertyClassName(99, value, create);
  EXPECT_EQ(value, "PID=99");
  EXPECT_EQ(registry->String(QNOUpdateDescriptionEmitterRegistry::kBoldOn), "{\\b");
  EXPECT_EQ(registry->String(QNOUpdateDescriptionEmitterRegistry::kBoldOff), "\\}");
  // 40 cast to the enumeration has no string of its own and gives the dots.
  EXPECT_EQ(registry->String(static_cast<QNOUpdateDescriptionEmitterRegistry::StringIds_e>(40)),
            "...");
}

TEST_F(DisplayTest, ClassNameRegistrationTakesTheIdTheNameHasAtTheNextEmit) {
  repocore_test::TestRepository* repository = UseRepository();
  // The client id has to equal the first argument of Register for the emitter to be chosen.
  repository->SetClientId(3);
  FixedEmitter named("named");
  auto* registry = QNOUpdateDescriptionEmitterRegistry::Instance();
  ASSERT_TRUE(registry->Register(3, CString("Later Class"), &named));
  // The class becomes known only after the registration.
  repository->UseClassTable(repocore_test::MakeClassTable({{55, "Later Class", 0, 0, 0, 0}}));
  // The first object has the class id that the table gives "Later Class", the second has 56, which
  // the table does not hold, so it keeps the built-in wording.
  Obj o("o", 1, 55);
  Obj other("x", 1, 56);
  CQNDoCreate create(&o);
  CQNDoCreate otherCreate(&other);
  CPtrList list;
  CQNUpdateDisplay line(&list, o.GetHandle(), 1, &create, TVR_UPDATE_STATUS{}, 0, nullptr);
  CQNUpdateDisplay otherLine(&list, other.GetHandle(), 1, &otherCreate, TVR_UPDATE_STATUS{}, 0,
                             nullptr);
  EXPECT_EQ(Describe(&line), "named");
  EXPECT_EQ(Describe(&otherLine), "Create x ");
  repository->SetClientId(4);  // another client's lines are not this emitter's
  EXPECT_EQ(Describe(&line), "Create o ");
  // Three descriptions were made and one reached the emitter: another class and another client are
  // turned away before Emit is called.
  EXPECT_EQ(named.calls, 1);
}

TEST_F(DisplayTest, PopupTables) {
  UseRepository();
  // Every property of an object shows as the object's name.
  class Descriptions final : public pm::repomodels::BuiltDescriptions {
   public:
    bool propertyText(CQNObject* object, const char*, CString& text) override {
      text = object->GetName();
      return true;
    }
  } descriptions;
  const repomodels_test::Handed<&pm::repomodels::SetDescriptionHost> handed(&descriptions);
  Obj o("old");
  Obj to("new");
  CQNUpdate* create = Create(&o);
  CQNUpdate* change = factory.CreateDoSetProperty(&o, &to, "Comment", &script);
  CQNUpdate* same = factory.CreateDoSetProperty(&o, &o, "Comment", &script);
  // Writes a row as "name=value" and appends "/mark" when the third column is not null. A row that
  // cannot be edited at all thus differs from one marked 0.
  auto rows = [](HRTM table) {
    std::vector<std::string> out;
    for (HRTMROW r = rtm_nth_row(table, 0); r != 0; r = rtm_row_next(table, r)) {
      std::string line = static_cast<const char*>(rtm_row_val(0, r).ptr);
      line += "=";
      line += static_cast<const char*>(rtm_row_val(1, r).ptr);
      if (!rtm_is_null(2, r)) line += "/" + std::to_string(rtm_row_val(2, r).AsLong());
      out.push_back(line);
    }
    return out;
  };
  CPtrList list;
  CQNUpdateDisplay createLine(&list, 0, 1, create, TVR_UPDATE_STATUS{}, 0, nullptr);
  HRTM t = createLine.GetPopupInfo();
  // The table belongs to the caller, who deletes it after reading; t is then reused for the next
  // one.
  ASSERT_NE(t, 0u);
  EXPECT_STREQ(rtm_name(t), "popup");
  EXPECT_EQ(rtm_col_index(t, "editable"), 2);
  EXPECT_EQ(rows(t), std::vector<std::string>{"Operation=Create"});
  rtm_delete(t);
  // The old value is read from the first object and the new one from the second, so their names
  // appear as "old" and "new". The old row has no editable mark.
  CQNUpdateDisplay changeLine(&list, 0, 3, change, TVR_UPDATE_STATUS{}, 0, nullptr);
  t = changeLine.GetPopupInfo();
  EXPECT_EQ(rows(t), (std::vector<std::string>{"Operation=Set 'Comment' property",
                                               "old Comment=old", "new Comment=new/0"}));
  rtm_delete(t);
  // Source and target are the same object here, so there is no earlier value to compare with and
  // the old row is left out.
  CQNUpdateDisplay sameLine(&list, 0, 3, same, TVR_UPDATE_STATUS{}, 0, nullptr);
  t = sameLine.GetPopupInfo();
  EXPECT_EQ(rows(t),
            (std::vector<std::string>{"Operation=Set 'Comment' property", "new Comment=old/0"}));
  rtm_delete(t);
  // A typed value replaces the new one.
  sameLine.SetModifiedValue("typed");
  EXPECT_EQ(sameLine.GetPropA(kColModifiedValue), 1u);
  t = sameLine.GetPopupInfo();
  EXPECT_EQ(rows(t).back(), "new Comment=typed/0");
  rtm_delete(t);
  // Setting the cell to 0 also drops the typed text, and does not merely hide it.
  sameLine.SetPropA(kColModifiedValue, 0);
  EXPECT_EQ(sameLine.GetModifiedValue(), nullptr);
  // The base record has nothing to show.
  CQNUpdate plain(&o);
  CQNUpdateDisplay plainLine(&list, 0, 0, &plain, TVR_UPDATE_STATUS{}, 0, nullptr);
  EXPECT_EQ(plainLine.GetPopupInfo(), 0u);
}

TEST_F(DisplayTest, APhysicalPropertysOneTextValueIsEditableAndTakesTheTypedText) {
  UseRepository();
  Obj o("o");
  Obj to("to");
  Obj target("target");
  o.SetPhysicalProp(12u, "blue", 0, 1);
  to.SetPhysicalProp(12u, "red", 0, 1);
  to.SetPhysicalProp(13u, "one", 0, 1);
  to.SetPhysicalProp(13u, "two", 1, 1);
  to.SetPhysicalProp(14u, DWORD{7}, 0, 1);
  to.SetPhysicalProp(15u, static_cast<CQNObject*>(&target), 0, 1, 1);
  // Returns the value and mark of the "new " row and skips the others. A line without a table, or
  // without such a row, gives an empty string.
  auto newRow = [](CQNUpdateDisplay& line) {
    std::string out;
    HRTM t = line.GetPopupInfo();
    for (HRTMROW r = rtm_nth_row(t, 0); t != 0 && r != 0; r = rtm_row_next(t, r)) {
      const std::string property = static_cast<const char*>(rtm_row_val(0, r).ptr);
      if (property.rfind("new ", 0) != 0) continue;
      out = static_cast<const char*>(rtm_row_val(1, r).ptr);
      if (!rtm_is_null(2, r)) out += "/" + std::to_string(rtm_row_val(2, r).AsLong());
    }
    if (t != 0) rtm_delete(t);
    return out;
  };
  CPtrList list;
  const struct {
    unsigned id;
    const char* shown;  // the new value and, after "/", the editable mark
    bool takesText;
  } cases[] = {
      {12u, "red/1", true},  // one text
      {13u, "", false},      // a list of texts shows no single value to type over
      {14u, "7", false},     // a number
      {15u, "", false},      // a reference
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CQNDoSetPhysicalProp record(&o, &to, c.id);
    CQNUpdateDisplay line(&list, 0, 3, &record, TVR_UPDATE_STATUS{}, 0, nullptr);
    const std::string shown = newRow(line);
    // An empty expectation means that no editable mark may appear; the value text itself is left
    // open.
    if (std::string(c.shown).empty())
      EXPECT_EQ(shown.find('/'), std::string::npos) << shown;
    else
      EXPECT_EQ(shown, c.shown);
    // The text typed in the review (column 13) is shown as edited and is
    // what the record then writes.
    line.SetModifiedValue("typed");
    // The mark turns from 1 to 2, which separates a value that was typed from one that merely can
    // be.
    if (c.takesText) {
      EXPECT_EQ(newRow(line), "typed/2");
    }
    // The record accepts the text under the same condition as the line offers it: one value that
    // is a text.
    EXPECT_EQ(record.ModifyValue("typed"), c.takesText ? 1 : 0);
    line.SetPropA(kColModifiedValue, 0);
  }
  // FindProperty hands over an object that the caller has to release, hence the unique_ptr.
  std::unique_ptr<CQNPhysicalProperty> colour(to.FindProperty(12u));
  ASSERT_NE(colour, nullptr);
  CString text;
  colour->GetValueString(text, -1);
  // ModifyValue changed the property of the target object itself, so that the record then writes
  // the typed text.
  EXPECT_EQ(text, "typed");
  std::unique_ptr<CQNPhysicalProperty> list13(to.FindProperty(13u));
  ASSERT_NE(list13, nullptr);
  EXPECT_EQ(list13->GetValueCount(), 2u) << "the list is left as it was";
  // A cleared property offers nothing to type.
  CQNDoSetPhysicalProp clear(&o, nullptr, 12u);
  CQNUpdateDisplay clearLine(&list, 0, 3, &clear, TVR_UPDATE_STATUS{}, 0, nullptr);
  EXPECT_EQ(newRow(clearLine), "");
  // Without a target object there is no property that could take the text.
  EXPECT_EQ(clear.ModifyValue("typed"), 0);
}

TEST_F(DisplayTest, ScriptFlagsAndCellsHoldHandles) {
  Obj o("o");
  CQNUpdate* r = Create(&o);
  CQNUpdate* s = SetProp(&o);
  CQNUpdate* t = SetPhys(&o);
  CPtrList* list = new CPtrList(10);
  for (CQNUpdate* u : {r, s, t})
    list->AddTail(new CQNUpdateDisplay(list, o.GetHandle(), 1, u, TVR_UPDATE_STATUS{}, 0, nullptr));
  // One record is cancelled by the user and one by security, so that the status cells have three
  // different values to show.
  s->UserCancel();
  t->SecurityCancel();
  auto* first = static_cast<CQNUpdateDisplay*>(list->GetHead());
  // Set beforehand to prove that SetScriptFlags resets the toggle.
  first->SetPropA(kColToggle, 1);
  CQNUpdateScript::SetScriptFlags(list);
  std::vector<DWORD> status;
  for (POSITION p = list->GetHeadPosition(); p != nullptr;) {
    auto* d = static_cast<CQNUpdateDisplay*>(list->GetNext(p));
    status.push_back(d->GetPropA(kColStatus));
    EXPECT_EQ(d->GetPropA(kColToggle), 0u);
  }
  // In list order: untouched 0, cancelled by the user 1, cancelled by security 2.
  EXPECT_EQ(status, (std::vector<DWORD>{0, 1, 2}));
  // This is the tail of the list, so the line of t, with the line of s between it and the first.
  auto* second = static_cast<CQNUpdateDisplay*>(list->GetTail());
  first->SetConverseDisplay(second);
  // The cell keeps the other line's handle, and Converse turns it back into the line.
  EXPECT_EQ(first->GetPropA(kColConverse), second->GetHandle());
  EXPECT_EQ(first->Converse(), second);
  // Searches the given column for a value; here the handle of a record leads to the line that
  // shows it.
  EXPECT_EQ(CQNUpdateScript::FindInDisplay(list, kColRecord, s->GetHandle()), s->GetDisplay());
  // A line outlives its record without reading it.
  CQNUpdateScript::DeleteDisplay(list);
  // Deleting the lines also clears the records' pointers to them, so a record does not keep a line
  // that is gone.
  EXPECT_EQ(r->GetDisplay(), nullptr);
}

}  // namespace
}  // namespace update_test
