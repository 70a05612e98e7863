// Persistence units of the test client: plug-in objects and their walk, the
// reference resolver, the object and physical-property row callbacks on
// result tables built by hand, binding, first save and retrieval on doubles
// of the server calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/errlog.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/handle_table.h"
#include "repository/repocore/message.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/tests/server_operation_scope.h"
#include "repository/repomodels/object_open.h"
#include "repository/repomodels/persistence_unit_map.h"
#include "repository/repomodels/tests/unit_client.h"

namespace {

using unit_client::ClientFactory;
using unit_client::ClientObject;
using unit_client::ClientUnit;
using unit_client::kFolderClass;
using unit_client::kItemClass;

// Opens the two metadata tables of the base to the fixture, which fills one by hand. Id 70 alone
// counts as user-defined, whatever the metadata row for 70 says.
class CatalogueRepository : public repocore_test::TestRepository {
 public:
  HRTM& Classes() { return m_hClassRTM; }
  HRTM& Properties() { return m_hProperties; }
  bool IsUDP(unsigned short id) const override { return id == 70; }
};

// A table of columns "name" (text) or "#name" (number); a cell "NULL" is
// null.
HRTM MakeTable(const std::vector<std::string>& columns,
               const std::vector<std::vector<std::string>>& rows) {
  const HRTM t = rtm_create("rows", 0, static_cast<int>(columns.size()));
  // A leading '#' is a type mark and is cut off the name. Any other first character stays:
  // "+StringValue" becomes a text column with the plus in its name.
  for (const std::string& c : columns)
    rtm_col_add(t, c[0] == '#' ? RTM_COL_LONG : RTM_COL_STRING,
                c[0] == '#' ? c.c_str() + 1 : c.c_str());
  // A row may have fewer cells than there are columns, and the rest stay unset. It must not have
  // more, because the cell index also picks the entry in columns.
  for (const auto& values : rows) {
    const HRTMROW row = rtm_row_add(t);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int col = static_cast<int>(i);
      // Tested before the column type, since std::stol would throw on "NULL". An empty cell is not
      // null: in a text column it is stored as "", and in a number column it would throw as well.
      if (values[i] == "NULL") {
        rtm_set_null(t, row, col);
      } else if (columns[i][0] == '#') {
        rtm_row_set(t, row, col, RtmValue::Number(std::stol(values[i])));
      } else {
        rtm_row_set(t, row, col, RtmValue::Text(values[i].c_str()));
      }
    }
  }
  // The table belongs to the caller. Tests that feed one to a callback delete it themselves once
  // the walk is over.
  return t;
}

// Every row of the table through the callback, then the end call.
void Feed(CKWAbstractQueryCallback& callback, HRTM table, OBJECT_OPEN_WORKAREA& area) {
  // A row handle is 64 bits wide, while Filter takes two DWORDs: the low half goes first, then the
  // high half. A handle 0x100000002 would be passed as 2 and 1. A row that answers other than 0
  // fails the test, but the walk goes on.
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row))
    EXPECT_EQ(callback.Filter(static_cast<DWORD>(row), static_cast<DWORD>(row >> 32), &area), 0);
  // Both halves 0 mark the end. No real row can look like this, because the loop above stops at
  // handle 0.
  callback.Filter(0, 0, &area);
}

// A file that cannot be opened reads as an empty string, so a search for expected log text then
// fails in the test instead of throwing here.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Base of all fixtures here: it installs the class factory, a log folder and a current repository
// with hand-made property metadata. Derived fixtures build their objects after this SetUp and
// release them before this TearDown, so both always find the repository in place.
class UnitTest : public repocore_test::RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    CQNObject::SetCurrentClassFactory(&factory);
    // The process id in the name keeps test processes that run at the same time out of each
    // other's logs, and out of each other's remove_all in TearDown.
    logDir =
        (std::filesystem::temp_directory_path() / ("unit_test_logs_" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(logDir);
    pm::platform::SetErrorLogFolder(logDir);
    repo = new CatalogueRepository();
    // One row for each property the tests use. The flag columns give the kind: 60 is text, 61 a
    // number and 62 an object reference. Id 99 is left out on purpose, as a test needs a property
    // without metadata.
    repo->Properties() = MakeTable({"#PropertyId", "#ClientId", "PropertyName", "#IsString",
                                    "#IsNumber", "#IsObject", "#IsList", "#ValueObjectClassId"},
                                   {{"1", "0", "Name", "1", "0", "0", "0", "0"},
                                    {"31", "0", "Physical Name", "1", "0", "0", "0", "0"},
                                    {"50", "0", "Domain Name", "1", "0", "0", "0", "0"},
                                    {"51", "0", "Bitmap Filename", "0", "1", "0", "0", "0"},
                                    {"60", "0", "Note", "1", "0", "0", "0", "0"},
                                    {"61", "0", "Count", "0", "1", "0", "0", "0"},
                                    {"62", "0", "Target", "0", "0", "1", "0", "0"},
                                    {"70", "0", "User Defined", "0", "1", "0", "0", "0"},
                                    {"487", "0", "Empty Allowed", "1", "0", "0", "0", "0"}});
    // Runs once the table is filled, and before the repository becomes the current one.
    repo->BuildLookups();
    CQNObject::SetCurrentRepository(repo);
  }
  // Undoes SetUp from the far end: the repository stops being the current one before it is
  // dropped, and the log is reset before its folder is removed.
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    repo->Drop();
    CQNRepository::ResetStatics();
    pm::platform::ResetErrorLog();
    std::filesystem::remove_all(logDir);
    RepoCoreTest::TearDown();
  }
  std::string Log() { return ReadFile(pm::platform::ErrorLogPath()); }
  static std::string Value(CQNObject* o, unsigned id, int index = 0) {
    auto* handler = dynamic_cast<CQNDefaultPhysPropHandler*>(o);
    const int number = handler->FindPhysicalProp(id);
    if (number < 0) return "<none>";
    CString text;
    handler->GetPhysicalPropString(number, text, index);
    return text;
  }
  // Gives 0 for a property the object does not hold. A property set to an empty value still counts
  // as 1, which is how the tests tell the two apart.
  static int Count(CQNObject* o, unsigned id) {
    auto* handler = dynamic_cast<CQNDefaultPhysPropHandler*>(o);
    const int number = handler->FindPhysicalProp(id);
    return number < 0 ? 0 : static_cast<int>(handler->GetPhysicalPropValueCount(number));
  }
  // An object made with a context is released through DropContents on that context. One made with
  // a null context stays in its maker's hands, and the test drops it itself, even after a resolver
  // has linked it into a tree.
  ClientObject* NewObject(const char* name, CQNObject* context, DWORD id,
                          SHORT classId = kItemClass) {
    return new ClientObject(static_cast<unsigned short>(classId), nullptr, name, context, id);
  }

  ClientFactory factory;
  CatalogueRepository* repo = nullptr;
  std::string logDir;
};

