// Save Changes of an edited cell on real repositories (SQLite and the
// binary's PostgreSQL cluster): the grid's commit runs the update procedure
// on the procedure host, the stored row changes and the grid shows the
// value the procedure returned; a failing procedure (one the repository
// does not define) logs the repository's messages and leaves the row.
#include <gtest/gtest.h>

#include "platform/core/services.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/resultedit/core/tests/edit_fixture.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"

namespace pm::reportnav::resultedit {
namespace {

// Returns the first registered server type of the given database kind, or null when none is
// registered.
AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}
// Given to the connection for both of its callbacks; it drops what it is told and answers 0.
int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

// The repository's flat call of a stored procedure with a parameter table.
int ServerCall(LONG_PTR, const char* name, HRTM arguments) {
  // Turns the answer round: CQNObject reports success as 0, the flat call as 1.
  return CQNObject::ServerCall(name, arguments) == 0 ? 1 : 0;
}
// The leading :: picks the repository's global CMessage. Inside this namespace the plain name is
// the browser's own class, whose ring the failure test reads.
LONG NextSerial() { return static_cast<LONG>(::CMessage::GetNextSerial()); }
std::string MessageText(LONG serial) {
  ::CMessage* m = ::CMessage::Find(static_cast<DWORD>(serial));
  return m != nullptr ? m->GetMessageText() : std::string();
}

class EditDbTest : public EditTest, public ::testing::WithParamInterface<pm::dbtest::Backend> {
 protected:
  // The base fixture comes first because it installs a server call that only records; the real one
  // replaces it at the end. If no database can be made the test is skipped before proc_ exists,
  // which is why TearDown checks it for null.
  void SetUp() override {
    EditTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    proc_ = std::make_unique<CQNServerProc>(TypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    ASSERT_EQ(proc_->Init(&Quiet, &Quiet), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()),
              kTvrOk);
    // The procedure is a row of qnProcedure: its parameters one per line, with "out" on the one
    // that is returned, and a body that uses them as :id, :amount and :note. Quotes within the SQL
    // text are doubled. The second order is there to show that an update leaves other rows alone.
    for (const char* sql : {
             "CREATE TABLE qnProcedure (Name VARCHAR(128) PRIMARY KEY, Family VARCHAR(128), "
             "Params TEXT NOT NULL, Body TEXT NOT NULL)",
             "CREATE TABLE orders (Id INTEGER, Amount INTEGER, Note VARCHAR(60))",
             "INSERT INTO orders VALUES (1, 50, 'old')",
             "INSERT INTO orders VALUES (2, 70, 'old')",
             "INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('orders_update', NULL, "
             "'id int4\namount int4\nnote text out', "
             "'UPDATE orders SET Amount = :amount, Note = ''changed'' WHERE Id = :id; "
             "SELECT Note INTO :note FROM orders WHERE Id = :id')",
         })
      ASSERT_TRUE(Run(sql)) << sql;
    // A plain pointer to an object this fixture owns. TearDown clears it before closing the
    // connection, so nothing reaches a closed server through it.
    CQNObject::m_CurrentServer = proc_.get();
    FlatRepositoryCalls repo = Repository();
    // Starts from the calls already installed and replaces three, so the others keep working as
    // the base fixture set them.
    repo.serverCall = &ServerCall;
    repo.nextMessageSerial = &NextSerial;
    repo.messageText = &MessageText;
    SetFlatRepositoryCalls(repo);
  }
  void TearDown() override {
    EditTest::TearDown();
    ::CMessage::ClearEventLog();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
  }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    // The result code is taken first, then leftover results are flushed so that the next command
    // can use the same connection.
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  // Gives the stored amount and note as one text, such as "125 changed", or "none" when the query
  // yields no table. The id should be one of the rows inserted in SetUp, as the first row is read
  // without a check.
  std::string Stored(int id) {
    const std::string text = "SELECT Amount, Note FROM orders WHERE Id = " + std::to_string(id);
    const HRTM t = RunQueryTextOnCurrentConnection("stored", text.c_str());
    if (t == 0) return "none";
    const HRTMROW row = rtm_nth_row(t, 0);
    std::string out =
        std::to_string(rtm_row_val(0, row).AsLong()) + " " + rtm_row_val(1, row).AsText();
    rtm_delete(t);
    return out;
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  pm::dbtest::FreshDatabase db_;
  // Declared after db_ and therefore destroyed before it, so the connection object is gone before
  // the database it was using.
  std::unique_ptr<CQNServerProc> proc_;
};

TEST_P(EditDbTest, SaveChangesRunsTheUpdateProcedureAndShowsTheReturnedValue) {
  // The first heading names the procedure between angle brackets. Columns count from 0: Id is 0,
  // the edited Amount is 1 and the returned Note is 2.
  CReport* report = Orders({"^us1.1<orders_update>Id", "^ue1.2Amount", "^uo1.3Note"},
                           {{"1", "50", "old"}, {"2", "70", "old"}});
  auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
  ASSERT_NE(op, nullptr);
  edited_[op->FindItemByColumn(1)] = "125";
  StartOnRow(op, report, 0, 1);
  frame::GridEditHost& grid = frame::GridEdit();
  ASSERT_TRUE(grid.hasChanges(op));
  ASSERT_TRUE(grid.commit(op)) << (Messages().empty() ? "" : Messages().back());
  // Read back from the database, not from the grid: 50 became 125 and the procedure wrote the
  // note, while order 2 is unchanged.
  EXPECT_EQ(Stored(1), "125 changed");
  EXPECT_EQ(Stored(2), "70 old");
  // What the grid writes into the row: the edited amount and the returned note.
  report::CReportRow row;
  ASSERT_TRUE(report->RowSet()->GetRowAt(0, row));
  // The commit alone is not taken to change the shown row; the test writes the column and text
  // pairs into it as the grid would.
  for (auto& [column, text] : grid.editedTexts(op)) {
    std::string copy = text;
    ASSERT_TRUE(row.SetText(column, copy, nullptr)) << column;
  }
  std::string shown;
  row.GetText(2, shown, FALSE);
  EXPECT_EQ(shown, "changed");
  row.GetText(1, shown, FALSE);
  EXPECT_EQ(shown, "125");
  grid.end(op);
}

// The heading names orders_missing, which has no row in qnProcedure, so the call fails on the
// server side and not in the check of the items.
TEST_P(EditDbTest, AFailingProcedureLogsTheRepositorysMessagesAndLeavesTheRow) {
  CReport* report =
      Orders({"^us1.1<orders_missing>Id", "^ue1.2Amount", "^uo1.3Note"}, {{"1", "50", "old"}});
  auto* op = static_cast<CEditOperation*>(report->GetEditOperation(0));
  edited_[op->FindItemByColumn(1)] = "99";
  StartOnRow(op, report, 0, 1);
  // Taken before the commit, so that a higher serial afterwards shows that messages were logged in
  // between.
  const LONG firstSerial = NextSerial();
  EXPECT_FALSE(frame::GridEdit().commit(op));
  EXPECT_EQ(Stored(1), "50 old");
  EXPECT_GT(NextSerial(), firstSerial) << "the repository logged the failure";
  int logged = 0;
  // Ring entries can be null and are passed over. Only messages with text and the silent style
  // count, that is, those logged without being shown.
  for (const CMessage* m : CMessage::Ring())
    if (m != nullptr && !m->Text().empty() && m->Style() == kStyleSilent) ++logged;
  EXPECT_GT(logged, 0) << "its messages are in the browser's log";
  report::CReportRow row;
  ASSERT_TRUE(report->RowSet()->GetRowAt(0, row));
  std::string shown;
  row.GetText(1, shown, FALSE);
  EXPECT_EQ(shown, "50") << "the grid writes nothing after a failed commit";
}

INSTANTIATE_TEST_SUITE_P(Backends, EditDbTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) {
                           // The name becomes part of the test's name, so it has to be unique and
                           // made of letters, digits or underscores.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
}  // namespace pm::reportnav::resultedit
