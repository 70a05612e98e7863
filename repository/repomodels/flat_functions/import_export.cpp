// Export and import of a repository database of the older schema
// generation: its 26 tables as result-table sections of one file, and back.
//
// The import accepts only the tables of the list, reads and checks the
// whole file before it touches the database, and then empties and fills
// the tables in one transaction, so a refused or cut file changes nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/lfile.h"
#include "repository/repomodels/flat_functions/flat_support.h"

using namespace pm::repomodels::flat;
using pm::repocore::ReportMessage;

namespace pm::repomodels {

const char* const kExportTables[kExportTableCount] = {"tvr_Master",
                                                      "tvr_Access",
                                                      "tvr_Action",
                                                      "tvr_Action_Grouping",
                                                      "tvr_Class",
                                                      "tvr_Class_Merge_Option",
                                                      "tvr_Control",
                                                      "tvr_Deleted",
                                                      "tvr_Library",
                                                      "tvr_Lock",
                                                      "tvr_Lock_Type",
                                                      "tvr_Macro_Relationship",
                                                      "tvr_Merge_Option",
                                                      "tvr_Object",
                                                      "tvr_Permission",
                                                      "tvr_Permission_Profile",
                                                      "tvr_Permission_Type",
                                                      "tvr_Profile_Assignment",
                                                      "tvr_Query",
                                                      "tvr_Session",
                                                      "tvr_Stored_Display",
                                                      "tvr_Subject_Area",
                                                      "tvr_Subject_Area_Member",
                                                      "tvr_Trace",
                                                      "tvr_Trace_Event",
                                                      "tvr_User"};

namespace {
// The export's layer-wide state: the open file and the first-row flag.
HFILE g_exportFile = HFILE_ERROR;
bool g_firstRow = false;
bool g_sectionOpen = false;
}  // namespace

void ResetExportState() {
  if (g_exportFile != HFILE_ERROR) _lclose(g_exportFile);
  g_exportFile = HFILE_ERROR;
  g_firstRow = g_sectionOpen = false;
}

int ExportTableIndex(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kExportTableCount; ++i) {
    if (std::strcmp(kExportTables[i], name) == 0) return i;
  }
  return -1;
}

}  // namespace pm::repomodels

using pm::repomodels::g_exportFile;
using pm::repomodels::g_firstRow;
using pm::repomodels::g_sectionOpen;

LONG CQNImporExportCallback::Filter(DWORD low, DWORD high, void*) {
  const HRTMROW row = (static_cast<HRTMROW>(high) << 32) | low;
  if (row == 0 || g_exportFile == HFILE_ERROR) return 0;
  if (g_firstRow) {
    const HRTM table = rtm_get_hrtm(row);
    g_sectionOpen = rtm_write_begin(g_exportFile, table, table) != 0;
    g_firstRow = false;
  }
  if (g_sectionOpen) rtm_write_row(row);
  return 0;
}

namespace {

// One table of the file read back whole.
struct Section {
  int index = -1;
  HRTM table = 0;
};

void FreeSections(std::vector<Section>& sections) {
  for (Section& s : sections) {
    if (s.table != 0) rtm_delete(s.table);
  }
  sections.clear();
}

}  // namespace

namespace pm::repomodels {

bool ReadImportFile(const char* fileName, std::vector<std::pair<int, HRTM>>& tables) {
  tables.clear();
  if (fileName == nullptr) return false;
  HFILE file = _lopen(fileName, OF_READ);
  if (file == HFILE_ERROR) {
    ReportMessage("The import file %s cannot be opened", 2, kSeverityError, fileName);
    return false;
  }
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  bool ok = true;
  // Each section takes bytes, so the loop ends with the file.
  while (ok && _llseek(file, 0, 1) < size) {
    HRTM table = 0;
    if (rtm_read(file, &table, 0, nullptr, nullptr) == 0 || table == 0) {
      ReportMessage("The import file %s is damaged or cut short; nothing was imported", 2,
                    kSeverityError, fileName);
      ok = false;
      break;
    }
    const int index = pm::repomodels::ExportTableIndex(rtm_name(table));
    if (index < 0) {
      ReportMessage(
          "The import file %s holds the table '%s', which is not imported; nothing was "
          "imported",
          2, kSeverityError, fileName, rtm_name(table) != nullptr ? rtm_name(table) : "");
      rtm_delete(table);
      ok = false;
      break;
    }
    tables.emplace_back(index, table);
  }
  _lclose(file);
  if (!ok) {
    for (auto& t : tables) rtm_delete(t.second);
    tables.clear();
  }
  return ok;
}

}  // namespace pm::repomodels

