#pragma once
// What the bulk copies of a repository's metadata share: one table's copy on
// the active connection, whose failures end the copy first and are shown
// and logged as 57 with the product and the repository's name, and the
// status and progress texts.
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/message.h"

namespace pm::repocore {

inline constexpr UINT kIdsCopyInit = 21324;
inline constexpr UINT kIdsCopyBind = 21325;
inline constexpr UINT kIdsCopySend = 21326;
inline constexpr UINT kIdsCopyIncomplete = 21327;
inline constexpr const char* kProduct = "Quillon";

inline void Status(UINT id, const char* repository) {
  CMessage status(id, 0, kSeverityInfo, repository);
}

inline void Progress(long percent) { CMessage progress("%%%ld", 0, kSeverityInfo, percent); }

class BulkTable {
 public:
  BulkTable(CQNServerProc* proc, const char* repository) : m_pProc(proc), m_pName(repository) {}
  ~BulkTable() {
    if (m_bOpen) m_pProc->BulkCopyDone();
  }
  BulkTable(const BulkTable&) = delete;
  BulkTable& operator=(const BulkTable&) = delete;

  TVRRC Init(const char* table) {
    if (m_pProc == nullptr || m_pProc->BulkCopyInit(table) != kTvrOk)
      return Fail(kIdsCopyInit, false);
    m_bOpen = true;
    return 0;
  }
  TVRRC Bind(void* value, const char* column, int index, DWORD type, LONG length) {
    if (m_pProc->BulkCopyBind(value, 0, column, index, type, length) != kTvrOk)
      return Fail(kIdsCopyBind, true);
    return 0;
  }
  TVRRC Send() {
    ++m_nTried;
    if (m_pProc->BulkCopySend() != kTvrOk) return Fail(kIdsCopySend, true);
    ++m_nSent;
    return 0;
  }
  // A row the server may refuse without ending the copy: the shortfall
  // shows at Done.
  bool TrySend() {
    ++m_nTried;
    if (m_pProc->BulkCopySend() != kTvrOk) return false;
    ++m_nSent;
    return true;
  }
  // Ends the copy: 57 (21327) when the server took fewer rows than were
  // offered.
  TVRRC Done() {
    m_bOpen = false;
    const LONG taken = m_pProc->BulkCopyDone();
    if (taken < m_nTried) return Fail(kIdsCopyIncomplete, false);
    return 0;
  }
  LONG Tried() const { return m_nTried; }

 private:
  TVRRC Fail(UINT id, bool done) {
    if (done && m_bOpen) m_pProc->BulkCopyDone();
    m_bOpen = false;
    ReportString(id, kTvrMetadataSave, kSeverityError, kProduct, m_pName);
    return kTvrMetadataSave;
  }

  CQNServerProc* m_pProc;
  const char* m_pName;
  bool m_bOpen = false;
  LONG m_nSent = 0;
  LONG m_nTried = 0;
};

}  // namespace pm::repocore
