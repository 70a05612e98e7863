// The repository's bulk-copy bracket: rows sent on the active connection,
// committed in batches of 3000 (not on Oracle, which commits at the flush),
// checked against the server's counts, with progress for the status display.
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"

namespace {

constexpr DWORD kBatchRows = 3000;
// Our own texts: the layer's string tables have none for these two.
constexpr UINT kIdsBulkCopySendFailed = 33800;
constexpr UINT kIdsBulkCopyCountDiffers = 33801;

// A status text: passed to the status display only.
void PostStatus(const char* format, DWORD value) {
  CMessage status(format, 0, kSeverityInfo, value);
}

}  // namespace

void CQNRepository::StartBulkCopy(DWORD expectedRows) {
  m_nBulkCopyExpectedRows = expectedRows;
  m_nBulkCopyRowsInBatch = 0;
  m_nBulkCopyRowsSent = 0;
  m_nStateFlags |= kRepBulkCopy;
  if (expectedRows != 0) CMessage status(" ", 0, kSeverityInfo);
}

TVRRC CQNRepository::BulkCopySendRow() {
  DWORD step = m_nBulkCopyExpectedRows / 50;
  if (step < 1) step = 1;
  if (step > 10) step = 10;
  CQNServerProc* server = GetServerProc();
  if (server == nullptr || server->BulkCopySend() != 0) {
    pm::repocore::ReportString(kIdsBulkCopySendFailed, kTvrSendFailed, kSeverityError);
    return kTvrSendFailed;
  }
  ++m_nBulkCopyRowsInBatch;
  ++m_nBulkCopyRowsSent;
  if (m_nBulkCopyRowsInBatch % kBatchRows == 0 && server->GetDbmsType() != 174) {
    const LONG taken = server->BulkCopyBatch();
    if (taken != static_cast<LONG>(m_nBulkCopyRowsInBatch)) {
      pm::repocore::ReportString(kIdsBulkCopyCountDiffers, kTvrSendFailed, kSeverityError, taken,
                                 static_cast<LONG>(m_nBulkCopyRowsInBatch));
      return kTvrSendFailed;
    }
    m_nBulkCopyRowsInBatch = 0;
  }
  if (m_nBulkCopyExpectedRows != 0) {
    if (m_nBulkCopyRowsSent % step == 0 && m_nBulkCopyRowsSent <= m_nBulkCopyExpectedRows) {
      PostStatus("%%%d", static_cast<DWORD>(static_cast<unsigned long long>(m_nBulkCopyRowsSent) *
                                            100 / m_nBulkCopyExpectedRows));
      return 0;
    }
    if (m_nBulkCopyRowsSent == m_nBulkCopyExpectedRows) CMessage status("%%100", 0, kSeverityInfo);
  }
  return 0;
}

TVRRC CQNRepository::FlushBulkCopy() {
  CQNServerProc* server = GetServerProc();
  const LONG taken = server != nullptr ? server->BulkCopyDone() : -1;
  TVRRC rc = 0;
  if (taken != static_cast<LONG>(m_nBulkCopyRowsInBatch)) {
    pm::repocore::ReportString(kIdsBulkCopyCountDiffers, kTvrSendFailed, kSeverityError, taken,
                               static_cast<LONG>(m_nBulkCopyRowsInBatch));
    rc = kTvrSendFailed;
  }
  m_nBulkCopyRowsInBatch = 0;
  return rc;
}

TVRRC CQNRepository::EndBulkCopy() {
  TVRRC rc = 0;
  if ((m_nStateFlags & kRepBulkCopy) != 0) {
    if (m_nBulkCopyRowsInBatch != 0) rc = FlushBulkCopy();
    if (m_nBulkCopyExpectedRows != 0) CMessage status("%%100", 0, kSeverityInfo);
  }
  m_nBulkCopyExpectedRows = 0;
  m_nBulkCopyRowsInBatch = 0;
  m_nBulkCopyRowsSent = 0;
  m_nStateFlags = static_cast<WORD>(m_nStateFlags & ~kRepBulkCopy);
  return rc;
}
