// The report designer bridge driven through its exports with host callbacks
// of the test's own: the callback table, categories and objects, ids and
// their storage, property wrappers over a host tree, and record sets over
// result sets. Leaks and double frees show under the sanitizers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_frame.h"
#include "reports/rptbridge/bridge.h"
#include "uiresources/uiresources.h"

namespace {

using pm::rptbridge::CJXRArdelModelObjectProperty;

// Read by position through DispString, so the order counts: entry 4 becomes the name of category
// 1, entry 5 that of category 2, and entry 3 the name of the picture object.
const char* g_strings[6] = {"Type",    "Current", "Specify at Run Time",
                            "Picture", "Ardel",   "Graphical"};
// A host that answers the table but has no text in it. The bridge has to turn each null entry it
// reads into an empty name and ask again later.
const char* g_emptyStrings[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// Counts fetches of the string table, from either host function, so that a test can tell a held
// table from one fetched again.
int g_dispCalls = 0;
const char** HostStrings() {
  ++g_dispCalls;
  return g_strings;
}
const char** EmptyStrings() {
  ++g_dispCalls;
  return g_emptyStrings;
}

char g_model[] = "Model";
char g_junction[] = "Junction";
// Each row is name, type id, icon resource id. The bridge lists the rows in this order, so 62
// comes before 59 although it is the larger id.
SReportObjectType g_types[2] = {{g_model, 62, 23061}, {g_junction, 59, 23060}};
SReportObjectType* HostTypes(int* count) {
  *count = 2;
  // The table is static and the caller gets a plain pointer to it, so it is not the bridge's to
  // free.
  return g_types;
}
int HostIcon(int type) {
  for (const auto& row : g_types) {
    if (row.type == type) return row.icon;
  }
  // Zero stands for no icon. GetIcon must turn it into a null handle, as the tests check with type
  // 77.
  return 0;
}

int g_locateCalls = 0;
int HostLocate(const CString* name, int type, int oldId) {
  ++g_locateCalls;
  // A match answers an id other than the stored one, so a test can see that the new id was taken:
  // 20001 becomes 20004. Any other name or type gives -1.
  return *name == "Owner" && type == 3 ? oldId + 3 : -1;
}

// A host tree: root 51 with a sort group, a leaf and a group of two leaves.
CArdelTree* g_lastTree = nullptr;
// Builds a new tree on every call and gives it away: the bridge's top property owns and frees it.
// An object other than 51 gets null, which NoHostTreeGivesARootAlone relies on.
CArdelTree* HostTree(const ID_OBJECT* object) {
  const auto* id = dynamic_cast<const ::ID_OBJECTLong*>(object);
  if (id == nullptr || id->GetValue() != 51) return nullptr;
  auto* tree = new CArdelTree();
  // The node arguments are name, id, icon resource id and whether the node starts selected.
  // Alphabetical and the first Name therefore start ticked, and the two leaves of the group do
  // not.
  auto* root = tree->AddNode(STreeNodeInfo("Activity", 51, 23063, 0));
  auto* sort = tree->AddNode(STreeNodeInfo("Sort Order", 10001, 0, 0), root);
  STreeNodeInfo alpha("Alphabetical", 10002, 0, 1);
  alpha.SetExclusive();
  tree->AddNode(alpha, sort);
  tree->AddNode(STreeNodeInfo("Name", 101, 0, 1), root);
  auto* group = tree->AddNode(STreeNodeInfo("Cost Center", 131, 23064, 0), root);
  tree->AddNode(STreeNodeInfo("Name", 501, 0, 0), group);
  STreeNodeInfo udp("Owner", 20003, 0, 0);
  udp.m_nKind = 3;
  tree->AddNode(udp, group);
  // Kept for comparing addresses only. The pointer dangles once the top property is released, so
  // it must not be followed after that.
  g_lastTree = tree;
  return tree;
}

// Results: one column per selected leaf under the root, one row.
std::vector<int> g_selectedIds;
// Notes the id of each selected node it reaches, then answers null, so a record set made through
// this callback has no columns. The stack takes the last child first, so ids appear in reverse
// sibling order.
CReportResultSet* HostResults(CArdelTreeNode* root) {
  g_selectedIds.clear();
  std::vector<CArdelTreeNode*> stack{root};
  while (!stack.empty()) {
    CArdelTreeNode* n = stack.back();
    stack.pop_back();
    if (n->GetData().m_bSelected) g_selectedIds.push_back(n->GetData().m_nId);
    for (std::size_t i = 0; i < n->GetChildCount(); ++i) stack.push_back(n->GetChild(i));
  }
  return nullptr;
}

// The bridge keeps its callbacks in state shared by the whole process, so each test resets it
// before setting its own host and again afterwards. A callback left behind would otherwise leak
// into the next test.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::rptbridge::ResetBridge();
    // Icons are looked up by id along the resource chain, so the resource library has to be in it
    // before a test asks for one.
    pm::platform::JoinResourceChain(GetRC_Handle());
    g_dispCalls = 0;
    g_locateCalls = 0;
    SetGetJXRDispStrs(&HostStrings);
    SetModelObjectsPtr(&HostTypes);
    SetFindAppropriateIcon(&HostIcon);
    SetLocateUDP(&HostLocate);
    SetCreateArdelMOPFnPtr(&HostTree);
    SetBuildReportResultsFnPtr(&HostResults);
  }
  void TearDown() override { pm::rptbridge::ResetBridge(); }
  // Fetched when the fixture is constructed, which is before SetUp resets the bridge. The tests
  // therefore also rely on the interface object outliving a reset.
  CJXRModelObjectInterface* mo = GetMOInterface();
};

