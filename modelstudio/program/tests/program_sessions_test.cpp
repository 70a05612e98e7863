// Quillon > Session Manager... in the started program on PostgreSQL, with
// psql beside it as the program's own login, as a user types at psql: psql
// opens a session of its own ("held by psql") and takes X locks on the
// user's id and on the library "Sales". The session manager lists that
// session with both locks under the user; a click on its line and on End
// Session, Yes to the question, ends it: its locks are gone from the server
// and the program's own session still stands.
#include <gtest/gtest.h>

#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "modelstudio/program/tests/two_programs.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

using pm::dbtest::Backend;

// psql as a child with pipes: each statement answers one line.
class Psql {
 public:
  explicit Psql(const pm::dbtest::FreshDatabase& db) {
    std::string program;
    std::vector<std::string> args;
    if (!pm::dbtest::PsqlCommand(db, &program, &args, &why_)) return;
    pid_ = pm::test::SpawnWithPipes(program, args, &in_, &out_);
  }
  ~Psql() {
    if (in_ != nullptr) {
      std::fprintf(in_, "\\q\n");
      std::fclose(in_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (pid_ > 0) pm::test::WaitChild(pid_);
  }
  Psql(const Psql&) = delete;
  Psql& operator=(const Psql&) = delete;
  bool Started() const { return pid_ > 0 && in_ != nullptr && out_ != nullptr; }
  const std::string& Why() const { return why_; }
  // The first line of a statement's rows.
  std::string One(const std::string& sql) {
    std::fprintf(in_, "%s\n", sql.c_str());
    std::fflush(in_);
    char line[512] = {};
    if (std::fgets(line, sizeof line, out_) == nullptr) return "(psql ended)";
    std::string s = line;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

 private:
  int pid_ = -1;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::string why_;
};

// A line of a list box clicked as the user clicks it.
void ClickLine(CListBox& list, int line) {
  auto* widget = qobject_cast<QListWidget*>(list.GetWidget());
  if (widget == nullptr || widget->item(line) == nullptr) {
    ADD_FAILURE() << "no line " << line;
    return;
  }
  widget->scrollToItem(widget->item(line));
  const QPoint at = widget->visualItemRect(widget->item(line)).center();
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
}

std::vector<std::string> Lines(CListBox& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string text;
    list.GetText(i, text);
    lines.push_back(text);
  }
  return lines;
}

class SessionManagerTest : public two_programs::TwoProgramsTest {};

TEST_P(SessionManagerTest, APsqlSessionIsListedWithItsLocksAndEndedByMouse) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_APsqlSessionBody");
}

TEST_P(SessionManagerTest, DISABLED_APsqlSessionBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  Psql psql(db_);
  ASSERT_TRUE(psql.Started()) << psql.Why();
  ASSERT_NE(psql.One("SELECT set_config('search_path', 'rep, \"Rep\", public', false);"), "");
  const std::string user =
      psql.One("SELECT MIN(UserId) FROM qnUser WHERE ServerName = session_user;");
  const std::string name =
      psql.One("SELECT MIN(ObjectName) FROM qnUser WHERE ServerName = session_user;");
  const std::string session = psql.One("SELECT qnSessionOpen('held by psql');");
  ASSERT_NE(session.find_first_not_of("0123456789"), 0u) << session;
  const std::string sales = std::to_string(salesId_);
  ASSERT_EQ(psql.One("SELECT status FROM qnLockTake(" + session + ", " + sales + ", 'X', 'C');"),
            "1");
  ASSERT_EQ(psql.One("SELECT status FROM qnLockTake(" + session + ", " + user + ", 'X', 'C');"),
            "1");
  const DWORD own = QNSessionId(repo_->GetHandle());
  ASSERT_NE(own, 0u);

  bool shown = false;
  std::vector<std::string> listed, after;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CSessionsDlg*>(CWnd::FromWidget(&q));
    if (d == nullptr) return q.reject();
    shown = true;
    q.activateWindow();
    (void)QTest::qWaitForWindowActive(&q);
    int line = -1;
    for (int i = 0; i < d->m_listUsers.GetCount(); ++i) {
      std::string text;
      d->m_listUsers.GetText(i, text);
      if (text == name) line = i;
    }
    if (line < 0) {
      ADD_FAILURE() << "no user " << name;
      return q.reject();
    }
    ClickLine(d->m_listUsers, line);
    listed = Lines(d->m_listSessions);
    int at = -1;
    for (int i = 0; i < static_cast<int>(listed.size()); ++i)
      if (listed[i].rfind("Session " + session + " (held by psql)", 0) == 0) at = i;
    if (at < 0) return q.reject();
    q.grab().save(QString::fromStdString(pm::test::ShotPath("session-manager-psql.png")));
    // Its last lock's line chooses the session.
    ClickLine(d->m_listSessions, at + 2);
    (*boxes_)->Answer(IDYES);
    pm::test::Click(d->GetDlgItem(30301)->GetWidget());
    QApplication::processEvents();
    after = Lines(d->m_listSessions);
    q.reject();
  });
  ASSERT_TRUE(Quillon(Qt::Key_E)) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(shown) << "Quillon > Session Manager... showed no session manager";
  // The psql session with both its locks, whatever else the id names.
  auto at = std::find_if(listed.begin(), listed.end(), [&](const std::string& l) {
    return l.rfind("Session " + session + " (held by psql)", 0) == 0;
  });
  ASSERT_NE(at, listed.end()) << ::testing::PrintToString(listed);
  ASSERT_GE(listed.end() - at, 3) << ::testing::PrintToString(listed);
  EXPECT_NE(at[1].find("X lock on"), std::string::npos) << at[1];
  EXPECT_NE(at[1].find("'Sales'"), std::string::npos) << at[1];
  EXPECT_NE(at[2].find("X lock on"), std::string::npos) << at[2];
  EXPECT_NE(at[2].find("user '" + name + "'"), std::string::npos) << at[2];
  EXPECT_NE(Boxes().find("Are you sure you would like to end session " + session +
                         " (held by psql) of " + name),
            std::string::npos)
      << Boxes();
  for (const std::string& l : after)
    EXPECT_NE(l.rfind("Session " + session + " ", 0), 0u) << "still listed: " << l;
  // The server: the session ended, its locks gone, the program's own
  // session open.
  EXPECT_EQ(psql.One("SELECT COUNT(*) FROM qnLock WHERE SessionId = " + session + ";"), "0");
  EXPECT_EQ(psql.One("SELECT CASE WHEN SessionEnd IS NULL THEN 'open' ELSE 'ended' END "
                     "FROM qnSession WHERE SessionId = " +
                     session + ";"),
            "ended");
  EXPECT_EQ(psql.One("SELECT CASE WHEN SessionEnd IS NULL THEN 'open' ELSE 'ended' END "
                     "FROM qnSession WHERE SessionId = " +
                     std::to_string(own) + ";"),
            "open");
}

INSTANTIATE_TEST_SUITE_P(Repositories, SessionManagerTest,
                         ::testing::Combine(::testing::Values(Backend::kPostgreSQL),
                                            ::testing::Values(false)),
                         two_programs::NameOfSetting);

}  // namespace
