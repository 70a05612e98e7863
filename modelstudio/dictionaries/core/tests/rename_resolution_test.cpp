// Folding imported entities and attributes that the user declares renames
// of existing ones, and the rows the two resolution dialogs list, on
// models whose records carry the import's state bits (16, 64, 128).
#include "modelstudio/dictionaries/core/rename_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "procdata/core/ucid.h"

namespace {

using namespace pm::dictionaries;

// Bit 16 marks a record in use and bit 64 one brought by the import, so 0x50 is 0x40 + 0x10.
constexpr BYTE kExisting = 0x10;
constexpr BYTE kNew = 0x50;

class RenameTest : public pm::test::DictionariesTest {
 protected:
  RenameTest() { m_ = NewModel(); }

  // An entity with the state bits, its texts and its identity objects.
  int Entity(const char* name, BYTE flags, const char* defn = nullptr) {
    // Gives the record everything a fold has to move or release. The value 3 in tvsrc is neither
    // the -1 expected of a folded record nor the 0 expected of a cleared slot, so both changes can
    // be seen.
    const int e = Ent(m_, name);
    sEnt& r = m_->ents[e];
    r.eflags = flags;
    r.defn = defn ? pm::procdata::DupText(defn) : nullptr;
    // Kept if Ent has already made one, since overwriting it would lose the object.
    if (!r.tvid) r.tvid = new PtUCObjectId();
    r.qnid = new PtUCObjectId();
    r.tvsrc = 3;
    return e;
  }
  // An attribute of entity `ent` (name "prefix.name" or "name").
  int Attribute(int ent, const char* name, BYTE flags, bool withId = true) {
    int existed = 0;
    // new_ea splits the name at the dot: "Tel.Mobile" gives the parentname "Tel" and the name
    // "Mobile".
    const int a = new_ea(m_, name, ent, 1, &existed, 1);
    m_->atts[a].eflags = flags;
    m_->atts[a].defn = pm::procdata::DupText("about it");
    m_->atts[a].datatype = pm::procdata::DupText("CHAR(8)");
    // att_ids runs parallel to atts, with the same index. Without an id the slot is left as new_ea
    // made it.
    if (withId) m_->att_ids[a] = new PtUCObjectId();
    return a;
  }
  // Turns the rows into pairs that can be compared and printed. A null text becomes "<null>",
  // because a std::string must not be built from a null pointer.
  static std::vector<std::pair<int, std::string>> Of(const std::vector<RenameRow>& rows) {
    std::vector<std::pair<int, std::string>> out;
    for (const RenameRow& r : rows) out.emplace_back(r.index, r.text ? r.text : "<null>");
    return out;
  }

  sModel* m_ = nullptr;
};

TEST_F(RenameTest, StateBitsTellNewFromExisting) {
  struct Case {
    BYTE flags;
    bool isNew, existing;
  };
  // New needs bits 16 and 64, existing needs 16 without 64, and bit 128 rules out both. So 0x90
  // and 0xD0 are neither, and neither is 0x40, which is not in use. The other bits are ignored:
  // 0x57 is still new and 0x30 still existing.
  const Case cases[] = {{0x10, false, true},  {0x50, true, false},  {0x90, false, false},
                        {0xD0, false, false}, {0x40, false, false}, {0x00, false, false},
                        {0x30, false, true},  {0x57, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flags));
    EXPECT_EQ(IsNewImportRecord(c.flags), c.isNew);
    EXPECT_EQ(IsExistingImportRecord(c.flags), c.existing);
  }
}

TEST_F(RenameTest, EntityRenameLeavesTheExistingIndexWithTheNewNameAndClearsTheNewSlot) {
  const int a = Entity("Customer", kExisting, "old text");
  const int b = Entity("Client", kNew, "new text");
  const int owned = Attribute(b, "Number", kNew);
  // Remembered as a pointer, to show below that the object itself moves and no copy is made.
  PtUCObjectId* const bIdentity = m_->ents[b].tvid;
  // Counted after the records are set up, so the drop by one comes from the fold alone.
  const int live = m_->nents;
  // The existing record's identity objects are released (LeakSanitizer).
  ASSERT_TRUE(FoldRenamedEntity(m_, b, a));
  const sEnt& e = m_->ents[a];
  EXPECT_STREQ(e.name, "Client");
  EXPECT_STREQ(e.defn, "new text");
  EXPECT_EQ(e.tvid, bIdentity);
  // The folded record takes over the new one's bits and gets the renamed bit on top, which keeps
  // it from being folded a second time.
  EXPECT_EQ(e.eflags, kNew | kImportRenamed);
  EXPECT_EQ(e.tvsrc, -1);
  const sEnt& cleared = m_->ents[b];
  // The moved pointers must be null here; otherwise two slots would own the same objects and
  // texts.
  EXPECT_EQ(cleared.tvid, nullptr);
  EXPECT_EQ(cleared.qnid, nullptr);
  EXPECT_EQ(cleared.name, nullptr);
  EXPECT_EQ(cleared.defn, nullptr);
  EXPECT_EQ(cleared.tvsrc, 0);
  EXPECT_EQ(cleared.eflags, 0);
  EXPECT_EQ(m_->nents, live - 1);
  // What the new entity owned belongs to the folded one.
  EXPECT_EQ(m_->atts[owned].ent, a);
  // The renamed entity is neither new nor existing any more.
  EXPECT_TRUE(Of(RenameEntityRows(m_, 0)).empty());
  EXPECT_TRUE(Of(RenameEntityRows(m_, 1)).empty());
}

