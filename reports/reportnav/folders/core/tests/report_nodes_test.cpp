// Report nodes: deletion rules, removal of views and results, parameters of
// runs under repository nodes.
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

// The tests cover how report nodes, their shared definitions and their results depend on one
// another. Several nodes can point to one definition, and that count decides how a deletion asks.
// Delete only settles the question and returns the decision, while Remove takes the node out of
// the tree. The double's queries give one library, one diagram and one subject area, so the
// repository branch is a single path that must be populated level by level. Local and ViewOf add
// reports and views that are not in the repository's list, and each test calls Open itself because
// the flags differ.
class ReportNodeTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    // The second column names folders, separated by commas. "Monthly,Weekly" therefore gives Twice
    // two nodes on one definition.
    Repo().queryList = QueryTable({{"Sales", "Subject Area Reports"},
                                   {"Costs", "Library Reports"},
                                   {"Costs", "Library Reports,Other"},
                                   {"Twice", "Monthly,Weekly"}});
    // The argument is ignored, so a query answers the same for any parent; a name not listed
    // returns 0, which counts as a failed query.
    Repo().execute = [](const std::string& name, const std::string&) -> HRTM {
      if (name == kQueryLibraries) return ListTable({{"Lib", 100}});
      if (name == kQueryDiagrams) return ListTable({{"Dia", 200}});
      if (name == kQuerySubjectAreas) return ListTable({{"SA", 300}});
      return 0;
    };
  }
  // Without a parent given, the node goes under General, so Open must have built the tree first.
  CReportBrowseNode* Local(const char* title, CBrowseNode* under = nullptr) {
    auto* def = new CReportDef((std::string("Local^") + title).c_str(), title, "select 1", "");
    auto* node = new CReportBrowseNode(title, def);
    node->AttachToParent(under != nullptr ? under : Folders().general, kAttachSorted);
    return node;
  }
  // The view's definition refers to the base report's definition and gets a table with one text
  // column, "Name"; its node hangs below the base node.
  CReportBrowseNode* ViewOf(CReportBrowseNode* base, const char* title) {
    HRTM table = rtm_create(title, 2, 1);
    rtm_col_add(table, RTM_COL_STRING, "Name");
    rtm_row_set(table, rtm_row_add(table), 0, RtmValue::Text(title));
    auto* view = new CViewDef(base->GetReportDef(), table);
    auto* node = new CReportBrowseNode(title, view);
    node->AttachToParent(base, kAttachSorted);
    return node;
  }
  // Compares addresses without following them, so it can be asked about a definition that has
  // already been deleted.
  size_t DefCount(CReportDef* def) {
    size_t n = 0;
    for (CReportDef* d : ReportDefs()) n += d == def ? 1 : 0;
    return n;
  }
};

