// Synchronization runs on process models the main program stored: the rich
// sample (entities Customer and Order with an attribute each, and "Receive
// order", which uses both) saved through the program's Save As into library
// "Sales" of a repository of the bridge, SQLite and PostgreSQL, and a data
// model of client 1 made beside it on the tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repomodels/update_display.h"
#include "repository/reposync/engine/sync_engine.h"
#include "repository/reposync/tests/sync_model_rows.h"

namespace sync_test {
namespace {

using namespace pm::reposync;

class SyncBridgeTest : public xvflow::StoredFlowTest {
 protected:
  void SetUp() override {
    StoredFlowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The data model D in Sales, with ids above every stored one (the save
    // below takes its ids beyond them).
    data_ = Long("SELECT CAST(MAX(ObjectId) AS INTEGER) FROM qnObject") + 100;
    ASSERT_GT(data_, 100);
    ASSERT_EQ(
        Long("SELECT CAST(COUNT(*) AS INTEGER) FROM qnClass WHERE ClassId BETWEEN 301 AND 306"), 0)
        << "the data model's class ids are free";
    const std::string d = std::to_string(data_), sales = std::to_string(sales_->GetId());
    ASSERT_TRUE(
        Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "Version, MasterId) VALUES (" +
            d + ", 6, 'D', " + sales + ", " + sales + ", 1, " + d + ")"));
    ASSERT_TRUE(Sql("INSERT INTO qnObjectProperty VALUES (" + d + ", 1, 1, 1, NULL, 'D', NULL)"));
    for (const std::string& row : DataModelRows(false, data_)) ASSERT_TRUE(Sql(row)) << row;
    // The rich sample saved as the program saves it.
    xvflow::g_choice = {"Sales", sales_->GetId(), pm::samples::kRichSampleModelName, 0, true};
    const std::string path = (pm::test::TempDir() / "sync-rich-sample.xv1").string();
    ASSERT_TRUE(pm::samples::WriteRichSampleModel(path));
    std::string name = path;
    sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
    ASSERT_NE(m, nullptr);
    Prepare(m);
    xvflow::GiveIds(m, 0x6B);
    m->next = gp_modelhead;
    gp_modelhead = m;
    sModel* saved = nullptr;
    ASSERT_EQ(pm::repository::save_model_to_repository_as(m, &saved, 0, nullptr), 0)
        << LastLogged();
    process_ = static_cast<long>(StoredId(pm::samples::kRichSampleModelName));
    ASSERT_NE(process_, 0);
  }

  bool Sql(const std::string& sql) {
    CQNServerProc* proc = proc_.get();
    const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
    proc->FlushResults();
    if (rc == 0 && proc->isTransaction() == 0) proc->Commit();
    return rc == 0;
  }
  long Long(const std::string& sql) {
    const std::string v = One(sql);
    return v == "none" || v == "-" ? 0 : std::stol(v);
  }
  long Count(const std::string& from) {
    return Long("SELECT CAST(COUNT(*) AS INTEGER) FROM " + from);
  }
  std::string Version(long model) {
    return One("SELECT CAST(MAX(Version) AS INTEGER) FROM qnObject WHERE ObjectId = " +
               std::to_string(model));
  }
  // The live data entity of that name (0: none).
  long DataEntity(const std::string& name) {
    return Long(
        "SELECT CAST(o.ObjectId AS INTEGER) FROM qnObject o JOIN qnObjectProperty p ON "
        "p.ObjectId = o.ObjectId AND p.PropertyId = 1 WHERE o.ClassId = 303 AND "
        "o.EndVersion IS NULL AND p.StringValue = '" +
        name + "'");
  }
  // The stored process object of that class and name (0: none).
  long ProcessObject(const char* className, const std::string& name) {
    return Long(
        "SELECT CAST(o.ObjectId AS INTEGER) FROM qnObject o JOIN qnClass c ON c.ClassId = "
        "o.ClassId JOIN qnObjectProperty p ON p.ObjectId = o.ObjectId AND p.PropertyId = "
        "147 AND p.SequenceNumber = 1 WHERE c.ClassName = '" +
        std::string(className) + "' AND o.ContainerId = " + std::to_string(process_) +
        " AND p.StringValue = '" + name + "'");
  }
  std::string Prop(long object, long property, const char* column, long sequence = 1) {
    return One("SELECT COALESCE(CAST(" + std::string(column) +
               " AS VARCHAR(250)), 'null') FROM qnObjectProperty WHERE ObjectId = " +
               std::to_string(object) + " AND PropertyId = " + std::to_string(property) +
               " AND SequenceNumber = " + std::to_string(sequence));
  }
  std::map<std::string, std::string> RowCounts() {
    std::map<std::string, std::string> counts;
    for (const std::string& r : Rows("SELECT CAST(ObjectId AS INTEGER), CAST(COUNT(*) AS INTEGER) "
                                     "FROM qnObjectProperty GROUP BY ObjectId"))
      counts[r.substr(0, r.find('|'))] = r.substr(r.find('|') + 1);
    return counts;
  }
  RunOutcome Sync(int direction) { return RunSynchronization(direction, data_, process_, "D"); }
  // What the user changes in the model before it is saved.
  virtual void Prepare(sModel*) {}