// --- Plug-in objects ---

TEST_F(UnitTest, PluginNameIsCutTo127Characters) {
  // Both the constructor and SetName get 200 characters. The final check sees the second name, cut
  // to 127 'x'.
  ClientObject* o = NewObject(std::string(200, 'n').c_str(), nullptr, 1);
  // The qualified call runs the base version of SetName even if ClientObject overrides it.
  o->CQNBaseObject::SetName(std::string(200, 'x').c_str());
  EXPECT_EQ(std::string(o->GetName()), std::string(127, 'x'));
  o->Drop();
}

// Builds owner -> (first -> child, second) and checks the order of the walk, its restart, and the
// nested iterators it makes on the way, counted through the handle table.
TEST_F(UnitTest, IteratorWalksTheContextTreeInPreOrder) {
  ClientObject* owner = NewObject("owner", nullptr, 1);
  CQNIterator* empty = owner->GetIterator(0, -1);
  EXPECT_EQ(empty->GetFirst(0), nullptr) << "no context chain, nothing yielded";
  // Iterators are given back through DestroyIterator, except for the one at the end of this test,
  // which is deleted on purpose through another of its bases.
  pm::repocore::DestroyIterator(empty);
  // The chain takes new objects at its head: the second is made first.
  ClientObject* second = NewObject("second", owner, 3);
  ClientObject* first = NewObject("first", owner, 2);
  ClientObject* child = NewObject("child", first, 4);
  CQNIterator* it = owner->GetIterator(32, -1);
  std::vector<std::string> names;
  for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext())
    names.push_back(o->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"first", "child", "second"}));
  names.clear();
  // The same iterator is reused after it ran to its end; GetFirst has to forget the old position.
  for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext())
    names.push_back(o->GetName());
  EXPECT_EQ(names.size(), 3u) << "a walk starts afresh";
  // Only an object with a chain gets a walk of its own (an iterator object
  // with a handle); a leaf gets none.
  const std::size_t alone = pm::repocore::Handles().Count();
  // GetFirst already opens the walk of first's chain, before child is asked for. The count is
  // therefore one above the baseline here and returns to it when the walk moves on to second.
  EXPECT_EQ(it->GetFirst(0), first);
  EXPECT_EQ(pm::repocore::Handles().Count(), alone + 1) << "first's own walk";
  EXPECT_EQ(it->GetNext(), child);
  EXPECT_EQ(pm::repocore::Handles().Count(), alone + 1) << "none for the leaf child";
  EXPECT_EQ(it->GetNext(), second);
  EXPECT_EQ(pm::repocore::Handles().Count(), alone) << "first's walk is over; none for second";
  EXPECT_EQ(it->GetNext(), nullptr);
  // Deleted through its physical-property handler part, the iterator goes
  // whole (AddressSanitizer sees a mismatch or leak otherwise).
  CQNDefaultPhysPropHandler* part = dynamic_cast<CQNDefaultPhysPropHandler*>(it);
  ASSERT_NE(part, nullptr);
  it->GetFirst(0);  // with a nested iterator alive
  delete part;
  (void)second;
  (void)child;
  // Releases first, child and second, which were made with a context; owner has none and needs a
  // Drop of its own.
  owner->DropContents(nullptr);
  owner->Drop();
}

// --- Reference resolver ---

TEST_F(UnitTest, ResolverFindsByMasterAndOwnIdAndLinksOnce) {
  // The own ids are 100, 10, 11, 12 and 13. SetRefInfo takes master id, context id and object, so
  // folder is known by 900 as well as by 10, and the item that names 900 as its context must land
  // in it.
  ClientObject* root = NewObject("root", nullptr, 100);
  ClientObject* folder = NewObject("folder", nullptr, 10, kFolderClass);
  ClientObject* item = NewObject("item", nullptr, 11);
  ClientObject* stray = NewObject("stray", nullptr, 12);
  ClientObject* beyond = NewObject("beyond", nullptr, 13);
  CQNRefResolver resolver(root);
  resolver.SetRefInfo(100, 5, root);
  resolver.SetRefInfo(900, 100, folder);   // master id 900
  resolver.SetRefInfo(11, 900, item);      // contained by the folder's master id
  resolver.SetRefInfo(12, 55, stray);      // no such context
  resolver.SetRefInfo(13, 99999, beyond);  // above every id
  // Five calls give six registrations: folder is the one object whose master id (900) differs from
  // its own id (10), and it can be found under both.
  EXPECT_EQ(resolver.GetRegistrationCount(), 6u);
  resolver.ResolveContexts(root);
  CQNObject* found = nullptr;
  EXPECT_EQ(resolver.LookupObject(900, found), 1);
  EXPECT_EQ(found, folder);
  EXPECT_EQ(resolver.LookupObject(10, found), 1);
  EXPECT_EQ(found, folder);
  // A failed lookup also clears the out parameter, which still held folder from the call before.
  EXPECT_EQ(resolver.LookupObject(77, found), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(item->GetContext(), folder);
  EXPECT_EQ(folder->GetContext(), root);
  EXPECT_EQ(stray->GetContext(), root);
  // Joining the root rewrites the parent id as well: stray named 55 and now says 100. The loop
  // below checks the same for the registrations of stray and beyond.
  EXPECT_EQ(stray->GetParentId(), 100u);
  EXPECT_EQ(beyond->GetContext(), root) << "a context above every id joins the root too";
  EXPECT_EQ(root->GetContext(), nullptr) << "the root never joins its own chain";
  for (std::size_t i = 0; i < resolver.GetRegistrationCount(); ++i) {
    const CQNRef& ref = resolver.GetRegistration(i);
    if (ref.m_pObject == stray || ref.m_pObject == beyond) {
      EXPECT_EQ(ref.m_nContextId, 100u);
    }
  }
  // The child lists follow the resolved contexts: item is listed under folder and not under the
  // root. An object without children has no list at all, so callers must expect null.
  auto* children = resolver.GetObjectChildren(root);
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->size(), 3u) << "folder, stray and beyond, each once";
  EXPECT_EQ(resolver.GetObjectChildren(item), nullptr);
  std::vector<CQNObject*> order;
  // The walk gives objects in the order they were registered, and folder once in spite of its two
  // registrations.
  for (CQNObject* o = resolver.GetFirstObject(); o != nullptr; o = resolver.GetNextObject())
    order.push_back(o);
  EXPECT_EQ(order, (std::vector<CQNObject*>{root, folder, item, stray, beyond}));
  // The root lets go of its tree first. The other objects were made without a context, so each
  // still needs the drop that belongs to its maker.
  root->DropContents(nullptr);
  for (CQNObject* o : {static_cast<CQNObject*>(folder), static_cast<CQNObject*>(item),
                       static_cast<CQNObject*>(stray), static_cast<CQNObject*>(beyond)})
    o->Drop();
  root->Drop();
}