TEST_F(BridgeTest, SettersAnswerZeroAndTheInterfaceIsOne) {
  EXPECT_EQ(0, SetCreateArdelMOPFnPtr(nullptr));
  EXPECT_EQ(0, SetBuildReportResultsFnPtr(nullptr));
  EXPECT_EQ(0, SetModelObjectsPtr(nullptr));
  EXPECT_EQ(0, SetGetCurrentDiagAsMetaFile(nullptr));
  EXPECT_EQ(0, SetGetCurrentDiagAsBitmap(nullptr));
  // The braced list compiles only because all seven iterator setters have one and the same type.
  for (auto setter : {&SetGetCurrentDiagActivityIter, &SetGetCurrentDiagArrowIter,
                      &SetGetCurrentDiagDataStoreIter, &SetGetCurrentDiagExternalIter,
                      &SetGetCurrentDiagReferentIter, &SetGetCurrentDiagJunctionIter,
                      &SetGetCurrentDiagRoleIter}) {
    EXPECT_EQ(0, setter(nullptr));
  }
  EXPECT_EQ(0, SetGetDgrSelList(nullptr));
  EXPECT_EQ(0, SetFreeDgrSelList(nullptr));
  EXPECT_EQ(0, SetGetBitmapForDiagram(nullptr));
  EXPECT_EQ(0, SetGetEnhMetaFileForDiagram(nullptr));
  EXPECT_EQ(0, SetSetDiagramToCurrent(nullptr));
  EXPECT_EQ(0, SetGetCurrentDiagramName(nullptr));
  EXPECT_EQ(0, SetGetJXRDispStrs(nullptr));
  EXPECT_EQ(0, SetLocateUDP(nullptr));
  EXPECT_EQ(0, SetFindAppropriateIcon(nullptr));
  EXPECT_EQ(GetMOInterface(), GetMOInterface());
  EXPECT_EQ(mo->GetNullId(), mo->GetNullId());
  EXPECT_EQ(-1, dynamic_cast<::ID_OBJECTLong*>(mo->GetNullId())->GetValue());
  // The same value marks an id whose definition the host no longer finds on loading; see
  // IdsStoreAndLoad.
  EXPECT_EQ(-1000000, dynamic_cast<::ID_OBJECTLong*>(mo->GetInvalidId())->GetValue());
  EXPECT_EQ(nullptr, mo->GetAlienReportMap());

  // Nothing set: every operation still answers, nothing calls through null.
  auto* categories = mo->CreateModelCategories();
  CString name;
  IdPtr id(mo->CreateId());
  // The categories come from the bridge itself, so the walk still succeeds without a host and just
  // the name is empty. The objects of category 1 come from the host, so their walk below finds
  // nothing.
  EXPECT_TRUE(categories->GetFirst(name, *id));
  EXPECT_EQ("", name);
  categories->Release();
  auto* objects = mo->CreateModelObjects(::ID_OBJECTLong(1));
  EXPECT_FALSE(objects->GetFirst(name, *id));
  EXPECT_EQ(nullptr, objects->GetIcon(::ID_OBJECTLong(59)));
  objects->Release();
  PropertyPtr top(mo->CreateModelObjectProperty(::ID_OBJECTLong(51)));
  ASSERT_NE(nullptr, top);
  EXPECT_TRUE(top->IsLeaf());
  // The caller owns the record set and deletes it, whereas categories and objects are given back
  // through Release.
  std::unique_ptr<CJXRRecordSet> set(mo->CreateRecordSet(top.get(), 0));
  EXPECT_EQ(0, set->GetColumnCount());
  EXPECT_EQ(nullptr, set->GetFirstRecord());
}

