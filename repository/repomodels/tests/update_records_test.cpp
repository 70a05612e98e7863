// Record kinds: order keys, operations, comparisons, converses, undo marks
// and the graph links.
#include "repository/repocore/handle_table.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace update_test {
namespace {

using RecordsTest = UpdateTest;

// With create order 3 a create has the key 1003 and a delete 998, so the delete lies below the
// create. Profile and permission records change their key with the second object: null gives 996,
// an object 1004. The DBMS kinds answer like the plain ones, and the two base kinds answer 0
// throughout.
TEST_F(RecordsTest, KindsHaveTheirKeysOperationsAndClasses) {
  Obj o("o", 3);
  Obj m("m", 3);
  Obj user("u");
  Obj profile("p");
  struct Case {
    // Held through the base type, so that one loop can put the same questions to the different
    // kinds.
    std::unique_ptr<CQNUpdate> record;
    WORD key;
    TVRUPDATE operation;
    unsigned short updateClass;
  };
  // Filled by push_back because a Case holds a unique_ptr and can only be moved; a braced list of
  // cases would have to copy them.
  std::vector<Case> cases;
  cases.push_back({std::make_unique<CQNDoCreate>(&o), 1003, 1, 1});
  cases.push_back({std::make_unique<CQNDBMSDoCreate>(&o), 1003, 1, 1});
  cases.push_back({std::make_unique<CQNDoDelete>(&o), 998, 2, 2});
  cases.push_back({std::make_unique<CQNDBMSDoDelete>(&o), 998, 2, 2});
  cases.push_back({std::make_unique<CQNDoAddMember>(&o, &m), 1006, 3, 3});
  cases.push_back({std::make_unique<CQNDoRemoveMember>(&o, &m), 995, 3, 4});
  cases.push_back({std::make_unique<CQNDoSetProperty>(&o, &o, "Name"), 2001, 3, 5});
  cases.push_back({std::make_unique<CQNDoSetPhysicalProp>(&o, &o, 12u), 4001, 3, 6});
  cases.push_back({std::make_unique<CQNDoSetProfileAssign>(&o, nullptr, 0, 0), 996, 3, 8});
  cases.push_back(
      {std::make_unique<CQNDoSetProfileAssign>(&o, &o, user.GetHandle(), profile.GetHandle()), 1004,
       3, 8});
  cases.push_back({std::make_unique<CQNDoSetPermission>(&o, nullptr, "Manage", 1), 996, 3, 7});
  cases.push_back({std::make_unique<CQNDoSetPermission>(&o, &o, "Manage", 1), 1004, 3, 7});
  cases.push_back({std::make_unique<CQNUpdate>(&o), 0, 0, 0});
  cases.push_back({std::make_unique<CQNMemberUpdate>(&o, &m), 0, 0, 0});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].record->GetOrder(), cases[i].key);
    EXPECT_EQ(cases[i].record->GetOperation(), cases[i].operation);
    EXPECT_EQ(cases[i].record->OperationType(), cases[i].operation);
    EXPECT_EQ(cases[i].record->GetUpdateClass(), cases[i].updateClass);
    EXPECT_NE(cases[i].record->GetHandle(), 0u);
    EXPECT_EQ(CQNUpdate::FromHandle(cases[i].record->GetHandle()), cases[i].record.get());
  }
  // A record's handle does not count as an object handle, and dies with the record.
  const DWORD handle = cases[0].record->GetHandle();
  EXPECT_EQ(pm::repocore::Handles().Find(handle), nullptr);
  // Clearing destroys the records with their unique_ptrs. The handle was copied out before, since
  // the first record can no longer be asked for it.
  cases.clear();
  EXPECT_EQ(CQNUpdate::FromHandle(handle), nullptr);
}

// The name is compared with case and length: a lower-case spelling or one trailing blank makes the
// property an ordinary one. Creates and deletes take the answer from their object instead.
TEST_F(RecordsTest, PrintInfoIsInternalOnlyWrittenExactly) {
  Obj o("o");
  EXPECT_TRUE(CQNDoSetProperty(&o, &o, "Print Info").IsInternal());
  EXPECT_FALSE(CQNDoSetProperty(&o, &o, "print info").IsInternal());
  EXPECT_FALSE(CQNDoSetProperty(&o, &o, "Print Info ").IsInternal());
  o.internal = 1;
  EXPECT_EQ(CQNDoCreate(&o).IsInternal(), 1);
  EXPECT_EQ(CQNDoDelete(&o).IsInternal(), 1);
}

