// The commit storage over small models: the kind bindings, committing
// records (new names, overrides, line ends, entities of attributes,
// associations, UDP types and keywords) and every kind's export read back
// after a commit into a model that holds only what the kind refers to.
#include "modelstudio/exchange/core/commit_storage.h"
#include "modelstudio/exchange/core/tests/commit_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/status_strings.h"
#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"

namespace pm::test {
namespace {

// Export keys UDP values and columns with this prefix, while the records given to a commit carry
// the bare name, so Commit below cuts it off again. It is five characters long, and the substr(5)
// there depends on that.
constexpr const char* kUdpPrefix = "UDP: ";

// The display text of a UDP type code.
std::string TypeText(long code) {
  // The iterator stands before its first type after Reset, so ++types both moves and tests for the
  // end. A code that no type carries gives an empty text.
  XVUDPTypeIter types;
  types.Reset();
  while (++types)
    if (static_cast<long>(types.GetTag()) == code) return types.GetCurrent();
  return "";
}

// The helpers share the current model through gp_cm: Model makes one, a CCommitStorage works on
// whichever is current, and ExportAll reads that one back. Describe turns a record into one string
// so that two records can be compared whole.
class CommitStorageTest : public CommitModelTest {
 protected:
  // A current model with a role dictionary, a text UDP "Cost" and the
  // keywords "Shop" and "Plant".
  sModel* Model(bool withUdp = true) {
    // An earlier model is not freed by a further call. It stays in the gp_modelhead list until a
    // test or the fixture's destructor empties that list, which lets a test go back to it.
    sModel* m = NewModel();
    // Associations are kept in the role dictionary, so a model without one gets it here. Its list
    // is told its model first, then release() hands the raw pointer over to the model.
    if (!m->role_dict) {
      auto dict = std::make_unique<CRDRoleDictionary>();
      dict->GetAssociationList()->SetModel(m);
      m->role_dict = dict.release();
    }
    // The slot number is also the keyword's bit in a UDP's catbits: "Shop" is bit 0 and "Plant" is
    // bit 1.
    m->udpcat_names[0] = pm::procdata::DupText("Shop");
    m->udpcat_names[1] = pm::procdata::DupText("Plant");
    // The UDP definition cases pass false, as "Cost" would otherwise turn up in their export as an
    // extra record.
    if (!withUdp) return m;
    CCommitStorage udps;
    udps.Prepare(3);
    CAllInOneData cost;
    cost.m_strName = "Cost";
    cost.m_strUdpDataType = TypeText(1);
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(udps.CommitRecord(cost));
    return m;
  }

  // Reads all records of a kind from the current model. Each call uses a storage of its own, bound
  // by Prepare and set to the start by Reset, so it does not depend on where another storage
  // stands.
  static std::vector<CAllInOneData> ExportAll(int kind) {
    CCommitStorage storage;
    storage.Prepare(kind);
    storage.Reset();
    std::vector<CAllInOneData> out;
    CAllInOneData r;
    while (storage.GetNextRecord(r)) {
      out.push_back(r);
      // The same record is filled again on the next turn; clearing it keeps a field of one object
      // from showing up in the next.
      r.Reset();
    }
    return out;
  }