TEST_F(BridgeTest, CategoriesAndObjects) {
  // The deleter calls Release in place of delete, so the object is given back even when an ASSERT
  // leaves the test early.
  std::unique_ptr<CJXRModelCategories, void (*)(CJXRModelCategories*)> categories(
      mo->CreateModelCategories(), [](CJXRModelCategories* c) { c->Release(); });
  CString name;
  pm::rptbridge::ID_OBJECTLong id;
  EXPECT_FALSE(categories->GetNext(name, id));  // before GetFirst
  ASSERT_TRUE(categories->GetFirst(name, id));
  EXPECT_EQ("Ardel", name);
  EXPECT_EQ(1, id.GetValue());
  ASSERT_TRUE(categories->GetNext(name, id));
  EXPECT_EQ("Graphical", name);
  EXPECT_EQ(2, id.GetValue());
  EXPECT_FALSE(categories->GetNext(name, id));
  EXPECT_EQ(nullptr, categories->GetIcon(id));

  auto* graphical = mo->CreateModelObjects(::ID_OBJECTLong(2));
  ASSERT_TRUE(graphical->GetFirst(name, id));
  EXPECT_EQ("Picture", name);
  // The graphical category holds one fixed object, and its id is the one that PictureTree passes
  // to get the picture property tree.
  EXPECT_EQ(-1000, id.GetValue());
  EXPECT_FALSE(graphical->GetNext(name, id));
  graphical->Release();

  auto* model = mo->CreateModelObjects(::ID_OBJECTLong(1));
  EXPECT_FALSE(model->GetNext(name, id));  // before GetFirst
  ASSERT_TRUE(model->GetFirst(name, id));
  EXPECT_EQ("Model", name);
  ASSERT_TRUE(model->GetNext(name, id));
  EXPECT_EQ(59, id.GetValue());
  EXPECT_FALSE(model->GetNext(name, id));
  // The type goes through HostIcon to a resource id, 59 to 23060, and that is then loaded from the
  // chain. Comparing handles works because LoadIcon gives a shared handle for the same module and
  // resource.
  HICON junction = model->GetIcon(::ID_OBJECTLong(59));
  EXPECT_NE(nullptr, junction);
  EXPECT_EQ(LoadIcon(GetRC_Handle(), MAKEINTRESOURCE(23060)), junction);
  // HostIcon has no row for 2 and would answer 0, so this icon is the bridge's own choice and not
  // the host's.
  EXPECT_EQ(LoadIcon(GetRC_Handle(), MAKEINTRESOURCE(23078)), model->GetIcon(::ID_OBJECTLong(2)));
  EXPECT_EQ(nullptr, model->GetIcon(::ID_OBJECTLong(77)));
  model->Release();

  // An unknown category still yields an object to walk and release, but an empty one.
  auto* other = mo->CreateModelObjects(::ID_OBJECTLong(3));
  EXPECT_FALSE(other->GetFirst(name, id));
  other->Release();
}

