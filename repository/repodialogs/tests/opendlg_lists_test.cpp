// The open dialog's model list shown as a list under its edit field and
// chosen by a click in it, a start on the library and model an initial path
// names, a model the repository has open already (the dialog ends as
// Cancel with the contexts filled), the library drop-down's "<None>" and the
// diagram-type drop-down, on a real repository.
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include "platform/core/services.h"
#include "repository/repocore/long_id.h"
#include "repository/repodialogs/model_browser.h"
#include "repository/repodialogs/open_dialogs.h"
#include "repository/repodialogs/tests/modelbrowser_fixture.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/qn_path.h"

namespace modelbrowser_test {
namespace {

// Runs CQNOpenDlg directly, without the host's menu, and looks at its controls while it is modal
// and at its members after it has ended. RunOpen carries each test: it registers a driver, starts
// DoModal and makes sure that the dialog ends. The fixture owns two factory contexts, which the
// tests lend to the dialog for the library and the model it settles on. Stored and Hex write one
// and the same origin id in two forms, one for the database and one for a path, so that a path can
// name a row.
class OpenDlgListsTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    if (repo == nullptr || HasFatalFailure()) return;
    // The layer's built-in "Library Trees": a catalogue row without text.
    const HRTM queries = repo->Queries();
    const HRTMROW row = rtm_row_add(queries);
    rtm_row_set(queries, row, 0, RtmValue::Text("Library Trees"));
    rtm_set_null(queries, row, 1);
    library_ = QNNewSimpleFactoryContext();
    model_ = QNNewSimpleFactoryContext();
  }
  // SetUp may have returned before the contexts were made, hence the null checks. They are deleted
  // before the base fixture takes the repository down.
  void TearDown() override {
    if (library_ != nullptr) QNDeleteFactoryContext(library_);
    if (model_ != nullptr) QNDeleteFactoryContext(model_);
    library_ = model_ = nullptr;
    BrowserTest::TearDown();
  }
  // Runs `drive` inside the modal loop and returns the dialog's result. A driver that leaves the
  // dialog open gets IDCANCEL, so a test that expects IDCANCEL needs further checks to tell the
  // two endings apart. The driver captures by reference, which holds because DoModal returns
  // before the arguments go out of scope.
  INT_PTR RunOpen(CQNOpenDlg& dialog, const std::function<void(CQNOpenDlg&)>& drive) {
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      drive(dialog);
      // Without this the modal loop would go on after a driver that only looks. A dialog already
      // ended by the driver keeps its own result.
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    return dialog.DoModal();
  }
  // Gives null when the item is missing or is not a combo box, so callers assert before they use
  // it.
  static QComboBox* Combo(CDialog& d) {
    CWnd* w = d.GetDlgItem(CQNOpenDlg::kDiagrams);
    return w != nullptr ? qobject_cast<QComboBox*>(w->GetWidget()) : nullptr;
  }
  // The list shown under the model list's edit field.
  static QListView* ShownList(CDialog& d) {
    QComboBox* combo = Combo(d);
    // Only direct children count: the view of the combo's own popup sits deeper, inside a
    // container, and a recursive search could return that one instead.
    return combo != nullptr ? combo->findChild<QListView*>(QString(), Qt::FindDirectChildrenOnly)
                            : nullptr;
  }
  // The origin id as the database keeps it. Ids differ in their first byte only; bytes past the
  // sixteen listed are zero by initialisation.
  static std::string Stored(BYTE first) {
    BYTE value[QNOLongId::kValueBytes] = {first, 2,  3,  4,  5,  6,  7,  8,
                                          9,     10, 11, 12, 13, 14, 15, 16};
    std::string text;
    QNOLongId(value).ConvertToStorageFormat(0, text);
    return text;
  }
  // The same bytes as Stored(first), as a path spells them: a row updated with Stored(0x41) is
  // named by Hex(0x41).
  static std::string Hex(BYTE first) {
    BYTE value[QNOLongId::kValueBytes] = {first, 2,  3,  4,  5,  6,  7,  8,
                                          9,     10, 11, 12, 13, 14, 15, 16};
    return QNOPath::GetHexStr(value);
  }
  CQNFactoryContext* library_ = nullptr;
  CQNFactoryContext* model_ = nullptr;
};