  long data_ = 0, process_ = 0;
};

TEST_P(SyncBridgeTest, TheStoredModelsEntitiesGoIntoTheDataModelOnceAndAreLinked) {
  const long customer = ProcessObject("XVTevroEntity", "Customer");
  const long order = ProcessObject("XVTevroEntity", "Order");
  ASSERT_NE(customer, 0) << "the bridge stored the entity with its name";
  ASSERT_NE(order, 0);
  const std::string processVersion = Version(process_);
  const RunOutcome first = Sync(1);
  ASSERT_EQ(first.message, kMsgSyncComplete) << first.text;
  const std::map<std::string, std::string> afterFirst = RowCounts();
  const long objectsAfterFirst = Count("qnObject");
  // Each entity and its attribute are in the data model, drawn on the
  // first display and placed in the main subject area.
  const std::pair<const char*, const char*> pairs[] = {{"Customer", "Customer name"},
                                                       {"Order", "Order number"}};
  for (const auto& [entityName, attributeName] : pairs) {
    SCOPED_TRACE(entityName);
    const long e = DataEntity(entityName);
    ASSERT_NE(e, 0);
    EXPECT_EQ(Prop(e, 2, "IntValue", 0), "1");
    EXPECT_EQ(Count("qnObjectProperty WHERE ObjectId = " + std::to_string(data_ + 10) +
                    " AND PropertyId = 467 AND ValueObjectId = " + std::to_string(e)),
              1);
    EXPECT_EQ(Count("qnObject d JOIN qnObjectProperty p ON p.ObjectId = d.ObjectId AND "
                    "p.PropertyId = 751 WHERE d.ClassId = 302 AND d.ContextId = " +
                    std::to_string(data_ + 11) + " AND p.ValueObjectId = " + std::to_string(e)),
              1);
    EXPECT_EQ(Count("qnObject a JOIN qnObjectProperty p ON p.ObjectId = a.ObjectId AND "
                    "p.PropertyId = 1 WHERE a.ClassId = 305 AND a.ContextId = " +
                    std::to_string(e) + " AND p.StringValue = '" + attributeName + "'"),
              1);
  }
  // The stored process entities are linked: 858 holds the data entity's
  // origin, 1303 the link object that holds D's.
  for (long p : {customer, order}) {
    const std::string link = Prop(p, 858, "StringValue");
    EXPECT_EQ(link.size(), 40u) << link;
    EXPECT_NE(Prop(p, 1303, "ValueObjectId"), "null");
  }
  // "Receive order" uses both entities: a subject area of its name holds them.
  const long area = Long(
      "SELECT CAST(ObjectId AS INTEGER) FROM qnObject WHERE ClassId = 7 AND "
      "ObjectName = 'Receive order'");
  ASSERT_NE(area, 0);
  EXPECT_EQ(Count("qnObjectProperty WHERE PropertyId = 467 AND ObjectId = " + std::to_string(area)),
            2);
  EXPECT_EQ(Version(process_), std::to_string(std::stol(processVersion) + 1));
  EXPECT_EQ(Version(data_), "2");
  // A second run makes nothing and grows no object's rows.
  const RunOutcome second = Sync(1);
  ASSERT_EQ(second.message, kMsgSyncComplete) << second.text;
  EXPECT_EQ(RowCounts(), afterFirst);
  EXPECT_EQ(Count("qnObject"), objectsAfterFirst);
  EXPECT_EQ(Version(process_), std::to_string(std::stol(processVersion) + 2));
  EXPECT_EQ(Version(data_), "2");
}

TEST_P(SyncBridgeTest, RenamesAndDeletionsInTheDataModelReachTheStoredModel) {
  ASSERT_EQ(Sync(1).message, kMsgSyncComplete);
  const long customer = ProcessObject("XVTevroEntity", "Customer");
  const long order = ProcessObject("XVTevroEntity", "Order");
  const long customerName = ProcessObject("XVTevroAttribute", "Customer name");
  ASSERT_NE(customerName, 0);
  ASSERT_TRUE(
      Sql("UPDATE qnObjectProperty SET StringValue = 'Purchase' WHERE PropertyId = 1 AND "
          "ObjectId = " +
          std::to_string(DataEntity("Order"))));
  ASSERT_TRUE(Sql("UPDATE qnObject SET EndVersion = 1 WHERE ObjectId = " +
                  std::to_string(DataEntity("Customer"))));
  const RunOutcome pulled = Sync(2);
  ASSERT_EQ(pulled.message, kMsgSyncComplete) << pulled.text;
  EXPECT_EQ(ProcessObject("XVTevroEntity", "Purchase"), order);
  EXPECT_EQ(ProcessObject("XVTevroEntity", "Order"), 0);
  EXPECT_EQ(Prop(customer, 798, "IntValue"), "1") << "the deleted entity's one is process-only";
  EXPECT_EQ(Prop(customerName, 798, "IntValue"), "1");
  EXPECT_EQ(
      Count("qnObjectProperty WHERE PropertyId = 147 AND ObjectId = " + std::to_string(order)), 2);
  // The program opens the model again and reads what the run wrote.
  sModel* was = gp_modelhead;
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", pm::samples::kRichSampleModelName), 1);
  sModel* opened = gp_modelhead;
  ASSERT_NE(opened, was) << LastLogged();
  std::map<std::string, int> only;
  for (int i = 0; i < opened->entslots; ++i)
    if (SlotInUse(opened->ents[i]) && opened->ents[i].name != nullptr)
      only[opened->ents[i].name] = opened->ents[i].xvonly;
  EXPECT_EQ(only, (std::map<std::string, int>{{"Customer", 1}, {"Purchase", 0}}));
}

// Entities and attributes made in the Entity and Attribute dictionaries
// carry the local mark; ticking "Exchange with Tevro" on an entity gives it
// the exchange mark, and its attributes show the tick set and locked. Such
// attributes were stored as process-only, so the run carried the entity
// without them. A ticked entity goes over with its attributes; an entity left
// unticked stays in the process model.
TEST_P(SyncBridgeTest, EntitiesTickedInTheDictionaryGoIntoTheDataModelWithTheirAttributes) {
  const std::string path = (pm::test::TempDir() / "sync-ticked.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path));
  std::string name = path;
  sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->entslots, 2);
  // Customer: made in the dictionary and ticked; Order: made there and left
  // unticked; both attributes made there and never ticked themselves.
  m->ents[0].xvonly = 0;
  m->ents[0].generated = 1;
  m->ents[1].xvonly = 1;
  m->ents[1].generated = 0;
  for (int i = 0; i < m->attslots; ++i) {
    m->atts[i].xvonly = 1;
    m->atts[i].generated = 0;
  }
  xvflow::GiveIds(m, 0x6C);
  m->next = gp_modelhead;
  gp_modelhead = m;
  xvflow::g_choice = {"Sales", sales_->GetId(), "Ticked", 0, true};
  sModel* saved = nullptr;
  ASSERT_EQ(pm::repository::save_model_to_repository_as(m, &saved, 0, nullptr), 0) << LastLogged();
  process_ = static_cast<long>(StoredId("Ticked"));
  ASSERT_NE(process_, 0);
  const long customer = ProcessObject("XVTevroEntity", "Customer");
  const long order = ProcessObject("XVTevroEntity", "Order");
  const long customerName = ProcessObject("XVTevroAttribute", "Customer name");
  ASSERT_NE(customer, 0);
  ASSERT_NE(customerName, 0);
  struct Stored {
    long object;
    const char* processOnly;
    const char* generated;
  };
  for (const Stored& c :
       {Stored{customer, "0", "1"}, Stored{customerName, "0", "1"}, Stored{order, "1", "0"}}) {
    SCOPED_TRACE(c.object);
    EXPECT_EQ(Prop(c.object, 798, "IntValue"), c.processOnly);
    EXPECT_EQ(Prop(c.object, 799, "IntValue"), c.generated);
  }
  const RunOutcome run = Sync(1);
  ASSERT_EQ(run.message, kMsgSyncComplete) << run.text;
  const long e = DataEntity("Customer");
  ASSERT_NE(e, 0) << "the ticked entity is in the data model";
  EXPECT_EQ(Count("qnObject a JOIN qnObjectProperty p ON p.ObjectId = a.ObjectId AND "
                  "p.PropertyId = 1 WHERE a.ClassId = 305 AND a.ContextId = " +
                  std::to_string(e) + " AND p.StringValue = 'Customer name'"),
            1);
  EXPECT_EQ(DataEntity("Order"), 0) << "the entity left unticked stays in the process model";
  EXPECT_EQ(Prop(customer, 858, "StringValue").size(), 40u) << "linked to its data entity";
}

// The link object a run makes stands for the data model in the process
// model. The program's later saves keep it: they made a new one each time
// (the old one ended), so every version difference listed the link deleted
// and made again and every linked entity's reference changed.
TEST_P(SyncBridgeTest, TheProgramsLaterSavesKeepTheLinkObjectTheRunMade) {
  ASSERT_EQ(Sync(1).message, kMsgSyncComplete);
  const std::string links =
      "qnObject o JOIN qnClass c ON c.ClassId = o.ClassId WHERE c.ClassName = 'XVTVModel' AND "
      "o.ContainerId = " +
      std::to_string(process_);
  ASSERT_EQ(Count(links), 1);
  const long link = Long("SELECT CAST(o.ObjectId AS INTEGER) FROM " + links);
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    sModel* was = gp_modelhead;
    ASSERT_EQ(pm::repository::open_model_by_name("Sales", pm::samples::kRichSampleModelName), 1);
    sModel* opened = gp_modelhead;
    ASSERT_NE(opened, was) << LastLogged();
    ASSERT_GT(opened->nents, 0);
    const std::string definition = "Changed by save " + std::to_string(save);
    farzfree(opened->ents[0].defn);
    opened->ents[0].defn = pm::procdata::DupText(definition.c_str());
    dirty_mod(opened);
    sModel* saved = nullptr;
    ASSERT_EQ(pm::repository::save_model_to_repository(nullptr, opened, &saved, 0, 0), 0)
        << LastLogged();
    EXPECT_EQ(Count(links), 1) << "no second link object";
    EXPECT_EQ(Count(links + " AND o.ObjectId = " + std::to_string(link) +
                    " AND (o.EndVersion IS NULL OR o.EndVersion = 0)"),
              1)
        << "the run's link object is still the live one";
  }
}

// A window opened before a run holds the entities unlinked; the user edits a
// definition there and saves after the run linked them. The save is stale,
// and the merge keeps the run's links; the user never touched them, so no
// change of the user's stands against the run's: nothing is said to be
// lost. The link the window never had was listed as a clear of the user's
// that conflicts with the run and was not stored.
// The review's answer is Apply; it keeps the lines of the user's side.
struct RecordingReview final : pm::repodialogs::ChangeManagerHost {
  TVRURC updateScripts(HWND, DWORD, DWORD, DWORD, const char*, const char*, void* texts1, void*,
                       void*, void*, const char*, int, int, WORD, int, int, QNReviewWindowProc,
                       void (*)(), void*) override {
    auto* list = static_cast<CPtrList*>(texts1);
    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos != nullptr;) {
      char text[512] = {};
      static_cast<CQNUpdateDisplay*>(list->GetNext(pos))->GetDescription(text, sizeof text);
      mine.push_back(text);
    }
    return 0;
  }
  std::vector<std::string> mine;
};

