// Operations between two scripts: conflict pairs, reconciliation, the
// converse script, undo marks, moving deletes, the side-by-side review's
// progress and the refusal callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/message.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace update_test {
namespace {

// A record whose conflicts, cancellability and undo answer the test sets.
class Rec : public CQNUpdate {
 public:
  // The key decides which records conflict, the operation which update class is reported. A record
  // added without an operation passes as a property change.
  Rec(CQNObject* object, int key, TVRUPDATE op = kTvrUpdateOther)
      : CQNUpdate(object), key_(key), op_(op) {}
  // Two of these records conflict exactly when their keys are equal: key 1 against key 1 answers
  // same, 1 against 2 different. The cast yields null for another kind of record or a null
  // pointer, and the answer is then different too.
  TVRCOMP ConflictsWith(CQNUpdate* other) override {
    auto* r = dynamic_cast<Rec*>(other);
    return r != nullptr && r->key_ == key_ ? kTvrCompSame : kTvrCompDifferent;
  }
  int CanBeCancelled() override { return cancellable; }
  int IsUndo(CQNUpdateScript*) override { return undo; }
  TVRUPDATE GetOperation() override { return op_; }
  // Derived from the operation, so that the class cannot disagree with GetOperation: delete and
  // create have classes of their own, and any other operation falls to the property class.
  unsigned short GetUpdateClass() override {
    return static_cast<unsigned short>(op_ == kTvrUpdateDelete   ? CQNRepository::m_nDoDelete
                                       : op_ == kTvrUpdateCreate ? CQNRepository::m_nDoCreate
                                                                 : CQNRepository::m_nDoSetProperty);
  }
  // The converse carries the same key, so it conflicts with its source, but it takes the default
  // operation: the converse of a delete is no create here.
  CQNUpdate* AllocateConverse() override { return new Rec(GetObjectA(), key_); }
  int cancellable = 1;
  int undo = 0;

 private:
  int key_;
  TVRUPDATE op_;
};

class MergeTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    // The list is static and outlives a test, so texts left by an earlier test are dropped before
    // the callback starts adding new ones.
    statuses().clear();
    CQNObject::m_DisplayStatus = [](const char* text) { statuses().push_back(text); };
  }
  void TearDown() override {
    // Unset before the base teardown, so that status texts sent during it no longer reach the
    // list.
    CQNObject::m_DisplayStatus = nullptr;
    UpdateTest::TearDown();
  }
  // Static because the display callback is a lambda without captures and cannot reach the fixture
  // object.
  static std::vector<std::string>& statuses() {
    static std::vector<std::string> s;
    return s;
  }
  // The record goes to the script on Insert. The returned pointer is for checks and settings, not
  // for deleting.
  Rec* Add(CQNUpdateScript& s, int key, TVRUPDATE op = kTvrUpdateOther) {
    auto* r = new Rec(&object, key, op);
    s.Insert(r);
    return r;
  }
  // Keeps the texts that begin with a percent sign: "%50" gives 50 and "%0" gives 0. A percent
  // sign without digits would make stoi throw and fail the test.
  std::vector<int> Percents() {
    std::vector<int> out;
    for (const std::string& s : statuses())
      if (!s.empty() && s[0] == '%') out.push_back(std::stoi(s.substr(1)));
    return out;
  }

  Obj object{"o"};
  CQNUpdateScript other{nullptr};
};