TEST_P(OpenDlgListsTest, TheModelListIsShownUnderItsFieldAndAClickInItChooses) {
  ASSERT_TRUE(AddRow(8100, 60, "Alpha", kLibrary));
  ASSERT_TRUE(AddRow(8200, 60, "Beta", kLibrary));
  ASSERT_TRUE(AddRow(8300, 60, "Gamma", kLibrary));
  CQNOpenDlg dialog;
  RunOpen(dialog, [&](CQNOpenDlg& d) {
    // The point lies in the first line of the library list, which is Lib. Choosing it is what
    // fills the model list.
    QTest::mouseClick(
        qobject_cast<QListWidget*>(d.GetDlgItem(CQNOpenDlg::kLibraries)->GetWidget())->viewport(),
        Qt::LeftButton, {}, QPoint(20, 6));
    QComboBox* combo = Combo(d);
    ASSERT_NE(combo, nullptr);
    QListView* list = ShownList(d);
    ASSERT_NE(list, nullptr) << "a simple combo box shows its list";
    EXPECT_TRUE(combo->isEditable());
    EXPECT_TRUE(list->isVisible());
    // A list folded down to a line or two would still count as visible, so the height is checked
    // against three lines.
    EXPECT_GT(list->height(), 3 * list->sizeHintForRow(0)) << "room for several lines";
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(d.GetDiagramList()->DLMGetCurSel(), 0) << "the first model is chosen";
    // A click on the third line chooses it: the information and the field
    // follow.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    EXPECT_EQ(d.GetDiagramList()->DLMGetCurSel(), 2);
    EXPECT_EQ(combo->currentText().toStdString(), "Gamma");
    EXPECT_NE(d.GetDlgItemText(CQNOpenDlg::kInfo).find("Gamma"), std::string::npos)
        << d.GetDlgItemText(CQNOpenDlg::kInfo);
    // Up in the field moves to the line above.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(d.GetDiagramList()->DLMGetCurSel(), 1);
    EXPECT_EQ(list->currentIndex().row(), 1) << "the list follows the choice";
    Grab(&d, "open_simple_list");
  });
}

