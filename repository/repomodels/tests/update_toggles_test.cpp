// Cancelling, retaining, security and automatic cancels of records, and the
// review's toggle callback.
#include "repository/repocore/application.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace update_test {
namespace {

using TogglesTest = UpdateTest;

TEST_F(TogglesTest, UserAndSecurityDecisions) {
  // Both objects outlive the cases and are shared by them; only the script is emptied between two
  // cases.
  Obj o("o");
  Obj x("x");
  struct Case {
    const char* name;
    std::function<void(TogglesTest&, Obj&, Obj&)> run;
  };
  // Each case builds its records on a fresh script.
  const std::vector<Case> cases = {
      {"retaining a security-cancelled record keeps it cancelled",
       [](TogglesTest& t, Obj& o, Obj&) {
         CQNUpdate* r = t.SetProp(&o);
         r->SecurityCancel();
         EXPECT_TRUE(r->UserRetain());
         EXPECT_TRUE(r->IsCancelled());
         // 0x19 is 0x10, 0x08 and 0x01 together. 0x08 is the bit a user's retain sets, so the
         // retain is recorded, yet it does not lift the security cancel.
         EXPECT_EQ(r->GetStatus() & 0x19, 0x19);
       }},
      {"a delete's cancel reaches its parents, its retain does not",
       [](TogglesTest& t, Obj& o, Obj& x) {
         CQNUpdate* parent = t.Delete(&x);
         CQNUpdate* del = t.Delete(&o);
         t.script.LinkParentChild(parent, del);
         del->UserCancel();
         EXPECT_TRUE(parent->IsCancelledByUser());
         // The bits are cleared by hand so that neither record has been retained yet; otherwise
         // the next check could not tell whether the retain of del had reached its parent.
         parent->ClearStatusBits(0x02);
         del->ClearStatusBits(0x02);
         del->UserRetain();
         EXPECT_TRUE(del->IsRetained());
         EXPECT_FALSE(parent->IsRetained());
       }},
      {"a delete's cancel passes a bookkeeping parent by, and the rest under it",
       [](TogglesTest& t, Obj& o, Obj& x) {
         struct Revision : CQNDoSetProperty {
           using CQNDoSetProperty::CQNDoSetProperty;
           bool IsBookkeeping() override { return true; }
         };
         auto* revision = new Revision(&x, &x, "Name");
         t.script.Insert(revision);
         CQNUpdate* del = t.Delete(&o);
         CQNUpdate* sibling = t.SetProp(&o, "Comment");
         t.script.LinkParentChild(revision, del);
         t.script.LinkParentChild(revision, sibling);
         // The climb stops at the revision instead of cancelling it. The sibling can be reached
         // only through the revision, so it stays as well.
         del->UserCancel();
         EXPECT_TRUE(del->IsCancelledByUser());
         EXPECT_FALSE(revision->IsCancelled());
         EXPECT_FALSE(sibling->IsCancelled());
         // Cancelling the revision itself still takes what waits for it.
         del->UserRetain();
         // Going down, bookkeeping makes no difference, and neither does the retain that del has
         // just received: the parent's cancel still overrides it.
         revision->UserCancel();
         EXPECT_TRUE(del->IsCancelled());
         EXPECT_TRUE(sibling->IsCancelled());
       }},
      {"a create's retain reaches its parents, its cancel does not",
       [](TogglesTest& t, Obj& o, Obj& x) {
         CQNUpdate* parent = t.Create(&x);
         CQNUpdate* create = t.Create(&o);
         t.script.LinkParentChild(parent, create);
         // This mirrors the rule for deletes: a create's cancel stays below it, while its retain
         // climbs to the parents it depends on.
         create->UserCancel();
         EXPECT_FALSE(parent->IsCancelled());
         create->UserRetain();
         EXPECT_TRUE(parent->IsRetained());
       }},
      {"a cancel retains the converse, a retain cancels it",
       [](TogglesTest& t, Obj& o, Obj&) {
         CQNUpdate* r = t.SetProp(&o);
         CQNDoSetProperty converse(&o, &o, "Name");
         // The converse starts at 0x06, cancelled by the user (0x02) and automatically (0x04).
         // Cancelling r clears both and sets retained, 0x08; retaining r then clears 0x08 and
         // leaves only the user's cancel, 0x02.
         converse.SetStatusBits(0x02 | 0x04);
         r->SetConverse(&converse);
         r->UserCancel();
         EXPECT_EQ(converse.GetStatus() & 0x0F, 0x08);
         r->UserRetain();
         EXPECT_EQ(converse.GetStatus() & 0x0F, 0x02);
         // The converse is a local that ends with this case, while r lives until the cleanup loop
         // deletes it, so the link has to be cut here.
         r->SetConverse(nullptr);
       }},
      {"cancelling a cancelled record changes nothing",
       [](TogglesTest& t, Obj& o, Obj&) {
         CQNUpdate* r = t.SetProp(&o);
         CQNDoSetProperty converse(&o, &o, "Name");
         // 0x04 alone already counts as cancelled. UserCancel then reports success but adds no
         // 0x02 and does not retain the converse, whose status stays 0.
         r->SetStatusBits(0x04);
         r->SetConverse(&converse);
         const WORD before = r->GetStatus();
         EXPECT_TRUE(r->UserCancel());
         EXPECT_EQ(r->GetStatus(), before);
         EXPECT_EQ(converse.GetStatus(), 0);
         r->SetConverse(nullptr);
       }},
      {"retained records and those whose converse the user cancelled stay",
       [](TogglesTest& t, Obj& o, Obj&) {
         CQNUpdate* retained = t.SetProp(&o);
         retained->UserRetain();
         EXPECT_EQ(retained->CanBeCancelled(), 0);
         CQNUpdate* paired = t.SetPhys(&o);
         CQNDoSetPhysicalProp converse(&o, &o, 77u);
         converse.SetStatusBits(0x02);
         paired->SetConverse(&converse);
         EXPECT_EQ(paired->CanBeCancelled(), 0);
         // With the link gone and nothing else changed the answer turns to 1, which shows that the
         // converse's cancel was the sole obstacle.
         paired->SetConverse(nullptr);
         EXPECT_EQ(paired->CanBeCancelled(), 1);
       }},
      {"a change under an uncancelled create cannot be auto-cancelled",
       [](TogglesTest& t, Obj& o, Obj&) {
         CQNUpdate* create = t.Create(&o);
         CQNUpdate* name = t.SetProp(&o);
         t.script.LinkParentChild(create, name);
         EXPECT_EQ(name->CanBeCancelled(), 0);
         // Setting the bit directly cancels the create without the walk that UserCancel would
         // start, so name itself remains uncancelled and only its parent's state differs.
         create->SetStatusBits(0x02);
         EXPECT_EQ(name->CanBeCancelled(), 1);
       }},
      {"a delete whose parent cannot be cancelled cannot be either",
       [](TogglesTest& t, Obj& o, Obj& x) {
         CQNUpdate* top = t.Delete(&x);
         CQNUpdate* middle = t.Delete(&o);
         CQNUpdate* del = t.Delete(&o);
         t.script.LinkParentChild(top, middle);
         t.script.LinkParentChild(middle, del);
         EXPECT_EQ(del->CanBeCancelled(), 1);
         top->UserRetain();  // retains the others below it too
         // With 0x08 cleared on del and middle, top is the only retained record left. The answer
         // for del therefore has to come from two levels up, through middle.
         del->ClearStatusBits(0x08);
         middle->ClearStatusBits(0x08);
         EXPECT_EQ(del->CanBeCancelled(), 0);
         EXPECT_TRUE(del->UserCancel());  // the user still may
       }},
      {"the security answer is kept",
       [](TogglesTest& t, Obj& o, Obj& x) {
         CQNUpdate* parent = t.Create(&x);
         CQNUpdate* child = t.SetProp(&o);
         t.script.LinkParentChild(parent, child);
         // The first question fixes the answer for child and also for the parent consulted on the
         // way. Ask only once links and security cancels are in place, because a later cancel no
         // longer changes it.
         EXPECT_FALSE(child->IsBlockedBySecurity());
         parent->SecurityCancel();  // reaches the child's flag, not its cache
         EXPECT_FALSE(child->IsBlockedBySecurity());
         EXPECT_FALSE(parent->IsBlockedBySecurity());  // its answer was kept too
         CQNUpdate* blocked = t.Create(&x);
         blocked->SecurityCancel();
         CQNUpdate* late = t.SetPhys(&o);
         // This link is made after the cancel and before late is first asked, so its answer is
         // worked out from the blocked parent.
         t.script.LinkParentChild(blocked, late);
         EXPECT_TRUE(late->IsBlockedBySecurity());
       }},
      {"a delete's security cancel reaches its parents",
       [](TogglesTest& t, Obj& o, Obj& x) {
         CQNUpdate* parent = t.SetProp(&x);
         CQNUpdate* del = t.Delete(&o);
         t.script.LinkParentChild(parent, del);
         del->SecurityCancel();
         EXPECT_TRUE(parent->IsCancelledBySecurity());
         CQNUpdate* p2 = t.SetProp(&x);
         CQNUpdate* name = t.SetPhys(&o);
         t.script.LinkParentChild(p2, name);
         // For a property change the security cancel does not climb, unlike the delete's above, so
         // p2 stays as it was.
         name->SecurityCancel();
         EXPECT_FALSE(p2->IsCancelledBySecurity());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run(*this, o, x);
    // Each record is read and unlinked before it is deleted, so the list never holds a dead one.
    // Leftovers would otherwise show up in the next case.
    while (!script.IsEmpty()) {
      CQNUpdate* r = script.GetAt(script.GetHeadPosition());
      script.RemoveAt(script.GetHeadPosition());
      delete r;
    }
  }
}

TEST_F(TogglesTest, AutoCancelOfAPropertyChangeCancelsWhatDependsOnIt) {
  Obj o("o");
  CQNUpdate* create = Create(&o);
  CQNUpdate* name = SetProp(&o);
  CQNUpdate* below = SetPhys(&o);
  script.LinkParentChild(create, name);
  script.LinkParentChild(name, below);
  name->AutoCancel();
  // The mask 0x84 covers 0x04, the automatic cancel, and 0x80, the mark that a delete's automatic
  // cancel leaves on the chain it climbs. A property change only goes down, so 0x80 stays clear
  // and the create above is untouched.
  EXPECT_EQ(name->GetStatus() & 0x84, 0x04);
  EXPECT_EQ(below->GetStatus() & 0x84, 0x04);
  EXPECT_EQ(create->GetStatus() & 0x84, 0);
}

TEST_F(TogglesTest, AutoCancelOfADeleteMarksItsAncestorsAndCancelsFromTheTop) {
  Obj lib("lib", 1, CQNRepository::m_nLibraryClass);
  Obj inLib("inLib", 1, 10, &lib);
  Obj a("a");
  Obj b("b");
  CQNUpdate* libCreate = Create(&inLib);  // a create in a library is never touched
  CQNUpdate* top = Delete(&a);
  CQNUpdate* mid = Delete(&b);
  CQNUpdate* del = Delete(&b);
  CQNUpdate* side = SetProp(&a);
  script.LinkParentChild(libCreate, del);
  script.LinkParentChild(top, mid);
  script.LinkParentChild(mid, del);
  script.LinkParentChild(top, side);
  // The climb marks del, mid and top with 0x80; the cancel, 0x04, then runs down from top. That is
  // how side, which is not an ancestor of del, gets 0x04 without 0x80.
  del->AutoCancel();
  for (CQNUpdate* r : {top, mid, del}) EXPECT_EQ(r->GetStatus() & 0x84, 0x84);
  EXPECT_EQ(side->GetStatus() & 0x04, 0x04);  // below the cancelled top
  EXPECT_EQ(side->GetStatus() & 0x80, 0);
  EXPECT_EQ(libCreate->GetStatus() & 0x84, 0);
}

TEST_F(TogglesTest, RelationshipPropertyPullsInTheEntitysChange) {
  Obj entity("e", 1, 10, nullptr, 0, "100 Drawing Object Entity");
  Obj relation("r", 1, 11, nullptr, 0, "101 Drawing Object Relationship");
  Obj other("x", 1, 12, nullptr, 0, "102 Something Else");
  CQNUpdate* parent = SetPhys(&entity, 5);
  CQNUpdate* rel = SetPhys(&relation, 6);
  script.LinkParentChild(parent, rel);
  rel->UserCancel();
  EXPECT_TRUE(parent->IsCancelledByUser());
  // The second half repeats the first with the same property id, 5, on the parent and changes only
  // the parent's object. The relationship's cancel then no longer climbs, so it is the kind of
  // object above that decides.
  CQNUpdate* p2 = SetPhys(&other, 5);
  CQNUpdate* rel2 = SetPhys(&relation, 7);
  script.LinkParentChild(p2, rel2);
  rel2->UserCancel();
  EXPECT_FALSE(p2->IsCancelled());
  CQNDoSetPhysicalProp lone(&relation, &relation, 8u);
  // A missing parent is a valid argument and simply means there is nothing to cancel.
  EXPECT_EQ(lone.CancelCausesParentCancel(nullptr), 0);
}

// A walk that called itself for each link would need 100000 nested frames here. The cancel, the
// retain and the security questions all have to cross the whole chain, so each of them must keep
// its own list of work.
TEST_F(TogglesTest, LongChainsAreDecidedWithoutRecursion) {
  Obj o("o");
  std::vector<CQNUpdate*> chain;
  for (int i = 0; i < 100000; ++i) {
    chain.push_back(Delete(&o));
    if (i > 0) script.LinkParentChild(chain[static_cast<std::size_t>(i - 1)], chain.back());
  }
  chain.back()->UserCancel();  // a delete's cancel climbs to the top
  EXPECT_TRUE(chain.front()->IsCancelledByUser());
  EXPECT_EQ(script.GetCancelCount(), 100000u);
  chain.front()->UserRetain();  // and a retain goes down
  EXPECT_TRUE(chain.back()->IsRetained());
  EXPECT_EQ(script.GetCancelCount(), 0u);
  chain.front()->SecurityCancel();
  // The bottom record's answer depends on a cancel made 99999 links above it, and an automatic
  // cancel is refused for the same record.
  EXPECT_TRUE(chain.back()->IsBlockedBySecurity());
  EXPECT_EQ(chain.back()->CanBeCancelled(), 0);
}

TEST_F(TogglesTest, ToggleCallbackDecidesEachRecordOncePerPass) {
  Obj o("o");
  CQNUpdate* a = SetProp(&o, "a");
  CQNUpdate* b = SetProp(&o, "b");
  CQNUpdate* c = SetProp(&o, "c");
  script.LinkParentChild(a, b);
  script.LinkParentChild(a, c);
  script.LinkParentChild(b, c);
  CPtrList displays;
  CQNUpdateDisplay da(&displays, 0, 3, a, TVR_UPDATE_STATUS{}, 0, nullptr);
  CQNUpdateDisplay db(&displays, 0, 3, b, TVR_UPDATE_STATUS{}, 0, nullptr);
  displays.AddTail(&da);
  displays.AddTail(&db);
  // Toggling a and b in one pass: b is decided by a's walk and not again.
  da.SetPropA(kColToggle, 1);
  // If b were decided a second time, its own toggle would turn the cancel it got from a back into
  // a retain. All three records cancelled proves that it was not.
  db.SetPropA(kColToggle, 1);
  CQNUpdateScript::DefaultToggleCallback(&displays, &script, nullptr, nullptr);
  for (CQNUpdate* r : {a, b, c}) EXPECT_TRUE(r->IsCancelledByUser());
  EXPECT_EQ(da.GetPropA(kColStatus), 1u);
  EXPECT_EQ(da.GetPropA(kColToggle), 0u);
  // The next pass toggles them back.
  db.SetPropA(kColToggle, 1);
  // Only b is toggled, and decisions of the previous pass no longer count. The retain goes down to
  // c but, for a property change, not up to a.
  CQNUpdateScript::DefaultToggleCallback(&displays, &script, nullptr, nullptr);
  EXPECT_FALSE(b->IsCancelled());
  EXPECT_FALSE(c->IsCancelled());
  EXPECT_TRUE(a->IsCancelled());
  c->SecurityCancel();
  CQNUpdateScript::SetScriptFlags(&displays);
  CQNUpdateDisplay dc(&displays, 0, 3, c, TVR_UPDATE_STATUS{}, 0, nullptr);
  displays.AddTail(&dc);
  // The status column is filled for lines in the list, so the flags are set again after dc joins.
  // The values seen are 1 for a user's cancel, 0 for none and 2 for a security cancel.
  CQNUpdateScript::SetScriptFlags(&displays);
  EXPECT_EQ(da.GetPropA(kColStatus), 1u);
  EXPECT_EQ(db.GetPropA(kColStatus), 0u);
  EXPECT_EQ(dc.GetPropA(kColStatus), 2u);
  // The list holds pointers to displays on this stack; RemoveAll drops the pointers without
  // deleting them.
  displays.RemoveAll();
}

TEST_F(TogglesTest, ApplicationCallbacksToggleThroughTheScriptRule) {
  Obj o("o");
  CQNUpdate* a = SetProp(&o, "a");
  CPtrList displays;
  CQNUpdateDisplay line(&displays, 0, 3, a, TVR_UPDATE_STATUS{}, 0, nullptr);
  displays.AddTail(&line);
  line.SetPropA(kColToggle, 1);
  // The application's handler takes the same arguments as the script's callback and must lead to
  // the same cancel and the same status, 1.
  pm::repocore::DefaultToggleHandler(&displays, &script, nullptr, nullptr);
  EXPECT_TRUE(a->IsCancelledByUser());
  EXPECT_EQ(line.GetPropA(kColStatus), 1u);
  displays.RemoveAll();
}

}  // namespace
}  // namespace update_test