  // Each field ends in a bar even when empty, so a text that lands in the wrong field changes the
  // result: Named("Lab") starts with "Lab|About Lab". The update flag is left out, since it steers
  // a commit and is not part of the object.
  static std::string Describe(const CAllInOneData& r) {
    std::string s;
    for (const std::string* f :
         {&r.m_strName, &r.m_strDefinition, &r.m_strAuthor, &r.m_strSource, &r.m_strUowObjects,
          &r.m_strUowFacts, &r.m_strUowDescription, &r.m_strUowConstraints, &r.m_strNote,
          &r.m_strUdpDataType, &r.m_strSettings, &r.m_strEntity, &r.m_strRoleGroup,
          &r.m_strAssociations, &r.m_strKeyword})
      s += *f + "|";
    // Code and text both go in, so a right code with a wrong display text still makes two records
    // differ.
    for (const CCustomStrings* c : std::initializer_list<const CCustomStrings*>{
             &r.m_Status, &r.m_JunctionType, &r.m_ExchangeFlag, &r.m_Importance})
      s += std::to_string(c->GetCode()) + ":" + c->GetText() + "|";
    for (const std::string& v : r.m_Values) s += "v=" + v + "|";
    for (const auto& [k, v] : r.m_UdpValues) s += "u:" + k + "=" + v + "|";
    return s;
  }
};

// ---- bindings ------------------------------------------------------------------

TEST_F(CommitStorageTest, HoldersEmptyOnKindZeroAndWithoutModelAndRebuildTheirOldKind) {
  Model();
  CIterator iter;
  CWrapper wrapper;
  CIndexes index;
  EXPECT_TRUE(iter.SetKind(-1));  // a new holder is bound to -1 already
  EXPECT_EQ(iter.Get(), nullptr);
  // The three holders walk through the kinds without being emptied in between, so each step also
  // replaces what was held for the kind before.
  for (int kind = 1; kind <= 13; ++kind) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(iter.SetKind(kind));
    ASSERT_TRUE(wrapper.SetKind(kind));
    ASSERT_TRUE(index.SetKind(kind));
    EXPECT_NE(iter.Get(), nullptr);
    EXPECT_NE(wrapper.Get(), nullptr);
    EXPECT_NE(index.Get(), nullptr);
  }
  // Kinds run from 1 to 13. Zero and 14 both answer FALSE, and the wrapper held for kind 13 is
  // gone after the first of them.
  EXPECT_FALSE(wrapper.SetKind(0));
  EXPECT_EQ(wrapper.Get(), nullptr);
  EXPECT_FALSE(wrapper.SetKind(14));
  EXPECT_EQ(wrapper.Get(), nullptr);
  // Asking again for the kind it held builds anew rather than answering
  // TRUE with nothing held.
  EXPECT_TRUE(wrapper.SetKind(13));
  EXPECT_NE(wrapper.Get(), nullptr);

  // An index is built over the current model, so without one SetKind fails and drops the index of
  // kind 13 left by the loop. Once gp_cm is back, asking for 13 again has to build a new one.
  sModel* current = gp_cm;
  gp_cm = nullptr;
  EXPECT_FALSE(index.SetKind(1));
  EXPECT_EQ(index.Get(), nullptr);
  gp_cm = current;
  EXPECT_TRUE(index.SetKind(13));
  EXPECT_NE(index.Get(), nullptr);
}

TEST_F(CommitStorageTest, BoxIndexesFindOnlyTheirKindAndJunctionsOfEveryJunctionKind) {
  sModel* m = Model();
  // Box codes are not the storage's kinds: here 6 is a referent and 5 an external reference, while
  // Prepare takes 5 for referents and 6 for external references. Both boxes share one name, so
  // only the kind can tell them apart.
  const int referent = Rec(m, "Ledger", 6, 4);
  const int external = Rec(m, "Ledger", 5, 4);
  std::vector<int> junctions;
  for (BYTE kind = 7; kind <= 11; ++kind)
    junctions.push_back(
        Rec(m, ("J" + std::to_string(kind)).c_str(), kind, static_cast<BYTE>(kind - 2)));
  CExternalIndex externals(m);
  CReferentIndex referents(m);
  CJunctionIndex junctionIndex(m);
  LONG position = 0;
  EXPECT_EQ(externals.FindID("Ledger", position), external);
  // The search passes over case and the trailing blank, so "ledger " finds "Ledger".
  EXPECT_EQ(referents.FindID("ledger ", position), referent);
  for (BYTE kind = 7; kind <= 11; ++kind) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(junctionIndex.FindID(("J" + std::to_string(kind)).c_str(), position),
              junctions[kind - 7]);
  }
  CDatastoreIndex stores(m);
  // Two boxes bear this name but neither is a data store, so the answer is -1, not a box of
  // another kind.
  EXPECT_EQ(stores.FindID("Ledger", position), -1);