// The keys are 1, 2, 2 in this script and 1, 1, 2 in the other. u2 and u3 both find v2, but v2
// holds one converse and ends up with u3. A converse link therefore need not point back: u2 names
// v2, while v2 does not name u2.
TEST_F(MergeTest, ConflictsPairTheFirstAndTheLaterAndReportProgress) {
  Rec* u1 = Add(script, 1);
  Rec* u2 = Add(script, 2);
  Rec* u3 = Add(script, 2);
  Rec* v1 = Add(other, 1);
  Rec* v1b = Add(other, 1);
  Rec* v2 = Add(other, 2);
  // The flag is static and not tied to one script, so a conflict found earlier would let the
  // ConflictsFound check below pass by itself.
  CQNUpdateScript::ClearConflictsFound();
  script.FindConflicts(&other);
  EXPECT_EQ(u1->GetConverse(), v1);
  EXPECT_EQ(v1->GetConverse(), u1);
  EXPECT_EQ(v1b->GetConverse(), nullptr) << "the second conflicting record stays unpaired";
  EXPECT_EQ(u2->GetConverse(), v2);
  EXPECT_EQ(u3->GetConverse(), v2);
  EXPECT_EQ(v2->GetConverse(), u3) << "the later record of this script";
  EXPECT_TRUE(CQNUpdateScript::ConflictsFound());
  const std::vector<int> percents = Percents();
  // back() on an empty vector is undefined, so the test stops here when no progress came.
  ASSERT_FALSE(percents.empty());
  for (int p : percents) EXPECT_LE(p, 50);
  EXPECT_EQ(percents.back(), 50);
  // The side-by-side pass goes on from 50 to 100 and ends with "%0".
  statuses().clear();
  // Both display lists stay with the test until DeleteDisplay releases them at the end.
  CPtrList* mine = script.GetEnglish();
  CPtrList* theirs = other.GetEnglish();
  script.MakeParallel(&other, mine, theirs);
  ASSERT_FALSE(statuses().empty());
  EXPECT_EQ(statuses().back(), "%0");
  // The closing "%0" parses as 0 and is no step of the second half, so zeros are skipped.
  for (int p : Percents())
    if (p != 0) {
      EXPECT_GE(p, 50);
    }
  // The display links are compared only when both records have a display.
  if (u1->GetDisplay() != nullptr && v1->GetDisplay() != nullptr) {
    EXPECT_EQ(u1->GetDisplay()->GetConverseDisplay(), v1->GetDisplay());
    EXPECT_EQ(v1->GetDisplay()->GetConverseDisplay(), u1->GetDisplay());
  }
  CQNUpdateScript::DeleteDisplay(mine);
  CQNUpdateScript::DeleteDisplay(theirs);
}

