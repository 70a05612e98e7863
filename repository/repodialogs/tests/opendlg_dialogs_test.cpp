// The open dialogs and their library and model lists on a real repository:
// the libraries listed (no nameless ones, an unknown id starting on the
// first), a library's whole subtree by level with lock pictures, the access
// each lock state proposes, the multi-selection rule under clicks with and
// without Ctrl, the results of OK, templates-only mode and the select
// dialog's path and beep.
#include <QListWidget>

#include "platform/core/services.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repodialogs/open_dialogs.h"
#include "repository/repodialogs/tests/modelbrowser_fixture.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/qn_path.h"

namespace modelbrowser_test {
namespace {

// Runs the open dialogs modally against a repository filled with plain rows, on both SQLite and
// PostgreSQL. A test adds its rows, creates factory contexts if it checks them, and gives RunOpen
// a lambda that clicks in the live dialog; what OK left behind is checked after the modal call
// returns. The helpers turn list contents and button states into short strings, so that one
// comparison covers a whole state. SetUp completes the catalogue and class table before a dialog
// loads from them, and TearDown releases the contexts a test left alive.
class OpenDlgTest : public BrowserTest {
 protected:
  // The repository map reads the layer's built-in "Library Trees": a
  // catalogue row without text.
  void SetUp() override {
    BrowserTest::SetUp();
    // A fatal assertion in the base set-up returns from that function only, so the failure has to
    // be asked for here before the repository is used.
    if (repo == nullptr || HasFatalFailure()) return;
    const HRTM queries = repo->Queries();
    const HRTMROW row = rtm_row_add(queries);
    rtm_row_set(queries, row, 0, RtmValue::Text("Library Trees"));
    rtm_set_null(queries, row, 1);
    // The subject-area class, which the client's class table lacks.
    const HRTM classes = repo->Classes();
    const HRTMROW sa = rtm_row_add(classes);
    // The assertion leaves only this lambda: a missing column is reported by its name and the
    // calls for the other columns still run.
    auto set = [&](const char* column, const RtmValue& value) {
      const int c = rtm_col_index(classes, column);
      ASSERT_GE(c, 0) << column;
      rtm_row_set(classes, sa, c, value);
    };
    set("ClassId", RtmValue::Number(kSubmodelClass));
    set("ClassName", RtmValue::Text("038 Subject Area"));
    set("ContainerClassId", RtmValue::Number(60));
    set("IsContainer", RtmValue::Number(1));
    set("IsLockable", RtmValue::Number(0));
    set("IsPhysical", RtmValue::Number(0));
    set("ClassLabel", RtmValue::Text("Subject Area"));
    set("IsPersistenceUnit", RtmValue::Number(0));
    // Comes after the changes to both tables, so that lookups built from them take in the new
    // rows.
    repo->BuildLookups();
  }
  // Runs an open dialog; `drive` acts once it is up and may end it.
  INT_PTR RunOpen(CQNOpenDlg& dialog, const std::function<void(CQNOpenDlg&)>& drive) {
    // Installed before DoModal, because that call does not return until the dialog ends; the
    // clicks have to come from inside it.
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      q.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
      drive(dialog);
      // A drive that clicked OK has already closed the dialog and keeps its result. In the other
      // cases, including a fatal assertion that left `drive` early, Cancel ends the modal loop so
      // that the test cannot hang.
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    return dialog.DoModal();
  }
  static QListWidget* ListWidget(CDialog& d, int id) {
    CWnd* w = d.GetDlgItem(id);
    // Null both for a missing control and for one whose widget is not a QListWidget, so a caller
    // needs a single check.
    return w != nullptr ? qobject_cast<QListWidget*>(w->GetWidget()) : nullptr;
  }
  // A real click on a line of a list box, with keyboard modifiers.
  static void ClickLine(CDialog& d, int id, int line, Qt::KeyboardModifiers mods = {}) {
    QListWidget* list = ListWidget(d, id);
    ASSERT_NE(list, nullptr);
    // The click position comes from the item's rectangle, and item() gives null past the end, so
    // the line has to exist first.
    ASSERT_LT(line, list->count());
    const QRect r = list->visualItemRect(list->item(line));
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
  }
  // The tests look up Deep as "deep" and Alpha as "ALPHA", so they depend on a search that ignores
  // case.
  static int LineOf(CDiagramList_Mixin& list, const char* name) {
    return list.FindDiagramName(-1, name);
  }
  // Joins the lines with commas, so that content and order compare as one string, such as
  // "Alpha,Inner,Deep". An empty list gives an empty string.
  static std::string Names(CDiagramList_Mixin& list) {
    std::string out;
    for (int i = 0; i < list.DLMGetCount(); ++i) {
      std::string t;
      list.DLMGetText(i, t);
      out += (out.empty() ? "" : ",") + t;
    }
    return out;
  }
  // Enabled Read-only, Unlock, Lock, then the checked one (R, U, L or -).
  static std::string Buttons(CQNOpenDlg& d) {
    // For example, "110 U" means Read-only and Unlock are enabled, Lock is disabled and Unlock is
    // checked.
    std::string out;
    for (int id : {CQNOpenDlg::kReadOnly, CQNOpenDlg::kUnlock, CQNOpenDlg::kLock})
      out += Enabled(d, id) ? "1" : "0";
    out += " ";
    out += Checked(d, CQNOpenDlg::kReadOnly) ? "R"
           : Checked(d, CQNOpenDlg::kUnlock) ? "U"
           : Checked(d, CQNOpenDlg::kLock)   ? "L"
                                             : "-";
    return out;
  }
  // The fixture owns both contexts; a dialog is only given the pointers. A second call overwrites
  // them, so a test that loops deletes the previous pair first.
  void Contexts() {
    library_ = QNNewSimpleFactoryContext();
    model_ = QNNewSimpleFactoryContext();
  }
  // Also covers a test that a fatal assertion ended early. A test that deletes the contexts itself
  // must set the pointers to null, or they would be deleted twice here.
  void TearDown() override {
    if (library_ != nullptr) QNDeleteFactoryContext(library_);
    if (model_ != nullptr) QNDeleteFactoryContext(model_);
    library_ = model_ = nullptr;
    BrowserTest::TearDown();
  }
  CQNFactoryContext* library_ = nullptr;
  CQNFactoryContext* model_ = nullptr;
};

TEST_P(OpenDlgTest, LibraryListSkipsNamelessLibrariesAndAnUnknownIdStartsOnTheFirst) {
  ASSERT_TRUE(AddRow(kNested, 40, "Inner", kLibrary));
  ASSERT_TRUE(AddRow(kEmpty, 40, "", 0));
  ASSERT_TRUE(AddRow(8010, 40, "Other", 0));
  CQNOpenDlg dialog;
  RunOpen(dialog, [&](CQNOpenDlg& d) {
    CLibraryList& libs = d.GetLibraryList();
    std::vector<std::string> names;
    for (int i = 0; i < libs.GetCount(); ++i) names.push_back(libs.GetLibraryName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"Lib", "Inner", "Other"}));
    EXPECT_EQ(libs.GetLibraryId(1), static_cast<LONG>(kNested));
    EXPECT_EQ(libs.Load(8010), 2);
    EXPECT_EQ(libs.GetLibraryId(), 8010);
    EXPECT_EQ(libs.Load(424242), 0) << "an unknown id selects line 0";
    EXPECT_EQ(libs.GetCurSel(), 0);
    // Load answers 0 here just as it does for the unknown id above; only the current selection, -1
    // against 0, tells the two cases apart.
    EXPECT_EQ(libs.Load(0), 0);
    EXPECT_EQ(libs.GetCurSel(), -1) << "id 0 selects nothing";
    EXPECT_EQ(libs.GetLibraryId(), 0);
    // Room for two characters and the terminator, so "Other" comes back as "Ot".
    char small[3];
    libs.GetLibraryName(small, sizeof small, 2);
    EXPECT_STREQ(small, "Ot") << "the name is cut to the buffer";
  });
}