// Of 200 characters the record keeps the first 128. Overwriting the caller's string with text of
// the same length shows that the record has its own copy: a kept pointer would now read x instead
// of n.
TEST_F(RecordsTest, PropertyNameIsCopiedAndCut) {
  Obj o("o");
  std::string name(200, 'n');
  CQNDoSetProperty r(&o, &o, name.c_str());
  name.assign(200, 'x');
  CString kept;
  r.GetPropertyName(kept);
  EXPECT_EQ(kept, std::string(128, 'n'));
}

TEST_F(RecordsTest, PermissionNameOutlivesTheCallersText) {
  Obj o("o");
  // On the heap, so that reset really frees the text while the record lives on.
  auto text = std::make_unique<std::string>("Manage Quillon");
  CQNDoSetPermission r(&o, &o, text->c_str(), 1);
  text.reset();  // the permission table's cell goes away
  EXPECT_STREQ(r.GetPermission(), "Manage Quillon");
  CString name;
  r.GetPropertyName(name);
  EXPECT_EQ(name, "Manage Quillon");
}

TEST_F(RecordsTest, ConflictsBetweenKinds) {
  // Gives "Name" the id 1 and any other name 2, so that the two properties used below count as
  // different ones.
  struct Naming : pm::repocore::BuiltObjectNaming {
    unsigned short propertyId(CQNObject*, const char* name) override {
      return std::string(name) == "Name" ? 1 : 2;
    }
  } naming;
  pm::repocore::SetObjectNamingHost(&naming);
  // The ids 5 and 6 make a and b two different objects of one class; records on the same object
  // share its id.
  Obj a("a", 1, 10, nullptr, 5);
  Obj b("b", 1, 10, nullptr, 6);
  CQNDoCreate createA(&a), createA2(&a), createB(&b);
  CQNDoDelete deleteA(&a);
  CQNDoSetProperty nameA(&a, &a, "Name"), nameA2(&a, &a, "Name"), otherA(&a, &a, "Comment");
  // The verdict depends on the pair and not on the order for a create and a delete of one object:
  // 3 both ways. A property change gets 3 against the delete of its object but 1 against the
  // create.
  struct Case {
    CQNUpdate* x;
    CQNUpdate* y;
    TVRCOMP verdict;
  } cases[] = {
      {&createA, &deleteA, 3}, {&deleteA, &createA, 3}, {&createA, &createA2, 3},
      {&createA, &nameA, 1},   {&createA, &createB, 1}, {&nameA, &nameA2, 3},
      {&nameA, &otherA, 0},    {&deleteA, &nameA, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x->GetUpdateClass()) + " vs " +
                 std::to_string(c.y->GetUpdateClass()));
    EXPECT_EQ(c.x->ConflictsWith(c.y), c.verdict);
  }
  // CompareOperation is a separate question from ConflictsWith: for two different properties it
  // answers 1, where the conflict check above answers 0.
  EXPECT_EQ(nameA.CompareOperation(&nameA2), 3);
  EXPECT_EQ(nameA.CompareOperation(&otherA), 1);
  // These ids do not fit into 16 bits, and 70000 and 70001 must still be told apart.
  CQNDoSetPhysicalProp p1(&a, &a, 70000u), p2(&a, &a, 70000u), p3(&a, &a, 70001u);
  EXPECT_EQ(p1.CompareOperation(&p2), 3);
  EXPECT_EQ(p1.CompareOperation(&p3), 1);
}