TEST_P(SyncBridgeTest, ASaveFromAWindowOpenedBeforeARunNamesOnlyTheUsersChanges) {
  sModel* was = gp_modelhead;
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", pm::samples::kRichSampleModelName), 1);
  sModel* opened = gp_modelhead;
  ASSERT_NE(opened, was) << LastLogged();
  int edited = -1;
  for (int i = 0; i < opened->entslots && edited < 0; ++i)
    if (SlotInUse(opened->ents[i]) && opened->ents[i].name != nullptr &&
        std::string(opened->ents[i].name) == "Customer")
      edited = i;
  ASSERT_GE(edited, 0);
  EXPECT_EQ(opened->ents[edited].tvsrc, -1) << "unlinked when the window opened";
  farzfree(opened->ents[edited].defn);
  opened->ents[edited].defn = pm::procdata::DupText("Edited before the run was seen");
  dirty_mod(opened);

  ASSERT_EQ(Sync(1).message, kMsgSyncComplete);
  const long customer = ProcessObject("XVTevroEntity", "Customer");
  const long order = ProcessObject("XVTevroEntity", "Order");
  ASSERT_NE(customer, 0);
  ASSERT_NE(order, 0);
  struct Link {
    std::string origin, model, generated;
    bool operator==(const Link&) const = default;
  };
  auto linkOf = [&](long object) {
    return Link{Prop(object, 858, "StringValue"), Prop(object, 1303, "ValueObjectId"),
                Prop(object, 799, "IntValue")};
  };
  const Link customerLink = linkOf(customer), orderLink = linkOf(order);
  ASSERT_EQ(customerLink.origin.size(), 40u) << "the run linked Customer";
  ASSERT_NE(customerLink.model, "null");

  const std::size_t boxesBefore = box->Calls().size();
  RecordingReview review;
  pm::repodialogs::ChangeManagerHost* before = pm::repodialogs::SetChangeManagerHost(&review);
  sModel* saved = nullptr;
  const int rc = pm::repository::save_model_to_repository(nullptr, opened, &saved, 0, 0);
  pm::repodialogs::SetChangeManagerHost(before);
  ASSERT_EQ(rc, 0) << LastLogged();
  for (std::size_t i = boxesBefore; i < box->Calls().size(); ++i)
    EXPECT_EQ(box->Calls()[i].text.find("were not stored"), std::string::npos)
        << box->Calls()[i].text;
  // The conflict window lists the user's definition and nothing of the links.
  bool definition = false;
  for (const std::string& line : review.mine) {
    definition = definition || line.find("Edited before the run was seen") != std::string::npos;
    for (const char* link : {"XVTVModelRef", "XVTVEntityId", "XVTVAttributeId"})
      EXPECT_EQ(line.find(link), std::string::npos) << line;
  }
  EXPECT_TRUE(definition) << ::testing::PrintToString(review.mine);
  // Stored: the user's definition and the run's links, as they were.
  const long now = ProcessObject("XVTevroEntity", "Customer");
  ASSERT_NE(now, 0);
  EXPECT_EQ(One("SELECT COUNT(*) FROM qnObjectProperty WHERE ObjectId = " + std::to_string(now) +
                " AND StringValue = 'Edited before the run was seen'"),
            "1");
  EXPECT_TRUE(linkOf(now) == customerLink);
  EXPECT_TRUE(linkOf(ProcessObject("XVTevroEntity", "Order")) == orderLink);
}

