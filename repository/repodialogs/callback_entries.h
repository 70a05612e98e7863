#pragma once
// The flat entries through which a host program runs a repository dialog
// with one call: each builds the dialog, primes it from its arguments and
// the application base, runs it modally and copies its results into the
// caller's out-arguments.
#include <cstddef>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "repodialogs_export.h"

class CQNAbstractAppCallback;
class CWnd;
using TVRRC = int;

// The room the callers of the path and name entries supply.
inline constexpr std::size_t kQNServerPathBuffer = 1024;
inline constexpr std::size_t kQNModelNameBuffer = 256;

REPODIALOGS_API INT_PTR QNCllbckDoConnect(CWnd* parent, int flag);
// 2 when the library cannot be opened or the host cannot load the model.
REPODIALOGS_API int QNCllbckDoOpenDiagram(DWORD* repository, DWORD* library, DWORD* diagram,
                                          WORD* access, WORD* openMode, CString queryName,
                                          CWnd* parent);
REPODIALOGS_API void QNCllbckDoLibraryManager(CWnd* parent);
// Answers 1 after Cancel, else the manager's result code.
REPODIALOGS_API TVRRC QNCllbckDoRepositoryMgr(CWnd* parent, int mode);
// Start-up in installation mode: the repository manager, then the
// security manager.
REPODIALOGS_API void QNCllbckDoInstallMetaData();
// The confirm-save question on the object; its result.
REPODIALOGS_API INT_PTR QNCllbckDoConfirmSaveDlg(DWORD object, CWnd* parent);
// The same for a persistence unit's library: 2 when cancelled, else 1.
REPODIALOGS_API int QNCllbckConfirmSaveCallback(DWORD unit, CWnd* parent);
// The save-as dialog; repository, library id, name and template flag go in
// and, with the model id (0 for a new model), come back whatever the result.
REPODIALOGS_API INT_PTR QNCllbckDoSaveServerDgmAs(CWnd* parent, DWORD* repository, DWORD* libraryId,
                                                  CString* name, DWORD* modelId, int* templateFlag);
// The disposition code a model closed without saving gets when its locks
// are kept.
inline constexpr WORD kQNDispositionCloseKeepLocks = 8;
// What happens to a model that is closed: the disposition code and whether
// the lock is kept; the dialog's result.
REPODIALOGS_API INT_PTR QNCllbckDoDisposition(WORD* disposition, WORD* keepLock, CString fileLabel,
                                              DWORD model, CString fileName, int writableFile,
                                              int modified, CWnd* parent);
// The security manager; the object name may be null.
REPODIALOGS_API void QNCllbckDoPermissions(CWnd* parent, const char* objectName);
// The version manager; the host's application call-back object as a 32-bit
// value, which carries only an address below 4 GB (0: none). Hosts whose
// callback may lie anywhere use QNCllbckDoDiffDialogWith.
REPODIALOGS_API void QNCllbckDoDiffDialog(CWnd* parent, DWORD appCallback, CString queryName);
// The version manager over the host's application call-back object itself.
REPODIALOGS_API void QNCllbckDoDiffDialogWith(CWnd* parent, CQNAbstractAppCallback* appCallback,
                                              CString queryName);
REPODIALOGS_API void QNCllbckDoSessions(CWnd* parent, DWORD repository, CString queryName);
// The path buffer holds kQNServerPathBuffer bytes; 1 when a model was
// chosen and its path written.
REPODIALOGS_API int QNCllbckDoSelectSvrDiagForSync(char* path, CWnd* parent);
// The same with the buffer's size: 0, writing nothing, when the path does
// not fit.
REPODIALOGS_API int QNCllbckDoSelectSvrDiagForSyncN(char* path, std::size_t size, CWnd* parent);
REPODIALOGS_API void QNCllbckDoTiming(CWnd* parent);
REPODIALOGS_API void QNCllbckLogDlg(CWnd* parent);
REPODIALOGS_API void QNCllbckDoEventLog(DWORD firstSerial, DWORD lastSerial, const char* text,
                                        CWnd* parent, TVRRC rc);
// The name buffer holds kQNModelNameBuffer bytes.
REPODIALOGS_API void QNCllbckGetSTDModel(CWnd* parent, unsigned long kind, char* name);
// The same with the buffer's size: 1 when a name was chosen and written, 0
// otherwise (nothing written when it does not fit).
REPODIALOGS_API int QNCllbckGetSTDModelN(CWnd* parent, unsigned long kind, char* name,
                                         std::size_t size);

namespace pm::repodialogs {
// Factory contexts the entries made and have not deleted yet.
REPODIALOGS_API int LiveEntryContexts();
}  // namespace pm::repodialogs
