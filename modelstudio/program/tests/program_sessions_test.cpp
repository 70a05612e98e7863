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
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/program/tests/two_programs.h"
#include "repository/repocore/server_road.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

using pm::dbtest::Backend;
using two_programs::kModelName;
using two_programs::LastLogged;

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

// The owner's procedures as the Security Manager calls them, on the
// program's connection (its login is the repository's administrator).
LONG NewUser(std::string login) {
  LONG zero = 0, none = 0, id = 0;
  const TVRRC rc = CQNObject::ServerCall(
      "qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1, static_cast<void*>(&none),
      4, 0x2, static_cast<void*>(login.data()), static_cast<int>(login.size()),
      static_cast<int>(0xFFFF8001u), static_cast<void*>(&id), 4);
  return rc == 0 ? id : 0;
}
LONG NewProfile(std::string name) {
  std::string description;
  BYTE origin[21] = {};
  origin[0] = static_cast<BYTE>(name[0]);
  LONG id = 0;
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Profile_New2", nullptr, 4, 0x2, static_cast<void*>(name.data()),
      static_cast<int>(name.size()), 0x2, static_cast<void*>(description.data()), 0, 0x40,
      static_cast<void*>(origin), 21, static_cast<int>(0xFFFF8001u), static_cast<void*>(&id), 4);
  return rc == 0 ? id : 0;
}
// Numbers as 4 bytes; with lastShort the one before the last as 2 (the
// "granted" of qn_Profile_Edit2).
TVRRC Call(const char* procedure, std::vector<LONG> values, bool lastShort = false) {
  std::vector<pm::repocore::ServerCallParam> params;
  std::vector<SHORT> shorts(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (lastShort && i + 2 == values.size()) {
      shorts[i] = static_cast<SHORT>(values[i]);
      params.push_back({1, &shorts[i], 2});
    } else {
      params.push_back({1, &values[i], 4});
    }
  }
  return pm::repocore::GateCall(procedure, params);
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

TEST_P(SessionManagerTest, APlainModelersPsqlSessionIsListedAndEndedAndAViewerWorksOn) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_APlainModelersPsqlSessionBody");
}