// A run writes the rows of the model's existing objects in place. In a
// library that keeps versions, the version the run's increment made keeps
// each object as it stood before the run, so a version reads, through the
// program's reader of a kept version, as it was before the run that
// followed it: the run's changes are a version of their own. The runs wrote
// over the version's objects, so the version before a run read the names
// and links the run wrote, and a difference of the two versions found none.
TEST_P(SyncBridgeTest, TheVersionBeforeARunReadsAsTheModelStoodBeforeIt) {
  {
    LONG library = static_cast<LONG>(sales_->GetId());
    char keep = 1;
    ASSERT_EQ(
        CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1, static_cast<void*>(&library),
                              4, 1, static_cast<void*>(&keep), 1),
        0)
        << LastLogged();
  }
  // The entities' names, and which of them are linked, in the unit or
  // version of that id as the program reads it.
  struct Read {
    std::multiset<std::string> names;
    int objects = 0;
  };
  auto read = [&](long unitId) {
    Read r;
    xvflow::ForEachStoredObject(static_cast<DWORD>(unitId), [&](CQNObject* o) {
      ++r.objects;
      const char* cls = o->GetClassName();
      if (cls != nullptr && std::string(cls) == "XVTevroEntity" && o->GetName() != nullptr)
        r.names.insert(o->GetName());
    });
    return r;
  };
  auto version = [&](long n) {
    return Long("SELECT CAST(ObjectId AS INTEGER) FROM qnObject WHERE ObjectName = 'Version " +
                std::to_string(n) + "' AND MasterId = " + std::to_string(process_));
  };
  const long order = ProcessObject("XVTevroEntity", "Order");
  ASSERT_NE(order, 0);
  const long saved = std::stol(Version(process_));
  const Read asSaved = read(process_);
  ASSERT_EQ(asSaved.names, (std::multiset<std::string>{"Customer", "Order"}));

  // Run 1 links the entities; run 2 brings a rename made in the data model.
  ASSERT_EQ(Sync(1).message, kMsgSyncComplete);
  const std::string link = Prop(order, 858, "StringValue");
  ASSERT_EQ(link.size(), 40u);
  ASSERT_TRUE(
      Sql("UPDATE qnObjectProperty SET StringValue = 'Purchase' WHERE PropertyId = 1 AND "
          "ObjectId = " +
          std::to_string(DataEntity("Order"))));
  const RunOutcome pulled = Sync(2);
  ASSERT_EQ(pulled.message, kMsgSyncComplete) << pulled.text;
  ASSERT_EQ(std::stol(Version(process_)), saved + 2);
  EXPECT_EQ(read(process_).names, (std::multiset<std::string>{"Customer", "Purchase"}));

  // The version before run 1 as saved: no link; the one before run 2 with
  // the links run 1 made and the old name.
  const long beforeRun1 = version(saved), beforeRun2 = version(saved + 1);
  ASSERT_NE(beforeRun1, 0);
  ASSERT_NE(beforeRun2, 0);
  const Read first = read(beforeRun1), second = read(beforeRun2);
  EXPECT_EQ(first.names, asSaved.names);
  EXPECT_EQ(first.objects, asSaved.objects);
  EXPECT_EQ(second.names, asSaved.names) << "the rename came with run 2";
  EXPECT_EQ(second.objects, asSaved.objects + 1) << "and the link object run 1 made";
  auto keptLink = [&](long versionRow) {
    return One(
        "SELECT COALESCE(MAX(p.StringValue), 'none') FROM qnObject c JOIN "
        "qnObjectProperty p ON p.ObjectId = c.ObjectId AND p.PropertyId = 858 WHERE "
        "c.ContainerId = " +
        std::to_string(versionRow) + " AND c.MasterId = " + std::to_string(order));
  };
  EXPECT_EQ(keptLink(beforeRun2), link) << "the copy of Order run 2 kept";
  EXPECT_EQ(keptLink(beforeRun1), "none") << "the copy of Order run 1 kept had no link";
  // The current rows are stored once; the run kept copies, not the model.
  EXPECT_EQ(Count("qnObject WHERE MasterId = " + std::to_string(order) + " AND EndVersion IS NULL"),
            1);
  EXPECT_LT(Count("qnObject WHERE ContainerId = " + std::to_string(beforeRun2)),
            Count("qnObject WHERE ContainerId = " + std::to_string(process_)));
}