// Objects 2 and 3 name each other and 4 names itself. Linked as given, none of them would hang
// below the root, and a walk up the contexts would never end.
TEST_F(UnitTest, ResolverNeverLinksALoopOfContexts) {
  ClientObject* root = NewObject("root", nullptr, 1);
  ClientObject* a = NewObject("a", nullptr, 2);
  ClientObject* b = NewObject("b", nullptr, 3);
  ClientObject* self = NewObject("self", nullptr, 4);
  CQNRefResolver resolver(root);
  resolver.SetRefInfo(1, 0, root);
  resolver.SetRefInfo(2, 3, a);
  resolver.SetRefInfo(3, 2, b);
  resolver.SetRefInfo(4, 4, self);
  resolver.ResolveContexts(root);
  EXPECT_EQ(self->GetContext(), root);
  // One of the two joins the root, the other stays inside it.
  EXPECT_TRUE((a->GetContext() == root && b->GetContext() == a) ||
              (b->GetContext() == root && a->GetContext() == b));
  // Counts through the iterator, so the result also shows that the walk ends: self, plus a and b
  // one inside the other, make 3.
  CQNIterator* it = root->GetIterator(0, -1);
  int reached = 0;
  for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext()) ++reached;
  pm::repocore::DestroyIterator(it);
  EXPECT_EQ(reached, 3) << "every object is in the root's tree";
  root->DropContents(nullptr);
  a->Drop();
  b->Drop();
  self->Drop();
  root->Drop();
}

// Loops longer than the resolver walks step by step, and a deep chain whose
// links must all be kept: each object of the loop but one keeps the object
// it names, the other joins the root, and every object is in the root's tree.
TEST_F(UnitTest, ResolverRefusesLongLoopsAndKeepsDeepChains) {
  // The cases cover the shortest loop, loops of 16 and 17 objects, a long loop with a chain
  // hanging from it, and a chain of 3000 without a loop.
  struct Case {
    int loop;   // objects closing a loop of contexts (0: none)
    int chain;  // objects of a plain chain below the first one
  };
  for (const Case c : {Case{2, 0}, Case{16, 3}, Case{17, 0}, Case{40, 30}, Case{0, 3000}}) {
    SCOPED_TRACE("loop " + std::to_string(c.loop) + " chain " + std::to_string(c.chain));
    ClientObject* root = NewObject("root", nullptr, 1);
    std::vector<ClientObject*> objects;
    CQNRefResolver resolver(root);
    resolver.SetRefInfo(1, 0, root);
    const int total = c.loop + c.chain;
    for (int i = 0; i < total; ++i) {
      // Id 1 is the root, so object i gets id i + 2.
      const DWORD id = static_cast<DWORD>(2 + i);
      objects.push_back(NewObject("o", nullptr, id));
      // The loop: each names the next, the last the first. The chain: each
      // names the one before it, the first the root (or the loop's first).
      DWORD context;
      // With loop 16 and chain 3, ids 2 to 16 each name the next id and 17 names 2. The chain
      // starts with 18 naming 2, then 19 names 18 and 20 names 19. Without a loop, id 2 names the
      // root 1 and 3 names 2.
      if (i < c.loop)
        context = i + 1 < c.loop ? id + 1 : 2;
      else
        context = i == c.loop ? (c.loop > 0 ? 2 : 1) : id - 1;
      resolver.SetRefInfo(id, context, objects.back());
    }
    resolver.ResolveContexts(root);
    int atRoot = 0;
    // Any one object of the loop may be the one moved to the root, so these are counted; the
    // others must keep the object they named, the last one pointing back to objects[0].
    for (int i = 0; i < c.loop; ++i) {
      CQNObject* expected = objects[static_cast<std::size_t>((i + 1) % c.loop)];
      if (objects[static_cast<std::size_t>(i)]->GetContext() == root)
        ++atRoot;
      else
        EXPECT_EQ(objects[static_cast<std::size_t>(i)]->GetContext(), expected) << i;
    }
    EXPECT_EQ(atRoot, c.loop > 0 ? 1 : 0);
    for (int i = c.loop; i < total; ++i) {
      CQNObject* expected =
          i == c.loop ? (c.loop > 0 ? objects[0] : root) : objects[static_cast<std::size_t>(i - 1)];
      // Stops at the first broken link, as one fault in a chain of 3000 would otherwise repeat
      // itself for the objects after it.
      ASSERT_EQ(objects[static_cast<std::size_t>(i)]->GetContext(), expected) << i;
    }
    CQNIterator* it = root->GetIterator(0, -1);
    int reached = 0;
    for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext()) ++reached;
    pm::repocore::DestroyIterator(it);
    // Each object must be reached exactly once: a smaller number means a lost branch, a larger one
    // a double link.
    EXPECT_EQ(reached, total);
    root->DropContents(nullptr);
    for (ClientObject* o : objects) o->Drop();
    root->Drop();
  }
}

// --- The object rows ---

