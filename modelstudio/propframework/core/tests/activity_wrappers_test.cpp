// The common activity wrapper and the rows of the activity dictionary:
// names, author, status, roles, and creating and deleting records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/databox_wrappers.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/tests/activity_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"

namespace {

namespace platform = pm::platform;

class ActivityRowTest : public pm::test::ActivityWrapperTest {};

// Activity 7 without a name is "Untitled Object 7" whichever wrapper reads it.
TEST_F(ActivityRowTest, NamelessActivityIsUntitledObjectWithItsIdFromEveryNameGetter) {
  BuildKindTree();
  // Records are made until one gets id 7. The start value of -1 forces at least one round, and the
  // assertion after the loop catches ids that jump past 7, which would end it as well.
  int seven = -1;
  while (seven < 7) seven = Record(nullptr, 1);
  ASSERT_EQ(seven, 7);
  const int box = Box(m, d1, seven, 700, 100, 800, 150);
  m->acts[seven].kind = 4;  // the data box rows read a kind 4 name as the record's own

  ActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(seven));
  // The sheet wrapper is handed a box of diagram d1, while the two rows are bound by activity id,
  // so the test reaches the same record along both paths.
  IDEF0ActivityPSWrapper sheet(nullptr, box, m, &m->dgrs[d1]);
  DataStoreActivityDTWrapper store(m);
  m->acts[seven].boxtype = 4;
  ASSERT_TRUE(store.SetObjectId(seven));
  // The three wrappers share the base XVBaseNameProp, so one loop can call the same getter on
  // them. The text starts as "stale" so that a getter which leaves its argument alone fails.
  for (XVBaseNameProp* names : std::vector<XVBaseNameProp*>{&row, &sheet, &store}) {
    std::string name = "stale";
    names->GetName(name);
    EXPECT_EQ(name, "Untitled Object 7");
  }
}

// An author equal to the model's is not kept, so the activity follows the
// model's later author; a different one is stored and marks the
// activity's decomposition changed.
TEST_F(ActivityRowTest, AuthorEqualToTheModelsStoresNullAndFollowsTheModel) {
  BuildKindTree();
  SetText(m->author, "Ann");
  ActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(kids[2]));  // Paint, decomposed by d2
  // The changed bit is cleared first, so finding it set later proves that SetAuthor set it. The
  // cast is there because ~ widens its operand to int.
  m->dgrs[d2].inuse &= static_cast<BYTE>(~kDiagChanged);

  EXPECT_TRUE(row.SetAuthor("Cy"));
  EXPECT_STREQ(m->acts[kids[2]].author, "Cy");
  EXPECT_TRUE(m->dgrs[d2].inuse & kDiagChanged) << "the decomposition is marked changed";

  // "Cy" is stored before this call, so the null author that follows shows a stored text being
  // dropped, not a field that was empty from the start.
  EXPECT_TRUE(row.SetAuthor("Ann"));
  EXPECT_EQ(m->acts[kids[2]].author, nullptr);
  // The model's author changes after the row gave up its own. Reading "Bob" therefore means that
  // "Ann" was not copied into the activity.
  SetText(m->author, "Bob");
  std::string author;
  row.GetAuthor(author);
  EXPECT_EQ(author, "Bob");
}

// Statuses by index and by text; the model's default is never copied.
TEST_F(ActivityRowTest, StatusEqualToTheModelsDefaultStoresNullByIndexOrByText) {
  BuildKindTree();
  m->status = status_.GetDraft();  // shared: the model never frees it
  ActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(kids[0]));
  sActiv& a = m->acts[kids[0]];

  // mode 1 chooses a status by index and mode 2 by text. kind, shownIndex and shown are what the
  // getters must report afterwards: a standard status reads as kind 1 with its own index, a custom
  // text as kind 2 with index 4.
  struct Case {
    const char* what;
    int mode, index;
    const char* text;
    bool storesNull;
    int kind, shownIndex;
    const char* shown;
  };
  // The cases run on one row and build on each other, so their order matters. "The default by
  // index" has to clear the PUBLICATION stored before it, "the default by text" has to clear
  // "Waiting", and the last case leaves "Held" for the check after the loop.
  const Case cases[] = {
      {"standard other than the default", 1, 3, "", false, 1, 3, "PUBLICATION"},
      {"the default by index", 1, 1, "", true, 1, 1, "DRAFT"},
      {"custom text", 2, 0, "Waiting", false, 2, 4, "Waiting"},
      {"the default by text", 2, 0, "DRAFT", true, 1, 1, "DRAFT"},
      {"custom after custom", 2, 0, "Held", false, 2, 4, "Held"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(row.SetStatus(c.mode, c.index, c.text));
    EXPECT_EQ(a.status == nullptr, c.storesNull);
    EXPECT_EQ(row.GetStatusKind(), c.kind);
    EXPECT_EQ(row.GetStatusIndex(), c.shownIndex);
    std::string text;
    row.GetStatusText(text);
    EXPECT_EQ(text, c.shown);
  }
  EXPECT_FALSE(row.SetStatus(3, 0, "x")) << "other modes store nothing";
  EXPECT_STREQ(a.status, "Held");

  // Without a status of its own or of its model, the activity shows
  // WORKING, as the grid, the reports and the exports do; setting WORKING or
  // an empty text then keeps none of its own.
  m->status = nullptr;
  ASSERT_TRUE(row.SetStatus(1, 1, ""));
  // The null checked next has to come from this call with its empty text. The getters then answer
  // kind 1 and index 0, the WORKING that stands in for a missing status.
  ASSERT_TRUE(row.SetStatus(2, 0, ""));
  EXPECT_EQ(a.status, nullptr);
  EXPECT_EQ(row.GetStatusKind(), 1);
  EXPECT_EQ(row.GetStatusIndex(), 0);
  std::string shown;
  row.GetStatusText(shown);
  EXPECT_EQ(shown, "WORKING");
  ASSERT_TRUE(row.SetStatus(1, 0, ""));
  EXPECT_EQ(a.status, nullptr) << "WORKING is what it shows by default";
}

