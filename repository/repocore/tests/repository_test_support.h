#pragma once
// A repository record whose cached tables tests set and read directly, and
// small result tables built in memory.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "repository/repocore/qn_repository.h"

namespace repocore_test {

class TestRepository : public CQNRepository {
 public:
  explicit TestRepository(const char* name = "Repo", CQNObject* context = nullptr)
      : CQNRepository(name, context) {}

  using CQNRepository::ClassRow;
  using CQNRepository::CreateSystemTableFile;
  using CQNRepository::FreeCachedTables;
  using CQNRepository::GetSystemTableFileName;
  using CQNRepository::LoadSystemTablesFromFile;
  using CQNRepository::OpenSystemTableFile;
  using CQNRepository::SaveSystemTablesToFile;
  using CQNRepository::SystemTable;

  CQNMapSysIdToRow& ClassIdMap() { return m_ClassIdMap; }
  CMapStringToRtmRow& ClassNameMap() { return m_ClassNameMap; }
  void SetClientId(short id) { m_nClientId = id; }
  HRTM& Users() { return m_hUsers; }
  HRTM& ReportDefinitions() { return m_hReportDefinitions; }

  // Adds a named query to the catalogue (made on first use).
  void UseQuery(const char* name, const std::string& text) {
    if (m_hQueryList == 0) {
      m_hQueryList = rtm_create("Query List", 0, 2);
      rtm_col_add(m_hQueryList, RTM_COL_STRING, "Name");
      rtm_col_add(m_hQueryList, RTM_COL_STRING, "Text");
    }
    // A query of that name already held is replaced.
    HRTMROW row = 0;
    for (DWORD i = 0; i < rtm_get_nrows(m_hQueryList) && row == 0; ++i) {
      const HRTMROW r = rtm_nth_row(m_hQueryList, i);
      if (!rtm_is_null(0, r) && std::string(rtm_row_val(0, r).AsText()) == name) row = r;
    }
    if (row == 0) row = rtm_row_add(m_hQueryList);
    rtm_row_set(m_hQueryList, row, 0, RtmValue::Text(name));
    rtm_row_set(m_hQueryList, row, 1, RtmValue::Text(text.c_str()));
  }

  // Takes the class table and maps its rows by "ClassId", setting the
  // column numbers the predicates read.
  void UseClassTable(HRTM table) {
    if (m_hClassRTM != 0 && m_hClassRTM != table) rtm_delete(m_hClassRTM);
    m_hClassRTM = table;
    c_nColClassId = rtm_col_index(table, "ClassId");
    c_nColClassName = rtm_col_index(table, "ClassName");
    c_nColContainerClassId = rtm_col_index(table, "ContainerClassId");
    c_nColIsContainer = rtm_col_index(table, "IsContainer");
    c_nColIsLockable = rtm_col_index(table, "IsLockable");
    c_nColIsPersistenceUnit = rtm_col_index(table, "IsPersistenceUnit");
    m_ClassIdMap.RemoveAll();
    m_ClassNameMap.RemoveAll();
    for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      const auto id = static_cast<short>(rtm_row_val(c_nColClassId, row).AsLong());
      m_ClassIdMap.AddRow(id, row);
      m_ClassNameMap.AddRow(0, rtm_row_val(c_nColClassName, row).AsText(), row);
    }
  }
};

// Repository objects end through Drop, never by going out of scope.
struct DropRepository {
  void operator()(TestRepository* repository) const {
    if (repository != nullptr) repository->Drop();
  }
};
using RepositoryPtr = std::unique_ptr<TestRepository, DropRepository>;
inline RepositoryPtr MakeRepository(const char* name = "Repo") {
  return RepositoryPtr(new TestRepository(name));
}

// One class row: id, name, container class, container, lockable, unit.
struct ClassRowSpec {
  LONG id;
  const char* name;
  LONG container;
  LONG isContainer;
  LONG isLockable;
  LONG isUnit;
};

inline HRTM MakeClassTable(const std::vector<ClassRowSpec>& rows) {
  HRTM t = rtm_create("Classes", 0, 6);
  rtm_col_add(t, RTM_COL_LONG, "ClassId");
  rtm_col_add(t, RTM_COL_STRING, "ClassName");
  rtm_col_add(t, RTM_COL_LONG, "ContainerClassId");
  rtm_col_add(t, RTM_COL_LONG, "IsContainer");
  rtm_col_add(t, RTM_COL_LONG, "IsLockable");
  rtm_col_add(t, RTM_COL_LONG, "IsPersistenceUnit");
  for (const ClassRowSpec& r : rows) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(r.id));
    rtm_row_set(t, row, 1, RtmValue::Text(r.name));
    rtm_row_set(t, row, 2, RtmValue::Number(r.container));
    rtm_row_set(t, row, 3, RtmValue::Number(r.isContainer));
    rtm_row_set(t, row, 4, RtmValue::Number(r.isLockable));
    rtm_row_set(t, row, 5, RtmValue::Number(r.isUnit));
  }
  return t;
}

// A table of a number and a text column with `rows` rows of "<prefix><n>".
inline HRTM MakeNamedTable(const char* name, const char* idColumn, const char* nameColumn, int rows,
                           const std::string& prefix) {
  HRTM t = rtm_create(name, 0, 2);
  rtm_col_add(t, RTM_COL_LONG, idColumn);
  rtm_col_add(t, RTM_COL_STRING, nameColumn);
  for (int i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(i + 1));
    const std::string text = prefix + std::to_string(i + 1);
    rtm_row_set(t, row, 1, RtmValue::Text(text.c_str()));
  }
  return t;
}

}  // namespace repocore_test