  // An import of external references updates the external reference only.
  CCommitStorage storage;
  // Kind 6 is the external references. The update flag is needed as well, because a name that
  // exists already is refused without it.
  storage.Prepare(6);
  CAllInOneData r;
  r.m_strName = "Ledger";
  r.m_strDefinition = "books";
  r.m_nUpdateExisting = 1;
  ASSERT_TRUE(storage.CommitRecord(r));
  EXPECT_STREQ(m->acts[external].defn, "books");
  EXPECT_EQ(m->acts[referent].defn, nullptr);
}

// ---- commit ---------------------------------------------------------------------

TEST_F(CommitStorageTest, SecondRecordOfANewNameFailsUnlessOverrideUpdatesTheFirstObject) {
  // For these kinds a name is enough to make an object. An attribute, by contrast, also needs its
  // entity.
  for (int kind : {1, 2, 8, 9, 12}) {
    SCOPED_TRACE(kind);
    Model();
    {
      CCommitStorage storage;
      storage.Prepare(kind);
      CAllInOneData first;
      first.m_strName = "Press";
      first.m_strDefinition = "one";
      CAllInOneData second = first;
      second.m_strDefinition = "two";
      EXPECT_TRUE(storage.CommitRecord(first));
      EXPECT_FALSE(storage.CommitRecord(second));
      second.m_nUpdateExisting = 1;
      EXPECT_TRUE(storage.CommitRecord(second));
      // Read by a second storage while the first is still open. One record with definition "two"
      // shows that neither the refused commit nor the update left a second object behind.
      const std::vector<CAllInOneData> all = ExportAll(kind);
      ASSERT_EQ(all.size(), 1u);
      EXPECT_EQ(all[0].m_strDefinition, "two");
    }
    // The cost centre wrapper removes its deleted rows when it goes, so the
    // storage goes before its model.
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// Matching ignores case and runs of blanks, so "drill holes" meets "Drill  Holes". It counts as
// existing: refused without the flag, updated with it. The update keeps the spelling the model
// had.
TEST_F(CommitStorageTest, ActivityNameDifferingInCaseAndBlanksUpdatesUnderOverride) {
  sModel* m = Model();
  const int drill = Rec(m, "Drill  Holes");
  CCommitStorage storage;
  storage.Prepare(1);
  CAllInOneData r;
  r.m_strName = "drill holes";
  r.m_strDefinition = "d";
  EXPECT_FALSE(storage.CommitRecord(r));
  r.m_nUpdateExisting = 1;
  ASSERT_TRUE(storage.CommitRecord(r));
  EXPECT_STREQ(m->acts[drill].defn, "d");
  EXPECT_STREQ(m->acts[drill].name, "Drill  Holes");
}

TEST_F(CommitStorageTest, TextsTakeCrLfButAuthorKeepsItsLineFeeds) {
  sModel* m = Model();
  CCommitStorage storage;
  storage.Prepare(1);
  CAllInOneData r;
  r.m_strName = "Paint";
  // Mixes a lone line feed, a full CR LF and a line feed at the end. Only the lone ones gain a
  // carriage return; the pair in the middle must not become CR CR LF.
  r.m_strDefinition = "a\nb\r\nc\n";
  r.m_strNote = "n1\nn2";
  r.m_strAuthor = "x\ny";
  ASSERT_TRUE(storage.CommitRecord(r));
  // at(0) throws on an empty export, so a lost record fails the test instead of reading past the
  // vector.
  const CAllInOneData back = ExportAll(1).at(0);
  EXPECT_EQ(back.m_strDefinition, "a\r\nb\r\nc\r\n");
  EXPECT_EQ(back.m_strNote, "n1\r\nn2");
  EXPECT_EQ(back.m_strAuthor, "x\ny");
  (void)m;
}

TEST_F(CommitStorageTest, AttributeNeedsItsEntityNameExactlyAndEmptyNamesFail) {
  sModel* m = Model();
  int existed = 0;
  new_ent(m, "Customer", 0, &existed, 0, -1);
  CCommitStorage storage;
  storage.Prepare(10);
  CAllInOneData r;
  r.m_strName = "Phone";
  // Unlike activity names, the entity's name has to match in case too, so "customer" does not find
  // "Customer" and the attribute is refused.
  r.m_strEntity = "customer";
  EXPECT_FALSE(storage.CommitRecord(r));
  r.m_strEntity = "Customer";
  EXPECT_TRUE(storage.CommitRecord(r));
  EXPECT_FALSE(storage.CommitRecord(r));
  r.m_strName.clear();
  EXPECT_FALSE(storage.CommitRecord(r));
  const std::vector<CAllInOneData> all = ExportAll(10);
  // Of the four commits only the second took: the first names no entity, the third repeats the
  // attribute without the update flag, and the last has no name.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].m_strName, "Phone");
  EXPECT_EQ(all[0].m_strEntity, "Customer");
}

TEST_F(CommitStorageTest, ResourceAssociationAlreadyHeldIsNotAddedTwice) {
  sModel* m = Model();
  // The order matters: a role names its group and an association names both as "group / role", so
  // groups are committed first, then roles, then resources.
  CCommitStorage groups;
  groups.Prepare(12);
  CAllInOneData g;
  g.m_strName = "Staff";
  ASSERT_TRUE(groups.CommitRecord(g));
  CCommitStorage roles;
  roles.Prepare(11);
  CAllInOneData role;
  role.m_strName = "Clerk";
  role.m_strRoleGroup = "Staff";
  ASSERT_TRUE(roles.CommitRecord(role));
  CCommitStorage resources;
  resources.Prepare(13);
  CAllInOneData r;
  r.m_strName = "Ann";
  // No role "Nobody" exists. That line is dropped while the record itself still commits, so one
  // association is expected from two lines.
  r.m_strAssociations = "Staff / Clerk\nStaff / Nobody";
  ASSERT_TRUE(resources.CommitRecord(r));
  r.m_nUpdateExisting = 1;
  ASSERT_TRUE(resources.CommitRecord(r));
  int held = 0;
  CRDAssociationList* list = m->role_dict->GetAssociationList();
  // The list can have indexes that hold no valid item, and entries without a resource have an id
  // below zero; neither counts as held by Ann.
  for (long i = 0; i < list->GetCount(); ++i)
    if (list->IsValidIndex(i) && list->GetItemAt(i)->GetResourceID() >= 0) ++held;
  EXPECT_EQ(held, 1);
  EXPECT_EQ(ExportAll(13).at(0).m_strAssociations, "Staff / Clerk");
}

TEST_F(CommitStorageTest, MultipleSelectionTypeStoresSingleCodeAndFlag) {
  sModel* m = Model();
  CCommitStorage storage;
  storage.Prepare(3);
  CAllInOneData r;
  r.m_strName = "Sizes";
  r.m_strUdpDataType = TypeText(14);  // the multiple-selection text list
  r.m_Values = {"S", "L"};
  ASSERT_TRUE(storage.CommitRecord(r));
  // A slot with type zero or no name is passed over in the search, and the pointer stays null if
  // "Sizes" was not stored.
  const sUdf* sizes = nullptr;
  for (int i = 0; i < m->udfslots; ++i)
    if (m->udfs[i].type && m->udfs[i].name && std::string(m->udfs[i].name) == "Sizes")
      sizes = &m->udfs[i];
  ASSERT_NE(sizes, nullptr);
  // Type code 14 is not stored as such: the definition gets type 8, and bit 0x80 of fmt marks the
  // multiple selection. The mask leaves the other fmt bits out of the check.
  EXPECT_EQ(sizes->type, 8);
  EXPECT_EQ(sizes->fmt & 0x80, 0x80);
  ASSERT_NE(sizes->list, nullptr);
  EXPECT_EQ(sizes->list->n, 2);
}

TEST_F(CommitStorageTest, UnknownKeywordsAreIgnoredAndMissingOnesStaySet) {
  sModel* m = Model();
  CCommitStorage storage;
  storage.Prepare(3);
  CAllInOneData r;
  r.m_strName = "Shelf";
  r.m_strUdpDataType = TypeText(1);
  ASSERT_TRUE(storage.CommitRecord(r));
  // The index is kept, not a pointer, so the checks after the second commit read m->udfs afresh.
  int slot = -1;
  for (int i = 0; i < m->udfslots; ++i)
    if (m->udfs[i].type && m->udfs[i].name && std::string(m->udfs[i].name) == "Shelf") slot = i;
  ASSERT_GE(slot, 0);
  // A definition without keywords may have no bit vector yet, so one is made with a bit for each
  // keyword slot before "Plant" is set by hand.
  if (!m->udfs[slot].catbits) m->udfs[slot].catbits = new RWBitVec(m->udpcatslots);
  m->udfs[slot].catbits->setBit(1);  // "Plant"
  r.m_nUpdateExisting = 1;
  // The update names "Shop" and "Garden" but not "Plant". Bit 0 gets set, "Garden" matches no
  // keyword and sets nothing, and bit 1 stays: a commit adds keywords and does not take away those
  // the record leaves out.
  r.m_strKeyword = "Shop\nGarden";
  ASSERT_TRUE(storage.CommitRecord(r));
  EXPECT_TRUE(m->udfs[slot].catbits->testBit(0));
  EXPECT_TRUE(m->udfs[slot].catbits->testBit(1));
  for (std::size_t i = 2; i < m->udfs[slot].catbits->length(); ++i)
    EXPECT_FALSE(m->udfs[slot].catbits->testBit(i)) << i;
}

TEST_F(CommitStorageTest, UdpColumnNamesAppendOnlyForKindsWithUdpValues) {
  Model();
  for (int kind : {3, 8, 9, 10, 11, 12, 13}) {
    SCOPED_TRACE(kind);
    CCommitStorage storage;
    storage.Prepare(kind);
    // The entry put in beforehand shows that names are appended and the caller's vector is not
    // cleared.
    std::vector<std::string> names = {"kept"};
    storage.GetUdpColumnNames(names);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
  }
  // The arrow wrapper makes its UDP iterator only once it stands on an
  // arrow, so a fresh arrow storage has no UDP columns yet.
  for (int kind : {1, 4, 5, 6, 7}) {
    SCOPED_TRACE(kind);
    CCommitStorage storage;
    storage.Prepare(kind);
    std::vector<std::string> names = {"kept"};
    storage.GetUdpColumnNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "UDP: Cost"}));
  }
}