// The role association list of the record, emulated as the editing code
// keeps it: removal moves the last entry into the hole, additions append.
struct RoleOps {
  // Del and Add write to one list so that their relative order can be checked. The static outlives
  // a test, so whoever compares the log clears it first.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  // With {4, 9, 2}, removing 4 puts the last entry in its place and leaves {2, 9}. The call is
  // logged even when the association is not in the list.
  static void Del(sModel* model, long act, long assoc) {
    Log().push_back("-" + std::to_string(assoc));
    sActiv& a = model->acts[act];
    for (int i = 0; i < a.nextra; ++i)
      if (static_cast<long>(a.extra[i]) == assoc) {
        // The count drops before it is used as the index, so the entry read is the old last one.
        // Removing the last entry copies it onto itself.
        a.extra[i] = a.extra[--a.nextra];
        break;
      }
    // The result of farzfree goes back into extra, so an emptied list ends with a null array and a
    // count of 0, which the role test checks.
    if (a.nextra == 0) a.extra = static_cast<DWORD*>(farzfree(a.extra));
  }
  static void Add(sModel* model, long act, long assoc) {
    Log().push_back("+" + std::to_string(assoc));
    sActiv& a = model->acts[act];
    // The array grows by exactly one entry per call; for the first role the old count is 0.
    a.extra = static_cast<DWORD*>(farzrecalloc(a.extra, a.nextra, a.nextra + 1, sizeof(DWORD)));
    a.extra[a.nextra++] = static_cast<DWORD>(assoc);
  }
};

// Removal from the end matters because Del fills holes with the last entry. Taking 2, 9, 4 in that
// order moves nothing, while removing 4 first would turn {4, 9, 2} into {2, 9} and shift entries
// under a forward walk.
TEST_F(ActivityRowTest, RoleListSetToItsOwnRemovesEveryRoleLastFirstAndAddsThemInListOrder) {
  BuildKindTree();
  struct LoggedRoles : pm::diagramkinds::StandaloneDiagramKinds {
    void addActRrgassoc(sModel* model, long activity, long association) override {
      RoleOps::Add(model, activity, association);
    }
    void delActRrgassoc(sModel* model, long activity, long association) override {
      RoleOps::Del(model, activity, association);
    }
  } roles;
  // The host is passed by address, so roles is declared before the row and outlives it.
  pm::diagramkinds::SetDiagramKindsHost(&roles);
  ActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(kids[1]));
  // These additions bypass the wrapper but still reach the log, which is why it is cleared before
  // SetRoleList runs.
  for (long r : {4, 9, 2}) RoleOps::Add(m, kids[1], r);
  RoleOps::Log().clear();

  std::vector<int> own;
  row.GetRoleList(own);
  ASSERT_EQ(own, (std::vector<int>{4, 9, 2}));
  EXPECT_TRUE(row.SetRoleList(own));
  EXPECT_EQ(RoleOps::Log(), (std::vector<std::string>{"-2", "-9", "-4", "+4", "+9", "+2"}));
  std::vector<int> after;
  row.GetRoleList(after);
  EXPECT_EQ(after, own);

  RoleOps::Log().clear();
  EXPECT_TRUE(row.SetRoleList({-1, 7}));
  row.GetRoleList(after);
  EXPECT_EQ(after, (std::vector<int>{7})) << "negative ids are not added";
  EXPECT_TRUE(row.SetRoleList({}));
  EXPECT_EQ(m->acts[kids[1]].extra, nullptr);
  EXPECT_EQ(m->acts[kids[1]].nextra, 0);
}