TEST_P(OpenDlgListsTest, AnInitialPathStartsOnItsLibraryAndModel) {
  // Beta is neither in the first library nor the first model of its own. A dialog that fell back
  // on first entries would show Lib with Alpha, or First, and fail the check.
  ASSERT_TRUE(AddRow(8100, 60, "Alpha", kLibrary));
  ASSERT_TRUE(AddRow(8010, 40, "Other", 0));
  ASSERT_TRUE(AddRow(8300, 60, "First", 8010));
  ASSERT_TRUE(AddRow(8400, 60, "Beta", 8010));
  ASSERT_TRUE(Sql("UPDATE qnObject SET OriginId = '" + Stored(0x41) + "' WHERE ObjectId = 8010"));
  ASSERT_TRUE(Sql("UPDATE qnObject SET OriginId = '" + Stored(0x42) + "' WHERE ObjectId = 8400"));
  const std::string server = QNObjectName(repo->GetHandle());
  struct Case {
    std::string path;
    std::string library, model;
  };
  // The path writes "beta" and the list must show "Beta", so the name shown comes from the
  // repository and not from the path. The ids made from 0x51 and 0x52 are stored on no row.
  const Case cases[] = {
      {QNOPath(server, "Other", "beta", Hex(0x41), Hex(0x42), "", nullptr).EmitPath(0), "Other",
       "Beta"},
      // A path that names nothing here: the dialog starts as without one
      // (no current object: no library chosen, no model).
      {QNOPath(server, "Gone", "Gone", Hex(0x51), Hex(0x52), "", nullptr).EmitPath(0), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CQNOpenDlg dialog;
    // Both cases use the same two contexts, which stay the fixture's to delete.
    dialog.m_pLibraryContext = library_;
    dialog.m_pModelContext = model_;
    dialog.m_strInitialPath = c.path;
    RunOpen(dialog, [&](CQNOpenDlg& d) {
      EXPECT_EQ(d.GetLibraryList().GetLibraryName(-1), c.library);
      std::string model;
      const int line = d.GetDiagramList()->DLMGetCurSel();
      // A negative line means that no model is chosen; the name then stays empty, which is what
      // the second case expects.
      if (line >= 0) d.GetDiagramList()->DLMGetText(line, model);
      EXPECT_EQ(model, c.model);
    });
  }
}

TEST_P(OpenDlgListsTest, AModelOpenAlreadyIsActivatedAndTheDialogEndsAsCancel) {
  const DWORD model = SaveModel("M");
  // The browser opens the unit into this process.
  CQNModelDialog browser;
  // `browser` lives until the end of the test, so it is still there when the open dialog meets the
  // same model.
  ASSERT_EQ(Run(browser, [&](CQNModelDialog& d) { Click(d, IDOK); }), IDOK);
  ASSERT_NE(browser.GetPersistenceUnit(), nullptr);
  // Put in place after the browser has run, so that only beeps of the open dialog are counted.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> beeps;
  app_->Forget();
  CQNOpenDlg dialog;
  dialog.m_pLibraryContext = library_;
  dialog.m_pModelContext = model_;
  const INT_PTR result = RunOpen(dialog, [&](CQNOpenDlg& d) {
    QTest::mouseClick(
        qobject_cast<QListWidget*>(d.GetDlgItem(CQNOpenDlg::kLibraries)->GetWidget())->viewport(),
        Qt::LeftButton, {}, QPoint(20, 6));
    ASSERT_EQ(d.GetDiagramList()->DLMGetCurSel(), 0);
    // The driver presses OK, not Cancel: the IDCANCEL below is the dialog's own answer to a model
    // that is open already.
    Click(d, IDOK);
  });
  // RunOpen gives this result for a dialog left open as well; the activation, the single beep and
  // the filled contexts show that OK was really handled.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(app_->Count("ActivateOpenUnit(" + std::to_string(model) + ",0,0)"), 1)
      << ::testing::PrintToString(app_->calls);
  EXPECT_EQ(beeps->Beeps().size(), 1u);
  // The contexts are filled in spite of IDCANCEL, so a caller can still learn which model was
  // meant.
  EXPECT_EQ(QNFactoryContextGetObjectId(model_), model);
  EXPECT_EQ(QNFactoryContextGetObjectId(library_), kLibrary);
  // Nothing is left for the caller to load: no subject areas, no array, open mode 0.
  EXPECT_EQ(dialog.GetSubmodelCount(), 0u);
  EXPECT_EQ(dialog.GetSubmodelIds(), nullptr);
  EXPECT_EQ(dialog.m_nOpenMode, 0);
}

TEST_P(OpenDlgListsTest, TheLibraryDropDownShowsNoneAndTheTypeListSixDecodedTypes) {
  ASSERT_TRUE(AddRow(8010, 40, "Other", 0));
  CQNOpenDlg dialog;
  RunOpen(dialog, [&](CQNOpenDlg& d) {
    CRepositoryMap map;
    ASSERT_EQ(map.Attach(repo->GetHandle()), 1);
    // A drop-down made here rather than bound to a dialog item.
    struct OwnCombo : CLibraryCombo {
      // Create below makes the control itself, so there is no dialog item to bind; answering TRUE
      // lets the rest of the class work on it.
      BOOL BindItem(CWnd*) override { return TRUE; }
    } libraries;
    ASSERT_TRUE(libraries.Create(
        "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
        RECT{5, 5, 150, 120}, &d, 31001));
    libraries.Init(&d, &map, 0);
    // Lib and Other only: "<None>" is not a line of its own but the text for line -1.
    EXPECT_EQ(libraries.GetCount(), 2);
    EXPECT_EQ(libraries.GetCurLine(), -1);
    struct Case {
      int line;
      const char* text;
    } texts[] = {{-1, "<None>"}, {0, "Lib"}, {1, "Other"}};
    for (const Case& c : texts) {
      std::string text;
      // Line -1 has no stored text to fetch. FixText must supply "<None>" there and leave the
      // names of real lines as they are.
      if (c.line >= 0) libraries.GetLineText(c.line, text);
      libraries.FixText(c.line, text);
      EXPECT_EQ(text, c.text) << c.line;
    }
    EXPECT_EQ(libraries.Load(8010), 1);
    EXPECT_EQ(libraries.GetLibraryId(), 8010);

    CDiagramTypeCombo types;
    ASSERT_TRUE(types.Create(
        "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
        RECT{5, 130, 150, 240}, &d, 31002));
    types.Load();
    ASSERT_EQ(types.GetCount(), 6);
    EXPECT_EQ(types.GetType(), "") << "nothing chosen";
    for (int i = 0; i < 6; ++i) {
      // Line, item data and decode code are the same number, so line i can be compared with the
      // decoded text of code i.
      EXPECT_EQ(types.GetItemData(i), static_cast<DWORD_PTR>(i));
      types.SetCurSel(i);
      const char* decoded = QNDecode(repo->GetHandle(), "Macro Relationship", static_cast<WORD>(i));
      // QNDecode may answer null, and a string must not be compared with a null pointer, so null
      // is taken as an empty text.
      EXPECT_EQ(types.GetType(), decoded != nullptr ? decoded : "") << i;
      std::string line;
      types.GetLBText(i, line);
      EXPECT_EQ(line, decoded != nullptr ? decoded : "") << i;
    }
    // Zeroed first, so a height above zero can only come from MeasureItem.
    MEASUREITEMSTRUCT measure{};
    types.MeasureItem(&measure);
    EXPECT_GT(measure.itemHeight, 0u);
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenDlgListsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
