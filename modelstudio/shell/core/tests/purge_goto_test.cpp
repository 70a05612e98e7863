// The unused objects the Purge dialog lists (and deletes at once), and
// where Go To Activity jumps or which message it shows instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/shell/core/activity_goto.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "platform/core/services.h"
#include "procdata/tests/diagram_fixture.h"
#include "uiresources/uiresources.h"

namespace {

using namespace pm::shell;

// Adds unused records to the base fixture's model and runs the purge and Go To code on it. The
// purge host is global, so it is set back to null on both sides of each test.
class PurgeGoToTest : public pm::test::DiagramTest {
 protected:
  PurgeGoToTest() {
    _rcInst = GetRC_Handle();
    SetPurgeHost(nullptr);
  }
  ~PurgeGoToTest() override { SetPurgeHost(nullptr); }

  // An unused record of box type t.
  int Unused(const char* name, BYTE boxtype, BYTE kind = 0) {
    // The record gets no box on any page, which is what makes it unused. A null name is allowed.
    const int a = Activity(m, name, kind);
    m->acts[a].boxtype = boxtype;
    return a;
  }
  static std::vector<std::string> Texts(const std::vector<PurgeItem>& items) {
    std::vector<std::string> t;
    for (const PurgeItem& i : items) t.push_back(i.text);
    return t;
  }
};

TEST_F(PurgeGoToTest, KindWordsOfEveryBoxType) {
  const char* words[] = {"Undefined Activity", "IDEF0 Activity",   "DFD Activity",
                         "IDEF3 Activity",     "Data Store",       "External Reference",
                         "Referent",           "Asynchronous AND", "Synchronous AND",
                         "Asynchronous OR",    "Synchronous OR",   "Exclusive OR"};
  // The array index is the box type. Type 12 is the first one past the table and gives an empty
  // word, which is why a type 14 record is listed as "Odd ()".
  for (BYTE t = 0; t < 12; ++t) EXPECT_EQ(PurgeKindWord(t), words[t]) << int(t);
  EXPECT_EQ(PurgeKindWord(12), "");
}

TEST_F(PurgeGoToTest, ListsUnusedRecordsByKindAndDeletesAliasesAndNamelessAtOnce) {
  BuildTree();
  const int check = Unused("Check", 3);
  const int bank = Unused("Bank", 5);
  const int odd = Unused("Odd", 14);
  const int store = Unused("Stock", 4);
  const int alias = Unused("Stock", 4);
  // Pointing orig at another record makes this one an alias, which is deleted and not listed a
  // second time.
  m->acts[alias].orig = store;
  const int nameless = Unused(nullptr, 1);
  const int empty = Unused("", 1);
  const int arrow = Icom(m, "Order");
  const int referent = Unused(nullptr, 6, 2);
  // The referent has no name of its own but borrows the arrow's through xref. It is therefore
  // listed as "Order (Referent)" and not deleted as nameless.
  m->acts[referent].xref = arrow;
  // An activity shown only through an off-page reference is in use.
  const int offpage = Unused("Elsewhere", 1);
  const int l = new_link(&m->dgrs[d2], -1);
  m->dgrs[d2].page->links[l].lkflags = 1;
  m->dgrs[d2].page->links[l].labref = offpage;

  // Collecting already changes the model: the alias and both records without a name are gone after
  // this call. The remaining ones are listed in table order and stay until PurgeObjects is called.
  const std::vector<PurgeItem> items = CollectPurgeItems(m, kPurgeDiagramObjects);
  EXPECT_EQ(Texts(items),
            (std::vector<std::string>{"Check (IDEF3 Activity)", "Bank (External Reference)",
                                      "Odd ()", "Stock (Data Store)", "Order (Referent)"}));
  EXPECT_EQ(items[0].index, check);
  EXPECT_EQ(items[1].index, bank);
  EXPECT_EQ(items[2].index, odd);
  EXPECT_EQ(items[4].index, referent);
  for (int gone : {alias, nameless, empty}) EXPECT_FALSE(SlotInUse(m->acts[gone])) << gone;
  EXPECT_TRUE(SlotInUse(m->acts[store]));
  for (int k : kids) EXPECT_TRUE(SlotInUse(m->acts[k])) << "used records stay";
  EXPECT_TRUE(SlotInUse(m->acts[offpage]));

  // Deleting the chosen ones; an index outside the table is ignored.
  PurgeObjects(m, kPurgeDiagramObjects, {check, 100000, -1});
  EXPECT_FALSE(SlotInUse(m->acts[check]));
  EXPECT_TRUE(SlotInUse(m->acts[bank]));
}

TEST_F(PurgeGoToTest, NothingToListWhenEveryRecordIsUsed) {
  BuildTree();
  EXPECT_TRUE(CollectPurgeItems(m, kPurgeDiagramObjects).empty());
}

TEST_F(PurgeGoToTest, ArrowsOnADiagramOrNamingAReferentAreInUse) {
  BuildTree();
  const int drawn = Icom(m, "Drawn");
  const int named = Icom(m, "Named");
  const int spare = Icom(m, "Spare");
  // The two ways of being in use: "Drawn" is the label of a link on a diagram, while "Named" is
  // only reached through the xref of a boxed referent.
  Link(m, d1, drawn);
  const int referent = Activity(m, nullptr, 2);
  m->acts[referent].xref = named;
  m->acts[referent].boxtype = 6;
  Box(m, d2, referent, 0, 0, 10, 10, false);
  EXPECT_TRUE(ArrowUsedInModel(m, drawn));
  EXPECT_TRUE(ArrowUsedInModel(m, named));
  EXPECT_FALSE(ArrowUsedInModel(m, spare));
  const std::vector<PurgeItem> items = CollectPurgeItems(m, kPurgeArrows);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "Spare");
  // The arrow data code's calls take over when set.
  static std::vector<int> freed;
  freed.clear();
  // Static, as is freed, because a local class cannot use the function's automatic variables. The
  // destructor's SetPurgeHost(nullptr) keeps later tests from reaching this host.
  static struct Frees : ModelOnlyPurge {
    void freeIcom(sModel*, int i) override { freed.push_back(i); }
    bool icomInUse(const sModel*, int) override { return false; }
  } calls;
  SetPurgeHost(&calls);
  // The host answers that no arrow is in use, so all three are listed, including the two that
  // really are.
  EXPECT_EQ(CollectPurgeItems(m, kPurgeArrows).size(), 3u);
  PurgeObjects(m, kPurgeArrows, {spare});
  EXPECT_EQ(freed, std::vector<int>{spare});
}