// Adding and removing the same member gives 3 in both directions. Adding it twice is no such
// conflict and gives 1, although CompareOperation finds the two operations alike with 3.
TEST_F(RecordsTest, MembershipConflictsOnlyWithTheOppositeChange) {
  Obj box("box", 1, 20, nullptr, 1);
  Obj m("m", 1, 10, nullptr, 2);
  Obj n("n", 1, 10, nullptr, 3);
  CQNDoAddMember add(&box, &m), addN(&box, &n), add2(&box, &m);
  CQNDoRemoveMember remove(&box, &m);
  EXPECT_EQ(add.ConflictsWith(&remove), 3);
  EXPECT_EQ(remove.ConflictsWith(&add), 3);
  EXPECT_EQ(add.ConflictsWith(&add2), 1);
  EXPECT_EQ(remove.ConflictsWith(&addN), 0);  // members undecided
  EXPECT_EQ(add.CompareOperation(&add2), 3);
  EXPECT_EQ(add.CompareOperation(&addN), 0);
  // The container here is m, of class 10, where the other records have a box of class 20.
  CQNDoRemoveMember elsewhere(&m, &m);
  EXPECT_EQ(add.ConflictsWith(&elsewhere), 1);  // another container class
}

TEST_F(RecordsTest, UndoMarks) {
  // Same name, class and id, but two objects: one stands for the state now, the other for the
  // state before.
  Obj o("same", 1, 10, nullptr, 9);
  Obj pre("same", 1, 10, nullptr, 9);
  CQNUpdateScript historical(nullptr);
  historical.SetHistorical(1);
  CQNDoDelete del(&o);
  CQNDoCreate create(&o);
  // A delete is an undo exactly when its converse is a create, whatever
  // script it is asked about.
  EXPECT_FALSE(del.IsUndo(&historical));
  // SetConverse links both sides, as the check on the create's converse shows. Now that the
  // converse is a create, even a null script gets a yes.
  del.SetConverse(&create);
  EXPECT_TRUE(del.IsUndo(nullptr));
  EXPECT_TRUE(del.IsUndo(&script));
  EXPECT_EQ(create.GetConverse(), &del);
  // Permissions and profile assignments never undo.
  CQNDoSetPermission perm(&o, &o, "x", 1);
  EXPECT_FALSE(perm.IsUndo(&historical));
  // The base: the counterpart is the converse's object.
  CQNDoSetProperty name(&o, &o, "Name");
  CQNDoSetProperty former(&pre, &pre, "Name");
  // Both objects are still called "same", so the name change leaves nothing changed and counts as
  // an undo, but only when asked about a historical script.
  name.SetConverse(&former);
  EXPECT_FALSE(name.IsUndo(nullptr));
  EXPECT_FALSE(name.IsUndo(&script));  // not historical
  EXPECT_TRUE(name.IsUndo(&historical));
  // The names now differ, so the same question to the same historical script gets a no.
  pre.SetName("renamed");
  EXPECT_FALSE(name.IsUndo(&historical));
}

TEST_F(RecordsTest, ConversesOfTheKinds) {
  Obj box("box", 1, 20);
  Obj image("image", 1, 20);
  Obj m("m");
  CQNDoRemoveMember remove(&box, &m);
  EXPECT_EQ(remove.AllocateConverse(), nullptr);  // the container has no image
  // With an image on the container the remove can build its converse, an add that belongs to no
  // script yet. The unique_ptr owns it, as no script will delete it.
  box.SetImage(&image);
  std::unique_ptr<CQNUpdate> add(remove.AllocateConverse());
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->GetUpdateClass(), CQNRepository::m_nDoAddMember);
  EXPECT_EQ(add->GetScript(), nullptr);
  // A delete needs no image for its converse: m has none and still yields a create. The delete
  // itself is a temporary gone after this statement, so the converse has to stand on its own.
  std::unique_ptr<CQNUpdate> create(CQNDoDelete(&m).AllocateConverse());
  ASSERT_NE(create, nullptr);
  EXPECT_TRUE(create->IsCreate());
  EXPECT_EQ(CQNDoCreate(&m).AllocateConverse(), nullptr);  // no image
  // The box has its image by now, yet adding m still gives no converse.
  EXPECT_EQ(CQNDoAddMember(&box, &m).AllocateConverse(), nullptr);
  EXPECT_EQ(CQNDoSetPhysicalProp(&m, &m, 5u).AllocateConverse(), nullptr);  // no such property
  // Property 5 has to exist on the object first; the same call made before this line gave null.
  m.SetPhysicalProp(5u, "v", 0, 1);
  std::unique_ptr<CQNUpdate> phys(CQNDoSetPhysicalProp(&m, &m, 5u).AllocateConverse());
  ASSERT_NE(phys, nullptr);
  EXPECT_EQ(phys->GetPropertyId(), 5u);
}

