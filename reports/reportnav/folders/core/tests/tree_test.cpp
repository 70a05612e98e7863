// The browse-node tree: names, order, paths, lookups and placement paths.
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

// Opens the folders for each test and keeps the "General" folder, below which most test nodes are
// built.
class TreeTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    ASSERT_EQ(Open(), 1);
    general_ = Folders().general;
    ASSERT_NE(general_, nullptr);
  }
  // Makes a plain folder and attaches it, by default at its sorted place. The name may be changed
  // by the attach if the parent already has an equal one.
  CBrowseNode* Folder(CBrowseNode* parent, const char* name, int mode = kAttachSorted) {
    auto* node = new CBrowseNode(name);
    node->AttachToParent(parent, mode);
    return node;
  }
  CBrowseNode* general_ = nullptr;
};

// A folder that refuses to populate until asked, so lookups must load it.
class LazyFolder : public CBrowseNode {
 public:
  explicit LazyFolder(const char* name) : CBrowseNode(name) {}
  // Counts each call, but makes the report only if it is missing, so a second call raises the
  // counter without adding a "Sales[2]".
  int Populate() override {
    ++populated;
    if (FindChild("Sales") == nullptr) {
      auto* def = new CReportDef("Monthly^Sales", "Sales", "select 1", "");
      (new CReportBrowseNode("Sales", def))->AttachToParent(this, kAttachSorted);
    }
    return CBrowseNode::Populate();
  }
  int populated = 0;
};

TEST_F(TreeTest, NamesOrderAndModesFollowCategoryGroupAndName) {
  CBrowseNode* box = Folder(general_, "Box");
  Folder(box, "Report");
  Folder(box, "report");
  Folder(box, "Report");
  Folder(box, "Report");
  // Names differing in case are distinct; equal ones get the next number.
  // Without regard to case an equal name goes in front of the existing one.
  EXPECT_EQ(Children(box),
            (std::vector<std::string>{"report", "Report", "Report[2]", "Report[3]"}));

  CBrowseNode* mixed = Folder(general_, "Mixed");
  auto* def = new CReportDef("Mixed^A", "A", "select 1", "");
  auto* viewDef = new CViewDef(def, 0);
  (new CReportBrowseNode("A", viewDef))->AttachToParent(mixed, kAttachSorted);
  (new CReportBrowseNode("A", def))->AttachToParent(mixed, kAttachSorted);
  // View, report and folder are attached in the reverse of the expected order, and "Z" would sort
  // behind "A". Only the sort group can bring them into the order checked below.
  Folder(mixed, "Z");
  std::vector<WORD> groups;
  for (CBrowseNode* c = mixed->FirstChild(); c != nullptr; c = c->NextSibling())
    groups.push_back(c->GetSortGroup());
  EXPECT_EQ(groups, (std::vector<WORD>{kGroupFolder, kGroupReport, kGroupView}));

  CBrowseNode* modes = Folder(general_, "Modes");
  Folder(modes, "B");
  Folder(modes, "C");
  Folder(modes, "Last", kAttachLast);
  Folder(modes, "First", kAttachFirst);
  EXPECT_EQ(Children(modes), (std::vector<std::string>{"First", "B", "C", "Last"}));
  // A sorted node stops at the first name not below its own, even one that a
  // mode-3 attach put out of order.
  Folder(modes, "Bb");
  // "First" is the first name not below "Bb", so the search stops there and never reaches "B",
  // which it would have had to pass.
  EXPECT_EQ(Children(modes), (std::vector<std::string>{"Bb", "First", "B", "C", "Last"}));

  // "New Queries" (category 1) follows every child, also repository nodes.
  CBrowseNode* newQueries = EnsureNewQueriesFolder();
  ASSERT_NE(newQueries, nullptr);
  // Both nodes ask for the last place after "New Queries" was made, and must still end up in front
  // of it.
  Folder(general_, "zzz Late", kAttachLast);
  (new CQuillonBrowseNode())->AttachToParent(general_, kAttachLast);
  CBrowseNode* last = general_->FirstChild();
  while (last->NextSibling() != nullptr) last = last->NextSibling();
  EXPECT_EQ(last, newQueries);
}

