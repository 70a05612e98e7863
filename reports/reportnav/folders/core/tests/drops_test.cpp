// Drops on folders and reports, and in-place renaming of labels.
#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

class DropTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Repo().queryList = QueryTable({{"Costs", "Other"}});
    ASSERT_EQ(Open(), 1);
    general_ = Folders().general;
  }
  // Unlike NewFolder in the archive tests, this records nothing in the script, so Codes shows only
  // what the drop or rename under test has added.
  CBrowseNode* Folder(CBrowseNode* parent, const char* name) {
    auto* node = new CBrowseNode(name);
    node->AttachToParent(parent, kAttachSorted);
    node->SetFlags(kNodeRenamable);
    return node;
  }
  static DragItem Drag(CBrowseNode* node) {
    DragItem item;
    node->CreateDragObject(item);
    return item;
  }
  // The result of OnDragDrop is ignored on purpose: a refused drop shows as an empty list of
  // zones.
  static std::vector<std::string> Zones(CBrowseNode* target, const DragItem& item) {
    DropOffer offer;
    target->OnDragDrop(offer, item);
    return offer.zones;
  }
  // Dropped operations stay in the script's list and are skipped here, so positions in Codes match
  // those in Operations only while none has been dropped.
  std::vector<WORD> Codes() {
    std::vector<WORD> codes;
    for (CFolderOp* op : FolderScript()->Operations())
      if (!op->IsDropped()) codes.push_back(op->Code());
    return codes;
  }
  CBrowseNode* general_ = nullptr;
};

TEST_F(DropTest, FolderDropsRefuseDescendantsAndOtherTopLevelFolders) {
  CBrowseNode* a = Folder(general_, "A");
  CBrowseNode* inner = Folder(a, "Inner");
  CBrowseNode* b = Folder(general_, "B");
  Folder(b, "In B");
  auto* top = new CBrowseNode("Top");
  top->AttachToParent(Folders().display, kAttachLast);
  struct Case {
    CBrowseNode* dragged;
    CBrowseNode* target;
    bool offered;
  };
  // The first two cases would put a folder into itself or below itself, the next two cross between
  // top-level folders in both directions. Inner on B stays under General and outside the dragged
  // folder, so it alone is offered.
  for (const Case& c : {Case{a, inner, false}, Case{a, a, false}, Case{a, top, false},
                        Case{top, a, false}, Case{inner, b, true}}) {
    const std::vector<std::string> zones = Zones(c.target, Drag(c.dragged));
    EXPECT_EQ(!zones.empty(), c.offered) << c.dragged->GetName() << " on " << c.target->GetName();
  }
  // On a closed folder the dropped one goes behind it, on an open one inside it.
  CBrowseNode* moved = Folder(general_, "Moved");
  // The last argument stands for the Ctrl key. The answer tells what was done: 2 for a move, 1 for
  // a copy, as the report test below shows with both settings.
  ASSERT_EQ(DropOnZone("DropNodeOnFolder", a, {Drag(moved)}, false), 2);
  EXPECT_EQ(moved->Parent(), general_);
  EXPECT_EQ(a->NextSibling(), moved);
  b->Open();
  ASSERT_EQ(DropOnZone("DropNodeOnFolder", b, {Drag(moved)}, true), 2);
  EXPECT_EQ(moved->Parent(), b);
  EXPECT_EQ(Children(b), (std::vector<std::string>{"In B", "Moved"}));
  // A folder dragged with Ctrl is still moved.
  EXPECT_EQ(Codes(), (std::vector<WORD>{FOLDER_OP_MOVE, FOLDER_OP_MOVE}));
  // The parameter tells the two moves apart for the replay: 0 for behind the closed folder A, 1
  // for inside the open folder B.
  EXPECT_EQ(FolderScript()->Operations()[0]->Parameter(), 0);
  EXPECT_EQ(FolderScript()->Operations()[1]->Parameter(), 1);
}

TEST_F(DropTest, ReportsAreCopiedWithTheirViewsOrMovedWithThem) {
  CBrowseNode* costs = At("General/Other/Costs");
  HRTM viewTable = rtm_create("V", 1, 1);
  rtm_col_add(viewTable, RTM_COL_STRING, "Name");
  rtm_row_set(viewTable, rtm_row_add(viewTable), 0, RtmValue::Text("Costs View"));
  auto* view = new CViewDef(costs->GetReportDef(), viewTable);
  (new CReportBrowseNode("Costs View", view))->AttachToParent(costs, kAttachSorted);
  CBrowseNode* target = Folder(general_, "Target");
  EXPECT_TRUE(Zones(At("General/Other"), Drag(costs)).empty()) << "already its parent";
  EXPECT_EQ(Zones(target, Drag(costs)),
            (std::vector<std::string>{"DropReportOnFolder", "DropOutputOnFolder",
                                      "DropArchiveOnFolder"}));
  ASSERT_EQ(DropOnZone("DropReportOnFolder", target, {Drag(costs)}, true), 1);
  CBrowseNode* copy = target->FindChild("Costs");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Children(copy), (std::vector<std::string>{"Costs View"}));
  // The copy shares the definition of the original, so the count rises to 2 instead of a second
  // definition being made.
  EXPECT_EQ(costs->GetReportDef()->References(), 2);
  // Two nodes were copied, Costs and its view, and the script holds one operation for each.
  EXPECT_EQ(Codes(), (std::vector<WORD>{FOLDER_OP_COPY, FOLDER_OP_COPY}));
  EXPECT_EQ(FolderScript()->Operations()[1]->Path2(), copy->Path());

  CBrowseNode* second = Folder(general_, "Second");
  ASSERT_EQ(DropOnZone("DropReportOnFolder", second, {Drag(costs)}, false), 2);
  // Without Ctrl the node itself changes its parent, so the costs pointer stays usable and its
  // view comes along as a child.
  EXPECT_EQ(costs->Parent(), second);
  EXPECT_EQ(Children(costs), (std::vector<std::string>{"Costs View"}));
  // Costs was the only report in Other, so the folder is empty now and must still be there.
  EXPECT_NE(At("General/Other"), nullptr) << "a category folder is no automatic folder";
}