TEST_F(BridgeTest, DisplayStringsAreFetchedAgainWhileEmpty) {
  SetGetJXRDispStrs(&EmptyStrings);
  auto* categories = mo->CreateModelCategories();
  CString name;
  pm::rptbridge::ID_OBJECTLong id;
  categories->GetFirst(name, id);
  EXPECT_EQ("", name);
  // The baseline is read after the first walk, since the number of fetches made while the strings
  // are empty is not what is tested. From here one more fetch must be enough.
  const int calls = g_dispCalls;
  SetGetJXRDispStrs(&HostStrings);
  categories->GetFirst(name, id);
  EXPECT_EQ(calls + 1, g_dispCalls);
  EXPECT_EQ("Ardel", name);
  categories->GetFirst(name, id);
  EXPECT_EQ(calls + 1, g_dispCalls);  // held now
  categories->Release();
}

// Equality looks at the value alone: a and b differ in name and kind and are still equal, also
// against the designer's plain id type.
TEST_F(BridgeTest, IdsCompareByValueAndAssignNameOnlyFromBridgeIds) {
  pm::rptbridge::ID_OBJECTLong a(1404, "Entity", 0), b(1404, "Other", 3);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  EXPECT_TRUE(a == ::ID_OBJECTLong(1404));

  // Assigning through the base reference makes the test depend on a virtual assignment, which is
  // how code that knows only ID_OBJECT copies ids.
  ID_OBJECT& target = a;
  target = b;
  EXPECT_EQ("Other", a.GetName());
  EXPECT_EQ(3, a.GetKind());
  // Name and kind are cleared, not kept; otherwise value 7 would go on carrying "Other" and 3 from
  // the id assigned before.
  target = ::ID_OBJECTLong(7);  // the designer's own id: value only
  EXPECT_EQ(7, a.GetValue());
  EXPECT_EQ("", a.GetName());
  EXPECT_EQ(0, a.GetKind());

  IdPtr copy(b.Clone());
  auto* c = dynamic_cast<pm::rptbridge::ID_OBJECTLong*>(copy.get());
  ASSERT_NE(nullptr, c);
  EXPECT_EQ("Other", c->GetName());
  EXPECT_EQ(3, c->GetKind());
}

TEST_F(BridgeTest, IdsStoreAndLoad) {
  struct Case {
    std::int32_t value;
    std::string name;
    std::int32_t kind;
    std::int32_t loaded;
    int hostCalls;
  };
  // The columns are value, name, kind, value after loading and host calls. In the second row the
  // host answers 20001 + 3 = 20004; in the third it answers -1, which loads as -1000000 while name
  // and kind stay as stored.
  const Case cases[] = {
      {1404, "", 0, 1404, 0},              // plain ids never ask the host
      {20001, "Owner", 3, 20004, 1},       // a UDP found again
      {20001, "Renamed", 3, -1000000, 1},  // its definition is gone
  };
  for (const Case& c : cases) {
    CArchive out;
    pm::rptbridge::ID_OBJECTLong id(c.value, c.name, c.kind);
    id.Serialize(out);
    const auto bytes = out.bytes();
    // Reset after storing, so that the count covers the load alone.
    g_locateCalls = 0;
    CArchive in(bytes.data(), bytes.size());
    pm::rptbridge::ID_OBJECTLong loaded;
    loaded.Serialize(in);
    EXPECT_EQ(c.loaded, loaded.GetValue()) << c.name;
    EXPECT_EQ(c.name, loaded.GetName());
    EXPECT_EQ(c.kind, loaded.GetKind());
    EXPECT_EQ(c.hostCalls, g_locateCalls);
  }
}