TEST_F(TreeTest, PathsAndLookupsPopulateOnTheWay) {
  auto* monthly = new LazyFolder("Monthly");
  monthly->AttachToParent(general_, kAttachSorted);
  // A path is a chain of sort group and name pairs from the display folder down: here three
  // folders of group 1.
  EXPECT_EQ(monthly->Path(), "1^Display^1^General^1^Monthly");
  CBrowseNode* found = nullptr;
  // "Sales" does not exist until "Monthly" is populated, so the lookup has to load the folder
  // before it searches it, and does so once.
  ASSERT_TRUE(CBrowseNode::FindByPath("1^Display^1^General^1^Monthly^4^Sales", found));
  EXPECT_EQ(monthly->populated, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Path(), "1^Display^1^General^1^Monthly^4^Sales");
  EXPECT_EQ(found->GetSortGroup(), kGroupReport);
  // The group must match, and every component starts with digits.
  EXPECT_FALSE(CBrowseNode::FindByPath("1^Display^1^General^1^Monthly^5^Sales", found));
  EXPECT_FALSE(CBrowseNode::FindByPath("1^Display^General", found));
  EXPECT_FALSE(CBrowseNode::FindByPath("", found));
  CBrowseNode* parent = nullptr;
  // Stops one component earlier and gives the folder that holds the last one.
  ASSERT_TRUE(CBrowseNode::FindParentByPath("1^Display^1^General^1^Monthly^4^Sales", parent));
  EXPECT_EQ(parent, monthly);

  struct Case {
    const char* path;
    bool ok;
    const char* text;
  };
  std::string out;
  // A path without a group in front of the name is refused, even if the name alone would be clear.
  for (const Case& c : {Case{"1^A^4^Sales", true, "Sales"}, Case{"Sales", false, ""}}) {
    EXPECT_EQ(CBrowseNode::GetPathName(c.path, out), c.ok) << c.path;
    if (c.ok) {
      EXPECT_EQ(out, c.text);
    }
  }
  // The parent's name is the second-to-last pair; a path of a single pair has none and fails.
  EXPECT_TRUE(CBrowseNode::GetPathParentName("1^A^1^B^4^Sales", out));
  EXPECT_EQ(out, "B");
  EXPECT_FALSE(CBrowseNode::GetPathParentName("1^A", out));
  WORD group = 0;
  EXPECT_TRUE(CBrowseNode::GetPathSortGroup("1^A^4^Sales", group));
  EXPECT_EQ(group, 4);
  // Group 0 counts as no group.
  EXPECT_FALSE(CBrowseNode::GetPathSortGroup("1^A^0^Sales", group));
  const char* cursor = "12^Name^x";
  std::string name;
  // Moves the cursor past the component it read: "12^Name^x" gives 12 and "Name" and leaves "x"
  // for the next call.
  EXPECT_TRUE(CBrowseNode::ParsePathComponent(group, name, cursor));
  EXPECT_EQ(group, 12);
  EXPECT_EQ(name, "Name");
  EXPECT_FALSE(CBrowseNode::ParsePathComponent(group, name, cursor));  // "x" has no digits
}

TEST_F(TreeTest, PlacementPathsMakeAutomaticFoldersThatGoWithTheirLastChild) {
  CBrowseNode* display = Folders().display;
  CBrowseNode* parent = nullptr;
  std::string name;
  WORD group = 0;
  // In a placement path the group may be left out for folders. "Reports" and "Monthly" are made at
  // once, while "Sales" with its group 4 is only handed back, for the caller to create.
  ASSERT_TRUE(display->CreateFolderPath("Reports^Monthly^4^Sales", parent, name, group));
  CBrowseNode* reports = display->FindChild("Reports");
  ASSERT_NE(reports, nullptr);
  EXPECT_TRUE(reports->Flags() & kNodeAutomatic);
  EXPECT_TRUE(reports->IsShown());  // shown at once under the display folder
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetName(), "Monthly");
  EXPECT_EQ(parent->Parent(), reports);
  EXPECT_EQ(name, "Sales");
  EXPECT_EQ(group, 4);
  auto* def = new CReportDef("Reports^Monthly^4^Sales", "Sales", "select 1", "");
  auto* sales = new CReportBrowseNode(name, def);
  // CreateFolderPath did not make this node, so the place counts as taken only from here on.
  sales->AttachToParent(parent, kAttachLast);
  // The place is taken now.
  EXPECT_FALSE(display->CreateFolderPath("Reports^Monthly^4^Sales", parent, name, group));

  // "12" is above the groups, so a name; "10" is a group.
  ASSERT_TRUE(display->CreateFolderPath("12^Item", parent, name, group));
  EXPECT_EQ(parent->GetName(), "12");
  EXPECT_EQ(name, "Item");
  // Read as a group, "10" makes no folder, so the parent is the display folder itself.
  ASSERT_TRUE(display->CreateFolderPath("10^Item", parent, name, group));
  EXPECT_EQ(parent, display);
  EXPECT_EQ(group, 10);
  // The path ends in a group with no name behind it, so there is nothing to place.
  EXPECT_FALSE(display->CreateFolderPath("Reports^4", parent, name, group));
  EXPECT_FALSE(display->CreateFolderPath("", parent, name, group));

  // Removing the last child takes "Monthly" along, and that in turn empties and removes "Reports".
  EXPECT_EQ(sales->Remove(), 1);
  EXPECT_EQ(display->FindChild("Reports"), nullptr);
  // Folder "12" is empty too, but no child was ever removed from it, so it stays.
  EXPECT_NE(display->FindChild("12"), nullptr);
}

TEST_F(TreeTest, MovingAnOpenShownFolderKeepsItOpenAndShown) {
  CBrowseNode* a = Folder(general_, "A");
  CBrowseNode* b = Folder(general_, "B");
  Folder(a, "Inner");
  general_->EnsureShown();
  general_->Open();
  a->Open();
  ASSERT_TRUE(a->IsShown());
  // The target "B" is closed at this point, so keeping "A" shown means that the move has to open
  // it.
  a->MoveTo(b, true);
  EXPECT_EQ(a->Parent(), b);
  EXPECT_TRUE(a->IsOpen());
  EXPECT_TRUE(a->IsShown());
  EXPECT_EQ(a->Path(), "1^Display^1^General^1^B^1^A");
  // Paths are built from the parents, so the child's path follows the move without being touched
  // itself.
  EXPECT_EQ(a->FirstChild()->Path(), "1^Display^1^General^1^B^1^A^1^Inner");
  // Detaching and attaching must balance: the move may neither leave an extra reference nor drop
  // the last one.
  EXPECT_EQ(a->References(), 1);
}

}  // namespace
}  // namespace folders_test