TEST_F(DropTest, ResultsDroppedOnFoldersAreArchivedAndRowsRunReports) {
  CBrowseNode* costs = At("General/Other/Costs");
  ASSERT_EQ(costs->Execute(), 1);
  CBrowseNode* output = costs->FirstChild();
  CBrowseNode* keep = Folder(general_, "Keep");
  ASSERT_EQ(DropOnZone("DropOutputOnFolder", keep, {Drag(output)}, false), 2);
  ASSERT_NE(keep->FirstChild(), nullptr);
  EXPECT_EQ(keep->FirstChild()->GetSortGroup(), kGroupArchived);
  // An archived result moved to another folder records its new place.
  CBrowseNode* archived = keep->FirstChild();
  CBrowseNode* other = Folder(general_, "Other Keep");
  ASSERT_EQ(DropOnZone("DropArchiveOnFolder", other, {Drag(archived)}, false), 2);
  EXPECT_EQ(archived->Parent(), other);
  ASSERT_FALSE(Codes().empty());
  // Moving an archived result is recorded as keeping output, not as a folder move, with the path
  // it has after the move, so the replay can put it there directly.
  EXPECT_EQ(Codes().back(), FOLDER_OP_KEEP_OUTPUT);
  EXPECT_EQ(FolderScript()->Operations().back()->Path1(), archived->Path());

  // A row whose columns refer to no parameter runs with an empty table.
  ASSERT_EQ(costs->Execute(), 1);
  // The earlier result has left Costs for the archive, so the first child is the one from the
  // second run.
  report::CReport* result = costs->FirstChild()->GetReport();
  report::CReportRow row;
  ASSERT_TRUE(result->RowSet()->GetFirstRow(row));
  // Earlier runs have left entries in the list, so the test counts from here instead of expecting
  // a fixed number.
  const size_t runs = frame_.runParameters.size();
  EXPECT_TRUE(RunReportForRow(static_cast<CReportBrowseNode*>(costs), row));
  ASSERT_EQ(frame_.runParameters.size(), runs + 1);
  // The result's columns are plain N and T, without a class number such as the #5 in "#5Diagram",
  // so no parameter gets a value.
  EXPECT_TRUE(frame_.runParameters.back().empty());
  EXPECT_EQ(costs->GetParameterTable(), 0u) << "the override goes after the run";
}

TEST_F(DropTest, RenamingIgnoresSameEmptyAndTakenNames) {
  CBrowseNode* a = Folder(general_, "A");
  Folder(general_, "Taken");
  // CommitRename acts only on a node whose edit field is open, so the flag is set anew before each
  // attempt.
  auto edit = [](CBrowseNode* node) { node->SetFlags(kNodeEditing); };
  for (const char* text : {"A", "", "Taken"}) {
    edit(a);
    // The answer is 1 for a refused name as well as for an accepted one; only the node's name and
    // the script show the difference.
    EXPECT_EQ(a->CommitRename(text), 1) << text;
    EXPECT_EQ(a->GetName(), "A");
  }
  EXPECT_TRUE(Codes().empty());
  edit(a);
  EXPECT_EQ(a->CommitRename("Renamed"), 1);
  EXPECT_EQ(a->GetName(), "Renamed");
  ASSERT_EQ(Codes(), (std::vector<WORD>{FOLDER_OP_RENAME}));
  // The recorded first path still ends in A: it is the path before the rename, by which the replay
  // finds the folder.
  EXPECT_EQ(FolderScript()->Operations()[0]->Path1(), "1^Display^1^General^1^A");
  EXPECT_FALSE(a->Flags() & (kNodeEditing | kNodeCommitting));
  // Without the edit field open a commit does nothing.
  EXPECT_EQ(a->CommitRename("Other"), 1);
  EXPECT_EQ(a->GetName(), "Renamed");

  // The label armed, a second click within the double-click time is a
  // double click: the timer finds no armed label and nothing is pending.
  a->ArmRename();
  EXPECT_EQ(Renaming().candidate, a);
  a->CancelMarks();  // what the double click does
  // CancelMarks has taken back the arming, so the timer's call answers 0. The next two lines arm
  // again without cancelling and get 1.
  EXPECT_EQ(a->MarkRenamePending(), 0);
  a->ArmRename();
  EXPECT_EQ(a->MarkRenamePending(), 1);
  EXPECT_TRUE(a->Flags() & kNodeRenamePending);
  // Arming another node cancels the first one's marks.
  CBrowseNode* b = Folder(general_, "B");
  b->ArmRename();
  EXPECT_FALSE(a->Flags() & kNodeRenamePending);
  // Renaming holds a single candidate for the whole tree, so arming B takes the place from A.
  EXPECT_EQ(Renaming().candidate, b);
}

}  // namespace
}  // namespace folders_test