// Names and definitions longer than one row of the repository, as the
// user types them in the dictionaries: Customer gets a name of 261
// characters and a definition of 554 (a blank and accented letters at the
// first cut), Order one of exactly 250, the customer's name attribute 256
// with accented letters on either side of the cut.
const std::string kLongName = "LongName" + std::string(250, 'x') + "END";
const std::string kLongDefinition =
    std::string(248, 'd') + "\xE9 \xE8\xEA" + std::string(300, 'e') + " \xFC";
const std::string kExactName = "Order" + std::string(245, 'o');
const std::string kAccentedName = std::string(249, 'a') + "\xE9\xE8-name";

class SyncLongTextsBridgeTest : public SyncBridgeTest {
 protected:
  void Prepare(sModel* m) override {
    ASSERT_GE(m->nents, 2);
    ASSERT_GE(m->natts, 1);
    const auto set = [](char*& field, const std::string& text) {
      farzfree(field);
      field = pm::procdata::DupText(text.c_str());
    };
    set(m->ents[0].name, kLongName);
    set(m->ents[0].defn, kLongDefinition);
    set(m->ents[1].name, kExactName);
    set(m->atts[0].name, kAccentedName);
    set(m->atts[0].defn, kLongDefinition);
  }
  // The texts of a property of the live data objects of a class, each its
  // pieces joined in order.
  std::multiset<std::string> DataTexts(long classId, long property) {
    std::map<std::string, std::string> texts;
    for (const std::string& r :
         Rows("SELECT CAST(o.ObjectId AS INTEGER), p.StringValue FROM qnObject o JOIN "
              "qnObjectProperty p ON p.ObjectId = o.ObjectId WHERE o.EndVersion IS NULL AND "
              "o.ClassId = " +
              std::to_string(classId) + " AND p.PropertyId = " + std::to_string(property) +
              " ORDER BY o.ObjectId, p.SequenceNumber, p.ValueSequenceCount"))
      texts[r.substr(0, r.find('|'))] += r.substr(r.find('|') + 1);
    std::multiset<std::string> out;
    for (const auto& [id, text] : texts) out.insert(text);
    return out;
  }
  // The entities' and attributes' names and definitions of the model the
  // program opens again.
  struct Opened {
    std::multiset<std::string> entities, attributes, definitions;
  };
  Opened Reopen() {
    Opened o;
    sModel* was = gp_modelhead;
    EXPECT_EQ(pm::repository::open_model_by_name("Sales", pm::samples::kRichSampleModelName), 1);
    sModel* opened = gp_modelhead;
    EXPECT_NE(opened, was) << LastLogged();
    if (opened == was || opened == nullptr) return o;
    for (int i = 0; i < opened->entslots; ++i)
      if (SlotInUse(opened->ents[i]) && opened->ents[i].name != nullptr) {
        o.entities.insert(opened->ents[i].name);
        if (opened->ents[i].defn != nullptr) o.definitions.insert(opened->ents[i].defn);
      }
    for (int i = 0; i < opened->attslots; ++i)
      if (SlotInUse(opened->atts[i]) && opened->atts[i].name != nullptr) {
        o.attributes.insert(opened->atts[i].name);
        if (opened->atts[i].defn != nullptr) o.definitions.insert(opened->atts[i].defn);
      }
    return o;
  }
};