// In the first two rows both records can be cancelled: constraint 0 cancels u, constraint 1
// cancels v. The last two rows keep constraint 0: when u refuses, v is cancelled in its place, and
// when both refuse neither changes.
TEST_F(MergeTest, ReconcileCancelsOneSideOfEachPair) {
  struct Case {
    const char* what;
    int constraint;
    int mineCancellable, theirsCancellable;
    bool mineCancelled, theirsCancelled;
  } cases[] = {
      {"default: this script's record", 0, 1, 1, true, false},
      {"constraint: the stored side", 1, 1, 1, false, true},
      {"this one cannot: the other", 0, 0, 1, false, true},
      {"neither can: both stay", 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New scripts for each row, so that no pair or cancel bit is carried over from the row before.
    CQNUpdateScript mine(nullptr), stored(nullptr);
    stored.SetHistorical(1);
    Rec* u = Add(mine, 1);
    Rec* v = Add(stored, 1);
    u->cancellable = c.mineCancellable;
    v->cancellable = c.theirsCancellable;
    mine.SetToggleConstraints(static_cast<CQNUpdateScript::ToggleConstraints_e>(c.constraint));
    mine.FindConflicts(&stored);
    mine.Reconcile(&stored);
    EXPECT_EQ(u->IsCancelled(), c.mineCancelled);
    EXPECT_EQ(v->IsCancelled(), c.theirsCancelled);
    // The historical script's own Reconcile, under the same constraint,
    // decides the same way round.
    stored.SetToggleConstraints(static_cast<CQNUpdateScript::ToggleConstraints_e>(c.constraint));
    stored.Reconcile(&mine);
    // u is checked again because the roles are now swapped: a rule that meant the calling script's
    // record would cancel the wrong side.
    EXPECT_EQ(u->IsCancelled(), c.mineCancelled);
  }
}

// The links run from a to c, b to c and c to d, and b alone answers that it is no undo. So c has
// one undone parent out of two and stays unmarked although it answers yes itself, and d, whose
// single parent is c, stays unmarked too.
TEST_F(MergeTest, UndoMarksFollowEveryParent) {
  Rec* a = Add(script, 1);
  Rec* b = Add(script, 2);
  Rec* c = Add(script, 3);
  Rec* d = Add(script, 4);
  script.LinkParentChild(a, c);
  script.LinkParentChild(b, c);
  script.LinkParentChild(c, d);
  // Key 1 pairs pa with a alone; b, c and d get no converse.
  Rec* pa = Add(other, 1);
  other.SetHistorical(1);
  script.FindConflicts(&other);
  // a is already cancelled by the user and must still get the killed mark.
  a->SetStatusBits(kUpdUserCancel);
  a->undo = c->undo = d->undo = 1;
  // A historical script is left alone.
  other.MarkUndos(&script);
  EXPECT_EQ(pa->GetStatus() & kUpdKilled, 0);
  script.MarkUndos(&other);
  EXPECT_NE(a->GetStatus() & kUpdKilled, 0);
  EXPECT_EQ(b->GetStatus() & kUpdKilled, 0);
  EXPECT_EQ(c->GetStatus() & kUpdKilled, 0) << "one parent is no undo";
  EXPECT_EQ(d->GetStatus() & kUpdKilled, 0) << "nor what lies below it";
  // RemoveUndos removes the marked record and leaves the rest in order.
  script.RemoveUndos(&other);
  ASSERT_EQ(script.GetCount(), 3);
  EXPECT_EQ(Order(), (std::vector<CQNUpdate*>{b, c, d}));
}

// Class 40 is the library class set in the fixture's SetUp. The member has an object of that class
// as its context, so its delete moves; the loose object has no context, and its delete stays
// behind.
TEST_F(MergeTest, MoveDeletesPutsLibraryMembersAtTheHeadOwnedByThisScript) {
  Obj library("lib", 1, 40);
  Obj member("m", 2, 10, &library);
  Obj loose("x", 3, 10);
  Rec* keep = Add(script, 1);
  auto* moved = new Rec(&member, 5, kTvrUpdateDelete);
  other.Insert(moved);
  auto* stays = new Rec(&loose, 6, kTvrUpdateDelete);
  other.Insert(stays);
  script.MoveDeletes(&other);
  EXPECT_EQ(Order(), (std::vector<CQNUpdate*>{moved, keep}));
  EXPECT_EQ(moved->GetScript(), &script);
  EXPECT_EQ(other.GetCount(), 1);
  // The key runs stay valid: inserting and removing around it works.
  Rec* later = Add(script, 7, kTvrUpdateDelete);
  EXPECT_EQ(Order().back(), later);
  // RemoveAt takes the record off the list without deleting it, so the test deletes it afterwards.
  // The head is the moved delete, as the order check above expects.
  script.RemoveAt(script.GetHeadPosition());
  delete moved;
  EXPECT_EQ(Order(), (std::vector<CQNUpdate*>{keep, later}));
  Rec* again = Add(script, 8);
  EXPECT_EQ(Order().size(), 3u);
  (void)again;
}

// The new script gets one record for each of the two in the other script. u can be cancelled and
// is; the fixed one cannot, so its converse carries the cancel instead.
TEST_F(MergeTest, TwoWayConflictsMakeTheConverseScript) {
  Rec* u = Add(other, 1);
  Rec* fixed = Add(other, 2);
  fixed->cancellable = 0;
  CQNUpdateScript converse(nullptr);
  converse.Build2WayConflicts(&other);
  EXPECT_TRUE(converse.IsHistorical());
  EXPECT_TRUE(converse.IsFacts());
  EXPECT_TRUE(converse.Is2WayConflicts());
  ASSERT_EQ(converse.GetCount(), 2);
  ASSERT_NE(u->GetConverse(), nullptr);
  EXPECT_EQ(u->GetConverse()->GetConverse(), u);
  EXPECT_EQ(u->GetConverse()->GetScript(), &converse);
  EXPECT_TRUE(u->IsCancelled()) << "the other script's record first";
  EXPECT_FALSE(fixed->IsCancelled());
  EXPECT_TRUE(fixed->GetConverse()->IsCancelled()) << "else its converse";
}

TEST_F(MergeTest, RefusalCallbacksNameTheImage) {
  // Both the class name and the name go into the message text, here as "Process Model Orders".
  Obj image("Orders", 1, 60, nullptr, 0, "Process Model");
  script.SetPostImage(&image);
  struct Case {
    QNToggleCallback callback;
    DWORD number;
    const char* text;
  } cases[] = {
      {&CQNUpdateScript::AlreadyOpenToggleCallback, 21239,
       "Quillon Process Model Orders is already open in this session."},
      {&CQNUpdateScript::SnapshotToggleCallback, 21240,
       "Changes to Quillon Process Model Orders cannot be rolled back because it is a snapshot."},
      {&CQNUpdateScript::LockedToggleCallback, 21241,
       "Changes to Quillon Process Model Orders cannot be rolled back at this time because it is "
       "currently locked by user "},
  };
  for (const Case& c : cases) {
    ExpectBoxes(1);
    c.callback(nullptr, &script, nullptr, nullptr);
    EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), c.number);
    EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), kSeverityError);
    // rfind from position 0 is a prefix test, so the logged text may go on: what follows "locked
    // by user " is left open.
    EXPECT_EQ(LastLogged().rfind(c.text, 0), 0u) << LastLogged();
  }
}