TEST_F(CommitStorageTest, StorageWithoutAKindCommitsNothingAfterItsWrapperWent) {
  Model();
  CCommitStorage storage;
  CAllInOneData r;
  r.m_strName = "A";
  EXPECT_FALSE(storage.CommitRecord(r));
  // Binding kind 1 and then 0 leaves the storage without a wrapper. Commit and export must then
  // answer FALSE, as on a storage that was never prepared.
  storage.Prepare(1);
  storage.Prepare(0);
  EXPECT_FALSE(storage.CommitRecord(r));
  EXPECT_FALSE(storage.GetNextRecord(r));
  std::vector<std::string> names;
  storage.GetUdpColumnNames(names);
  EXPECT_TRUE(names.empty());
}

// ---- export read back, every kind -------------------------------------------------

CAllInOneData Named(const char* name) {
  CAllInOneData r;
  r.m_strName = name;
  // Written with CR LF because a commit turns a lone line feed into one, and the text read back
  // would then differ from the input.
  r.m_strDefinition = std::string("About ") + name + "\r\nsecond line";
  return r;
}

// An activity-like record with every text, a status and a UDP value.
CAllInOneData Boxlike(const char* name, bool source = true) {
  CAllInOneData r = Named(name);
  // The author keeps a lone line feed, so this one comes back unchanged.
  r.m_strAuthor = "Ann\nLee";
  if (source) r.m_strSource = "Handbook";
  r.m_strUowObjects = "objects";
  r.m_strUowFacts = "facts";
  r.m_strUowDescription = "described";
  r.m_strUowConstraints = "bounded";
  r.m_Status.SetFromCode(1);
  r.m_strNote = "noted";
  // Keyed as the export gives it, prefix included, so the input can be compared directly. The
  // value belongs to the "Cost" definition that Model makes.
  r.m_UdpValues["UDP: Cost"] = "12";
  return r;
}