class ObjectRowsTest : public UnitTest {
 protected:
  // Adds a unit "Order model" with id 500 and a resolver that has the unit as its root. The work
  // area points at the same resolver, so what the callback registers is what the tests look up.
  void SetUp() override {
    UnitTest::SetUp();
    CQNFactoryContext made(unit_client::kUnitClass, "Order model", 500);
    unit = static_cast<ClientUnit*>(
        factory.CreatePersistenceUnit(unit_client::kUnitClass, &made, nullptr));
    unit->SetResolver(new CQNRefResolver(unit));
    area.resolver = unit->GetResolver();
  }
  void TearDown() override {
    // The unit goes before the base TearDown, while the repository and the class factory are still
    // in place.
    unit->DropContents(nullptr);
    unit->Drop();
    UnitTest::TearDown();
  }
  ClientUnit* unit = nullptr;
  OBJECT_OPEN_WORKAREA area;
};

// Four rows become two new objects. The row with id 500 is the unit itself and registers the
// existing object, the two rows with id 7 form one run, and id 8 is known by master id 80 and sits
// in 7.
TEST_F(ObjectRowsTest, OneObjectPerRunOfRowsAndNoneForTheUnit) {
  const HRTM t =
      MakeTable({"#ObjectId", "#ClassId", "#MasterId", "#StartVersion", "#ContextId", "OriginId",
                 "#EndVersion"},
                {{"500", "60", "500", "1", "40", "NULL", "NULL"},
                 {"7", "62", "7", "2", "500", "0x0102030405060708090a0b0c0d0e0f1011121314", "NULL"},
                 {"7", "62", "7", "3", "500", "NULL", "NULL"},
                 {"8", "65598", "80", "4", "7", "NULL", "5"}});
  CQNPersistenceUnitObjectCallback callback(unit);
  Feed(callback, t, area);
  CQNRefResolver* r = unit->GetResolver();
  EXPECT_EQ(r->GetObjectCount(), 3u) << "the unit again, then two objects";
  r->ResolveContexts(unit);
  CQNObject* seven = nullptr;
  CQNObject* eight = nullptr;
  ASSERT_EQ(r->LookupObject(7, seven), 1);
  ASSERT_EQ(r->LookupObject(80, eight), 1);
  // The run of id 7 has start versions 2 and 3. Its second row also has a null origin id, so the
  // origin bytes checked next can only come from the first row.
  EXPECT_EQ(seven->GetVersion(), 2u) << "built from the first of its rows";
  EXPECT_EQ(seven->GetOriginIdPtr()[19], 0x14);
  // 65598 is 65536 + 62, so cutting it to 16 bits leaves 62, the class of object 7.
  EXPECT_EQ(eight->GetClass(), 62) << "the low 16 bits of the class id";
  EXPECT_EQ(eight->GetMasterId(), 80u);
  EXPECT_TRUE(eight->IsOriginIdNull());
  EXPECT_EQ(eight->GetContext(), seven);
  EXPECT_EQ(seven->GetContext(), unit);
  rtm_delete(t);
}

// The table lacks StartVersion, OriginId and EndVersion. Feed still expects 0 for both rows and
// makes the end call, yet one message box is allowed in all, so the callback must remember that it
// has already reported.
TEST_F(ObjectRowsTest, AMissingColumnIsReportedOnceAndNothingIsBuilt) {
  const HRTM t = MakeTable({"#ObjectId", "#ClassId", "#MasterId", "#ContextId"},
                           {{"7", "62", "7", "500"}, {"8", "62", "8", "500"}});
  ExpectBoxes(1);
  CQNPersistenceUnitObjectCallback callback(unit);
  Feed(callback, t, area);
  EXPECT_EQ(unit->GetResolver()->GetObjectCount(), 0u);
  EXPECT_EQ(LastLogged(), "Error retrieving objects in persistence unit Order model");
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 42u);
  rtm_delete(t);
}

// --- The physical-property rows ---

class PropertyRowsTest : public UnitTest {
 protected:
  // Three objects: opened is the one being loaded, and other and target sit in its context. other
  // starts without a name on purpose, because a test checks when a property may supply one.
  void SetUp() override {
    UnitTest::SetUp();
    INIT_ERROR_LOG("property rows");
    opened = NewObject("opened", nullptr, 1);
    other = NewObject("", opened, 2);
    target = NewObject("target", opened, 3);
    // The map finds objects by id and does not own them. The work area holds a pointer to this
    // member, so a test that changes the map changes what the callback can resolve.
    objects = {{1, opened}, {2, other}, {3, target}};
    area.object = opened;
    area.objectMap = &objects;
  }
  void TearDown() override {
    opened->DropContents(nullptr);
    opened->Drop();
    UnitTest::TearDown();
  }
  // Runs the rows through a new callback, but with the area of the fixture, which lives on from
  // one call to the next.
  void Run(const std::vector<std::vector<std::string>>& rows) {
    const HRTM t = MakeTable({"#ObjectId", "#PropertyId", "#IntValue", "+StringValue",
                              "#ValueObjectId", "#SequenceNumber"},
                             rows);
    CQNPhysicalPropCallback callback;
    Feed(callback, t, area);
    rtm_delete(t);
  }
  ClientObject* opened = nullptr;
  ClientObject* other = nullptr;
  ClientObject* target = nullptr;
  std::map<DWORD, CQNObject*> objects;
  OBJECT_OPEN_WORKAREA area;
};

