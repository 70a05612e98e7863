// A dialog that serves its report to the report browser: the answers of
// the report-server callback by code, the report list it hands over, the
// dialog disabled while the browser is open and given back when the
// browser's frame closes, and the session record the browser asks for.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include "platform/core/testing/test_env.h"
#include "reports/reportnav/reportnav.h"
#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/tests/dialogbase_fixture.h"

namespace dialogbase_test {
namespace {

// Reads from the library's own module, not along the chain, so a text of the same number elsewhere
// can't stand in. A missing one comes back as "".
std::string Text(UINT id) {
  return pm::platform::LoadResourceString(pm::repodialogs::RepoDialogsModule(), id).value_or("");
}

// The library manager's report, as that dialog serves it.
class ReportingDialog : public CQNDialog, public CQNReportHandler {
 public:
  // The string returned by Text lives until the base constructor's call has ended, so the pointer
  // passed here is valid for that call and no longer.
  ReportingDialog() : CQNDialog(901, nullptr, 3), CQNReportHandler(Text(20433).c_str()) {}
  // The dialog is both the handler and the window, so browsing disables this same dialog and runs
  // its timer on it.
  CWnd* GetReportCaller() override { return this; }
  void GetFolderPathString(std::string& path) override { path = Text(20434); }
  void GetReportString(std::string& name) override { name = Text(20435); }
  void GetDefString(std::string& definition) override { definition = Text(20436); }
  void GetQueryString(std::string& query) override { query = "Plugin Library Manager Report"; }
  // The one-line callback of its own that the owning dialog registers.
  static KWBRRC Server(LONG_PTR session, LONG_PTR data, int message, LONG_PTR a1, LONG_PTR a2,
                       LONG_PTR a3) {
    // Counts first and then passes all six words on unchanged, so the browser gets the same
    // answers as from the library's callback.
    ++calls;
    return QNDialogReportCallback(session, data, message, a1, a2, a3);
  }
  // Static because the server is a plain callback with no object of its own. It is shared by all
  // tests in the process, so the fixture sets it back to 0 before each one.
  static inline int calls = 0;
};

// The parameter type matters. ReportingDialog has two bases and CQNReportHandler is the second, so
// its part lies at another address than the dialog. Passing the dialog converts the pointer first
// and casts it afterwards; casting a ReportingDialog pointer directly would give the callback the
// wrong address.
LONG_PTR Data(CQNReportHandler* handler) { return reinterpret_cast<LONG_PTR>(handler); }

class ReportsTest : public DialogBaseTest {
 protected:
  void SetUp() override {
    DialogBaseTest::SetUp();
    ReportingDialog::calls = 0;
  }
};

TEST_F(ReportsTest, CallbackAnswersByCode) {
  ReportingDialog dialog;
  struct Case {
    int code;
    KWBRRC answer;
  };
  // Codes 1, 2 and 13 are left out because with a handler they list, run or end a report; below
  // they are tried with a null handler. Of the rest, 3 to 10 and 12 answer 8, 11 answers 0, and 0,
  // 14, 15 and -1 answer 3. A null handler answers 3 whatever the code.
  const Case cases[] = {{0, 3}, {3, 8},  {4, 8},  {5, 8},  {6, 8},  {7, 8},  {8, 8},
                        {9, 8}, {10, 8}, {11, 0}, {12, 8}, {14, 3}, {15, 3}, {-1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(QNDialogReportCallback(0, Data(&dialog), c.code, 0, 0, 0), c.answer);
    EXPECT_EQ(QNDialogReportCallback(0, 0, c.code, 0, 0, 0), 3) << "a null handler";
  }
  EXPECT_EQ(QNDialogReportCallback(0, 0, 1, 0, 0, 0), 3);
  EXPECT_EQ(QNDialogReportCallback(0, 0, 2, 0, 0, 0), 3);
  EXPECT_EQ(QNDialogReportCallback(0, 0, 13, 0, 0, 0), 3);
  EXPECT_FALSE(dialog.IsBrowsing()) << "none of these starts browsing";
}

TEST_F(ReportsTest, FailingReportQueryAnswersZeroAndStoresNoResult) {
  TestApp app;  // no current repository: the query gives no table
  ReportingDialog dialog;
  // A marker no query produced: finding it unchanged shows that the result word was not written.
  // The answer is 0 here as it is on success, so a caller must look at the result and not at the
  // answer.
  HRTM result = 0xBEEF;
  EXPECT_EQ(QNDialogReportCallback(0, Data(&dialog), 2,
                                   reinterpret_cast<LONG_PTR>("1^Library Reports^2^Library Report"),
                                   reinterpret_cast<LONG_PTR>(&result), 0),
            0);
  EXPECT_EQ(result, 0xBEEFu);
  // Without an application base either.
  EXPECT_EQ(QNDialogReportCallback(0, Data(&dialog), 2, 0, 0, 0), 0);
}

TEST_F(ReportsTest, ListingDisablesTheDialogAndHandsOverTheReportTable) {
  ReportingDialog dialog;
  HRTM table = 0;
  bool enabledWhileBrowsing = true;
  UINT_PTR timer = 0;
  KWBRRC closing = -1;
  bool enabledAfter = false;
  // The callback is called while the dialog is open, because disabling it and starting its timer
  // need a real window.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    // Code 1 hands the new table back through the first message word. The receiver owns it, so
    // this test deletes both tables it gets.
    ASSERT_EQ(QNDialogReportCallback(0, Data(&dialog), 1, reinterpret_cast<LONG_PTR>(&table), 0, 0),
              0);
    enabledWhileBrowsing = dialog.IsWindowEnabled() != FALSE;
    timer = dialog.GetTimerId();
    // A second listing while browsing starts the timer again.
    HRTM again = 0;
    EXPECT_EQ(QNDialogReportCallback(0, Data(&dialog), 1, reinterpret_cast<LONG_PTR>(&again), 0, 0),
              0);
    rtm_delete(again);
    // Code 13 ends the browsing and enables the dialog again. The state is read straight
    // afterwards, before the extra stop below could hide a dialog left disabled.
    closing = QNDialogReportCallback(0, Data(&dialog), 13, 0, 0, 0);
    enabledAfter = dialog.IsWindowEnabled() != FALSE;
    CQNReportHandler::StopBrowsing(&dialog);  // a second stop does nothing
    EXPECT_TRUE(dialog.IsWindowEnabled());
    d.accept();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(enabledWhileBrowsing);
  EXPECT_EQ(timer, 1u);
  EXPECT_EQ(closing, 0);
  EXPECT_TRUE(enabledAfter);
  EXPECT_FALSE(dialog.IsBrowsing());

  ASSERT_NE(table, 0u);
  EXPECT_STREQ(rtm_name(table), "QN Dialog Reports");
  struct Column {
    const char* name;
    int type;
  };
  const Column columns[] = {{"Name", RTM_COL_STRING},
                            {"Path", RTM_COL_STRING},
                            {"Definition", RTM_COL_STRING},
                            {"Can Edit Report", RTM_COL_SHORT},
                            {"Can Edit Object", RTM_COL_SHORT}};
  // An ASSERT, because the loop and the cell checks below index the columns by number and rely on
  // there being five.
  ASSERT_EQ(rtm_get_ncols(table), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(columns[i].name);
    EXPECT_STREQ(rtm_col_name(table, i), columns[i].name);
    EXPECT_EQ(rtm_col_type(table, i), columns[i].type);
  }
  ASSERT_EQ(rtm_get_nrows(table), 1u);
  const HRTMROW row = rtm_nth_row(table, 0);
  EXPECT_STREQ(rtm_row_val(0, row).AsText(), "Library Report");
  // The path ends with the report's name. The failing query test above passes this same string as
  // the first word of code 2.
  EXPECT_STREQ(rtm_row_val(1, row).AsText(), "1^Library Reports^2^Library Report");
  EXPECT_STREQ(rtm_row_val(2, row).AsText(), "Retrieves library manager objects for report");
  // Both edit columns must be null, which is not the same as holding 0; a nonzero answer from
  // rtm_is_null means null.
  EXPECT_NE(rtm_is_null(3, row), 0);
  EXPECT_NE(rtm_is_null(4, row), 0);
  rtm_delete(table);
}

TEST_F(ReportsTest, SessionRecordCarriesTheCurrentRepository) {
  KWBRSESSION record;
  record.session = 77;
  // Set to 5 so that the zero expected at the end can come just from the call having cleared the
  // field.
  record.reserved1 = 5;
  EXPECT_EQ(QNDialogReportSession(&record), 1);
  EXPECT_EQ(record.session, 77) << "no application base: the record stays";
  EXPECT_EQ(QNDialogReportSession(nullptr), 1);
  // Created halfway through on purpose: the calls above need a process without an application
  // base, and the same record is then filled once there is one. The answer is 1 in both states.
  TestApp app;
  app.UseRepository(0x1234);
  EXPECT_EQ(QNDialogReportSession(&record), 1);
  EXPECT_EQ(record.session, 0x1234);
  EXPECT_EQ(record.reserved1, 0);
  EXPECT_EQ(record.reserved2, 0);
  QNDialogReportMessage("ignored");
}

TEST_F(ReportsTest, OpenBrowserListsTheReportAndClosingItGivesTheDialogBack) {
  TestApp app;
  KwBrowseInitDll(nullptr);
  ReportingDialog dialog;
  bool listedDisabled = false;
  bool enabledAfterClose = false;
  bool browsingAfterClose = true;
  int registered = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    const std::string data = pm::test::TempDir().string();
    ASSERT_EQ(KwBrowse(dialog.GetSafeHwnd(), &QNDialogReportSession, &QNDialogReportMessage,
                       nullptr, 0, 0x10, data.c_str()),
              1);
    // Registering makes the browser ask the server for its list at once, so the dialog is already
    // browsing and disabled on the next line.
    registered = KwBrowseRegisterReportServer(dialog.GetReportClass().c_str(), 0, nullptr,
                                              Data(&dialog), &ReportingDialog::Server);
    listedDisabled = dialog.IsBrowsing() && !dialog.IsWindowEnabled();
    // The user closes the browser's frame.
    QWidget* frame = nullptr;
    // The test holds no pointer to the browser's frame, so it looks for a visible top-level window
    // that belongs to a CWnd and is not the dialog.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w != dialog.GetWidget() && w->isWindow() && CWnd::FromOwnWidget(w))
        frame = w;
    }
    ASSERT_NE(frame, nullptr);
    Grab(CWnd::FromOwnWidget(frame), "dialogbase_browser");
    frame->close();
    // Lets the events left by the close run before the dialog's state is read, and before accept
    // ends the dialog.
    QApplication::processEvents();
    enabledAfterClose = dialog.IsWindowEnabled() != FALSE;
    browsingAfterClose = dialog.IsBrowsing() != FALSE;
    d.accept();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  KwBrowseClearDll();
  EXPECT_EQ(registered, 1);
  // A handler address that does not fit in 32 bits makes the run meaningful: if the cookie were
  // cut to 32 bits on its way, the callback could not get back to the handler.
  EXPECT_GT(Data(&dialog), LONG_PTR{0xFFFFFFFF}) << "the handler travels above 4 GB intact";
  EXPECT_GE(ReportingDialog::calls, 3) << "codes 10, 14 and 1 at least";
  EXPECT_TRUE(listedDisabled);
  EXPECT_TRUE(enabledAfterClose);
  EXPECT_FALSE(browsingAfterClose);
}

// A handler without a window of its own (the report caller is null).
class WindowlessHandler : public CQNReportHandler {
 public:
  WindowlessHandler() : CQNReportHandler("Security Reports") {}
  CWnd* GetReportCaller() override { return nullptr; }
  void GetFolderPathString(std::string& path) override { path = "1^Security Reports^2^"; }
  void GetReportString(std::string& name) override { name = "Security Report"; }
  void GetDefString(std::string& definition) override { definition = "rows"; }
  void GetQueryString(std::string& query) override { query = "Security Report"; }
};

TEST_F(ReportsTest, DestroyingTheHandlerUnregistersItsServer) {
  KwBrowseInitDll(nullptr);
  const std::string data = pm::test::TempDir().string();
  ASSERT_EQ(KwBrowse(nullptr, &QNDialogReportSession, &QNDialogReportMessage, nullptr, 0, 0x10,
                     data.c_str()),
            1);
  // On the heap so that the test decides when the destructor runs, while the browser is still up.
  auto* handler = new WindowlessHandler;
  // Taken before the delete, as the number is still needed afterwards to ask for the server.
  const LONG_PTR cookie = Data(handler);
  ASSERT_EQ(
      KwBrowseRegisterReportServer("Security Reports", 0, nullptr, cookie, &QNDialogReportCallback),
      1);
  EXPECT_TRUE(handler->IsBrowsing()) << "the list was asked for";
  EXPECT_EQ(handler->GetTimerId(), 0u) << "no window, no timer";
  delete handler;
  // The answer 0 means there was no such server left to remove. The destructor must have done it,
  // or the browser would keep a cookie pointing at a destroyed handler.
  EXPECT_EQ(KwBrowseUnregisterReportServer("Security Reports", cookie), 0)
      << "already gone with its handler";
  KwBrowseClearDll();
}

}  // namespace
}  // namespace dialogbase_test