TEST_F(PurgeGoToTest, CandidateListIsReadByPosition) {
  // Built back to front, since each node needs the address of the next one. The chain is a, b, c,
  // so position 2 is c, and 3 and -1 are outside it.
  PurgeCandidate c{}, b{nullptr, 0, &c}, a{nullptr, 0, &b};
  EXPECT_EQ(PurgeCandidateCount(&a), 3);
  EXPECT_EQ(PurgeCandidateCount(nullptr), 0);
  EXPECT_EQ(PurgeCandidateAt(&a, 2), &c);
  EXPECT_EQ(PurgeCandidateAt(&a, 3), nullptr);
  EXPECT_EQ(PurgeCandidateAt(&a, -1), nullptr);
}

TEST_F(PurgeGoToTest, GoToListsBoxTypes1To3InNameOrderWithReferredAndUntitledNames) {
  BuildTree();
  for (int k : kids) m->acts[k].boxtype = 1;
  m->acts[top].boxtype = 1;
  m->acts[kids[0]].boxtype = 3;
  farzfree(m->acts[kids[1]].name);
  // The carriage return is dropped without a blank, so the expected name is "Drill".
  m->acts[kids[1]].name = pm::procdata::DupText("Dr\rill");
  const int store = Unused("Aardvark store", 4);
  const int arrow = Icom(m, "Billing");
  const int byArrow = Unused(nullptr, 2, 2);
  // A record without a name appears under the name of the arrow it refers to, "Billing", and is
  // sorted by that name. The store would sort first but has type 4, outside 1 to 3.
  m->acts[byArrow].xref = arrow;
  std::vector<std::string> names;
  for (const ActivityName& n : AllInOneActivityNames(m, 1, 3)) {
    names.push_back(n.name);
    EXPECT_NE(n.id, store);
  }
  // "Prime" (made by BuildTree) has box type 0 and is left out.
  EXPECT_EQ(names, (std::vector<std::string>{"Billing", "Cut", "Drill", "Make Widget", "Paint"}));
}

TEST_F(PurgeGoToTest, GoToFindsTheBoxDiagramOrTheMessageOfWhyNot) {
  BuildTree();
  EXPECT_EQ(FindGoToTarget(m, kids[1]).diagram, d1);
  // An empty StringId means that there is a diagram to go to and nothing to report.
  EXPECT_EQ(FindGoToTarget(m, kids[1]).message, pm::uiresources::StringId{});

  const int nowhere = Activity(m, "Nowhere");
  GoToTarget t = FindGoToTarget(m, nowhere);
  EXPECT_EQ(t.diagram, -1);
  EXPECT_EQ(t.message, pm::uiresources::kStrActivityUsedAnyDiagram);
  EXPECT_EQ(t.icon, MB_ICONINFORMATION);

  // Only on an FEO diagram.
  const int feo = NewDecomposition(m, top, 0, 1);
  const int onFeo = Activity(m, "Seen in FEO");
  Box(m, feo, onFeo, 0, 0, 50, 50);
  t = FindGoToTarget(m, onFeo);
  EXPECT_EQ(t.message, pm::uiresources::kStrActivityUsedOnlyFEO);
  EXPECT_EQ(t.icon, MB_ICONEXCLAMATION);

  // On a diagram that was cut.
  m->dgrs[d2].kind = -5;
  t = FindGoToTarget(m, m->dgrs[d2].page->dabs[0].actid);
  EXPECT_EQ(t.message, pm::uiresources::kStrActivityUsedDiagramWhich);
  EXPECT_EQ(t.icon, MB_ICONEXCLAMATION);
}

}  // namespace
