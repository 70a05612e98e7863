// The model browser's tree and lists on a real repository: the libraries
// of the tree (nested ones under their library, sorted), an empty library,
// the models of a library and the submodels of the selected model, the row
// of a model that is missing, template mode, sorting by column, and the
// pictures of a row.
#include "repository/repodialogs/tests/modelbrowser_fixture.h"

#include <QAbstractScrollArea>

namespace modelbrowser_test {
namespace {

using ListsTest = BrowserTest;

// The search goes depth first, so a nested library is found by its name too. A failed ASSERT
// returns from this helper only, and the caller carries on with the selection it had.
void SelectLibrary(CQNModelDialog& d, const std::string& name) {
  HTREEITEM item = BrowserTest::Item(d.LibraryTree(), name);
  ASSERT_NE(item, nullptr) << name;
  d.LibraryTree().SelectItem(item);
}

// Ids and insertion order both differ from the expected order. By id the roots would run Lib (7),
// Empty (8009), Archive (8010), so only a sort by name gives Archive, Empty, Lib.
TEST_P(ListsTest, TheTreeHoldsTheLibrariesNestedAndSortedAndAnEmptyOneShowsNothing) {
  ASSERT_TRUE(AddRow(kNested, 40, "Inner", kLibrary));
  ASSERT_TRUE(AddRow(kEmpty, 40, "Empty", 0));
  ASSERT_TRUE(AddRow(8010, 40, "Archive", 0));
  ASSERT_NE(SaveModel("Beta"), 0u);
  CQNModelDialog dialog;
  // The lambda runs while the dialog is up. A failed ASSERT in it leaves only the lambda; Run then
  // cancels the visible dialog, so the modal loop still ends.
  Run(dialog, [&](CQNModelDialog& d) {
    CTreeCtrl& tree = d.LibraryTree();
    std::vector<std::string> roots;
    // Walks the siblings of the top level only, so "Inner" would show up here if it were not
    // placed under its library.
    for (HTREEITEM i = tree.GetRootItem(); i != nullptr; i = tree.GetNextSiblingItem(i))
      roots.push_back(tree.GetItemText(i));
    EXPECT_EQ(roots, (std::vector<std::string>{"Archive", "Empty", "Lib"}));
    HTREEITEM lib = Item(tree, "Lib");
    ASSERT_NE(tree.GetChildItem(lib), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(lib)), "Inner");
    EXPECT_EQ(tree.GetItemData(lib), kLibrary);

    SelectLibrary(d, "Lib");
    EXPECT_EQ(Lines(d.ModelList()), (std::vector<std::string>{"Beta"}));
    // Nothing clicked the model: choosing the library must itself select its first model, which
    // fills the name and enables OK.
    EXPECT_EQ(d.GetDlgItemText(CQNModelDialog::kName), "Beta");
    EXPECT_TRUE(Enabled(d, IDOK));

    // Coming from a library with a selected model, this also proves that the earlier lists, name
    // and selection are cleared.
    SelectLibrary(d, "Empty");
    EXPECT_EQ(d.ModelList().GetItemCount(), 0);
    EXPECT_EQ(d.SubmodelList().GetItemCount(), 0);
    EXPECT_EQ(d.GetDlgItemText(CQNModelDialog::kName), "");
    EXPECT_EQ(d.GetDlgItemText(CQNModelDialog::kDescription), "");
    EXPECT_EQ(d.GetSelectedModelInfo(), nullptr);
    Grab(&d, "empty_library");
  });
}

TEST_P(ListsTest, SubmodelsOfTheSelectedModelAndOneRowForAMissingModel) {
  const DWORD first = SaveModel("Alpha");
  const DWORD second = SaveModel("Beta");
  ASSERT_NE(second, 0u);
  ASSERT_TRUE(AddRow(8500, kSubmodelClass, "SA one", first));
  ASSERT_TRUE(AddRow(8501, kSubmodelClass, "SA two", first));
  ASSERT_TRUE(AddRow(8502, kSubmodelClass, "SA three", second));
  // A model that ended, with two submodels left behind.
  ASSERT_TRUE(AddRow(8600, 60, "Gone", kLibrary));
  // AddRow writes current rows only, so the end is set afterwards. The two submodels still name
  // 8600 as their container, and together they must give one row for the missing model, not two.
  ASSERT_TRUE(Sql("UPDATE qnObject SET EndVersion = 1 WHERE ObjectId = 8600"));
  ASSERT_TRUE(AddRow(8601, kSubmodelClass, "Left 1", 8600));
  ASSERT_TRUE(AddRow(8602, kSubmodelClass, "Left 2", 8600));
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    ASSERT_TRUE(d.ShowsSubmodels());
    SelectLibrary(d, "Lib");
    EXPECT_EQ(Lines(d.ModelList()),
              (std::vector<std::string>{"Alpha", "Beta", CQNModelDialog::kCorruptModel}));
    EXPECT_EQ(Lines(d.SubmodelList()), (std::vector<std::string>{"SA one", "SA two"}));
    // Records: every model and every submodel of a listed model.
    EXPECT_EQ(d.Records().size(), 5u);
    // The five records are Alpha, Beta and the three "SA" submodels (2 + 3). The missing model and
    // its two leftover submodels add none.
    EXPECT_TRUE(d.Records()[0]->hasSubmodels);

    // The second model shows its own submodel.
    d.ModelList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(Lines(d.SubmodelList()), (std::vector<std::string>{"SA three"}));
    d.SubmodelList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(d.GetDlgItemText(CQNModelDialog::kName), " : SA three");
    ASSERT_NE(d.GetSelectedModelInfo(), nullptr);
    // With a submodel row selected, the selection is the submodel's own record, 8502, and no
    // longer that of Beta.
    EXPECT_EQ(d.GetSelectedModelInfo()->objectId, 8502u);

    // The row of the missing model opens nothing.
    d.ModelList().SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(Enabled(d, IDOK));
    EXPECT_FALSE(Enabled(d, CQNModelDialog::kUnlocked));
    EXPECT_FALSE(Enabled(d, CQNModelDialog::kLocked));
    EXPECT_FALSE(Enabled(d, CQNModelDialog::kReadOnly));
    // Read Only stays checked although it is disabled, so the checked state alone does not mean
    // that the row can be opened.
    EXPECT_TRUE(Checked(d, CQNModelDialog::kReadOnly));
    EXPECT_FALSE(Checked(d, CQNModelDialog::kUnlocked));
    // The leftover submodels 8601 and 8602 exist in the repository but must not be listed under
    // the missing model's row.
    EXPECT_EQ(d.SubmodelList().GetItemCount(), 0);
    EXPECT_EQ(d.GetSelectedModelInfo(), nullptr);
    Grab(&d, "corrupt_row");

    // Sorting by name: the first click after a load reverses (the key is
    // 1 already), the missing model stays last either way.
    CHeaderCtrl* header = d.ModelList().GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    RECT column{};
    ASSERT_TRUE(header->GetItemRect(0, &column));
    QWidget* headerView = header->GetWidget();
    // In a Qt scroll area the viewport receives the mouse events, so the click has to go there and
    // not to the header widget itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(headerView)) headerView = area->viewport();
    QTest::mouseClick(headerView, Qt::LeftButton, Qt::NoModifier,
                      QPoint((column.left + column.right) / 2, (column.top + column.bottom) / 2));
    // The sign of the key is the direction: a click on the same column turns 1 into -1, and the
    // next click turns it back.
    EXPECT_EQ(d.ModelSortKey(), -1);
    EXPECT_EQ(Lines(d.ModelList()),
              (std::vector<std::string>{"Beta", "Alpha", CQNModelDialog::kCorruptModel}));
    QTest::mouseClick(headerView, Qt::LeftButton, Qt::NoModifier,
                      QPoint((column.left + column.right) / 2, (column.top + column.bottom) / 2));
    EXPECT_EQ(d.ModelSortKey(), 1);
    EXPECT_EQ(Lines(d.ModelList()),
              (std::vector<std::string>{"Alpha", "Beta", CQNModelDialog::kCorruptModel}));
  });
}