// b has one parent, so index 0 answers and index 1 is just past the end. A child index equal to
// the count is past the end in the same way, and -1 lies before the start.
TEST_F(RecordsTest, NeighboursOutsideTheArraysAreNull) {
  Obj o("o");
  CQNUpdate* a = Create(&o);
  CQNUpdate* b = SetProp(&o);
  script.LinkParentChild(a, b);
  EXPECT_EQ(b->GetParent(-1), nullptr);
  EXPECT_EQ(b->GetParent(1), nullptr);
  EXPECT_EQ(b->GetParent(0), a);
  EXPECT_EQ(a->GetChild(a->GetChildCount()), nullptr);
  EXPECT_EQ(a->GetChild(-1), nullptr);
}

// A record cannot be linked to itself, a repeated link counts once, and a link against an existing
// one is ignored, so these calls form no cycle. MakeSibling gives c the parent that b has, which
// is a.
TEST_F(RecordsTest, LinkingRules) {
  Obj o("o");
  CQNUpdate* a = Create(&o);
  CQNUpdate* b = SetProp(&o);
  script.LinkParentChild(a, a);
  EXPECT_EQ(a->GetChildCount(), 0);
  script.LinkParentChild(a, b);
  script.LinkParentChild(a, b);
  EXPECT_EQ(a->GetChildCount(), 1);
  EXPECT_EQ(b->GetParentCount(), 1);
  script.LinkParentChild(b, a);  // back after forward
  EXPECT_EQ(b->GetChildCount(), 0);
  EXPECT_EQ(a->GetParentCount(), 0);
  CQNUpdate* c = SetPhys(&o);
  script.MakeSibling(c, b);
  EXPECT_EQ(c->GetParent(0), a);
}

// Taking the middle out of parent, middle, child joins the outer two directly, so the child keeps
// its place below the parent. The converse link is cleared on both sides.
TEST_F(RecordsTest, UnlinkKeepsTheParentsOfTheChildren) {
  Obj o("o");
  Obj other("x");
  CQNUpdate* parent = Create(&o);
  CQNUpdate* middle = SetProp(&o);
  CQNUpdate* child = SetPhys(&o);
  CQNDoDelete converse(&other);
  script.LinkParentChild(parent, middle);
  script.LinkParentChild(middle, child);
  middle->SetConverse(&converse);
  middle->Unlink();
  EXPECT_EQ(parent->Children(), std::vector<CQNUpdate*>{child});
  EXPECT_EQ(child->Parents(), std::vector<CQNUpdate*>{parent});
  EXPECT_EQ(middle->GetConverse(), nullptr);
  EXPECT_EQ(converse.GetConverse(), nullptr);
  EXPECT_EQ(middle->GetParentCount(), 1);  // its own arrays are left
}

TEST_F(RecordsTest, FlagsAndAreAllFlagged) {
  Obj o("o");
  CQNUpdate* a = Create(&o);
  CQNUpdate* b = SetProp(&o);
  CQNUpdate* c = SetPhys(&o);
  // Without parents the answer is yes, so callers cannot take it as proof that a flagged parent
  // exists.
  EXPECT_EQ(a->AreAllParentsFlagged(0x02), 1);  // none
  script.LinkParentChild(a, c);
  script.LinkParentChild(b, c);
  a->SetStatusBits(0x02);
  EXPECT_EQ(c->AreAllParentsFlagged(0x02), 0);
  b->SetStatusBits(0x10);
  // One bit of the mask is enough for each parent: 0x12 is 0x02 and 0x10 together, a has the first
  // and b the second.
  EXPECT_EQ(c->AreAllParentsFlagged(0x12), 1);
  // Each of these three bits alone makes a record cancelled; the three set together further down
  // do not.
  for (WORD bit : {0x02, 0x04, 0x10}) {
    CQNDoCreate r(&o);
    r.SetStatusBits(bit);
    EXPECT_TRUE(r.IsCancelled());
  }
  CQNDoCreate r(&o);
  r.SetStatusBits(0x08 | 0x20 | 0x40);
  EXPECT_FALSE(r.IsCancelled());
  r.SetInConflict();
  EXPECT_TRUE(r.IsConflicted());
}

}  // namespace
}  // namespace update_test