// Each row shows one rule for choosing the kind of a value: the filled columns decide first, and
// the property metadata decides where they leave the kind open.
TEST_F(PropertyRowsTest, ValueKindsAndTheirChoice) {
  Run({
      {"2", "60", "NULL", "a", "NULL", "0"},      // text
      {"2", "60", "NULL", "b", "NULL", "1"},      // appended in order
      {"2", "61", "42", "NULL", "NULL", "0"},     // number
      {"2", "62", "NULL", "NULL", "3", "0"},      // reference
      {"3", "60", "5", "both", "NULL", "0"},      // text and number: the text
      {"3", "61", "0", "", "NULL", "0"},          // 0 and "": metadata decides
      {"3", "60", "NULL", "NULL", "NULL", "0"},   // no value: metadata says text: error 2
      {"3", "487", "NULL", "NULL", "NULL", "0"},  // allowed empty
      {"3", "99", "NULL", "NULL", "NULL", "0"},   // no metadata: nothing
      {"3", "70", "9", "NULL", "NULL", "0"},      // user-defined: a text property
  });
  EXPECT_EQ(Count(other, 60), 2);
  EXPECT_EQ(Value(other, 60, 1), "b");
  EXPECT_EQ(Value(other, 61), "42");
  EXPECT_EQ(Count(other, 62), 1);
  EXPECT_EQ(Value(target, 60), "both");
  // The row gave both 0 and "". Property 61 is a number in the metadata, so the 0 is stored and
  // the empty text dropped.
  EXPECT_EQ(Count(target, 61), 1) << "the metadata of a number property";
  EXPECT_EQ(Count(target, 487), 1) << "an empty value";
  EXPECT_EQ(Count(target, 99), 0);
  EXPECT_EQ(Count(target, 70), 1);
  const std::string log = Log();
  EXPECT_NE(log.find("Data Error: Null string property 'Note' (60) for Item with QN id = 3"),
            std::string::npos)
      << log;
  // Property 487 is text and null just like the failing row of 60, but it may be empty: it is
  // stored as an empty value and leaves nothing in the log.
  EXPECT_EQ(log.find("Empty Allowed"), std::string::npos);
}

// Property 31 names an object that has no name yet and leaves a named one alone: other becomes
// "phys", target does not become "not me". Property 1 replaces a name that is already there.
TEST_F(PropertyRowsTest, NamesFromNameBearingProperties) {
  ClientObject* domain = NewObject("", opened, 4, 7);
  domain->className = "007 Domain";
  ClientObject* bitmap = NewObject("", opened, 5, 32);
  bitmap->className = "032 Bitmap";
  // The callback finds objects through the map alone, so the two extra ones have to be added to
  // it. Their release still comes from their context, opened.
  objects[4] = domain;
  objects[5] = bitmap;
  Run({{"2", "31", "NULL", "phys", "NULL", "0"},
       {"3", "31", "NULL", "not me", "NULL", "0"},
       {"3", "1", "NULL", "renamed", "NULL", "0"},
       {"4", "50", "NULL", "Money", "NULL", "0"},
       {"5", "51", "17", "NULL", "NULL", "0"}});
  EXPECT_STREQ(other->GetName(), "phys");
  EXPECT_STREQ(target->GetName(), "renamed");
  EXPECT_STREQ(domain->GetName(), "Money");
  // The bitmap takes its name from a number property, so the value 17 turns into the text "17".
  EXPECT_STREQ(bitmap->GetName(), "17");
}

// An object whose setters refuse every value.
class RefusingObject : public ClientObject {
 public:
  using ClientObject::ClientObject;
  // One override for each kind of value: reference, text and number. All three must refuse, as the
  // callback logs a different error for each.
  TVRRC SetPhysicalProp(unsigned, CQNObject*, int, int, int) override { return 2; }
  TVRRC SetPhysicalProp(unsigned, const char*, int, int) override { return 2; }
  TVRRC SetPhysicalProp(unsigned, DWORD, int, int) override { return 2; }
};

TEST_F(PropertyRowsTest, DataErrorsReachTheLogInTheirFormats) {
  // Hangs in opened like the other objects, so TearDown releases it.
  auto* refusing = new RefusingObject(kItemClass, nullptr, "r", opened, 6);
  objects[6] = refusing;
  // The rows give, in order: error 7 for an object that is not in the map, 3 for a reference to
  // the unknown id 77, 2 for a null text, and then 5, 4 and 6 for the refused text, reference and
  // number of object 6.
  Run({{"9", "60", "NULL", "x", "NULL", "0"},
       {"2", "62", "NULL", "NULL", "77", "0"},
       {"2", "60", "NULL", "NULL", "NULL", "0"},
       {"6", "60", "NULL", "late", "NULL", "0"},
       {"6", "62", "NULL", "NULL", "3", "0"},
       {"6", "61", "6", "NULL", "NULL", "0"}});
  const std::string log = Log();
  // The texts are compared letter for letter, so any change of wording in the log must be made
  // here too. A missing text is reported together with the whole log, and the rest are still
  // checked.
  for (const char* expected :
       {"error 7, category 2: Data Error: Attempt to load Property 'Note' (60) for invalid object "
        "(9)",
        "error 3, category 2: Data Error: Reference property 'Target' (62) for Item with QN id = 2 "
        "is invalid. "
        "Referenced object with QN id = 77 does not belong to a model",
        "error 2, category 2: Data Error: Null string property 'Note' (60) for Item with QN id = 2",
        "error 5, category 2: Data Error: Coudn't set string property 'Note' (60) for Item with QN "
        "id = 6. Property "
        "Value is 'late'",
        "error 4, category 2: Data Error: Coudn't set reference property 'Target' (62) for Item "
        "with QN id = 6. "
        "Property Value is 3",
        "error 6, category 2: Data Error: Coudn't set integer property 'Count' (61) for Object "
        "(6). Property Value is "
        "'6'"})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
}

// With an empty map, the row of id 1 still lands because the work area holds that object itself,
// while the row of id 2 finds nobody and its value is dropped.
TEST_F(PropertyRowsTest, RowsOfTheOpenedObjectNeedNoLookupOthersAreResolvedOncePerRun) {
  objects.clear();  // nothing can be resolved: only the opened object's rows land
  Run({{"1", "60", "NULL", "own", "NULL", "0"}, {"2", "60", "NULL", "lost", "NULL", "0"}});
  EXPECT_EQ(Value(opened, 60), "own");
  EXPECT_EQ(Count(other, 60), 0);
  objects = {{2, other}};
  const HRTM t =
      MakeTable({"#ObjectId", "#PropertyId", "#IntValue", "+StringValue", "#ValueObjectId",
                 "#SequenceNumber"},
                {{"2", "60", "NULL", "a", "NULL", "0"}, {"2", "60", "NULL", "b", "NULL", "1"}});
  // A fresh area carries nothing over from the run above, where id 2 could not be resolved.
  area = OBJECT_OPEN_WORKAREA{};
  area.object = opened;
  area.objectMap = &objects;
  CQNPhysicalPropCallback callback;
  // The rows are passed by hand and not through Feed, as the map has to be emptied between the
  // first and the second.
  const HRTMROW first = rtm_nth_row(t, 0);
  const HRTMROW second = rtm_nth_row(t, 1);
  callback.Filter(static_cast<DWORD>(first), static_cast<DWORD>(first >> 32), &area);
  objects.clear();  // the run goes on with the object found for its first row
  callback.Filter(static_cast<DWORD>(second), static_cast<DWORD>(second >> 32), &area);
  rtm_delete(t);
  // Both values arrived although id 2 was no longer in the map for the second row. A lookup for
  // each row would have stored one.
  EXPECT_EQ(Count(other, 60), 2);
}

