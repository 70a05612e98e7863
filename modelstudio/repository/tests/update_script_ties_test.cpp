// Update scripts built by the repository layer from two images of one
// process model on a SQLite repository, with the program's registration in
// force: a review double stops each script before it runs and reads every
// tie.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/repository/tests/bridge_fixture.h"
#include "modelstudio/repository/xv_registration.h"
#include "platform/core/module.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/repobridge.h"
#include "repository/repobridge/tests/backend_repository.h"
#include "repository/repocore/library.h"
#include "repository/repomodels/pair_prefetch.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace xvtest {
namespace {

using pm::dbtest::Backend;

// What the review double saw: "child < parent" per tie, each side the
// object's label and the update ("create", "delete" or a property code).
std::set<std::string>* g_ties = nullptr;
// Keyed by the first byte of the repository id that Labelled gives the object.
std::map<int, std::string>* g_labels = nullptr;
// Each record of the script in its order.
std::vector<std::string>* g_records = nullptr;
// Counts the calls of the double, so a test can tell a script that was stopped in review from a
// save that failed before it.
int g_reviews = 0;

// Turns an update into text such as "moved 1102" or "added create". The label is found by way of
// the wrapper, its core object and the first byte of the repository id. It stays "?" when one of
// these is absent or the byte is not in the map.
std::string Describe(CQNUpdate* update) {
  auto* object = dynamic_cast<CGVBaseObject*>(update->GetObjectA());
  std::string label = "?";
  if (object != nullptr && object->GetCoreObject() != nullptr) {
    GVSPropertyAccessorT<PtUCObjectId> id;
    if (object->GetCoreObject()->GetProperty(ZQProperty::kQuillonId, id) == KWTTrue) {
      BYTE bytes[PtUCId::kByteSize] = {};
      id.GetValue().ToBytes(bytes);
      auto it = g_labels->find(bytes[0]);
      if (it != g_labels->end()) label = it->second;
    }
  }
  if (update->IsCreate()) return label + " create";
  if (update->IsDelete()) return label + " delete";
  // The repository's property number is mapped back to the model's property code, so the expected
  // texts do not depend on how the catalogue numbers its properties. Without a wrapper the code is
  // 0.
  const std::int16_t code =
      object != nullptr
          ? object->GetZenthraPropCode(static_cast<unsigned short>(update->GetPropertyId()))
          : 0;
  return label + " " + std::to_string(code);
}

// Must keep the signature of the update callback; of its arguments only the fourth, the script, is
// used. The fixture's data is reached through the globals because a plain function has no access
// to the test object.
TVRURC ReadTiesAndStop(DWORD, void*, void*, void* script, void*, void*, const char*, int, WORD, int,
                       int, void (*)(void*, void*, void*, void*, void*), void*) {
  ++g_reviews;
  auto* built = static_cast<CQNUpdateScript*>(script);
  // GetNext returns the current record and moves the position on; the position is null after the
  // last one.
  for (POSITION pos = built->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* u = built->GetNext(pos);
    if (g_records != nullptr) g_records->push_back(Describe(u));
    // Ties go into a set, so two records with the same text give one entry, while the record list
    // keeps repeats and order. An update with two parents gives two texts.
    for (CQNUpdate* parent : u->Parents()) g_ties->insert(Describe(u) + " < " + Describe(parent));
  }
  return 1;  // stop: nothing runs
}

// Each test saves a model once for real with FirstSave, changes it in memory, and then has
// ReviewedSave build a script against the stored image. The double stops that script, so the
// database stays as the first save left it and a test can review several times against the same
// state.
class UpdateScriptTiesTest : public BridgeProcessTest {
 protected:
  void SetUp() override {
    BridgeProcessTest::SetUp();
    UseProgramTargetFolder();
    // Comes before the repository is opened and before a unit is made, so the scripts built later
    // get their ties from the registered semantics.
    ASSERT_EQ(register_repository_semantics("Model"), 1);
    pm::dbtest::UsePrivateOdbcConfiguration();
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
    std::string why;
    // The template is only a source: the test works on a copy in db_, whose file is deleted in
    // TearDown, so saves do not carry over to another test.
    const pm::dbtest::FreshDatabase* source =
        bridge_backend_test::Template(Backend::kSQLite, &why, "process");
    // A failed assertion ends SetUp here, yet TearDown still runs. That is why it checks for a
    // missing factory and an empty data source.
    ASSERT_NE(source, nullptr) << why;
    ASSERT_TRUE(pm::dbtest::MakeDatabaseFrom(Backend::kSQLite, *source, &db_, &why)) << why;
    ASSERT_EQ(
        bridge_backend_test::OpenBridgeRepository(Backend::kSQLite, db_, proc_, repo_, library_, 0),
        "");
    // The library is the first entry and so the first to be dropped in TearDown.
    dropLater_.push_back(library_);
    // The globals point at members of this fixture and are valid only until TearDown resets them.
    g_ties = &ties;
    g_labels = &labels;
    g_records = &records;
    g_reviews = 0;
  }
  void TearDown() override {
    CGVClassFactory* factory = CGVClassFactory::Existing();
    // The double is taken out before the globals it writes through are set to null.
    if (factory != nullptr) factory->SetUpdateCallback(nullptr);
    for (CQNObject* o : dropLater_)
      if (CQNObject::IsValidObject(o)) {
        // Dropping one entry may end the life of a later one, so validity is asked just before
        // each entry is handled. Objects are closed and emptied before the drop, and all of this
        // happens while the repository is still open.
        o->MarkClosed();
        o->DropContents(nullptr);
        o->Drop();
      }
    dropLater_.clear();
    bridge_backend_test::CloseBridgeRepository(proc_, repo_);
    if (!db_.dataSource.empty()) {
      std::error_code ec;
      // The overload with an error code does not throw, so a file that cannot be removed does not
      // break the rest of the teardown.
      std::filesystem::remove(db_.dataSource, ec);
    }
    QNSetAppInstance(nullptr);
    g_ties = nullptr;
    g_labels = nullptr;
    g_records = nullptr;
    terminate_repository_side();
    BridgeProcessTest::TearDown();
  }
  // A labelled object with a repository id of its own.
  template <class T>
  T* Labelled(T* object, const char* label) {
    // Keys follow the size of the map: the first label gets 0x40, the second 0x41. Objects that
    // share a label, like the four borders, still get different ids. The key has to fit one byte,
    // which allows 192 labels, up to 0xFF.
    const int n = static_cast<int>(labels.size()) + 0x40;
    labels[n] = label;
    Identify(dynamic_cast<MBBaseObject*>(static_cast<GVObject*>(object)),
             static_cast<unsigned char>(n));
    return object;
  }
  CGVPersistenceUnit* UnitOfModel() {
    // The model leaves the fixture's roots when its first unit is made. ReviewedSave makes its
    // unit directly because by then this has been done.
    std::erase(roots, model);
    return dynamic_cast<CGVPersistenceUnit*>(
        CGVClassFactory::GetInstance()->CreateZenthraPersistenceUnit(model, library_));
  }
  // Saves without a base image and before the double is installed, so this script really runs. The
  // result is the id of the stored object, or 0 when the save failed, which the tests check before
  // they go on.
  DWORD FirstSave() {
    CQNPersistenceUnit* client = UnitOfModel();
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = repo_->Update(nullptr, client, 0, 0, nullptr, result, 0, nullptr);
    // Ends the bulk copy before the result is looked at, so it also happens after a failed save.
    repo_->EndBulkCopy();
    EXPECT_EQ(rc, 0);
    if (rc != 0 || client == nullptr) return 0;
    dropLater_.push_back(client->GetObjectA());
    return client->GetObjectA()->GetId();
  }
  // The model in memory against its stored image, reviewed by the double.
  TVRRC ReviewedSave(DWORD id) {
    // The context names the class and id of the stored model. It is used both to create the base
    // unit and to retrieve its contents.
    CQNFactoryContext made(static_cast<SHORT>(repo_->GetClassId("XVModel")), "Model", id);
    made.SetMasterId(id);
    auto* base =
        dynamic_cast<CGVPersistenceUnit*>(CGVClassFactory::GetInstance()->CreatePersistenceUnit(
            static_cast<SHORT>(repo_->GetClassId("XVModel")), &made, library_));
    // This -1 differs from 0 just as a stopped script does, so the callers also check the review
    // count or the records.
    if (base == nullptr) return -1;
    base->RetrieveFromServer(0, 0, &made);
    base->UpdateVersion();
    dropLater_.push_back(base->GetObjectA());
    // The client unit is made from the same model in memory each time, so it shows whatever the
    // test has changed since the first save.
    CQNPersistenceUnit* client = dynamic_cast<CGVPersistenceUnit*>(
        CGVClassFactory::GetInstance()->CreateZenthraPersistenceUnit(model, library_));
    dropLater_.push_back(client->GetObjectA());
    CGVClassFactory::GetInstance()->SetUpdateCallback(&ReadTiesAndStop);
    CQNPersistenceUnit* result = nullptr;
    QNOScriptConfiguration options;
    // The double is called at the review step, so the review is asked for whatever the script
    // contains.
    options.m_nReviewDisplayMode = QNOScriptConfiguration::kAlwaysShow;
    const TVRRC rc = repo_->Update(base, client, 1, 0, nullptr, result, 0, &options);
    repo_->EndBulkCopy();
    return rc;
  }