TEST_F(ActivityRowTest, RowNamesCompareWithoutCaseEndBlanksAndBlankRunsButNotWithoutBlanks) {
  BuildKindTree();
  ActivityDTWrapper row(m);
  struct Case {
    const char *a, *b;
    bool equal;
  };
  // "a  b " equals "A b" because the end blank is dropped, the run shrinks to one blank and case
  // is ignored. "ab" stays different from "a b", since one blank inside a name still counts.
  for (const Case& c : {Case{"a  b ", "A b", true}, Case{"ab", "a b", false},
                        Case{"  Cut", "cut", true}, Case{"Cut", "Cuts", false}}) {
    SCOPED_TRACE(std::string(c.a) + "|" + c.b);
    EXPECT_EQ(row.CompareNames(c.a, c.b) == 0, c.equal);
    EXPECT_EQ(row.CompareNames(c.b, c.a) == 0, c.equal) << "symmetric";
  }
  EXPECT_FALSE(row.ValidateName("Anything", nullptr)) << "rows leave validation to the grid";
}

TEST_F(ActivityRowTest, CreateObjectGivesAnUnplacedRecordOfBoxKindZeroAndTheRowFollowsIt) {
  BuildKindTree();
  ActivityDTWrapper row(m);
  const int before = m->nacts;
  ASSERT_TRUE(row.CreateObject());
  const int id = row.GetObjectId();
  ASSERT_GE(id, 0);
  EXPECT_EQ(m->acts[id].boxtype, 0);
  EXPECT_EQ(m->acts[id].kind, 0);
  EXPECT_EQ(actid_in_use(m, id, 2), 0) << "no diagram shows it";
  EXPECT_EQ(row.GetObjectCount(), before + 1);
  // Comparing addresses shows that the row hands out the table entry itself and not a copy.
  EXPECT_EQ(row.GetActivityRecord(), &m->acts[id]);
}

TEST_F(ActivityRowTest, SetObjectIdRefusesIdsOutsideTheTableAndFreeEntries) {
  BuildKindTree();
  ActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(kids[0]));
  // The last slot is expected to be free. The assertion guards that premise, because a tree that
  // filled the table would make the refusal below meaningless.
  const int free = m->actslots - 1;
  ASSERT_FALSE(m->acts[free].inuse);
  // -1 lies below the table, actslots is one past its last entry, and free is inside it but not in
  // use.
  for (int id : {-1, m->actslots, free}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(row.SetObjectId(id));
    EXPECT_EQ(row.GetObjectId(), kids[0]) << "the row stays where it was";
  }
  // This row is never bound. Its getter must still blank the text it is given, and its setters
  // must refuse.
  ActivityDTWrapper detached(m);
  std::string text = "x";
  detached.GetDefinition(text);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(detached.SetDefinition("d"));
  EXPECT_FALSE(detached.SetName("n"));
  EXPECT_FALSE(detached.SetRoleList({1}));
}

TEST_F(ActivityRowTest, ConfirmDeleteRefusesAnActivityInUseWithTheExclamationMessageWhenAsked) {
  BuildKindTree();
  ActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(kids[0]));  // Cut, on d1
  platform::ScopedService<platform::ScriptedMessageBox> box;
  // The answer is queued before the call that raises the message, because the scripted box stands
  // in for the user.
  box->Answer(IDOK);
  EXPECT_FALSE(row.ConfirmDelete(TRUE));
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "This activity name is already in use.");
  EXPECT_EQ(box->Calls()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_FALSE(row.ConfirmDelete(FALSE));
  EXPECT_FALSE(row.CanDelete());
  EXPECT_EQ(box->Calls().size(), 1u) << "no message without the report flag";

  // The spare record gets no box on a diagram, so nothing holds it and both delete checks pass.
  ASSERT_TRUE(row.SetObjectId(Record("Spare", 0)));
  EXPECT_TRUE(row.ConfirmDelete(TRUE));
  EXPECT_TRUE(row.CanDelete());
}