TEST_P(OpenDlgTest, ModelListHoldsTheWholeSubtreeByLevelAndLockPicturesWhenOneIsLocked) {
  // Models as plain rows: a saved model's own contents would be rows too.
  const DWORD alpha = 8005;
  // AddRow takes the id, class, name and container. Alpha and Inner lie directly in Lib, while
  // Deep lies in Inner and so one level below Alpha.
  ASSERT_TRUE(AddRow(alpha, 60, "Alpha", kLibrary));
  ASSERT_TRUE(AddRow(kNested, 40, "Inner", kLibrary));
  ASSERT_TRUE(AddRow(8600, 60, "Deep", kNested));
  CQNOpenDlg dialog;
  RunOpen(dialog, [&](CQNOpenDlg& d) {
    ClickLine(d, CQNOpenDlg::kLibraries, 0);
    CDiagramList_Mixin& list = *d.GetDiagramList();
    EXPECT_TRUE(list.IsLoaded());
    EXPECT_EQ(Names(list), "Alpha,Inner,Deep");
    const HRTMROW deep = list.RowOf(LineOf(list, "deep"));
    const HRTMROW top = list.RowOf(LineOf(list, "ALPHA"));
    // Row 0 means that no row was found; the level comparison would say nothing then.
    ASSERT_NE(deep, 0u);
    EXPECT_EQ(d.GetMap().Level(deep), d.GetMap().Level(top) + 1) << "nested rows one level in";
    EXPECT_FALSE(list.ShowsLockGlyphs()) << "no row is locked";
    Grab(&d, "opendlg_lists");
  });
  // The lock is taken between two dialogs, and the second is a new object, so its lists are loaded
  // with the lock in place.
  ASSERT_TRUE(ForeignLock(alpha, "U"));
  CQNOpenDlg locked;
  RunOpen(locked, [&](CQNOpenDlg& d) {
    ClickLine(d, CQNOpenDlg::kLibraries, 0);
    CDiagramList_Mixin& list = *d.GetDiagramList();
    EXPECT_TRUE(list.ShowsLockGlyphs()) << "room for the lock picture on every line";
    // Showing lock pictures is a property of the whole list, but the picture belongs to a row:
    // Alpha has one and Deep, on the same list, has none.
    EXPECT_NE(d.GetMap().LockIcon(list.RowOf(LineOf(list, "Alpha"))), nullptr);
    EXPECT_EQ(d.GetMap().LockIcon(list.RowOf(LineOf(list, "Deep"))), nullptr);
    Grab(&d, "opendlg_locked");
  });
  // A library missing from the map leaves the list empty and unloaded.
  CQNOpenDlg missing;
  RunOpen(missing, [&](CQNOpenDlg& d) {
    EXPECT_EQ(d.GetDiagramList()->Load(777777), 0);
    EXPECT_FALSE(d.GetDiagramList()->IsLoaded());
    EXPECT_EQ(d.GetDiagramList()->DLMGetCount(), 0);
  });
}

