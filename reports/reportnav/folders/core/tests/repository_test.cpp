// Repository nodes over a repository double: loading on demand, failures,
// report copies, locating objects.
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

// Answers the repository's queries from fixed tables, so a test can change one answer midway and
// count how often a query ran. The ids tie the tables together: library 100 holds diagram 200,
// which holds subject area 300.
class RepositoryNodeTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Repo().queryList = QueryTable({{"Per Library", "Library Reports"}});
    // The lambda captures the fixture, so diagramsFail_ is read when a query runs and a test can
    // flip it between two expansions.
    Repo().execute = [this](const std::string& name, const std::string& argument) -> HRTM {
      // Zeta comes first on purpose: the tests expect Alpha in front, which shows that the order
      // is not the one the query returned.
      if (name == kQueryLibraries) return ListTable({{"Zeta", 110}, {"Alpha", 100}});
      // A table handle of 0 stands for a failed query. A query that succeeds without rows is set
      // up through noRows instead.
      if (name == kQueryDiagrams) return diagramsFail_ ? 0 : ListTable({{"Dia", 200}});
      if (name == kQuerySubjectAreas) return ListTable({{"SA", 300}});
      if (name == kQueryLibraryTrees) return Trees();
      if (name == kQueryObjectInfo) {
        const HRTM t = rtm_create("Info", 1, 1);
        rtm_col_add(t, RTM_COL_LONG, "Container");
        // Object 999 is reported as contained in 300; each other id gets container 0, meaning
        // none. That is why a lookup of 555 has nowhere to go.
        rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(argument == "999" ? 300 : 0));
        return t;
      }
      // A query name without a case above gets the same 0 as a failed one.
      return 0;
    };
  }
  static HRTM Trees() {
    const HRTM t = rtm_create("Library Trees", 4, 3);
    rtm_col_add(t, RTM_COL_LONG, "Id");
    rtm_col_add(t, RTM_COL_SHORT, "Class Id");
    rtm_col_add(t, RTM_COL_LONG, "Container");
    // Read as id, class, container: 300 lies in 200, 200 in 100, and the libraries 100 and 110
    // have container 0 because they are the roots. Following the containers upwards from 300 gives
    // the path to load: 100, 200, 300.
    for (auto [id, cls, container] : {std::tuple{100, 2, 0}, std::tuple{110, 2, 0},
                                      std::tuple{200, 5, 100}, std::tuple{300, 38, 200}}) {
      const HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, 0, RtmValue::Number(id));
      rtm_row_set(t, row, 1, RtmValue::Number(cls));
      rtm_row_set(t, row, 2, RtmValue::Number(container));
    }
    return t;
  }
  // Presses the node's expand button.
  static void Toggle(CBrowseNode* node) {
    // The button is given the span 0 to 9 by hand, so that the 4 passed to ToggleOpen falls inside
    // it.
    node->buttonX = 0;
    node->buttonWidth = 9;
    node->ToggleOpen(0, 0, 4, 0);
  }
  // Compares whole recorded strings, so a query recorded with its argument is counted only if the
  // argument is passed too, as the library trees test does.
  size_t Runs(const std::string& name) {
    size_t n = 0;
    for (const std::string& call : Repo().calls) n += call == name ? 1 : 0;
    return n;
  }
  bool diagramsFail_ = false;
};

TEST_F(RepositoryNodeTest, LibrariesLoadSortedAndAFailedQueryRunsAgain) {
  ASSERT_EQ(Open(), 1);
  CBrowseNode* root = Folders().repository;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Quillon Sales Repository");
  EXPECT_EQ(root->Parent(), Folders().display);
  EXPECT_TRUE(root->HasChildren());
  Toggle(root);
  EXPECT_EQ(Children(root), (std::vector<std::string>{"Alpha", "Zeta"}));
  CBrowseNode* alpha = root->FirstChild();
  EXPECT_EQ(alpha->GetClassId(), 2);
  EXPECT_EQ(alpha->GetObjectId(), 100u);

  // A failed load must leave the node closed, unpopulated and childless. If it were marked
  // populated, the next press would open an empty branch instead of asking the repository again.
  diagramsFail_ = true;
  Toggle(alpha);
  EXPECT_FALSE(alpha->IsOpen());
  EXPECT_FALSE(alpha->IsPopulated());
  EXPECT_EQ(alpha->FirstChild(), nullptr);
  diagramsFail_ = false;
  Toggle(alpha);
  EXPECT_TRUE(alpha->IsOpen());
  // One failed run plus the retry.
  EXPECT_EQ(Runs(kQueryDiagrams), 2u);
  // The report comes from the "Library Reports" folder, not from the diagram query, and stands in
  // front of the diagrams.
  EXPECT_EQ(Children(alpha), (std::vector<std::string>{"Per Library", "Dia"}));
  // Closing discards the branch; opening runs the query again.
  Toggle(alpha);
  EXPECT_EQ(alpha->FirstChild(), nullptr);
  Toggle(alpha);
  EXPECT_EQ(Runs(kQueryDiagrams), 3u);
  EXPECT_EQ(Children(alpha), (std::vector<std::string>{"Per Library", "Dia"}));
  // A library without diagrams (no table, and no message) shows its
  // library reports.
  Toggle(alpha);
  // Set while the branch is closed, because only the next opening runs the query.
  Repo().noRows = {kQueryDiagrams};
  Toggle(alpha);
  EXPECT_TRUE(alpha->IsOpen());
  EXPECT_EQ(Children(alpha), (std::vector<std::string>{"Per Library"}));
}