// The records come from a function because the table is built before any fixture exists. The
// function runs inside the test, after the constructor has loaded the status texts.
struct ExportCase {
  const char* name;
  int kind;
  std::vector<CAllInOneData> (*records)();
};

// Input and export are compared index by index, so records and the lines within a field have to
// stand in the order the export gives them, such as "Drill" before "Paint".
const ExportCase kExportCases[] = {
    {"Activities", 1,
     [] {
       return std::vector{Boxlike("Drill"), Boxlike("Paint")};
     }},
    {"Arrows", 2,
     [] {
       return std::vector{Boxlike("Parts", false), Boxlike("Plans", false)};
     }},
    {"UdpDefinitions", 3,
     [] {
       CAllInOneData due = Named("Due");
       due.m_strUdpDataType = TypeText(6);
       due.m_strSettings = "1";
       CAllInOneData sizes = Named("Sizes");
       sizes.m_strUdpDataType = TypeText(14);
       sizes.m_Values = {"L", "S"};
       // In keyword slot order, "Shop" being slot 0 and "Plant" slot 1.
       sizes.m_strKeyword = "Shop\nPlant";
       CAllInOneData weight = Named("Weight");
       weight.m_strUdpDataType = TypeText(7);
       weight.m_strSettings = "3";
       return std::vector{due, sizes, weight};
     }},
    {"Junctions", 4,
     [] {
       CAllInOneData j = Boxlike("Either");
       j.m_JunctionType.SetFromCode(7);
       return std::vector{j};
     }},
    {"Referents", 5, [] { return std::vector{Boxlike("Ledger")}; }},
    {"ExternalReferences", 6, [] { return std::vector{Boxlike("Bank")}; }},
    {"DataStores", 7, [] { return std::vector{Boxlike("Archive")}; }},
    {"CostCentres", 8,
     [] {
       return std::vector{Named("Lab"), Named("Shop")};
     }},
    {"Entities", 9,
     [] {
       CAllInOneData exchanged = Named("Order");
       exchanged.m_ExchangeFlag.SetFromCode(1);
       return std::vector{Named("Invoice"), exchanged};
     }},
    {"Attributes", 10,
     [] {
       CAllInOneData phone = Named("Phone");
       phone.m_strEntity = "Customer";
       return std::vector{phone};
     }},
    {"Roles", 11,
     [] {
       CAllInOneData r = Named("Clerk");
       // Both groups are made by Referred beforehand, in this same order.
       r.m_strRoleGroup = "Staff\nOps";
       r.m_Importance.SetFromCode(2);
       return std::vector{r};
     }},
    {"RoleGroups", 12,
     [] {
       CAllInOneData g = Named("Board");
       g.m_Importance.SetFromCode(1);
       return std::vector{g};
     }},
    {"Resources", 13,
     [] {
       CAllInOneData r = Named("Ann");
       r.m_strAssociations = "Staff / Boss\nStaff / Clerk";
       return std::vector{r};
     }},
};