namespace {

bool ReadSections(const char* fileName, std::vector<Section>& sections) {
  std::vector<std::pair<int, HRTM>> tables;
  if (!pm::repomodels::ReadImportFile(fileName, tables)) return false;
  for (const auto& t : tables) sections.push_back({t.first, t.second});
  return true;
}

// Empties the table and copies the section's rows into it.
TVRRC CopySection(CQNServerProc* proc, const Section& s) {
  const char* name = pm::repomodels::kExportTables[s.index];
  const std::string sql = std::string("delete from ") + name;
  TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
  proc->FlushResults();
  if (rc != 0) return rc;
  const DWORD rows = rtm_get_nrows(s.table);
  if (rows == 0) return 0;
  if (proc->BulkCopyInit(name) != 0) return 39;
  // The connection keeps the addresses it was bound to for the following
  // rows, so every column has a buffer of its own, sized once to its
  // longest value, into which each row's value is copied.
  const int columns = rtm_get_ncols(s.table);
  struct Slot {
    LONG number = 0;
    RtmTime time;
    std::vector<char> bytes;
  };
  std::vector<Slot> slots(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    const int type = rtm_col_type(s.table, c);
    if (type != RTM_COL_STRING && type != RTM_COL_BYTES) continue;
    std::size_t longest = 0;
    for (HRTMROW row = rtm_nth_row(s.table, 0); row != 0; row = rtm_row_next(s.table, row)) {
      if (rtm_is_null(c, row)) continue;
      const RtmValue v = rtm_row_val(c, row);
      const std::size_t n = type == RTM_COL_BYTES
                                ? (v.ptr != nullptr ? v.low : 0)
                                : (v.AsText() != nullptr ? std::strlen(v.AsText()) : 0);
      longest = std::max(longest, n);
    }
    slots[static_cast<std::size_t>(c)].bytes.assign(longest + 1, '\0');
  }
  for (HRTMROW row = rtm_nth_row(s.table, 0); row != 0; row = rtm_row_next(s.table, row)) {
    for (int c = 0; c < columns; ++c) {
      Slot& slot = slots[static_cast<std::size_t>(c)];
      const char* column = rtm_col_name(s.table, c);
      const int type = rtm_col_type(s.table, c);
      const RtmValue v = rtm_row_val(c, row);
      const bool isNull = rtm_is_null(c, row) != 0;
      void* value = nullptr;
      DWORD kind = 2;
      LONG length = 0;
      switch (type) {
        case RTM_COL_SHORT:
        case RTM_COL_LONG:
          slot.number =
              isNull ? 0
                     : (type == RTM_COL_SHORT ? static_cast<SHORT>(v.low & 0xFFFF) : v.AsLong());
          value = &slot.number;
          kind = 1;
          length = 4;
          break;
        case RTM_COL_TIME:
          slot.time = !isNull && v.AsTime() != nullptr ? *v.AsTime() : RtmTime{};
          value = &slot.time;
          kind = 4;
          length = 36;
          break;
        case RTM_COL_BYTES: {
          const std::size_t n = !isNull && v.ptr != nullptr ? v.low : 0;
          if (n > 0) std::memcpy(slot.bytes.data(), v.ptr, n);
          value = slot.bytes.data();
          kind = 8;
          length = static_cast<LONG>(n);
          break;
        }
        default: {
          const char* text = !isNull && v.AsText() != nullptr ? v.AsText() : "";
          const std::size_t n = std::min(std::strlen(text), slot.bytes.size() - 1);
          std::memcpy(slot.bytes.data(), text, n);
          slot.bytes[n] = '\0';
          value = slot.bytes.data();
          break;
        }
      }
      if (proc->BulkCopyBind(value, 0, column, c + 1, kind, length) != 0) {
        proc->BulkCopyDone();
        return 39;
      }
      proc->BulkCopySetNull(c + 1, isNull ? 1 : 0);
    }
    if (proc->BulkCopySend() != 0) {
      proc->BulkCopyDone();
      return 39;
    }
  }
  return proc->BulkCopyDone() == static_cast<LONG>(rows) ? 0 : 39;
}

}  // namespace

extern "C" {

void QNExportObject(DWORD, DWORD repository, const char* fileName) {
  GuardVoid("QNExportObject", [&] {
    CQNObject* object = ObjOrNone(repository);
    if (object == nullptr || fileName == nullptr) return;
    const char* cls = object->GetClassName();
    if (cls == nullptr || std::strcmp(cls, "Quillon") != 0) return;
    // Written beside the target and put in place at the end: a failed
    // export leaves the previous file.
    const std::string temp = std::string(fileName) + ".~export";
    pm::repomodels::ResetExportState();
    g_exportFile = _lcreat(temp.c_str(), 0);
    if (g_exportFile == HFILE_ERROR) {
      ReportMessage("The export file %s cannot be created", 2, kSeverityError, fileName);
      return;
    }
    CQNImporExportCallback callback;
    auto* r = dynamic_cast<CQNRepository*>(object);
    for (const char* name : pm::repomodels::kExportTables) {
      g_firstRow = true;
      g_sectionOpen = false;
      const std::string sql = std::string("select * from ") + name;
      HRTM table = 0;
      const TVRRC rc = CQNObject::ServerExecuteQuery(name, sql.c_str(), &table, 100, 0, r, nullptr,
                                                     &callback, nullptr, 0);
      if (rc == 0 && table != 0 && g_sectionOpen) rtm_write_end(table);
      if (table != 0) rtm_delete(table);
      g_firstRow = false;
      g_sectionOpen = false;
    }
    _lclose(g_exportFile);
    g_exportFile = HFILE_ERROR;
    if (std::rename(temp.c_str(), fileName) != 0) {
      std::remove(temp.c_str());
      ReportMessage("The export file %s cannot be written", 2, kSeverityError, fileName);
    }
  });
}

void QNImportObject(DWORD, const char* fileName) {
  GuardVoid("QNImportObject", [&] {
    CQNServerProc* proc = CQNObject::GetServerProc();
    if (proc == nullptr || fileName == nullptr) return;
    std::vector<Section> sections;
    if (!ReadSections(fileName, sections)) return;
    const bool own = proc->isTransaction() == 0;
    if (own && proc->BeginTransaction() != 0) {
      FreeSections(sections);
      return;
    }
    TVRRC rc = 0;
    for (const Section& s : sections) {
      rc = CopySection(proc, s);
      if (rc != 0) break;
    }
    if (own) {
      if (rc == 0) {
        rc = proc->Commit();
      } else {
        proc->Rollback();
      }
    }
    if (rc != 0)
      ReportMessage("The import of %s failed; nothing was imported", 2, kSeverityError, fileName);
    FreeSections(sections);
  });
}

}  // extern "C"