TEST_F(RepositoryNodeTest, SubjectAreasExpandOnlyWithTheirReportFolder) {
  ASSERT_EQ(Open(), 1);
  CBrowseNode* root = Folders().repository;
  // Each level is loaded by a direct Populate, since the lookups below need the nodes but not
  // their rows or open state.
  ASSERT_EQ(root->Populate(), 1);
  CBrowseNode* library = root->FirstChild();
  ASSERT_EQ(library->Populate(), 1);
  CBrowseNode* diagram = library->FindChild("Dia");
  ASSERT_EQ(diagram->Populate(), 1);
  CBrowseNode* area = diagram->FindChild("SA");
  ASSERT_NE(area, nullptr);
  // No "Subject Area Reports" folder exists yet, so there is nothing the area could show.
  EXPECT_FALSE(area->HasChildren());

  auto* folder = new CBrowseNode("Subject Area Reports");
  folder->AttachToParent(Folders().general, kAttachSorted);
  auto* nested = new CBrowseNode("Nested");
  nested->AttachToParent(folder, kAttachSorted);
  // One report goes directly into the folder and one into its subfolder, to show that the area
  // collects from both levels.
  for (CBrowseNode* under : {static_cast<CBrowseNode*>(folder), nested}) {
    const char* title = under == folder ? "Area" : "Deep";
    auto* def = new CReportDef((std::string("x^") + title).c_str(), title, "select 1", "");
    (new CReportBrowseNode(title, def))->AttachToParent(under, kAttachSorted);
  }
  HRTM viewTable = rtm_create("Its View", 1, 1);
  rtm_col_add(viewTable, RTM_COL_STRING, "Name");
  rtm_row_set(viewTable, rtm_row_add(viewTable), 0, RtmValue::Text("Its View"));
  // The view is built on the definition of "Area" and its node hangs below that report, so copying
  // the report has a child to bring along.
  auto* view = new CViewDef(folder->FindChild("Area")->GetReportDef(), viewTable);
  (new CReportBrowseNode("Its View", view))
      ->AttachToParent(folder->FindChild("Area"), kAttachSorted);
  EXPECT_TRUE(area->HasChildren());
  Toggle(area);
  // "Deep" stands beside "Area": the subfolder "Nested" is flattened and does not appear itself.
  EXPECT_EQ(Children(area), (std::vector<std::string>{"Area", "Deep"}));
  EXPECT_EQ(Children(area->FirstChild()), (std::vector<std::string>{"Its View"}))
      << "a copy takes its views along";
  // Closing and reopening must give the same two copies, neither doubled nor numbered.
  Toggle(area);
  Toggle(area);
  EXPECT_EQ(Children(area), (std::vector<std::string>{"Area", "Deep"}));
}

TEST_F(RepositoryNodeTest, ReportsOfOneNameInSubfoldersGetNumbered) {
  ASSERT_EQ(Open(), 1);
  CBrowseNode* reports = At("General/Library Reports");
  ASSERT_NE(reports, nullptr);
  for (const char* sub : {"A", "B"}) {
    auto* folder = new CBrowseNode(sub);
    folder->AttachToParent(reports, kAttachSorted);
    // The definitions have different paths, "A^Name" and "B^Name", but the same title. They clash
    // only once both are copied into the flat list of a library.
    auto* def = new CReportDef((std::string(sub) + "^Name").c_str(), "Name", "select 1", "");
    (new CReportBrowseNode("Name", def))->AttachToParent(folder, kAttachSorted);
  }
  CBrowseNode* root = Folders().repository;
  ASSERT_EQ(root->Populate(), 1);
  CBrowseNode* library = root->FirstChild();
  ASSERT_EQ(library->Populate(), 1);
  // The second copy becomes "Name[2]"; both come before "Per Library" by name, and the diagram
  // follows the reports.
  EXPECT_EQ(Children(library), (std::vector<std::string>{"Name", "Name[2]", "Per Library", "Dia"}));
}

TEST_F(RepositoryNodeTest, AnObjectOutsideTheTreesFindsItsNearestContainer) {
  ASSERT_EQ(Open(), 1);
  auto* root = static_cast<CQuillonBrowseNode*>(Folders().repository);
  CBrowseNode* found = nullptr;
  // 999 is in no tree row, so its container 300 is asked for and the node of 300 is returned.
  // Success therefore means the nearest node, not always the object itself.
  ASSERT_TRUE(root->FindObjectNode(999, found));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "SA");
  EXPECT_EQ(found->GetObjectId(), 300u);
  // Nothing was populated before the call, so the lookup itself loaded the levels above "SA".
  EXPECT_TRUE(found->Parent()->IsPopulated());
  EXPECT_EQ(Runs(kQueryLibraryTrees + std::string(" ") + kLibraryTreesArgument), 1u);
  // Found again from the loaded nodes, without a query.
  const size_t calls = Repo().calls.size();
  ASSERT_TRUE(root->FindObjectNode(200, found));
  EXPECT_EQ(found->GetName(), "Dia");
  EXPECT_EQ(Repo().calls.size(), calls);
  // An object of no container fails, and id 0 never matches.
  EXPECT_FALSE(root->FindObjectNode(555, found));
  EXPECT_FALSE(root->FindObjectNode(0, found));
}

TEST_F(RepositoryNodeTest, NoSessionMeansNoRepositoryBranch) {
  // Opening still succeeds without a session; only the repository branch is left out.
  ASSERT_EQ(Open(0, 0), 1);
  EXPECT_EQ(Folders().repository, nullptr);
  EXPECT_NE(Folders().general, nullptr);
}

}  // namespace
}  // namespace folders_test