class CommitStorageExport : public CommitStorageTest,
                            public ::testing::WithParamInterface<ExportCase> {
 protected:
  // What the kind refers to: an entity for attributes, role groups and roles
  // for roles and resources.
  void Referred(int kind) {
    if (kind == 10) {
      // Kept in this program: an attribute of an entity ticked for the
      // exchange is exchanged with it, whatever its own mark says.
      int existed = 0;
      new_ent(gp_cm, "Customer", 1, &existed, 0, -1);
    }
    // Resources need groups as well as roles, and the groups come first because each role made
    // below joins "Staff".
    if (kind == 11 || kind == 13) {
      CCommitStorage groups;
      groups.Prepare(12);
      for (const char* g : {"Staff", "Ops"}) {
        CAllInOneData r;
        r.m_strName = g;
        EXPECT_TRUE(groups.CommitRecord(r));
      }
    }
    if (kind == 13) {
      CCommitStorage roles;
      roles.Prepare(11);
      for (const char* name : {"Boss", "Clerk"}) {
        CAllInOneData r;
        r.m_strName = name;
        r.m_strRoleGroup = "Staff";
        EXPECT_TRUE(roles.CommitRecord(r));
      }
    }
  }
  // The records are taken by value, so cutting the prefix changes a copy and the caller can still
  // compare its own records with the export.
  void Commit(int kind, std::vector<CAllInOneData> records, bool stripUdpPrefix) {
    CCommitStorage storage;
    storage.Prepare(kind);
    for (CAllInOneData& r : records) {
      if (stripUdpPrefix) {
        // The import grid takes the prefix off its UDP column names.
        std::map<std::string, std::string> bare;
        // rfind with position 0 only matches at the start of the key: "UDP: Cost" becomes "Cost",
        // and a key without the prefix goes through as it is.
        for (const auto& [key, value] : r.m_UdpValues)
          bare[key.rfind(kUdpPrefix, 0) == 0 ? key.substr(5) : key] = value;
        r.m_UdpValues = bare;
      }
      EXPECT_TRUE(storage.CommitRecord(r)) << r.m_strName;
    }
  }
};