TEST_P(ListsTest, TemplateModeListsTemplatesOnlyAndShowsNoSubmodels) {
  const DWORD plain = SaveModel("Plain");
  const DWORD pattern = SaveModel("Pattern");
  ASSERT_NE(plain, 0u);
  // The repository marks templates in the contents query's "Is Template".
  UseQueryText("Library Contents to Subject Areas", "NULL AS \"Is Template\"",
               "CASE WHEN o.ObjectId = " + std::to_string(pattern) +
                   " THEN 1 ELSE 0 END AS \"Is Template\"");
  // The changed catalogue has to be in place before the browser runs its query. With it, Pattern's
  // row carries 1 and Plain's 0, so only Pattern passes the filter.
  CQNModelDialog dialog;
  dialog.SetTemplatesOnly(1);
  Run(dialog, [&](CQNModelDialog& d) {
    EXPECT_FALSE(d.ShowsSubmodels());
    SelectLibrary(d, "Lib");
    EXPECT_EQ(Lines(d.ModelList()), (std::vector<std::string>{"Pattern"}));
    // Every model opens read-only.
    EXPECT_TRUE(Checked(d, CQNModelDialog::kReadOnly));
    EXPECT_FALSE(Enabled(d, CQNModelDialog::kUnlocked));
  });
}