TEST_F(BridgeTest, PicturePaths) {
  struct Case {
    std::vector<std::int32_t> path;  // top last
    BOOL accepted;
  };
  // Read each path from its end: -1000 must be last, -11 must come before it, then -12 or -13.
  // Whatever lies deeper is not checked, so 7 under -12 passes, while -12 directly under -1000
  // skips a level and fails.
  const Case cases[] = {
      {{-1000}, TRUE},
      {{-11, -1000}, TRUE},
      {{-12, -11, -1000}, TRUE},
      {{-13, -11, -1000}, TRUE},
      {{7, -12, -11, -1000}, TRUE},
      {{-12, -1000}, FALSE},
      {{-14, -11, -1000}, FALSE},
      {{-1000, 5}, FALSE},
      {{}, FALSE},
  };
  for (const Case& c : cases) {
    // Owns the ids, since the path holds bare pointers; it has to live until IsPicturePath has
    // returned.
    std::vector<std::unique_ptr<pm::rptbridge::ID_OBJECTLong>> ids;
    CArray<ID_OBJECT*> path;
    for (std::int32_t v : c.path) {
      ids.push_back(std::make_unique<pm::rptbridge::ID_OBJECTLong>(v));
      path.Add(ids.back().get());
    }
    EXPECT_EQ(c.accepted, mo->IsPicturePath(&path)) << c.path.size();
  }
  EXPECT_FALSE(mo->IsPicturePath(nullptr));
}

TEST_F(BridgeTest, PropertiesWrapTheHostTree) {
  PropertyPtr top(mo->CreateModelObjectProperty(::ID_OBJECTLong(51)));
  ASSERT_NE(nullptr, top);
  auto* wrapper = dynamic_cast<CJXRArdelModelObjectProperty*>(top.get());
  ASSERT_NE(nullptr, wrapper);
  EXPECT_EQ(g_lastTree, wrapper->GetOwnedTree());
  EXPECT_EQ("Activity", top->GetName());
  EXPECT_NE(nullptr, top->GetIcon());

  // GetFirstChild and GetNextChild move a position kept in the parent. Walking the children of
  // sort in between leaves top's position alone, so top->GetNextChild below still gives Name, then
  // the group, then null.
  CJXRModelObjectProperty* sort = top->GetFirstChild();
  ASSERT_NE(nullptr, sort);
  CJXRModelObjectProperty* alpha = sort->GetFirstChild();
  ASSERT_NE(nullptr, alpha);
  EXPECT_TRUE(alpha->IsExclusiveOption());
  // The host gave this node icon 0. An exclusive option then gets the bridge's own icon, while the
  // plain leaf Name, also with 0, gets none.
  EXPECT_EQ(LoadIcon(GetRC_Handle(), MAKEINTRESOURCE(23084)), alpha->GetIcon());
  CJXRModelObjectProperty* name = top->GetNextChild();
  ASSERT_NE(nullptr, name);
  EXPECT_TRUE(name->IsLeaf());
  EXPECT_EQ(nullptr, name->GetFirstChild());
  EXPECT_FALSE(dynamic_cast<CJXRArdelModelObjectProperty*>(name)->HasChildren());
  EXPECT_EQ(nullptr, name->GetIcon());
  EXPECT_EQ(nullptr, name->GetNextChild());

  CJXRModelObjectProperty* group = top->GetNextChild();
  ASSERT_NE(nullptr, group);
  EXPECT_EQ(nullptr, top->GetNextChild());
  CJXRModelObjectProperty* first = group->GetFirstChild();
  CJXRModelObjectProperty* udp = group->GetNextChild();
  ASSERT_NE(nullptr, udp);
  auto* udpId = dynamic_cast<pm::rptbridge::ID_OBJECTLong*>(udp->GetId());
  ASSERT_NE(nullptr, udpId);
  EXPECT_EQ(udpId, udp->GetId());  // kept
  EXPECT_EQ(20003, udpId->GetValue());
  EXPECT_EQ("Owner", udpId->GetName());
  EXPECT_EQ(3, udpId->GetKind());
  EXPECT_EQ(first, group->GetFirstChild());  // the same objects again

  // A tick reaches the host's node and the results built afterwards.
  first->Select();
  EXPECT_TRUE(first->IsSelected());
  name->Deselect();
  std::unique_ptr<CJXRRecordSet> set(mo->CreateRecordSet(top.get(), 0));
  // Trace: the group is taken first and yields 501, just ticked; Name was unticked and is left
  // out; the sort group comes last and yields 10002, ticked from the start.
  EXPECT_EQ(std::vector<int>({501, 10002}), g_selectedIds);
  EXPECT_EQ(JXR_COLUMN_NONE, set->GetColumnType(0));
  // Releasing the top frees every wrapper, id and the tree (sanitizers).
}