  // Both lists grow with each review. A test that saves more than once clears them in between.
  std::set<std::string> ties;
  std::vector<std::string> records;
  std::map<int, std::string> labels;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  CGVRepository* repo_ = nullptr;
  CQNLibrary* library_ = nullptr;
  std::vector<CQNObject*> dropLater_;
};

// Covers an ordinary link with boxes at both ends, whose create belongs under the version of its
// own diagram and not under that of a parent diagram.
TEST_F(UpdateScriptTiesTest, AMovedBoxAndANewLinkWaitForTheirDiagramsVersion) {
  Labelled(model, "model");
  GVObject* arrow = Labelled(Make(kArrow, model), "arrow");
  ProcessTest::Diagram d = MakeDiagram();
  Labelled(d.diagram, "diagram");
  for (MBBaseObject* border : {d.top, d.bottom, d.left, d.right}) Labelled(border, "border");
  // The version is stored as 1 so that setting it to 2 later is a change and gives the "diagram
  // 1061" update that the ties need as their parent.
  d.diagram->PostCreateSetInteger(ZQProperty::kVersion, 1);
  MBBox* moved = Labelled(Box(d.diagram, RECT{0, 0, 100, 50}), "moved");
  MBBox* kept = Labelled(Box(d.diagram, RECT{300, 0, 400, 50}), "kept");
  MBBaseObject* scope = Labelled(Scope(d.diagram, arrow), "scope");
  Labelled(Link(scope, moved, kept, {100, 25, 300, 25, 0, 2}), "link");
  const DWORD id = FirstSave();
  ASSERT_NE(id, 0u);

  // A new version of the diagram with the box moved and a new box linked.
  d.diagram->PostCreateSetInteger(ZQProperty::kVersion, 2);
  moved->PostCreateSetRect(ZQProperty::kBoxCoordinates, RECT{0, 100, 100, 150});
  MBBox* added = Labelled(Box(d.diagram, RECT{600, 0, 700, 50}), "added");
  MBBaseObject* newScope = Labelled(Scope(d.diagram, arrow), "new scope");
  // The link leaves the new box at its left edge, x 600, and reaches the kept box at its right
  // edge, x 400, both at half height, y 25.
  Labelled(Link(newScope, added, kept, {600, 25, 400, 25, 0, 2}), "new link");
  EXPECT_NE(ReviewedSave(id), 0) << "the double stops the script";
  ASSERT_EQ(g_reviews, 1);
  // Each tie reads child first. Had the diagram kept version 1, there would be no parent update
  // for any of these four.
  for (const char* tie : {"moved 1102 < diagram 1061", "added create < diagram 1061",
                          "new link create < diagram 1061", "new scope create < diagram 1061"}) {
    EXPECT_EQ(ties.count(tie), 1u) << tie << " in " << ::testing::PrintToString(ties);
  }
}

// The bridge's hint ahead of the pairing and the comparison reads only:
// the same save gives the same records in the same order, with the same
// ties, whether the hint is in force or not.
TEST_F(UpdateScriptTiesTest, TheScriptIsTheSameWithAndWithoutTheHintAheadOfTheComparison) {
  Labelled(model, "model");
  GVObject* arrow = Labelled(Make(kArrow, model), "arrow");
  ProcessTest::Diagram d = MakeDiagram();
  Labelled(d.diagram, "diagram");
  for (MBBaseObject* border : {d.top, d.bottom, d.left, d.right}) Labelled(border, "border");
  d.diagram->PostCreateSetInteger(ZQProperty::kVersion, 1);
  std::vector<MBBox*> boxes;
  // Boxes are 100 wide and start every 150, so box 1 covers 150 to 250 and a gap of 50 is left for
  // each link.
  for (int i = 0; i < 24; ++i)
    boxes.push_back(Labelled(Box(d.diagram, RECT{i * 150, 0, i * 150 + 100, 50}),
                             ("box " + std::to_string(i)).c_str()));
  // Links pair 0 with 1, 2 with 3, up to 22 with 23, which makes twelve links and leaves no box
  // without one.
  for (int i = 0; i + 1 < 24; i += 2) {
    MBBaseObject* scope = Labelled(Scope(d.diagram, arrow), "scope");
    Labelled(Link(scope, boxes[static_cast<std::size_t>(i)], boxes[static_cast<std::size_t>(i + 1)],
                  {i * 150 + 100, 25, i * 150 + 150, 25, 0, 2}),
             "link");
  }
  const DWORD id = FirstSave();
  ASSERT_NE(id, 0u);
  d.diagram->PostCreateSetInteger(ZQProperty::kVersion, 2);
  // Boxes 3 and 17 are sink ends of their links and box 10 is a source end, so both sides of a
  // link see a move.
  for (int i : {3, 10, 17})
    boxes[static_cast<std::size_t>(i)]->PostCreateSetRect(ZQProperty::kBoxCoordinates,
                                                          RECT{i * 150, 200, i * 150 + 100, 250});
  MBBox* added = Labelled(Box(d.diagram, RECT{0, 400, 100, 450}), "added");
  // Ends at the left edge of box 5: 5 * 150 gives x 750, and y 25 is half its height.
  Labelled(Link(Labelled(Scope(d.diagram, arrow), "new scope"), added, boxes[5],
                {100, 425, 750, 25, 0, 2}),
           "new link");

  // Setting the hint returns the one that was in force, which is kept so that it can be put back
  // for the second review.
  const pm::repomodels::PairPrefetch hint = pm::repomodels::SetPairPrefetch(nullptr);
  EXPECT_NE(hint, nullptr) << "the bridge gives its hint";
  EXPECT_NE(ReviewedSave(id), 0);
  const std::vector<std::string> withoutRecords = records;
  const std::set<std::string> withoutTies = ties;
  // Puts the bridge's hint back before the second review, which also leaves it in force for later
  // tests.
  pm::repomodels::SetPairPrefetch(hint);
  records.clear();
  ties.clear();
  EXPECT_NE(ReviewedSave(id), 0);
  ASSERT_EQ(g_reviews, 2);
  // Two empty lists would be equal too, so the first review has to show at least five records.
  ASSERT_GE(withoutRecords.size(), 5u) << ::testing::PrintToString(withoutRecords);
  EXPECT_EQ(records, withoutRecords);
  EXPECT_EQ(ties, withoutTies);
}

// The records of one save in their order, for each kind of change the
// user makes between two saves (each undone before the next but the
// last): the builder's pairing and comparison must neither lose a record
// nor add, reorder or repeat one.
TEST_F(UpdateScriptTiesTest, EachKindOfChangeGivesItsRecordsInTheirOrder) {
  // The records the semantics make, without the pages' revisions a save
  // raises (those have their own tests).
  pm::repomodels::SetPageRevisions({});
  // Labels are given to everything the expected lists may name, since an object without one would
  // appear as "?".
  Labelled(model, "model");
  GVObject* in = Labelled(Named(kArrow, model, "In"), "in");
  GVObject* out = Labelled(Named(kArrow, model, "Out"), "out");
  MBBaseObject* first = Labelled(Named(kActivity, model, "First"), "first");
  MBBaseObject* second = Labelled(Named(kActivity, model, "Second"), "second");
  MBBaseObject* third = Labelled(Named(kActivity, model, "Third"), "third");
  ProcessTest::Diagram d = MakeDiagram();
  Labelled(d.diagram, "diagram");
  for (MBBaseObject* border : {d.top, d.bottom, d.left, d.right}) Labelled(border, "border");
  d.diagram->PostCreateSetInteger(ZQProperty::kVersion, 1);
  std::vector<MBBox*> boxes;
  for (MBBaseObject* activity : {first, second, third}) {
    // The number of boxes made so far gives the position: 0, 200 and 400 for the three activities.
    const LONG x = static_cast<LONG>(boxes.size()) * 200;
    MBBox* box = Labelled(Box(d.diagram, RECT{x, 0, x + 100, 50}),
                          ("box " + std::to_string(boxes.size())).c_str());
    box->PostCreateSetRef(ZQProperty::kActivityRef, activity);
    boxes.push_back(box);
  }
  Labelled(Link(Labelled(Scope(d.diagram, in), "in scope"), boxes[0], boxes[1],
                {100, 25, 200, 25, 0, 2}),
           "in link");
  Labelled(Link(Labelled(Scope(d.diagram, out), "out scope"), boxes[1], boxes[2],
                {300, 25, 400, 25, 0, 2}),
           "out link");
  const DWORD id = FirstSave();
  ASSERT_NE(id, 0u);

  // The change and its undo work on the model in memory only. No undo is needed in the database,
  // as the double keeps each script from running.
  struct Case {
    const char* change;
    std::function<void()> make;
    std::function<void()> undo;
    std::vector<std::string> records;
  };
  // "model 147" appears twice even when nothing changed, so it is the base that every other list
  // builds on. A move made with a new version adds "diagram 1061" before "box 1 1102", whereas the
  // changed reference leaves the version alone and adds only "box 2 788".
  const std::vector<Case> cases = {
      {"nothing changed", [] {}, [] {}, {"model 147", "model 147"}},
      {"a moved box",
       [&] {
         d.diagram->PostCreateSetInteger(ZQProperty::kVersion, 2);
         boxes[1]->PostCreateSetRect(ZQProperty::kBoxCoordinates, RECT{200, 100, 300, 150});
       },
       [&] {
         d.diagram->PostCreateSetInteger(ZQProperty::kVersion, 1);
         boxes[1]->PostCreateSetRect(ZQProperty::kBoxCoordinates, RECT{200, 0, 300, 50});
       },
       {"model 147", "model 147", "diagram 1061", "box 1 1102"}},
      {"a renamed activity",
       [&] { second->PostCreateSetString(ZQProperty::kName, "Renamed"); },
       [&] { second->PostCreateSetString(ZQProperty::kName, "Second"); },
       {"model 147", "second 147", "model 147", "second 147"}},
      {"a changed reference",
       [&] { boxes[2]->PostCreateSetRef(ZQProperty::kActivityRef, first); },
       [&] { boxes[2]->PostCreateSetRef(ZQProperty::kActivityRef, third); },
       {"model 147", "model 147", "box 2 788"}},
      {"a deleted and a created object",
       [&] {
         // An expunged activity cannot be set back like a property, so this case stands last and
         // its undo is empty.
         third->Expunge();
         Labelled(Named(kActivity, model, "Fourth"), "fourth");
       },
       [] {},
       // The box of the activity and the arrow's link at it go with it.
       {"third delete", "box 2 delete", "out link delete", "fourth create", "model 147",
        "model 147"}},
  };
  for (const Case& c : cases) {
    records.clear();
    ties.clear();
    c.make();
    // The return value is not needed here: if no script reached the double, the record list would
    // be empty and the comparison below would fail.
    ReviewedSave(id);
    EXPECT_EQ(records, c.records) << c.change << ": " << ::testing::PrintToString(records);
    c.undo();
  }
}

}  // namespace
}  // namespace xvtest