// Two rows and the end call may raise a single box. The message names the opened object by class
// and name, since no property could be read.
TEST_F(PropertyRowsTest, AMissingColumnShowsTheMissingColumnsOnce) {
  const HRTM t = MakeTable({"#ObjectId", "#PropertyId"}, {{"1", "60"}, {"1", "61"}});
  ExpectBoxes(1);
  CQNPhysicalPropCallback callback;
  Feed(callback, t, area);
  rtm_delete(t);
  EXPECT_EQ(LastLogged(), "Error retrieving physical properties in Item 'opened'");
}

// --- Binding, destruction, first save ---

class Callback : public CQNAbstractAppCallback {
 public:
  // The list belongs to the test and is shared by several callbacks, so that it shows the order of
  // calls between them. It must outlive every callback that writes to it.
  explicit Callback(std::vector<std::string>* steps, std::string name)
      : steps_(steps), name_(std::move(name)) {}
  void Connect(CQNPersistenceUnit*) override { steps_->push_back("connect " + name_); }
  void Disconnect(CQNPersistenceUnit*) override { steps_->push_back("disconnect " + name_); }
  void Clear(CQNPersistenceUnit*) override { steps_->push_back("clear " + name_); }
  void Display(CQNPersistenceUnit*) override { steps_->push_back("display " + name_); }

 private:
  std::vector<std::string>* steps_;
  std::string name_;
};

// Follows one unit through binding two applications in turn, an entry in the unit map, and its
// destruction.
TEST_F(UnitTest, BindingDestructionAndTheUnitMap) {
  std::vector<std::string> steps;
  Callback a(&steps, "a");
  Callback b(&steps, "b");
  CQNFactoryContext made(unit_client::kUnitClass, "m", 1);
  auto* unit = static_cast<ClientUnit*>(factory.CreatePersistenceUnit(0, &made, nullptr));
  unit->BindApplication(&a);
  unit->BindApplication(&b);
  unit->Display();
  // A unit serves one application at a time: binding b first disconnects a, and Display then
  // reaches b alone. Neither the display nor a clear shows up for a.
  EXPECT_EQ(steps,
            (std::vector<std::string>{"connect a", "disconnect a", "connect b", "display b"}));
  EXPECT_EQ(a.GetPersistenceUnit(), nullptr);
  EXPECT_EQ(b.GetPersistenceUnit(), unit);
  PersistenceUnitMap()->SetAt(&made, unit);
  // The resolver's objects go with the unit, the model object stays.
  QNClassNames::ResetIds();
  unit->SetResolver(new CQNRefResolver(unit));
  ClientObject* loose = NewObject("loose", nullptr, 2);
  const SHORT modelClass = QNClassNames::_ModelId();
  ClientObject* model = NewObject("model", nullptr, 3, modelClass);
  // Taken while the object lives. After the unit is dropped the pointer may dangle, and the handle
  // can still be asked about.
  const DWORD looseHandle = loose->GetHandle();
  unit->GetResolver()->SetRefInfo(2, 1, loose);
  unit->GetResolver()->SetRefInfo(3, 1, model);
  // Emptied so that the check below sees only the calls made while the unit is destroyed.
  steps.clear();
  unit->Drop();
  EXPECT_FALSE(CQNObject::IsValidObject(looseHandle));
  EXPECT_TRUE(CQNObject::IsValidObject(model));
  EXPECT_EQ(steps, (std::vector<std::string>{"disconnect b"}));
  // The unit takes its own entry out of the map; one left behind would point at freed memory.
  EXPECT_EQ(PersistenceUnitMap()->Lookup(&made), nullptr);
  // The unit left the model object alive, so the test has to drop it. loose is already gone and
  // must not be dropped again.
  model->Drop();
}

// What DestroyUnattachedObjects frees leaves the unit's resolver with it:
// the resolver's walk and child lists (which the unit's release walks later)
// name only objects that live, and every object that stays is still listed.
TEST_F(UnitTest, ObjectsFreedAsUnattachedLeaveTheResolver) {
  CQNFactoryContext made(unit_client::kUnitClass, "m", 1);
  auto* unit = static_cast<ClientUnit*>(factory.CreatePersistenceUnit(0, &made, nullptr));
  // The number after the name is the index of the parent entry, -1 for none, and the last field
  // marks an attached object. "in gone" sits in entry 1 and "in kept" in entry 0, so just entries
  // 0 and 3 should survive.
  unit->model = {{kFolderClass, "kept", -1, {}, {}, {}, true},
                 {kFolderClass, "gone", -1, {}, {}, {}},
                 {kItemClass, "in gone", 1, {}, {}, {}},
                 {kItemClass, "in kept", 0, {}, {}, {}, true},
                 {kItemClass, "unattached in kept", 0, {}, {}, {}}};
  ASSERT_EQ(unit->RetrieveFromClient(), 1);
  CQNRefResolver* resolver = unit->GetResolver();
  resolver->ResolveContexts(unit);
  std::vector<CQNObject*> before;
  std::vector<DWORD> handles;
  // Pointers and handles are noted side by side before anything is freed, so that afterwards a
  // handle decides whether its pointer may still be used.
  for (CQNObject* o = resolver->GetFirstObject(); o != nullptr; o = resolver->GetNextObject()) {
    before.push_back(o);
    handles.push_back(o->GetHandle());
  }
  ASSERT_EQ(before.size(), 5u);
  unit->DestroyUnattachedObjects();
  std::vector<CQNObject*> live;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (CQNObject::IsValidObject(handles[i])) live.push_back(before[i]);
  ASSERT_EQ(live.size(), 2u) << "the attached folder and item stay, the rest is freed";
  std::vector<CQNObject*> listed;
  for (CQNObject* o = resolver->GetFirstObject(); o != nullptr; o = resolver->GetNextObject())
    listed.push_back(o);
  // Compares order as well as content: the survivors keep the places they had in the walk before.
  EXPECT_EQ(listed, live);
  std::vector<CQNObject*> children;
  // Collects the child lists of the unit and of both survivors. The unit gives the folder, the
  // folder gives the item, and the item adds nothing, which makes the same sequence as live.
  for (CQNObject* context : {static_cast<CQNObject*>(unit), live[0], live[1]})
    if (std::vector<CQNObject*>* of = resolver->GetObjectChildren(context))
      children.insert(children.end(), of->begin(), of->end());
  EXPECT_EQ(children, live) << "the unit holds the folder, the folder the item";
  unit->DropContents(nullptr);
  unit->Drop();
}