TEST_F(RenameTest, EntityFoldsThatAreNoPairDoNothing) {
  const int existing = Entity("Customer", kExisting);
  const int other = Entity("Account", kExisting);
  const int fresh = Entity("Client", kNew);
  const int renamed = Entity("Folded", 0xD0);
  // A fold needs a new record as source and an existing one as target. The pairs break this by
  // using one record twice, an existing source, or a record already renamed on either side; the
  // rest have an index of -1 or one past the table.
  const std::pair<int, int> cases[] = {{fresh, fresh},       {existing, other}, {fresh, renamed},
                                       {renamed, existing},  {fresh, -1},       {-1, existing},
                                       {fresh, m_->entslots}};
  const int live = m_->nents;
  for (auto [from, to] : cases) {
    SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
    EXPECT_FALSE(FoldRenamedEntity(m_, from, to));
    // Checked after every pair, so a refused fold that still changed something is caught at the
    // pair that did it.
    EXPECT_EQ(m_->nents, live);
    EXPECT_STREQ(m_->ents[existing].name, "Customer");
    EXPECT_STREQ(m_->ents[fresh].name, "Client");
  }
  EXPECT_FALSE(FoldRenamedEntity(nullptr, fresh, existing));
}

TEST_F(RenameTest, AttributeRenameMovesTheNewObjectInAndDeletesTheExistingOne) {
  const int ent = Entity("Customer", kExisting);
  const int old = Attribute(ent, "Phone", kExisting);
  const int fresh = Attribute(ent, "Tel.Mobile", kNew);
  // Two objects belong to an attribute, the one in att_ids and the identity in its record; each is
  // followed separately.
  PtUCObjectId* const freshObject = m_->att_ids[fresh];
  PtUCObjectId* const freshIdentity = m_->atts[fresh].tvid;
  const int live = m_->natts;
  ASSERT_TRUE(FoldRenamedAttribute(m_, fresh, old));
  const sEA& a = m_->atts[old];
  // Both halves of the new name move, so the prefix arrives although "Phone" had none.
  EXPECT_STREQ(a.parentname, "Tel");
  EXPECT_STREQ(a.name, "Mobile");
  // Source and target belong to the same entity, so the owner has to come out unchanged.
  EXPECT_EQ(a.ent, ent);
  EXPECT_EQ(a.tvid, freshIdentity);
  EXPECT_EQ(a.eflags, kNew | kImportRenamed);
  EXPECT_EQ(m_->att_ids[old], freshObject);
  // The slot in att_ids has to be emptied along with the record, or the object would have two
  // owners.
  EXPECT_EQ(m_->att_ids[fresh], nullptr);
  const sEA& cleared = m_->atts[fresh];
  EXPECT_EQ(cleared.name, nullptr);
  EXPECT_EQ(cleared.parentname, nullptr);
  EXPECT_EQ(cleared.tvid, nullptr);
  EXPECT_EQ(cleared.eflags, 0);
  // The slot is zeroed, so ent reads 0 and not -1; it is eflags that marks the slot as free.
  EXPECT_EQ(cleared.ent, 0);
  EXPECT_EQ(m_->natts, live - 1);
  // An existing attribute without an object takes the new one's as well.
  const int bare = Attribute(ent, "Fax", kExisting, false);
  const int fresh2 = Attribute(ent, "Email", kNew);
  PtUCObjectId* const object2 = m_->att_ids[fresh2];
  ASSERT_TRUE(FoldRenamedAttribute(m_, fresh2, bare));
  EXPECT_EQ(m_->att_ids[bare], object2);
}

TEST_F(RenameTest, OneAttributeInBothRolesOrNoPairDoesNothing) {
  const int ent = Entity("Customer", kExisting);
  const int old = Attribute(ent, "Phone", kExisting);
  const int other = Attribute(ent, "Fax", kExisting);
  const int fresh = Attribute(ent, "Mobile", kNew);
  // Reversed roles are refused too: {old, fresh} has the existing attribute as source and the new
  // one as target.
  const std::pair<int, int> cases[] = {{fresh, fresh}, {old, old},  {old, other},
                                       {old, fresh},   {fresh, -1}, {-1, old}};
  for (auto [from, to] : cases) {
    SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
    EXPECT_FALSE(FoldRenamedAttribute(m_, from, to));
    EXPECT_STREQ(m_->atts[old].name, "Phone");
    EXPECT_STREQ(m_->atts[fresh].name, "Mobile");
  }
}