TEST_F(BridgeTest, NoHostTreeGivesARootAlone) {
  // HostTree answers null for 53, so the bridge makes a childless root that still carries the id
  // asked for.
  PropertyPtr top(mo->CreateModelObjectProperty(::ID_OBJECTLong(53)));
  ASSERT_NE(nullptr, top);
  EXPECT_TRUE(top->IsLeaf());
  EXPECT_EQ(nullptr, top->GetFirstChild());
  EXPECT_EQ(53, dynamic_cast<::ID_OBJECTLong*>(top->GetId())->GetValue());
}

TEST_F(BridgeTest, PictureTree) {
  PropertyPtr top(mo->CreateModelObjectProperty(::ID_OBJECTLong(-1000)));
  ASSERT_NE(nullptr, top);
  EXPECT_EQ("Picture", top->GetName());
  CJXRModelObjectProperty* type = top->GetFirstChild();
  ASSERT_NE(nullptr, type);
  EXPECT_EQ("Type", type->GetName());
  CJXRModelObjectProperty* current = type->GetFirstChild();
  CJXRModelObjectProperty* runTime = type->GetNextChild();
  ASSERT_NE(nullptr, runTime);
  EXPECT_EQ("Current", current->GetName());
  // The current diagram is chosen from the start, so a picture section works without a visit to
  // its options.
  EXPECT_TRUE(current->IsSelected());
  EXPECT_TRUE(current->IsExclusiveOption());
  EXPECT_EQ("Specify at Run Time", runTime->GetName());
  EXPECT_EQ(-13, dynamic_cast<::ID_OBJECTLong*>(runTime->GetId())->GetValue());
  CString folder;
  // The current diagram is selected, but the fixture sets no metafile callback, so there is no
  // picture and the answer is null, not an empty list.
  EXPECT_EQ(nullptr, mo->BuildPictures(top.get(), 1, folder));
}

// A result set of the test: columns of the given value kinds and headers.
std::unique_ptr<CReportResultSet> Results(std::vector<std::pair<const char*, int>> columns) {
  auto set = std::make_unique<CReportResultSet>("q");
  for (auto& [header, kind] : columns) {
    set->AddColumn(std::make_unique<CReportResultColumn>(header, kind));
  }
  return set;
}

CReportResultSet* g_results = nullptr;
// Hands the prepared set over once and forgets it. The record set becomes its owner, and a second
// call gets null instead of a set that already has an owner.
CReportResultSet* GiveResults(CArdelTreeNode*) {
  CReportResultSet* r = g_results;
  g_results = nullptr;
  return r;
}

TEST_F(BridgeTest, RecordSetColumns) {
  auto set = Results({{"1404", 0}, {"x", 1}, {"3", 2}, {"4", 3}, {"5", 4}, {"9", 9}});
  // With false the record set only borrows: the unique_ptr above still frees the results, and
  // owning them here too would free them twice.
  pm::rptbridge::CJXRArdelRecordSet records(set.get(), false);
  // Host kinds 0, 1, 2, 3, 4 and 9 in turn. Both text kinds, 2 and 3, become 2, a nested set
  // becomes 5, and the unknown 9 becomes 6, which is also the answer for a column out of range.
  const int expected[] = {0, 1, 2, 2, 5, 6};
  ASSERT_EQ(6, records.GetColumnCount());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], records.GetColumnType(i)) << i;
  EXPECT_EQ(6, records.GetColumnType(6));
  EXPECT_EQ(1404, dynamic_cast<::ID_OBJECTLong*>(records.GetColumnId(0))->GetValue());
  // Headers are read as numbers, and "x" is not one, so the id falls back to 0.
  EXPECT_EQ(0, dynamic_cast<::ID_OBJECTLong*>(records.GetColumnId(1))->GetValue());
  EXPECT_EQ(records.GetColumnId(0), records.GetColumnId(0));
  EXPECT_EQ(nullptr, records.GetFirstRecord());  // columns without rows

  pm::rptbridge::CJXRArdelRecordSet none(nullptr, true);
  EXPECT_EQ(0, none.GetColumnCount());
  EXPECT_EQ(6, none.GetColumnType(0));
  EXPECT_EQ(nullptr, none.GetFirstRecord());
  EXPECT_EQ(nullptr, none.GetNextRecord());
}