class OptionsRepository : public CQNRepository {
 public:
  OptionsRepository() : CQNRepository("Rep", nullptr) {}
  // Returned by reference, so that the test can put a table of its own into the member.
  HRTM& Options() { return m_hMergeOptions; }
};

// The rows get the ids 1, 2 and 3. The name lookup takes 0 as Link, whose own id is 1, and gives
// null for an id without a row, such as 9. The id lookup heeds case and answers 0 for a name it
// does not find.
TEST_F(MergeTest, MergeOptionNamesAndIds) {
  // Made on the heap because it ends through Drop and not by leaving scope.
  auto* repo = new OptionsRepository;
  EXPECT_EQ(repo->GetMergeOptionName(0), nullptr) << "no table";
  EXPECT_EQ(repo->GetMergeOptionId("Link"), 0);
  const HRTM t = rtm_create("options", 0, 2);
  rtm_col_add(t, RTM_COL_LONG, "MergeOptionId");
  rtm_col_add(t, RTM_COL_STRING, "MergeOptionName");
  const char* names[] = {"Link", "Rename", "Ignore"};
  for (int i = 0; i < 3; ++i) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(i + 1));
    rtm_row_set(t, row, 1, RtmValue::Text(names[i]));
  }
  repo->Options() = t;
  EXPECT_STREQ(repo->GetMergeOptionName(0), "Link") << "0 is the Link option";
  EXPECT_STREQ(repo->GetMergeOptionName(CQNRepository::m_nIgnore), "Ignore");
  EXPECT_EQ(repo->GetMergeOptionName(9), nullptr);
  EXPECT_EQ(repo->GetMergeOptionId("Rename"), CQNRepository::m_nRename);
  EXPECT_EQ(repo->GetMergeOptionId("rename"), 0);
  repo->Drop();
}

// An object that declares every record of its own unmergeable.
class Unmergeable : public Obj {
 public:
  using Obj::Obj;
  bool UpdateIsUnmergeable(CQNUpdate*) override { return true; }
};

// The keys pair u with v and w with the fixed record. v can be cancelled and gets the automatic
// mark. ReverseReconciler then runs on the other script and turns the decision round: v is kept,
// and u is cancelled in the user's name.
TEST_F(MergeTest, ForcedCancelsTurnIntoUserToggles) {
  Rec* u = Add(script, 1);
  Rec* below = Add(script, 2);
  script.LinkParentChild(u, below);
  Rec* v = Add(other, 1);
  Rec* fixed = Add(other, 3);
  Rec* w = Add(script, 3);
  fixed->cancellable = 0;
  script.FindConflicts(&other);
  // The partner that can be cancelled gets the mark; the other does not.
  script.ForceServerCancel(&other);
  EXPECT_NE(v->GetStatus() & kUpdAutoCancel, 0);
  EXPECT_EQ(fixed->GetConverse(), w);
  EXPECT_EQ(fixed->GetStatus() & kUpdAutoCancel, 0);
  EXPECT_EQ(u->GetStatus() & kUpdAutoCancel, 0);
  // The marked top record is retained by the user and its partner cancelled.
  other.ReverseReconciler();
  EXPECT_TRUE(v->IsRetained());
  EXPECT_TRUE(u->IsCancelledByUser());
  (void)below;
  // Unpaired records of an unmergeable object are cancelled for security.
  Unmergeable odd("odd");
  CQNUpdateScript lone(nullptr);
  auto* r = new Rec(&odd, 9);
  lone.Insert(r);
  auto* paired = new Rec(&odd, 1);
  lone.Insert(paired);
  // The record with key 1 finds v, which was u's partner until now. Nothing in the other script
  // has key 9, so r stays unpaired.
  lone.FindConflicts(&other);
  lone.CancelUnmergeableUpdates();
  EXPECT_TRUE(r->IsCancelledBySecurity());
  EXPECT_FALSE(paired->IsCancelled()) << "a paired record stays";
  lone.FindConflicts(&script);  // hand the partners back before the scripts go
  // The local script ends before the fixture's two. Pairing those again gives v its partner u
  // back, so that v is not left with a record of the local script.
  script.FindConflicts(&other);
}

}  // namespace
}  // namespace update_test