// A model stored through the layer shows when it was made and how many
// objects it holds (its own, not those of versions kept of it).
TEST_P(ListsTest, AStoredModelShowsItsCreationDateAndObjectCount) {
  const DWORD plain = SaveModel("Plain");
  ASSERT_NE(plain, 0u);
  HRTM table = 0;
  // COALESCE keeps rows without a MasterId in the count: NULL <> id is not true in SQL and would
  // drop them, while 0 <> id counts them.
  const std::string count = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ContainerId = " +
                            std::to_string(plain) +
                            " AND EndVersion IS NULL AND COALESCE(MasterId, 0) <> " +
                            std::to_string(plain);
  ASSERT_EQ(CQNObject::ServerExecuteQueryText(count.c_str(), "count", &table, 10, nullptr, nullptr,
                                              nullptr, 0),
            0);
  ASSERT_NE(table, 0u);
  // The value is read before the table is deleted, as the handle belongs to this test once the
  // query has filled it.
  const long objects = rtm_row_val(0, rtm_nth_row(table, 0)).AsLong();
  rtm_delete(table);
  // SaveModel stores a model with contents, unlike AddRow, which writes a single row. More than
  // one object makes the comparison with the list meaningful.
  ASSERT_GT(objects, 1);
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    SelectLibrary(d, "Lib");
    ASSERT_EQ(Lines(d.ModelList()), (std::vector<std::string>{"Plain"}));
    const std::string created = d.ModelList().GetItemText(0, 2);
    // A date and a time of this year.
    EXPECT_GE(created.size(), 8u) << created;
    EXPECT_NE(created.find_first_of("0123456789"), std::string::npos) << created;
    EXPECT_EQ(d.ModelList().GetItemText(0, 6), std::to_string(objects));
    Grab(&d, "created_and_objects");
  });
}

// Calls the static comparison directly, without a repository. In struct tm the year counts from
// 1900 and the month from 0, so 101 is 2001 and month 3 is April.
TEST(ModelBrowserSort, DatesEarliestFirstThenLatestCountsLargestFirstThenSmallest) {
  ModelInfoItem early, late;
  early.createdTime.tm_year = 101;
  late.createdTime.tm_year = 101;
  late.createdTime.tm_mon = 3;
  early.entityCount = 2;
  late.entityCount = 9;
  std::vector<const ModelInfoItem*> rows{&late, &early, nullptr};
  auto sorted = [&](int key) {
    std::vector<const ModelInfoItem*> r = rows;
    // A negative result puts a first. Equal rows give 0 and so false, which std::stable_sort needs
    // for a valid ordering and which keeps their input order.
    std::stable_sort(r.begin(), r.end(), [key](const ModelInfoItem* a, const ModelInfoItem* b) {
      return CQNModelDialog::CompareModelInfoItems(a, b, key) < 0;
    });
    return r;
  };
  // Column 3 "Date Created": first click key 3, second -3.
  EXPECT_EQ(sorted(3), (std::vector<const ModelInfoItem*>{&early, &late, nullptr}));
  // The null row stays last under both signs, so the comparison must place it before applying the
  // direction; negating the whole result would move it to the front.
  EXPECT_EQ(sorted(-3), (std::vector<const ModelInfoItem*>{&late, &early, nullptr}));
  // Column 6 "Entities".
  EXPECT_EQ(sorted(6), (std::vector<const ModelInfoItem*>{&late, &early, nullptr}));
  // Counts run opposite to dates: key 6 puts 9 before 2, and -6 puts 2 before 9.
  EXPECT_EQ(sorted(-6), (std::vector<const ModelInfoItem*>{&early, &late, nullptr}));
  EXPECT_EQ(CQNModelDialog::CompareModelInfoItems(&early, &early, 3), 0);
  // An unknown key makes all rows equal, so a stable sort leaves the list as it was.
  EXPECT_EQ(CQNModelDialog::CompareModelInfoItems(&early, &late, 99), 0);
}

TEST(ModelBrowserPictures, ImagePositionsByClientAndModelType) {
  struct Case {
    int client;
    LONG type;
    bool isTemplate;
    int position;
  };
  // For client 1 the plain types 1 to 3 give type + 1, and templates of types 2 and 3 give type +
  // 8 (10 and 11). A combination without a picture, such as type 4 or client 5, gives -1.
  for (const Case& c :
       {Case{1, 1, false, 2}, Case{1, 2, false, 3}, Case{1, 3, false, 4}, Case{1, 4, false, -1},
        Case{1, 2, true, 10}, Case{1, 3, true, 11}, Case{2, 7, false, 8}, Case{3, 0, false, 6},
        Case{4, 0, false, 7}, Case{5, 1, false, -1}}) {
    ModelInfoItem r;
    r.modelType = c.type;
    r.isTemplate = c.isTemplate;
    // The streamed values name the failing case, and EXPECT lets the remaining cases run.
    EXPECT_EQ(CQNModelDialog::ImagePosition(c.client, r), c.position)
        << c.client << " " << c.type << " " << c.isTemplate;
  }
}

// Runs each TEST_P above once per backend; the two plain TESTs need no backend and run once.
INSTANTIATE_TEST_SUITE_P(Backends, ListsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