// A save's unit released after the save: an object it made that the kept
// unit's tree took over (its context now in that tree) is the kept unit's;
// the release leaves its use, so closing the kept model frees it once. An
// object in the released unit's own tree, or in none, goes with it.
TEST_F(UnitTest, AReleasedUnitLeavesTheObjectsAnotherUnitsTreeTookOver) {
  // Two trees: model holds mine, and kept holds taken, while loose is in neither. All but kept are
  // registered with the unit's resolver. The contexts are never resolved here, so they stay as
  // given to NewObject, whatever context id the registration names.
  QNClassNames::ResetIds();
  const SHORT modelClass = QNClassNames::_ModelId();
  CQNFactoryContext made(unit_client::kUnitClass, "m", 1);
  auto* unit = static_cast<ClientUnit*>(factory.CreatePersistenceUnit(0, &made, nullptr));
  unit->SetResolver(new CQNRefResolver(unit));
  ClientObject* model = NewObject("model", nullptr, 3, modelClass);
  ClientObject* mine = NewObject("mine", model, 4);
  ClientObject* loose = NewObject("loose", nullptr, 5);
  // The kept unit's model, and the object its tree took over.
  ClientObject* kept = NewObject("kept model", nullptr, 30, modelClass);
  ClientObject* taken = NewObject("taken", kept, 6);
  for (auto [id, object] :
       {std::pair<DWORD, ClientObject*>{3, model}, {4, mine}, {5, loose}, {6, taken}})
    unit->GetResolver()->SetRefInfo(id, 1, object);
  const DWORD mineHandle = mine->GetHandle(), looseHandle = loose->GetHandle();
  // Counted after the registration, so the later comparison shows that releasing the unit takes no
  // use away from an object that now belongs to the other tree.
  const unsigned uses = taken->GetUseCount();
  unit->Drop();
  EXPECT_FALSE(CQNObject::IsValidObject(looseHandle)) << "in no tree: the unit's";
  // Stops the test on failure, because the next checks read the object through its pointer.
  ASSERT_TRUE(CQNObject::IsValidObject(taken)) << "in the kept unit's tree: that unit's";
  EXPECT_EQ(taken->GetUseCount(), uses);
  EXPECT_EQ(taken->GetContext(), kept);
  EXPECT_TRUE(CQNObject::IsValidObject(model)) << "the model object stays";
  kept->DropContents(nullptr);
  kept->Drop();
  // The test accepts mine either gone with the unit or still in the model's tree. The handle tells
  // which, and a surviving one is released through the model.
  if (CQNObject::IsValidObject(mineHandle)) model->DropContents(nullptr);
  model->Drop();
}

// A unit save that stores nothing: it counts what the iterator yields and
// answers the code it is given.
class CountingSave final : public pm::repomodels::UnitSaveHost {
 public:
  // Walks the whole iterator before answering, even when the answer is an error code, so the count
  // does not depend on it.
  TVRRC populate(CQNIterator* it) override {
    for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext()) ++yielded;
    return answer;
  }
  TVRRC answer = 0;
  int yielded = 0;
};

// The fixture is its own server: it installs itself as the host of the server calls and notes them
// in order, so tests can compare the exact sequence a save or retrieval makes.
class SaveTest : public UnitTest, public pm::repocore::BuiltServerOperations {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    pm::repocore::SetServerOperationHost(this);
    // The hook is set to a lambda without captures, so the texts go to a static list. That list
    // outlives each test and is emptied here for the next one.
    CQNObject::m_DisplayStatus = [](const char* text) { statuses().push_back(text); };
    statuses().clear();
    library = NewObject("Lib", nullptr, 40, unit_client::kLibraryClass);
    CQNFactoryContext made(unit_client::kUnitClass, "Order model", 500);
    // The library is the context of the unit. That ties their release together: TearDown never
    // drops the unit itself, and DropContents on the library does it.
    unit = static_cast<ClientUnit*>(factory.CreatePersistenceUnit(0, &made, library));
    // A folder without a parent and an item inside it (index 0). Retrieving them now gives the
    // resolver the two objects that the saves later count.
    unit->model = {{kFolderClass, "f", -1, {}, {}, {}}, {kItemClass, "i", 0, {}, {}, {}}};
    unit->RetrieveFromClient();
    repo->StartBulkCopy(0);
  }
  // Notes every open and procedure; an open answers `openAnswer` unless it is 0.
  TVRRC open(CQNObject* o, WORD flags) override {
    // Noted before the answer is chosen, so a refused open appears in the list too. With
    // openAnswer at 0 the object marks itself open with the flags it was given.
    calls.push_back("open " + std::to_string(flags));
    return openAnswer != 0 ? openAnswer : o->MarkOpen(flags);
  }
  TVRRC call(const char* name, int*, std::vector<pm::repocore::ServerCallParam>&) override {
    // Answers success and writes nothing to the parameters, so outputs keep what the caller put in
    // them.
    calls.push_back(name);
    return TVRRC{0};
  }
  void TearDown() override {
    // The host points at a member of this fixture and has to be taken out before the fixture goes
    // away.
    pm::repomodels::SetUnitSaveHost(nullptr);
    repo->EndBulkCopy();
    // Tests may leave the unit open, so it is marked closed before it and the library are
    // released.
    unit->MarkClosed();
    unit->DropContents(nullptr);
    library->DropContents(nullptr);
    library->Drop();
    UnitTest::TearDown();
  }
  static std::vector<std::string>& statuses() {
    static std::vector<std::string> s;
    return s;
  }
  std::vector<std::string> calls;
  TVRRC openAnswer = 0;
  CountingSave save;  // handed over by the tests that store nothing
  ClientObject* library = nullptr;
  ClientUnit* unit = nullptr;
};

