#pragma once
// CIPC: hands one block of bytes from one process to another on the same
// machine through a named shared-memory block (a 32-bit little-endian
// length, then the data) and a named mutex that the two sides take in turn.
// One side creates the channel and its two names, passes the names on by any
// means, and the other side joins with the two-name constructor.
//
// The block and mutex are the owner's only (filemapping.h). Read and write
// do not take the mutex: callers bracket them with Lock and Unlock.
#include <string>

#include "platform/core/guid.h"
#include "platform/core/wintypes.h"
#include "procdata_export.h"

class PROCDATA_API CIPC {
 public:
  // Two fresh names from new GUIDs in registry form; without a GUID,
  // "IPC_SHARED_FILE_%d" and "IPC_SHARED_MUTEX_%d" from one process counter.
  CIPC();
  // Joins the channel another process made.
  CIPC(const std::string& fileName, const std::string& mutexName);
  // CloseIPCMMF, then Unlock.
  virtual ~CIPC();
  CIPC(const CIPC&) = delete;
  CIPC& operator=(const CIPC&) = delete;

  // False when a block is held already, else true when a block of that
  // name and size was made (or one of that name existed and was handed out).
  bool CreateIPCMMF(DWORD size);
  // True at once when a block is held; else true when the named block exists.
  bool OpenIPCMMF();
  void CloseIPCMMF();
  bool IsOpen() const;

  // False without a block, without a view, or when 4 + length exceeds the
  // block; the block is then unchanged.
  bool WriteIPCMMF(const BYTE* data, DWORD length);
  // `length` is the buffer's capacity on entry and the stored length on
  // return, always. Capacity 0 is a size query (true). False when the stored
  // length exceeds the capacity or the block; the buffer is then untouched.
  bool ReadIPCMMF(BYTE* buffer, DWORD& length);

  // Creates or opens the mutex and waits for it. False when it cannot be
  // made, or when the wait ended otherwise than normally (its last owner
  // died holding it: this side owns it then, and Unlock releases it).
  bool Lock();
  void Unlock();

  const std::string& FileName() const { return m_strFileName; }
  const std::string& MutexName() const { return m_strMutexName; }

 private:
  HANDLE m_hFileMap = nullptr;
  HANDLE m_hMutex = nullptr;
  std::string m_strFileName;
  std::string m_strMutexName;
};

namespace pm::procdata {

// Tests: the fallback name counter back to 0.
PROCDATA_API void ResetIPCState();
// Tests: the GUID source of the default constructor (null: the system's).
using IpcGuidSource = HRESULT (*)(GUID* guid);
PROCDATA_API IpcGuidSource SetIpcGuidSource(IpcGuidSource source);

}  // namespace pm::procdata