TEST_F(RenameTest, ListRowsShowNamedRecordsOfTheAskedKind) {
  const int customer = Entity("Customer", kExisting);
  const int client = Entity("Client", kNew);
  Entity(nullptr, kNew);  // unnamed: never listed
  const int gone = Entity("Gone", kNew);
  // Has the new bit without the in-use bit, so it must stay off the list in spite of its name.
  m_->ents[gone].eflags = 0x40;  // not in use
  // The last argument picks the kind: 1 lists new records, 0 existing ones. Each row pairs the
  // record's index with its text.
  EXPECT_EQ(Of(RenameEntityRows(m_, 1)),
            (std::vector<std::pair<int, std::string>>{{client, "Client"}}));
  EXPECT_EQ(Of(RenameEntityRows(m_, 0)),
            (std::vector<std::pair<int, std::string>>{{customer, "Customer"}}));
  m_->ents[gone].eflags = kNew;  // the model frees it

  const int phone = Attribute(customer, "Phone", kExisting);
  const int prefixOnly = Attribute(customer, "Tel", kExisting);
  // The text changes owner: parentname takes the pointer and name is nulled, so it is not freed
  // twice. The row then falls back to the prefix and shows "Tel".
  m_->atts[prefixOnly].parentname = m_->atts[prefixOnly].name;
  m_->atts[prefixOnly].name = nullptr;
  const int nameless = Attribute(customer, "Nothing", kExisting);
  // Left with neither a name nor a prefix, this attribute has nothing to show and is dropped from
  // the rows.
  farzfree(m_->atts[nameless].name);
  m_->atts[nameless].name = nullptr;
  const int mobile = Attribute(customer, "Mobile", kNew);
  // An existing attribute of another entity, there to show that the rows are limited to the entity
  // asked for.
  Attribute(client, "Elsewhere", kExisting);
  EXPECT_EQ(Of(RenameAttributeRows(m_, customer, 0)),
            (std::vector<std::pair<int, std::string>>{{phone, "Phone"}, {prefixOnly, "Tel"}}));
  EXPECT_EQ(Of(RenameAttributeRows(m_, customer, 1)),
            (std::vector<std::pair<int, std::string>>{{mobile, "Mobile"}}));
  // Attributes of no entity are never offered, whatever entity is asked for.
  const int orphan = Attribute(customer, "Orphan", kNew);
  m_->atts[orphan].ent = -1;
  // The orphan's ent equals the -1 asked for, so a plain comparison would list it; the index has
  // to be checked first.
  EXPECT_TRUE(RenameAttributeRows(m_, -1, 1).empty());
  EXPECT_TRUE(RenameAttributeRows(m_, m_->entslots + 3, 1).empty());
}

TEST_F(RenameTest, AttributeEntityRowsKeepOnlyEntitiesWithANewAndAnExistingAttribute) {
  const int both = Entity("Both", kExisting);
  const int onlyNew = Entity("OnlyNew", kExisting);
  const int onlyOld = Entity("OnlyOld", kExisting);
  const int unnamed = Entity(nullptr, kExisting);
  const int later = Entity("Later", kExisting);
  // Later is the last entity made but gets the first new attribute, so the order of the result
  // tells attribute order from entity order.
  Attribute(later, "L1", kNew);  // first new attribute comes first
  Attribute(both, "B1", kNew);
  // A second new attribute must not give Both a second row.
  Attribute(both, "B2", kNew);
  Attribute(both, "B0", kExisting);
  Attribute(onlyNew, "N1", kNew);
  Attribute(onlyOld, "O1", kExisting);
  // Has both kinds of attribute and fails only for lack of a name.
  Attribute(unnamed, "U1", kNew);
  Attribute(unnamed, "U0", kExisting);
  Attribute(later, "L0", kExisting);
  // An attribute whose entity is not in the model is left out.
  const int orphan = Attribute(both, "Orphan", kNew);
  m_->atts[orphan].ent = -1;
  const int outside = Attribute(both, "Outside", kExisting);
  // An index past the entity table must be skipped before it is used to look up a name.
  m_->atts[outside].ent = m_->entslots + 5;
  EXPECT_EQ(Of(RenamedAttributeEntityRows(m_)),
            (std::vector<std::pair<int, std::string>>{{later, "Later"}, {both, "Both"}}));
  EXPECT_TRUE(RenamedAttributeEntityRows(nullptr).empty());
}

}  // namespace