// Each code brings its own text, and the message number repeats the code. 39 leaves bulk copy
// switched on; 40 and 19 switch it off.
TEST_F(SaveTest, FailedPopulationsByCode) {
  struct Case {
    TVRRC code;
    bool bulkCopyStays;
    const char* text;
  } cases[] = {
      {39, true,
       "The objects of Order model could not be stored: the server refused a bulk copy or one of "
       "its columns"},
      {40, false, "The objects of Order model could not all be stored in the repository"},
      {19, false, "Bulk copy: a row could not be sent to the server"},
  };
  pm::repomodels::SetUnitSaveHost(&save);
  for (const Case& c : cases) {
    // Every round starts from the same state, since the round before may have ended bulk copy and
    // may have left the unit open.
    repo->StartBulkCopy(0);
    unit->MarkClosed();
    save.answer = c.code;
    ExpectBoxes(1);
    EXPECT_EQ(unit->InitialSave(), c.code);
    EXPECT_EQ(repo->IsBulkCopy(), c.bulkCopyStays) << c.code;
    EXPECT_EQ(LastLogged(), c.text);
    EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), static_cast<DWORD>(c.code));
    // After a failed save the unit is not left open.
    EXPECT_EQ(unit->AccessMode(), 0);
  }
}

TEST_F(SaveTest, SuccessReportsTheObjectsAndSetsAccessMode6) {
  pm::repomodels::SetUnitSaveHost(&save);
  EXPECT_EQ(unit->InitialSave(), 0);
  // The folder and the item. The unit being saved is not among the objects its iterator yields.
  EXPECT_EQ(save.yielded, 2);
  // The complete list of server calls, which also shows that SetUp made none.
  EXPECT_EQ(calls, (std::vector<std::string>{"open 6", "qn_Object_GetVersion"}));
  EXPECT_EQ(unit->AccessMode(), 6);
  ASSERT_FALSE(statuses().empty());
  // The row count is 0 because the counting host stores nothing; the 2 objects are those of the
  // unit's model.
  EXPECT_NE(std::find(statuses().begin(), statuses().end(),
                      "Quillon Process Model Order model saved into Quillon Library Lib. Objects: "
                      "2. Rows: 0"),
            statuses().end());
  openAnswer = 19;
  // The first save left the unit in access mode 6. Marked closed, it has to ask the server to open
  // it again and meets the refusal.
  unit->MarkClosed();
  EXPECT_EQ(unit->InitialSave(), 19) << "a failed open returns at once";
}

// No save host is set here, so Create goes as far as starting the bulk copy, which needs a
// connection. What matters is what happens before that: how many ids are asked for and how they
// are handed out.
TEST_F(SaveTest, CreateAsksForTheIdsThenFailsWithoutABulkCopy) {
  // The fixture's opens; ids from 700 and every permission granted.
  struct IdServer : pm::repocore::BuiltServerOperations {
    IdServer(pm::repocore::ServerOperationHost& fixture, std::vector<std::string>& calls)
        : fixture(fixture), calls(calls) {}
    TVRRC open(CQNObject* o, WORD flags) override { return fixture.open(o, flags); }
    TVRRC call(const char* name, int*, std::vector<pm::repocore::ServerCallParam>& p) override {
      calls.push_back(name);
      // Parameter 0 brings the number of ids wanted, and parameter 1 takes the first id of the
      // block. The count is noted for the checks below.
      if (std::string(name) == "qn_Object_GetId") {
        counts.push_back(*static_cast<LONG*>(p[0].address));
        *static_cast<LONG*>(p[1].address) = 700;
      }
      // The last parameter takes the verdict. Left unwritten, it would keep whatever the caller
      // had stored there.
      if (std::string(name) == "qn_Permission_Check") *static_cast<LONG*>(p.back().address) = 1;
      return TVRRC{0};
    }
    pm::repocore::ServerOperationHost& fixture;
    std::vector<std::string>& calls;
    std::vector<LONG> counts;
  } server(*this, calls);
  repocore_test::ServerOperationScope serving(server);
  std::vector<LONG>& counts = server.counts;
  EXPECT_EQ(unit->Create(), 39) << "no connection: the bulk copy cannot start";
  // One request for both objects, not one for each. It is also the very first call, ahead of any
  // open.
  ASSERT_EQ(counts, (std::vector<LONG>{2}));
  EXPECT_EQ(calls.front(), "qn_Object_GetId");
  CQNRefResolver* r = unit->GetResolver();
  // The block starting at 700 is handed out in the order of registration: the folder gets 700 and
  // the item 701.
  EXPECT_EQ(r->GetFirstObject()->GetId(), 700u);
  EXPECT_EQ(r->GetNextObject()->GetId(), 701u);
  unit->SetResolver(new CQNRefResolver(unit));
  EXPECT_EQ(unit->Create(), 39);
  EXPECT_EQ(counts.back(), 0) << "an empty resolver asks for 0 ids";
}

// 0x20 is 32 in the recorded open. This flag alone opens the unit and stops: no procedure is
// called and neither load hook runs.
TEST_F(SaveTest, RetrievalWithFlag0x20Only_OpensAndReadsNothing) {
  calls.clear();
  EXPECT_EQ(unit->RetrieveFromServer(0x20, 0, nullptr), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"open 32"}));
  EXPECT_EQ(unit->postObjectLoads + unit->postRetrieves, 0);
  // SetUp had registered two objects, so a count of 0 shows that the old resolver was replaced
  // even though nothing was read.
  EXPECT_EQ(unit->GetResolver()->GetObjectCount(), 0u) << "a fresh resolver";
  const std::string path = pm::platform::ErrorLogPath();
  // The retrieval also starts an error log headed with the library and unit names, here Lib and
  // Order model.
  EXPECT_NE(ReadFile(path).find("Error Log for \\\\Lib\\Order model"), std::string::npos)
      << ReadFile(path);
}

}  // namespace