TEST_F(ReportNodeTest, DeletionAsksByKindAndCount) {
  ASSERT_EQ(Open(), 1);
  // The only node of a local report: no question, the definition goes.
  CReportBrowseNode* local = Local("Local");
  CReportDef* localDef = local->GetReportDef();
  // 1 allows the removal and 0 refuses it; the node stays until Remove is called.
  EXPECT_EQ(local->Delete(), 1);
  EXPECT_EQ(local->Remove(), 1);
  EXPECT_EQ(DefCount(localDef), 0u);
  EXPECT_TRUE(box_->Calls().empty());

  // A repository report's only node asks 6015; a view's asks 6011.
  CBrowseNode* sales = At("General/Subject Area Reports/Sales");
  ASSERT_NE(sales, nullptr);
  box_->Answer(IDNO);
  EXPECT_EQ(sales->Delete(), 0);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_NE(box_->Calls()[0].text.find("It only occurs in this folder"), std::string::npos);
  box_->Answer(IDYES);
  // Sales remains in the tree after this Yes, since Remove is not called, and serves as the base
  // of the view below.
  EXPECT_EQ(sales->Delete(), 1);
  CReportBrowseNode* view = ViewOf(static_cast<CReportBrowseNode*>(sales), "My View");
  box_->Answer(IDYES);
  EXPECT_EQ(view->Delete(), 1);
  EXPECT_EQ(box_->Calls().back().text, "OK to delete view 'My View'?");

  // One of two nodes of a definition: the Delete Report dialog decides.
  CBrowseNode* twice = At("General/Monthly/Twice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->GetReportDef()->References(), 2);
  // The number of boxes is kept to show that the dialog takes the place of the message box
  // question.
  const size_t boxes = box_->Calls().size();
  EXPECT_EQ(twice->Delete(), 0);
  frame_.deleteDialogOk = true;
  // A confirmed dialog returns 2, not the 1 of a confirmed question; before the record allowed it,
  // the same call returned 0.
  EXPECT_EQ(twice->Delete(), 2);
  EXPECT_EQ(box_->Calls().size(), boxes);
  EXPECT_EQ(frame_.calls, (std::vector<std::string>{"delete dialog Twice", "delete dialog Twice"}));
}

TEST_F(ReportNodeTest, RemovingAReportTakesItsViewsAndResultsFirst) {
  ASSERT_EQ(Open(), 1);
  CReportBrowseNode* report = Local("Report");
  CReportBrowseNode* view = ViewOf(report, "View");
  ASSERT_EQ(report->Execute(), 1);
  box_->Answer(IDOK);  // the view's table does not fit the result: 6089
  ASSERT_EQ(view->Execute(), 1);
  // The report and its view each hold one open result, and removing the report must close both.
  ASSERT_EQ(report::OpenReports().size(), 2u);
  // A result with a child of its own goes in a later pass.
  CBrowseNode* output = report->FirstChild();
  ASSERT_EQ(output->GetSortGroup(), kGroupOutput);
  EXPECT_EQ(report->Remove(), 1);
  EXPECT_TRUE(report::OpenReports().empty());
  EXPECT_EQ(Folders().general->FindChild("Report"), nullptr);
  EXPECT_TRUE(ReportDefs().size() >= 1);
  // The view's definition has to go along with the report it was built on.
  for (CReportDef* def : ReportDefs()) EXPECT_NE(def->GetTitle(), "View");
}

TEST_F(ReportNodeTest, Flag80KeepsReportNodesFromDeletion) {
  ASSERT_EQ(Open(KWBR_NO_REPORT_DELETE), 1);
  CReportBrowseNode* report = Local("Report");
  EXPECT_FALSE(report->CanDelete());
  auto* folder = new CBrowseNode("Empty");
  // The folder shows that the flag protects report nodes and not every node.
  folder->AttachToParent(Folders().general, kAttachSorted);
  EXPECT_TRUE(folder->CanDelete());
}

TEST_F(ReportNodeTest, ARunUnderASubjectAreaGetsItsIdsInOrder) {
  ASSERT_EQ(Open(), 1);
  CBrowseNode* repository = Folders().repository;
  ASSERT_NE(repository, nullptr);
  EXPECT_EQ(repository->GetName(), "Quillon Sales Repository");
  // A node's children exist only after Populate, so each level is loaded before the next is looked
  // up.
  ASSERT_EQ(repository->Populate(), 1);
  CBrowseNode* library = repository->FindChild("Lib");
  ASSERT_NE(library, nullptr);
  ASSERT_EQ(library->Populate(), 1);
  CBrowseNode* diagram = library->FindChild("Dia");
  ASSERT_NE(diagram, nullptr);
  ASSERT_EQ(diagram->Populate(), 1);
  CBrowseNode* area = diagram->FindChild("SA");
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->Populate(), 1);
  CBrowseNode* copy = area->FindChild("Sales");
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Execute(), 1);
  // The ids are gathered from the run's node upwards, innermost first: subject area 300, diagram
  // 200, library 100.
  EXPECT_EQ(frame_.runParameters.back(),
            (std::vector<std::string>{"%SubjectAreaId=300", "%DiagramId=200", "%LibraryId=100"}));
  // A run in the repository branch does not count as a run-report operation.
  for (CFolderOp* op : FolderScript()->Operations()) EXPECT_NE(op->Code(), FOLDER_OP_RUN_REPORT);

  CBrowseNode* original = At("General/Subject Area Reports/Sales");
  ASSERT_EQ(original->Execute(), 1);
  // The same report run outside the repository branch has no such ancestors, so its parameter list
  // is empty.
  EXPECT_TRUE(frame_.runParameters.back().empty());
  ASSERT_EQ(FolderScript()->Operations().size(), 1u);
  EXPECT_EQ(FolderScript()->Operations()[0]->Code(), FOLDER_OP_RUN_REPORT);
}

TEST_F(ReportNodeTest, SavedViewsGetNodesAndTakeResultsOfSiblingViews) {
  ASSERT_EQ(Open(), 1);
  CReportBrowseNode* report = Local("Report");
  CReportBrowseNode* other = Local("Other");
  auto saveView = [&](const char* name) {
    EXPECT_EQ(report->Execute(), 1);
    // The newest result is the first child. The result of an earlier call has moved below its view
    // by then, so it is not picked up again.
    CBrowseNode* output = report->FirstChild();
    report::CReport* result = output->GetReport();
    result->SetViewName(name);
    EXPECT_TRUE(result->SaveView(name, "saved"));
    return result;
  };
  report::CReport* first = saveView("View A");
  CBrowseNode* viewA = report->FindChild("View A", kGroupView);
  ASSERT_NE(viewA, nullptr);
  // Saving moves the result from the report to the new view, both in Node() and in the place of
  // its output node.
  EXPECT_EQ(first->Node(), viewA);
  // A missing output node becomes a null parent, so the check fails instead of crashing.
  EXPECT_EQ(first->OutputNode() != nullptr
                ? static_cast<CBrowseNode*>(first->OutputNode())->Parent()
                : nullptr,
            viewA);
  saveView("View B");
  auto* viewB = static_cast<CReportBrowseNode*>(report->FindChild("View B", kGroupView));
  ASSERT_NE(viewB, nullptr);

  DragItem dragged;
  ASSERT_EQ(static_cast<CBrowseNode*>(first->OutputNode())->CreateDragObject(dragged), 1);
  EXPECT_EQ(dragged.kind, kDragOutput);
  DropOffer offer;
  EXPECT_EQ(viewB->OnDragDrop(offer, dragged), 1);
  EXPECT_EQ(offer.zones, (std::vector<std::string>{"DropResultOnView"}));
  DropOffer none;
  // A view refuses a result it already holds, and a different report refuses it altogether;
  // neither adds a drop zone.
  EXPECT_EQ(viewA->OnDragDrop(none, dragged), 0);
  EXPECT_EQ(other->OnDragDrop(none, dragged), 0);
  EXPECT_TRUE(none.zones.empty());
  ASSERT_TRUE(viewB->DropResultOnView(first));
  // The drop has to change both links, the result's node and its output node's parent.
  EXPECT_EQ(first->Node(), viewB);
  EXPECT_EQ(static_cast<CBrowseNode*>(first->OutputNode())->Parent(), viewB);
}

}  // namespace
}  // namespace folders_test