TEST_F(BridgeTest, RecordsWalkValuesAndNestedSets) {
  auto set = Results({{"101", 0}, {"102", 2}, {"103", 3}, {"64", 4}});
  // Row 0 fills all four columns. Row 1 has a null text and stops after three cells, to show both
  // ways in which a value can be null.
  for (int r = 0; r < 2; ++r) {
    auto row = std::make_unique<CReportResultRow>(set.get());
    row->AddCell(CReportResultCell::Value(r == 0 ? -42 : 7));
    row->AddCell(CReportResultCell::OwnedText(r == 0 ? "owned" : nullptr));
    row->AddCell(CReportResultCell::ModelText("model"));
    if (r == 0) {
      auto nested = Results({{"1404", 2}});
      auto nrow = std::make_unique<CReportResultRow>(nested.get());
      nrow->AddCell(CReportResultCell::OwnedText("Entity"));
      nested->AddRow(std::move(nrow));
      row->AddCell(CReportResultCell::NestedSet(std::move(nested)));
    }
    set->AddRow(std::move(row));
  }
  g_results = set.release();
  // Replaces the fixture's HostResults and must come before CreateRecordSet, which is what asks
  // for the results.
  SetBuildReportResultsFnPtr(&GiveResults);
  PropertyPtr top(mo->CreateModelObjectProperty(::ID_OBJECTLong(51)));
  std::unique_ptr<CJXRRecordSet> records(mo->CreateRecordSet(top.get(), 0));

  std::vector<CJXRRecord*> first, second;
  for (CJXRRecord* r = records->GetFirstRecord(); r != nullptr; r = records->GetNextRecord()) {
    first.push_back(r);
  }
  for (CJXRRecord* r = records->GetFirstRecord(); r != nullptr; r = records->GetNextRecord()) {
    second.push_back(r);
  }
  ASSERT_EQ(2u, first.size());
  // The second walk gives the same record objects, not new ones, so pointers from the first walk
  // stay usable below.
  EXPECT_EQ(first, second);

  CJXRRecord* r0 = first[0];
  EXPECT_EQ(4, r0->GetColumnCount());
  EXPECT_EQ("-42", r0->GetValueAsString(0));
  EXPECT_EQ(-42, r0->GetValue(0).nValue);
  EXPECT_EQ("owned", r0->GetValueAsString(1));
  EXPECT_EQ("model", r0->GetValueAsString(2));
  EXPECT_FALSE(r0->IsNull(0));
  CJXRRecordSet* nested = r0->GetValue(3).pRecordSet;
  ASSERT_NE(nullptr, nested);
  // The wrapper for a nested set is made once and stays with the bridge; the test never deletes
  // it.
  EXPECT_EQ(nested, r0->GetValue(3).pRecordSet);
  EXPECT_EQ(1404, dynamic_cast<::ID_OBJECTLong*>(nested->GetColumnId(0))->GetValue());
  CJXRRecord* n0 = nested->GetFirstRecord();
  ASSERT_NE(nullptr, n0);
  EXPECT_EQ("Entity", n0->GetValueAsString(0));
  EXPECT_EQ(nullptr, nested->GetNextRecord());

  CJXRRecord* r1 = first[1];
  EXPECT_TRUE(r1->IsNull(1));  // a null text cell
  EXPECT_EQ("", r1->GetValueAsString(1));
  // The string form gives "" for a null text, but the raw value keeps the null pointer, so a
  // caller of GetValue has to check for it.
  EXPECT_EQ(nullptr, r1->GetValue(1).pszText);
  EXPECT_TRUE(r1->IsNull(3));  // beyond the row's cells
  EXPECT_EQ(nullptr, r1->GetValue(3).pRecordSet);
  EXPECT_EQ("7", r1->GetValueAsString(0));
  // The top set frees the results with their nested set (sanitizers).
}

}  // namespace