// A plain login (no superuser, not the owner) made a Modeler of the
// repository by the Administrator opens a session with psql and takes an X
// lock on a model it may change; the Administrator's Session Manager lists
// the session with the lock under that user and ends it by mouse; the
// Modeler's locks are gone; a Viewer, another started program, connects and
// opens the model after, and its refused Save As names a model as users
// know it.
TEST_P(SessionManagerTest, DISABLED_APlainModelersPsqlSessionBody) {
  if (!connected_ || other_) GTEST_SKIP() << "run by its test";
  const std::string tag = std::to_string(std::rand() % 100000);
  const std::string modeler = "pmmodeler" + tag, viewer = "pmviewer" + tag;
  Psql admin(db_);
  ASSERT_TRUE(admin.Started()) << admin.Why();
  ASSERT_NE(admin.One("SELECT set_config('search_path', 'rep, \"Rep\", public', false);"), "");
  for (const std::string& login : {modeler, viewer})
    ASSERT_EQ(
        admin.One("CREATE ROLE " + login + " LOGIN PASSWORD 'pm-" + login + "-pw'; SELECT 'made';"),
        "made");
  ASSERT_EQ(admin.One("SELECT CAST(rolsuper AS INTEGER) FROM pg_roles WHERE rolname = '" + modeler +
                      "';"),
            "0");
  // The Administrator adds both as users: the Modeler with "Edit Model"
  // in every library, the Viewer with a profile that grants nothing.
  const LONG modelerId = NewUser(modeler), viewerId = NewUser(viewer);
  ASSERT_GT(modelerId, 0) << LastLogged();
  ASSERT_GT(viewerId, 0) << LastLogged();
  const LONG modelers = NewProfile("Modelers " + tag), viewers = NewProfile("Viewers " + tag);
  ASSERT_GT(modelers, 0) << LastLogged();
  ASSERT_GT(viewers, 0) << LastLogged();
  ASSERT_EQ(Call("qn_Profile_Edit2", {modelers, 6, 2, 6, 1, 0}, true), 0) << LastLogged();
  ASSERT_EQ(Call("qn_User_AssignProfile", {modelerId, 0, modelers}), 0) << LastLogged();
  ASSERT_EQ(Call("qn_User_AssignProfile", {viewerId, 0, viewers}), 0) << LastLogged();
  // A model in Sales, stored by the program and closed.
  ASSERT_NE(SaveTheRichSampleAs(), nullptr);
  Current()->mflags &= ~kModelChanged;
  while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
  QApplication::processEvents();
  const std::string model = admin.One("SELECT MIN(ObjectId) FROM qnObject WHERE ObjectName = '" +
                                      std::string(kModelName) + "';");
  ASSERT_FALSE(model.empty());
  ASSERT_EQ(model.find_first_not_of("0123456789"), std::string::npos) << model;

  pm::dbtest::FreshDatabase asModeler = db_;
  asModeler.user = modeler;
  asModeler.password = "pm-" + modeler + "-pw";
  Psql psql(asModeler);
  ASSERT_TRUE(psql.Started()) << psql.Why();
  ASSERT_NE(psql.One("SELECT set_config('search_path', 'rep, \"Rep\", public', false);"), "");
  ASSERT_EQ(psql.One("SELECT session_user;"), modeler);
  const std::string session = psql.One("SELECT qnSessionOpen('held by psql');");
  ASSERT_FALSE(session.empty());
  ASSERT_EQ(session.find_first_not_of("0123456789"), std::string::npos) << session;
  ASSERT_EQ(psql.One("SELECT status FROM qnLockTake(" + session + ", " + model + ", 'X', 'C');"),
            "1")
      << admin.One(
             "SELECT string_agg(SessionId || ':' || LockType, ',') FROM qnLock WHERE "
             "ObjectId = " +
             model + ";");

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
      if (text == modeler) line = i;
    }
    if (line < 0) {
      ADD_FAILURE() << "no user " << modeler << " in "
                    << ::testing::PrintToString(Lines(d->m_listUsers));
      return q.reject();
    }
    ClickLine(d->m_listUsers, line);
    listed = Lines(d->m_listSessions);
    int at = -1;
    for (int i = 0; i < static_cast<int>(listed.size()); ++i)
      if (listed[i].rfind("Session " + session + " (held by psql)", 0) == 0) at = i;
    if (at < 0 || at + 1 >= static_cast<int>(listed.size())) return q.reject();
    q.grab().save(QString::fromStdString(pm::test::ShotPath("session-manager-modeler-psql.png")));
    // The lock's line chooses the session.
    ClickLine(d->m_listSessions, at + 1);
    (*boxes_)->Answer(IDYES);
    pm::test::Click(d->GetDlgItem(30301)->GetWidget());
    QApplication::processEvents();
    after = Lines(d->m_listSessions);
    q.reject();
  });
  ASSERT_TRUE(Quillon(Qt::Key_E)) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(shown) << "Quillon > Session Manager... showed no session manager";
  auto at = std::find_if(listed.begin(), listed.end(), [&](const std::string& l) {
    return l.rfind("Session " + session + " (held by psql)", 0) == 0;
  });
  ASSERT_NE(at, listed.end()) << ::testing::PrintToString(listed);
  ASSERT_GE(listed.end() - at, 2) << ::testing::PrintToString(listed);
  EXPECT_NE(at[1].find("X lock on"), std::string::npos) << at[1];
  EXPECT_NE(at[1].find(kModelName), std::string::npos) << at[1];
  EXPECT_NE(Boxes().find("Are you sure you would like to end session " + session +
                         " (held by psql) of " + modeler),
            std::string::npos)
      << Boxes();
  for (const std::string& l : after)
    EXPECT_NE(l.rfind("Session " + session + " ", 0), 0u) << "still listed: " << l;
  // The Modeler's locks and session are gone at the server.
  EXPECT_EQ(admin.One("SELECT COUNT(*) FROM qnLock l JOIN qnSession s ON s.SessionId = "
                      "l.SessionId JOIN qnUser u ON u.UserId = s.UserId WHERE u.ServerName = '" +
                      modeler + "';"),
            "0");
  EXPECT_EQ(admin.One("SELECT CASE WHEN SessionEnd IS NULL THEN 'open' ELSE 'ended' END FROM "
                      "qnSession WHERE SessionId = " +
                      session + ";"),
            "ended");

  // The Viewer, another started program, connects and opens the model.
  const pm::dbtest::FreshDatabase kept = db_;
  db_.user = viewer;
  db_.password = "pm-" + viewer + "-pw";
  const std::string output = OtherUser("ViewerOpensTheModel");
  db_ = kept;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST_P(SessionManagerTest, DISABLED_ViewerOpensTheModel) {
  if (!other_) GTEST_SKIP() << "run by the Modeler's session test";
  EXPECT_EQ(One("SELECT CAST(session_user AS VARCHAR(64))").rfind("pmviewer", 0), 0u);
  sModel* opened = OpenTheStoredModel();
  ASSERT_NE(opened, nullptr) << Boxes() << LastLogged();
  // Quillon > Save As... under a new name, which the Viewer's profile does
  // not allow: the refusal names a model as users know it, not its class.
  xvflow::g_choice.model = "Viewer copy";
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
  const std::size_t before = (*boxes_)->Calls().size();
  Quillon(Qt::Key_A);
  const std::string said = SaidSince(before);
  EXPECT_NE(said.find("You are not permitted to create model 'Viewer copy'"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("XVModel"), std::string::npos) << said;
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS VARCHAR) FROM qnObject WHERE ObjectName = 'Viewer copy'"),
            "0");
}

INSTANTIATE_TEST_SUITE_P(Repositories, SessionManagerTest,
                         ::testing::Combine(::testing::Values(Backend::kPostgreSQL),
                                            ::testing::Values(false)),
                         two_programs::NameOfSetting);

}  // namespace