// Goes round twice: the input is committed and exported, then that export is committed into a
// second model and exported again. The second round shows that exported records can themselves be
// imported without loss.
TEST_P(CommitStorageExport, RecordsReadBackEqualAfterCommitIntoAModelOfWhatTheKindRefersTo) {
  const ExportCase& c = GetParam();
  const std::vector<CAllInOneData> input = c.records();
  sModel* filled = Model(c.kind != 3);
  Referred(c.kind);
  Commit(c.kind, input, true);
  const std::vector<CAllInOneData> first = ExportAll(c.kind);
  // Fatal, because the loop indexes both vectors by the input's size.
  ASSERT_EQ(first.size(), input.size());
  for (std::size_t i = 0; i < input.size(); ++i) EXPECT_EQ(Describe(first[i]), Describe(input[i]));

  // Makes a new current model, so the second round starts without the first one's objects. The
  // first model stays alive in the list for the checks at the end.
  Model(c.kind != 3);
  Referred(c.kind);
  Commit(c.kind, first, true);
  const std::vector<CAllInOneData> second = ExportAll(c.kind);
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Describe(second[i]), Describe(first[i]));

  // The values behind the texts, in the first model.
  gp_cm = filled;
  const std::vector<CAllInOneData> again = ExportAll(c.kind);
  if (c.kind == 9) {
    // Index 1 is "Order", the record given exchange flag code 1. The loop then checks the entities
    // themselves: generated must be non-zero for "Order" and zero for "Invoice".
    EXPECT_EQ(again[1].m_ExchangeFlag.GetText(), "Yes");
    for (int e = 0; e < filled->entslots; ++e)
      if (filled->ents[e].name && std::string(filled->ents[e].name) == "Order")
        EXPECT_NE(filled->ents[e].generated, 0) << "\"Yes\" is an exchanged entity";
      else if (filled->ents[e].name && std::string(filled->ents[e].name) == "Invoice") {
        EXPECT_EQ(filled->ents[e].generated, 0);
      }
  }
  if (c.kind == 11) {
    EXPECT_EQ(again[0].m_Importance.GetText(), "High");
  }
  if (c.kind == 12) {
    EXPECT_EQ(again[0].m_Importance.GetText(), "Medium");
  }
  if (c.kind == 3) {
    // Index 0 is "Due" and index 2 is "Weight"; "Sizes" between them has no settings.
    EXPECT_EQ(again[0].m_strSettings, "1");
    EXPECT_EQ(again[2].m_strSettings, "3");
  }
  if (c.kind == 13) {
    EXPECT_EQ(again[0].m_strAssociations, "Staff / Boss\nStaff / Clerk");
  }
}

// Names each case after its kind, such as "Activities", in place of a running number. gtest wants
// these names unique and made of letters, digits or underscores, so a new case's name must keep to
// that.
INSTANTIATE_TEST_SUITE_P(Kinds, CommitStorageExport, ::testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pm::test
