// The driver manager's data sources into a dialog's combo box: the names
// of the private ODBC configuration through the real driver manager, and
// the server types that have no data sources.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_window.h"
#include "repository/dbaccess/dbclient/windows/data_sources_combo.h"
#include "repository/dbaccess/testing/db_backends.h"

namespace {

constexpr int kCombo = 1107;

AppServerInfo* SQLiteType() {
  const int kind = pm::dbtest::DbmsKindOf(pm::dbtest::Backend::kSQLite);
  for (WORD i = 0; i < GetServerTypeCount(); ++i) {
    AppServerInfo* t = FindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

std::vector<std::string> Items(CComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.GetCount(); ++i) {
    std::string text;
    combo.GetLBText(i, text);
    items.push_back(text);
  }
  return items;
}

class DataSourcesComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::dbtest::UsePrivateOdbcConfiguration();
    // The user's data sources in a file of this test; the system file of
    // the private configuration stays empty.
    userIni_ = (pm::test::TempDir() / "odbc.ini").string();
    previousIni_ = std::getenv("ODBCINI") != nullptr ? std::getenv("ODBCINI") : "";
    setenv("ODBCINI", userIni_.c_str(), 1);
    ASSERT_TRUE(owner_.Attach(new QWidget));
    ASSERT_TRUE(combo_.Create("", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 200, 120},
                              &owner_, kCombo));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    setenv("ODBCINI", previousIni_.c_str(), 1);
  }
  void WriteDataSources(const std::vector<std::string>& names) {
    std::ofstream ini(userIni_, std::ios::trunc);
    for (const std::string& name : names)
      ini << "[" << name << "]\nDriver=SQLite3\nDatabase=" << (pm::test::TempDir() / name).string()
          << "\n\n";
  }
  // A connection of the type, initialised and never opened (the listing
  // needs no data source); serverCleanup frees it.
  static HSQL Connection(AppServerInfo* type) {
    HSQL conn = nullptr;
    return type != nullptr && InitAppServer(&conn, type, nullptr, nullptr) == 0 ? conn : nullptr;
  }

  std::string userIni_, previousIni_;
  CWnd owner_;
  CComboBox combo_;
};

TEST_F(DataSourcesComboTest, EveryDataSourceOfTheDriverManagerJoinsTheCombo) {
  WriteDataSources({"Orders", "Models Archive", "A-data-source-name-of-forty-characters"});
  HSQL conn = Connection(SQLiteType());
  ASSERT_NE(conn, nullptr);
  combo_.AddString("(kept)");
  EXPECT_EQ(ODBCFillDataSourcesCombo(conn, owner_.GetSafeHwnd(), kCombo), 0);
  // In the manager's order after what the combo held; a long name is cut
  // to 32 characters.
  EXPECT_EQ(Items(combo_), (std::vector<std::string>{"(kept)", "Orders", "Models Archive",
                                                     "A-data-source-name-of-forty-char"}));
  // None configured: 2, and the combo keeps what it has.
  WriteDataSources({});
  EXPECT_EQ(ODBCFillDataSourcesCombo(conn, owner_.GetSafeHwnd(), kCombo), 2);
  EXPECT_EQ(combo_.GetCount(), 4);
  serverCleanup(&conn);
}

TEST_F(DataSourcesComboTest, ServerTypesWithoutDataSourcesAnswerTwoAndAddNothing) {
  WriteDataSources({"Orders"});
  // The table drivers, DB-Library, CT-Library, Oracle, SQLBase, the Informix
  // bridge and Access: their connections have no driver manager to ask.
  for (int serverType : {1, 2, 3, 4, 5, 9, 10, 13, 16, 17, 27}) {
    SCOPED_TRACE(serverType);
    HSQL conn = nullptr;
    ASSERT_EQ(serverInitSqlStruct(&conn, 0, 0, serverType, 172, 1, 0, 0, "", 0, nullptr), 0);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(ODBCFillDataSourcesCombo(conn, owner_.GetSafeHwnd(), kCombo), 2);
    serverCleanup(&conn);
  }
  EXPECT_EQ(ODBCFillDataSourcesCombo(nullptr, owner_.GetSafeHwnd(), kCombo), 2);
  EXPECT_EQ(combo_.GetCount(), 0);
  // The same connection kind as the first test does list them.
  HSQL conn = Connection(SQLiteType());
  ASSERT_NE(conn, nullptr);
  EXPECT_EQ(ODBCFillDataSourcesCombo(conn, owner_.GetSafeHwnd(), kCombo), 0);
  EXPECT_EQ(Items(combo_), std::vector<std::string>{"Orders"});
  serverCleanup(&conn);
}

}  // namespace