// Renaming and deleting tell the method tree of the explorer.
TEST_F(ActivityRowTest, SetNameAndDeleteObjectUpdateTheMethodTreeAndTheRecord) {
  BuildKindTree();
  struct MethodTree : pm::shell::NoExplorerTrees {
    int addToMethodTree(int kind, const char* name, int id) override {
      items.push_back("add " + std::to_string(kind) + " " + name + " " + std::to_string(id));
      return 1;
    }
    int removeFromMethodTree(int kind, int id) override {
      items.push_back("remove " + std::to_string(kind) + " " + std::to_string(id));
      return 1;
    }
    std::vector<std::string> items;
  } methodTree;
  pm::shell::SetExplorerTreeHost(&methodTree);
  const std::vector<std::string>& tree = methodTree.items;
  std::vector<int> deleted;
  // A local class cannot use the automatic variables of its function, so Deletes reaches the list
  // through this static pointer. It is assigned separately because a static initialiser runs once,
  // while deleted is new on each run.
  static std::vector<int>* s_deleted = nullptr;
  s_deleted = &deleted;
  static struct Deletes : pm::shell::ModelOnlyPurge {
    void delActiv(sModel* model, int id) override {
      s_deleted->push_back(id);
      // The base call does the actual delete after the id is noted. Without it the record would
      // stay in use and the inuse check below would fail.
      ModelOnlyPurge::delActiv(model, id);
    }
  } purge;
  pm::shell::SetPurgeHost(&purge);

  ActivityDTWrapper row(m);
  const int spare = Record("Spare", 1);
  ASSERT_TRUE(row.SetObjectId(spare));
  EXPECT_TRUE(row.SetName("Reserve"));
  EXPECT_STREQ(m->acts[spare].name, "Reserve");
  EXPECT_TRUE(row.DeleteObject());
  EXPECT_EQ(tree, (std::vector<std::string>{"add 1 Reserve " + std::to_string(spare),
                                            "remove 1 " + std::to_string(spare)}));
  EXPECT_EQ(deleted, std::vector<int>{spare});
  EXPECT_FALSE(m->acts[spare].inuse);
  EXPECT_EQ(row.GetObjectId(), spare) << "the row keeps its id until it is moved";
}

TEST_F(ActivityRowTest, NotesAndUnitOfWorkTextsMakeTheNotesRecordOnFirstWrite) {
  BuildKindTree();
  ActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(kids[0]));
  ASSERT_EQ(m->acts[kids[0]].notes, nullptr);
  std::string text = "stale";
  row.GetFacts(text);
  EXPECT_EQ(text, "");
  EXPECT_TRUE(row.SetFacts("f"));
  EXPECT_TRUE(row.SetObjects("o"));
  EXPECT_TRUE(row.SetConstraints("c"));
  EXPECT_TRUE(row.SetDescription("d"));
  EXPECT_TRUE(row.SetNote("n"));
  // The five texts share one notes record, so a single pointer read after the writes can check
  // them all.
  const sNotes* n = m->acts[kids[0]].notes;
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(n->facts, "f");
  EXPECT_STREQ(n->objects, "o");
  EXPECT_STREQ(n->constraints, "c");
  EXPECT_STREQ(n->descr, "d");
  EXPECT_STREQ(n->note, "n");
  row.GetDescription(text);
  EXPECT_EQ(text, "d");
}

// The UDP iterator comes from the grid cells: without them there is none.
TEST_F(ActivityRowTest, UdpIteratorIsMadeOnceAndRetargetedThroughTheCalls) {
  BuildKindTree();
  EXPECT_EQ(ActivityDTWrapper(m).GetUdpIter(), nullptr);
  // The log is static so that the local class can use it, and it is cleared because its contents
  // would survive a repeated run.
  static std::vector<int> s_log;
  s_log.clear();
  struct LoggedIterators : pm::propframework::NoWrapperUdps {
    XVBaseObjectUdpIter* makeActivityUdpIter(const XVModel&, int id) override {
      // Adding 100 tells a creation from a retarget: an iterator made for id -1 logs 99, while
      // retargeting logs the plain id.
      s_log.push_back(100 + id);
      // The address serves as a non-null handle; these overrides do not look behind it.
      return reinterpret_cast<XVBaseObjectUdpIter*>(&s_log);
    }
    void retargetActivityUdpIter(XVBaseObjectUdpIter*, int id) override { s_log.push_back(id); }
    void freeUdpIter(XVBaseObjectUdpIter*) override { s_log.push_back(-100); }
  } iterators;
  pm::propframework::SetWrapperUdpHost(&iterators);
  {
    // The inner scope ends the row's life before the log is compared, so that the freeing entry
    // -100 is already in it.
    ActivityDTWrapper row(m);
    ASSERT_TRUE(row.SetObjectId(kids[1]));
    EXPECT_NE(row.GetUdpIter(), nullptr);
  }
  // 99 is 100 + (-1): the iterator was made while the row had no activity. Two retargets to
  // kids[1] and one release follow, with no second creation.
  EXPECT_EQ(s_log, (std::vector<int>{99, kids[1], kids[1], -100}));
}

}  // namespace
