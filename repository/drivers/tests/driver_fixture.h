/*
 * Runs one set of tests against four driver libraries that share a call set. Each test gets its
 * library from the Build parameter, and SetUp binds the functions by position, starts the driver
 * and opens a database on the temporary folder. The tests then work through the bound functions
 * and the database handle, with message boxes and overwrite questions answered from scripts. Init
 * has to come before OpenDatabase, and TearDown undoes the steps in reverse.
 */
#pragma once
// The four drivers loaded by name and bound by export position, as the
// DBMS client binds them, with a database open on the test's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/global_memory.h"
#include "platform/core/overwrite_confirm.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "repository/drivers/xbase_server.h"

namespace pm::xbase::testing {

// What differs between the libraries, so that a test can choose its expectations without naming a
// library.
struct Build {
  const char* name;
  const char* library;
  const char* prefix;
  int serverType;
  const char* memoExtension;
  const char* indexExtension;
  const char* writerKind;  // python3-dbf's dbf_type; null: none
};

inline const Build kBuilds[] = {
    {"FoxPro", "foxdriver", "foxpro_", kServerFoxPro, ".FPT", ".CDX", "fp"},
    {"dBASE4", "dbase4driver", "dbase4_", kServerDbase4, ".DBT", ".MDX", nullptr},
    {"Clipper", "clipperdriver", "clipper_", kServerClipper, ".DBT", ".NTX", "clp"},
    {"dBASE3", "dbase3driver", "dbase3_", kServerDbase3, ".DBT", ".NDX", "db3"},
};

// Gives each parameterised test a readable suffix such as FoxPro instead of a number. The names
// must be unique and made of letters, digits or underscores.
inline std::string BuildName(const ::testing::TestParamInfo<Build>& info) {
  return info.param.name;
}

struct Api {
  server_Init_t Init;
  server_Cleanup_t Cleanup;
  server_OpenDatabase_t OpenDatabase;
  server_CloseDatabase_t CloseDatabase;
  server_CloseTable_t CloseTable;
  server_CreateTable_t CreateTable;
  server_SetNumColumn_t SetNumColumn;
  server_SetStrColumn_t SetStrColumn;
  server_SetLongColumn_t SetLongColumn;
  server_SendRow_t SendRow;
  server_OpenIndex_t OpenIndex;
  server_OpenTable_t OpenTable;
  server_FetchRow_t FetchRow;
  server_GetNumColumn_t GetNumColumn;
  server_GetStrColumn_t GetStrColumn;
  server_GetColumnSize_t GetColumnSize;
  server_NextCol_t NextCol;
  server_SetOverwrite_t SetOverwrite;
};

// MAKEINTRESOURCE passes the number where a name would go, so the lookup is by position. The
// failure text carries the number because the assertion line is the same for each function.
template <typename F>
void Bind(HMODULE m, WORD position, F& f) {
  f = reinterpret_cast<F>(GetProcAddress(m, MAKEINTRESOURCE(position)));
  ASSERT_NE(f, nullptr) << "position " << position;
}

// The descriptor starts zeroed, and a name too long for its field is cut and still ends in a zero.
inline server_column_desc Column(const char* name, int type, int length, int decimals = 0) {
  server_column_desc c{};
  c.type = static_cast<std::int16_t>(type);
  c.length = static_cast<std::int16_t>(length);
  c.decimals = static_cast<std::int16_t>(decimals);
  std::snprintf(c.name, sizeof c.name, "%s", name);
  return c;
}

class DriverTest : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    module_ = LoadLibrary(GetParam().library);
    ASSERT_NE(module_, nullptr) << platform::LastLoadError();
    Bind(module_, kPosInit, api.Init);
    Bind(module_, kPosCleanup, api.Cleanup);
    Bind(module_, kPosOpenDatabase, api.OpenDatabase);
    Bind(module_, kPosCloseDatabase, api.CloseDatabase);
    Bind(module_, kPosCloseTable, api.CloseTable);
    Bind(module_, kPosCreateTable, api.CreateTable);
    Bind(module_, kPosSetNumColumn, api.SetNumColumn);
    Bind(module_, kPosSetStrColumn, api.SetStrColumn);
    Bind(module_, kPosSetLongColumn, api.SetLongColumn);
    Bind(module_, kPosSendRow, api.SendRow);
    Bind(module_, kPosOpenIndex, api.OpenIndex);
    Bind(module_, kPosOpenTable, api.OpenTable);
    Bind(module_, kPosFetchRow, api.FetchRow);
    Bind(module_, kPosGetNumColumn, api.GetNumColumn);
    Bind(module_, kPosGetStrColumn, api.GetStrColumn);
    Bind(module_, kPosGetColumnSize, api.GetColumnSize);
    Bind(module_, kPosNextCol, api.NextCol);
    Bind(module_, kPosSetOverwrite, api.SetOverwrite);
    ASSERT_EQ(api.Init(0), 0);
    // Tests build file names as dir plus name, so the separator at the end is needed.
    dir = test::TempDir().string() + "/";
    ASSERT_EQ(api.OpenDatabase(&db, dir.c_str(), nullptr, nullptr, nullptr), 0);
  }
  // SetUp may have stopped at any assertion, so each step checks that it has something to undo.
  // The library goes last because the other two calls run inside it.
  void TearDown() override {
    if (db) api.CloseDatabase(db);
    if (api.Cleanup) api.Cleanup();
    if (module_) FreeLibrary(module_);
  }

  // Creates a table and sends the rows (each value a text for C, D, L, M
  // columns or a number for N columns, by the column types).
  void Write(const std::string& name, const std::vector<server_column_desc>& cols,
             const std::vector<std::vector<std::string>>& rows) {
    // The file must not exist yet unless an overwrite answer is queued or overwriting is on.
    ASSERT_EQ(api.CreateTable(db, name.c_str(), cols.data(), static_cast<int>(cols.size())), 0);
    for (const auto& row : rows) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (cols[i].type == 0)
          ASSERT_EQ(api.SetNumColumn(db, std::stoi(row[i])), 0);
        else
          ASSERT_EQ(api.SetStrColumn(db, row[i].c_str()), 0);
      }
      ASSERT_EQ(api.SendRow(db), 0);
    }
    // Closing here lets the caller open or read the same table straight afterwards.
    ASSERT_EQ(api.CloseTable(db), 0);
  }

  // The buffer holds 2047 characters and the zero, well above the 700-character memos used in the
  // tests.
  std::string Str(int column) {
    char buffer[2048] = {};
    EXPECT_EQ(api.GetStrColumn(db, column, buffer, sizeof buffer), 0);
    return buffer;
  }

  Api api{};
  HGLOBAL db = nullptr;
  std::string dir;
  platform::ScopedService<platform::ScriptedMessageBox> box;
  platform::ScopedOverwriteConfirm confirm;

 private:
  HMODULE module_ = nullptr;
};

}  // namespace pm::xbase::testing