TEST_P(OpenDlgTest, AccessProposalFollowsTheLockStateAndLockOrUnlockGiveUpdate) {
  const DWORD model = 8100;
  ASSERT_TRUE(AddRow(model, 60, "Alpha", kLibrary));
  // With nothing locked this default decides the proposal, which is why the first case expects
  // Read-only checked and access 1.
  app_->m_nDefaultAccessMode = 1;
  // `before` brings about the state and `after` takes it back, so that each case starts from an
  // unlocked model. `buttons` has the form that Buttons returns.
  struct Case {
    const char* what;
    std::function<void()> before, after;
    const char* buttons;
    WORD access;
  } cases[] = {
      {"unlocked: the default access, all enabled", [] {}, [] {}, "111 R", 1},
      {"another session's update lock", [&] { ASSERT_TRUE(ForeignLock(model, "U")); },
       [&] { ASSERT_TRUE(Sql("DELETE FROM qnLock WHERE SessionId = 900")); }, "110 U", 2},
      {"read-only client", [&] { app_->Script("IsReadOnlyClient", 1); },
       [&] { app_->answers.clear(); }, "100 R", 1},
  };
  // In the second case the lock state overrides the default: the default access is still 1, yet
  // Unlock is checked and the access is 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    // A new pair for each case, so the ids checked after OK cannot be left over from the case
    // before.
    Contexts();
    CQNOpenDlg dialog;
    dialog.m_pLibraryContext = library_;
    dialog.m_pModelContext = model_;
    WORD access = 0;
    const INT_PTR result = RunOpen(dialog, [&](CQNOpenDlg& d) {
      ClickLine(d, CQNOpenDlg::kLibraries, 0);
      EXPECT_EQ(Buttons(d), c.buttons);
      // Taken before OK is clicked, so it is the proposal itself; after the dialog closes it is
      // compared with the open mode that OK set.
      access = d.m_nAccess;
      EXPECT_TRUE(Enabled(d, IDOK));
      Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(access, c.access);
    EXPECT_EQ(dialog.m_nOpenMode, c.access);
    // The chosen row is a model and not a subject area, so there are no ids and the array pointer
    // is null.
    EXPECT_EQ(dialog.GetSubmodelCount(), 0u);
    EXPECT_EQ(dialog.GetSubmodelIds(), nullptr);
    EXPECT_EQ(QNFactoryContextGetObjectId(model_), model);
    EXPECT_EQ(QNFactoryContextGetObjectId(library_), kLibrary);
    QNDeleteFactoryContext(library_);
    QNDeleteFactoryContext(model_);
    // Cleared because TearDown deletes whatever these still point to.
    library_ = model_ = nullptr;
    c.after();
  }
  // Lock and Unlock both give update access.
  for (int button : {CQNOpenDlg::kLock, CQNOpenDlg::kUnlock, CQNOpenDlg::kReadOnly}) {
    Contexts();
    CQNOpenDlg dialog;
    dialog.m_pLibraryContext = library_;
    dialog.m_pModelContext = model_;
    EXPECT_EQ(RunOpen(dialog,
                      [&](CQNOpenDlg& d) {
                        ClickLine(d, CQNOpenDlg::kLibraries, 0);
                        Click(d, button);
                        // The lock option is 3 for Lock and 0 for the other two; Unlock and
                        // Read-only differ only in the access checked below, 2 against 1.
                        EXPECT_EQ(d.m_nLockOption, button == CQNOpenDlg::kLock ? 3u : 0u);
                        Click(d, IDOK);
                      }),
              IDOK);
    EXPECT_EQ(dialog.m_nAccess, button == CQNOpenDlg::kReadOnly ? 1 : 2) << button;
    EXPECT_EQ(dialog.m_nOpenMode, dialog.m_nAccess);
    QNDeleteFactoryContext(library_);
    QNDeleteFactoryContext(model_);
    library_ = model_ = nullptr;
  }
}

TEST_P(OpenDlgTest, AModelThisSessionLocksProposesLockedOnly) {
  const DWORD model = 8100;
  ASSERT_TRUE(AddRow(model, 60, "Alpha", kLibrary));
  // The session as the connection's own login holds it, so that the
  // repository reads it as open and answers its id. That login is the
  // server's user on PostgreSQL and the system login the connection noted
  // on SQLite (which has no users).
  const std::string login =
      One(GetParam() == Backend::kSQLite ? "SELECT Login FROM temp.qnConnLogin"
                                         : "SELECT CAST(current_user AS VARCHAR(128))");
  ASSERT_NE(login, "none");
  ASSERT_TRUE(Sql("UPDATE qnSession SET Login = '" + login +
                  "' WHERE SessionId = " + std::to_string(session)));
  // The lock taken next counts as this session's own only if the repository answers with this
  // session's id, so that is settled first.
  ASSERT_EQ(static_cast<DWORD>(QNSessionId(repo->GetHandle())), session);
  DWORD ownLock = 0;
  ASSERT_EQ(QNObjectLock(model, &ownLock, kLockU, 2), 1);
  CQNOpenDlg dialog;
  RunOpen(dialog, [&](CQNOpenDlg& d) {
    ClickLine(d, CQNOpenDlg::kLibraries, 0);
    // Another session's update lock gives "110 U"; the session's own lock gives the reverse, with
    // Lock as the only enabled button.
    EXPECT_EQ(Buttons(d), "001 L");
    EXPECT_EQ(d.m_nAccess, 2);
    EXPECT_EQ(d.m_nLockOption, 3u);
  });
  // The test took this lock outside the dialog, so it also releases it, through the group id that
  // QNObjectLock filled in.
  QNLockGroupUnlock(ownLock);
}

TEST_P(OpenDlgTest, MultiSelectionKeepsSubjectAreasOfOneModelAndOkGivesTheirIds) {
  const DWORD alpha = 8100, beta = 8101;
  ASSERT_TRUE(AddRow(alpha, 60, "Alpha", kLibrary));
  ASSERT_TRUE(AddRow(beta, 60, "Beta", kLibrary));
  ASSERT_TRUE(AddRow(8500, kSubmodelClass, "SA one", alpha));
  ASSERT_TRUE(AddRow(8501, kSubmodelClass, "SA two", alpha));
  ASSERT_TRUE(AddRow(8502, kSubmodelClass, "SA three", beta));
  // With no locks in play, this default gives the access of 2 expected after OK.
  app_->m_nDefaultAccessMode = 2;
  Contexts();
  CQNOpenMultiDlg dialog;
  dialog.m_pLibraryContext = library_;
  dialog.m_pModelContext = model_;
  const INT_PTR result = RunOpen(dialog, [&](CQNOpenDlg& d) {
    ClickLine(d, CQNOpenDlg::kLibraries, 0);
    CDiagramList_Mixin& list = *d.GetDiagramList();
    ASSERT_EQ(Names(list), "Alpha,SA one,SA two,Beta,SA three");
    // One digit per line, in the order Alpha, SA one, SA two, Beta, SA three; "01100" is the two
    // subject areas of Alpha.
    auto selected = [&] {
      std::string out;
      for (int i = 0; i < list.DLMGetCount(); ++i) out += list.DLMIsSelected(i) ? "1" : "0";
      return out;
    };
    EXPECT_EQ(selected(), "10000") << "the library's first row";
    ClickLine(d, CQNOpenDlg::kDiagrams, 1, Qt::ControlModifier);
    EXPECT_EQ(selected(), "01000") << "after a model, a subject area replaces it";
    ClickLine(d, CQNOpenDlg::kDiagrams, 2, Qt::ControlModifier);
    EXPECT_EQ(selected(), "01100") << "a second subject area of the same model stays";
    EXPECT_EQ(d.GetDlgItemText(CQNOpenDlg::kInfo),
              "Cannot display detail because of multiple selections.");
    ClickLine(d, CQNOpenDlg::kDiagrams, 4, Qt::ControlModifier);
    EXPECT_EQ(selected(), "00001") << "another model's row stands alone";
    ClickLine(d, CQNOpenDlg::kDiagrams, 3, Qt::ControlModifier);
    EXPECT_EQ(selected(), "00010") << "a model stands alone";
    ClickLine(d, CQNOpenDlg::kDiagrams, 1);
    ClickLine(d, CQNOpenDlg::kDiagrams, 2, Qt::ControlModifier);
    EXPECT_EQ(selected(), "01100");
    Grab(&d, "opendlg_multi");
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(dialog.GetSubmodelCount(), 2u);
  EXPECT_EQ(dialog.GetSubmodelIds()[0], 8500u);
  EXPECT_EQ(dialog.GetSubmodelIds()[1], 8501u);
  EXPECT_EQ(dialog.m_nOpenMode, dialog.m_nAccess);
  EXPECT_EQ(dialog.m_nAccess, 2);
  // The model context names the model that contains the chosen subject areas, though its own row
  // was not selected; the sub-object is the first of them, 8500.
  EXPECT_EQ(QNFactoryContextGetObjectId(model_), alpha);
  EXPECT_EQ(QNFactoryContextGetSubObjectId(model_), 8500u);
  EXPECT_EQ(QNFactoryContextGetObjectId(library_), kLibrary);
}

TEST_P(OpenDlgTest, TemplatesOnlyHidesTheAccessButtonsAndNothingSelectedDisablesOk) {
  ASSERT_TRUE(AddRow(8100, 60, "Alpha", kLibrary));
  CQNOpenDlg dialog;
  dialog.SetForTemplatesOnly(1);
  EXPECT_EQ(dialog.IsForTemplatesOnly(), 1);
  RunOpen(dialog, [&](CQNOpenDlg& d) {
    for (int id :
         {CQNOpenDlg::kReadOnly, CQNOpenDlg::kUnlock, CQNOpenDlg::kLock, CQNOpenDlg::kLockGroup})
      EXPECT_FALSE(d.GetDlgItem(id)->GetWidget()->isVisible()) << id;
    EXPECT_FALSE(Enabled(d, IDOK)) << "no library chosen yet";
    ClickLine(d, CQNOpenDlg::kLibraries, 0);
    EXPECT_TRUE(Enabled(d, IDOK));
    Grab(&d, "opendlg_templates");
  });
  // An empty library: empty information text and OK disabled.
  ASSERT_TRUE(AddRow(kEmpty, 40, "Empty", 0));
  CQNOpenDlg empty;
  RunOpen(empty, [&](CQNOpenDlg& d) {
    // Lib comes first so that OK is seen enabled; changing to the empty library then has to
    // disable it again.
    ClickLine(d, CQNOpenDlg::kLibraries, 0);
    EXPECT_TRUE(Enabled(d, IDOK));
    ClickLine(d, CQNOpenDlg::kLibraries, 1);
    // Shows that the click reached the second library, so that a disabled OK is not put down to a
    // missed click.
    EXPECT_EQ(d.GetLibraryList().GetLibraryId(), static_cast<LONG>(kEmpty));
    EXPECT_FALSE(Enabled(d, IDOK));
    EXPECT_EQ(d.GetDlgItemText(CQNOpenDlg::kInfo), "");
  });
}

TEST_P(OpenDlgTest, SelectDialogAnswersThePathOfTheChosenModelAndBeepsWithoutOne) {
  const DWORD alpha = 8100;
  ASSERT_TRUE(AddRow(alpha, 60, "Alpha", kLibrary));
  // Has to be in place before the dialog runs, since it records the beep that is counted there.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  CSelectDgmDlg dialog;
  EXPECT_EQ(dialog.GetQuery(), CQNOpenDlg::kUnitsQuery);
  const INT_PTR result = RunOpen(dialog, [&](CQNOpenDlg& d) {
    ClickLine(d, CQNOpenDlg::kLibraries, 0);
    // No current item and a typed name that no row has: a beep, still open.
    d.GetDiagramList()->DLMClearAllSelections();
    d.SetDlgItemText(CQNOpenDlg::kDiagrams, "nothing like it");
    Click(d, IDOK);
    EXPECT_TRUE(d.GetWidget()->isVisible());
    EXPECT_EQ(box->Beeps().size(), 1u);
    // The typed name of a row (case ignored) chooses it.
    d.SetDlgItemText(CQNOpenDlg::kDiagrams, "alpha");
    Click(d, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  const std::string server = QNObjectName(repo->GetHandle());
  BYTE none[20] = {};
  const CArray<CString> subs;
  const QNOPath expected(server, "Lib", "Alpha", QNOPath::GetHexStr(none), QNOPath::GetHexStr(none),
                         "", &subs);
  EXPECT_EQ(dialog.m_strResultPath, expected.EmitPath(0));
  // The expected path comes from the same path class, so the comparison alone would also pass if
  // both sides lacked the model's name.
  EXPECT_NE(dialog.m_strResultPath.find("Alpha"), std::string::npos);
  // The open mode is still 0 after OK, while the other open dialogs take it from the chosen
  // access.
  EXPECT_EQ(dialog.m_nOpenMode, 0);
}

TEST_P(OpenDlgTest, SessionListShowsLibrariesWithTheirSelectedContentsOnly) {
  ASSERT_TRUE(AddRow(8100, 60, "Alpha", kLibrary));
  ASSERT_TRUE(AddRow(8500, kSubmodelClass, "SA one", 8100));
  ASSERT_TRUE(AddRow(kEmpty, 40, "Second", 0));
  ASSERT_TRUE(AddRow(8200, 60, "Beta", kEmpty));
  ASSERT_TRUE(AddRow(8010, 40, "Third", 0));
  ASSERT_TRUE(AddRow(8300, 60, "Gamma", 8010));
  CQNOpenDlg dialog;
  RunOpen(dialog, [&](CQNOpenDlg& d) {
    // The accessed objects here include a subject area: a map that lists them.
    CRepositoryMap map;
    map.SetQuery(CQNOpenDlg::kContainersQuery);
    CDiagramList list;
    // LBS_HASSTRINGS makes an owner-drawn list box keep the text of its lines, which GetText reads
    // back below.
    ASSERT_TRUE(list.Create("", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                            RECT{5, 5, 150, 120}, &d, 31000));
    list.SetMap(&map);
    list.SetRepository(repo->GetHandle());
    auto lines = [&] {
      std::string out;
      for (int i = 0; i < list.GetCount(); ++i) {
        std::string t;
        list.GetText(i, t);
        out += (out.empty() ? "" : ",") + t;
      }
      return out;
    };
    ASSERT_EQ(list.Load(0), 1);
    EXPECT_EQ(lines(), "Lib,Alpha,SA one,Second,Beta,Third,Gamma");
    // Selects SA one, which lies in Alpha in Lib, and Gamma, which lies in Third. The two
    // libraries appear as headings, but Alpha is left out because its own id is not in the table.
    const HRTM selection = unit_tables::Table({"#Id"}, {{"8500"}, {"8300"}});
    ASSERT_EQ(list.Load(selection), 1);
    EXPECT_EQ(lines(), "Lib,SA one,Third,Gamma") << "Second holds nothing selected";
    const HRTMROW area = list.RowOf(1);
    ASSERT_NE(area, 0u);
    EXPECT_EQ(list.DisplayLevel(area), map.Level(area) - 1) << "its model is not selected";
    EXPECT_EQ(list.DisplayLevel(list.RowOf(3)), map.Level(list.RowOf(3)));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    list.SetRepository(0);
    EXPECT_EQ(list.Load(0), 1) << "repository 0 attaches nothing and lists nothing";
    EXPECT_EQ(list.GetCount(), 0);
    // The list is a child of the dialog but a local of this lambda, so its window is destroyed
    // while both still exist.
    list.DestroyWindow();
  });
}

// Each test runs once per backend, and the backend's name becomes part of the test's name, so a
// failure shows which one it concerns.
INSTANTIATE_TEST_SUITE_P(Backends, OpenDlgTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