TEST_P(SyncLongTextsBridgeTest, WholeLongNamesReachTheDataModelAndStayInTheProcessModel) {
  const RunOutcome first = Sync(1);
  ASSERT_EQ(first.message, kMsgSyncComplete) << first.text;
  EXPECT_EQ(DataTexts(303, 1), (std::multiset<std::string>{kLongName, kExactName}));
  EXPECT_EQ(DataTexts(305, 1), (std::multiset<std::string>{kAccentedName, "Order number"}));
  EXPECT_EQ(DataTexts(303, 3).count(kLongDefinition), 1u);
  EXPECT_EQ(DataTexts(305, 3).count(kLongDefinition), 1u);
  // A second run finds every entity and attribute and makes nothing.
  const std::map<std::string, std::string> afterFirst = RowCounts();
  const long objectsAfterFirst = Count("qnObject");
  const RunOutcome second = Sync(1);
  ASSERT_EQ(second.message, kMsgSyncComplete) << second.text;
  EXPECT_EQ(RowCounts(), afterFirst);
  EXPECT_EQ(Count("qnObject"), objectsAfterFirst);
  // Back from the data model: the names are those of the process model.
  const RunOutcome back = Sync(2);
  ASSERT_EQ(back.message, kMsgSyncComplete) << back.text;
  EXPECT_EQ(Count("qnObject"), objectsAfterFirst);
  const Opened opened = Reopen();
  EXPECT_EQ(opened.entities, (std::multiset<std::string>{kLongName, kExactName}));
  EXPECT_EQ(opened.attributes, (std::multiset<std::string>{kAccentedName, "Order number"}));
  EXPECT_EQ(opened.definitions.count(kLongDefinition), 2u);
}

TEST_P(SyncLongTextsBridgeTest, ALongRenameInTheDataModelReachesTheProcessModelWhole) {
  ASSERT_EQ(Sync(1).message, kMsgSyncComplete);
  const long entity = Long(
      "SELECT CAST(p.ObjectId AS INTEGER) FROM qnObject o JOIN qnObjectProperty p ON p.ObjectId "
      "= o.ObjectId WHERE o.ClassId = 303 AND o.EndVersion IS NULL AND p.PropertyId = 1 AND "
      "p.StringValue = 'xxxxxxxxEND'");
  ASSERT_NE(entity, 0) << "the name's last piece";
  ASSERT_TRUE(
      Sql("UPDATE qnObjectProperty SET StringValue = 'yyyyFIN' WHERE PropertyId = 1 AND "
          "ValueSequenceCount = 1 AND ObjectId = " +
          std::to_string(entity)));
  const std::string renamed = kLongName.substr(0, 250) + "yyyyFIN";
  const RunOutcome pulled = Sync(2);
  ASSERT_EQ(pulled.message, kMsgSyncComplete) << pulled.text;
  const std::map<std::string, std::string> afterPull = RowCounts();
  ASSERT_EQ(Sync(2).message, kMsgSyncComplete);
  EXPECT_EQ(RowCounts(), afterPull);
  const Opened opened = Reopen();
  EXPECT_EQ(opened.entities, (std::multiset<std::string>{renamed, kExactName}));
  EXPECT_EQ(opened.attributes, (std::multiset<std::string>{kAccentedName, "Order number"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, SyncLongTextsBridgeTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

INSTANTIATE_TEST_SUITE_P(Backends, SyncBridgeTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace sync_test
