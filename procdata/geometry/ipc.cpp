/*
 * Passes a length-prefixed block of bytes between processes through named shared memory. One side
 * calls CreateIPCMMF, the other OpenIPCMMF with the same names, and each transfer maps the block
 * just for the length of the call. Holding the block and holding the mutex are separate states. A
 * reader should keep the lock across both the size query and the copy, or the length may change
 * between them.
 */
#include "procdata/geometry/ipc.h"

#include <cstdio>
#include <cstring>

#include "platform/core/filemapping.h"
#include "platform/core/winfile.h"

namespace {

int g_ipcNameCounter = 0;  // fallback names of this process
pm::procdata::IpcGuidSource g_guidSource = nullptr;

// The source's result is not looked at; a guid left at zero is what selects the fallback. The
// constructor asks for the file name first and both patterns share the counter, so the first
// fallback pair ends in 0 and 1, the next in 2 and 3.
std::string FreshName(const char* fallbackPattern) {
  GUID guid{};
  (g_guidSource ? g_guidSource : CoCreateGuid)(&guid);
  char text[64];
  if (guid == GUID_NULL) {
    std::snprintf(text, sizeof text, fallbackPattern, g_ipcNameCounter++);
  } else {
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
  }
  return text;
}

// Each byte is widened before its shift, so the top one cannot land in the sign bit of an int. The
// bytes 2C 01 00 00 give 300.
DWORD ReadLength(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

void WriteLength(BYTE* p, DWORD n) {
  p[0] = static_cast<BYTE>(n);
  p[1] = static_cast<BYTE>(n >> 8);
  p[2] = static_cast<BYTE>(n >> 16);
  p[3] = static_cast<BYTE>(n >> 24);
}

// A mapped view of the whole block, unmapped when it goes.
class ViewOf {
 public:
  // Length 0 maps the whole block. A failed mapping shows only as a null data(), so callers test
  // that first.
  explicit ViewOf(HANDLE map)
      : data_(static_cast<BYTE*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, 0))),
        size_(pm::platform::FileMappingSize(map)) {}
  ~ViewOf() {
    if (data_) UnmapViewOfFile(data_);
  }
  ViewOf(const ViewOf&) = delete;
  ViewOf& operator=(const ViewOf&) = delete;
  BYTE* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  BYTE* data_;
  std::size_t size_;
};

}  // namespace

CIPC::CIPC()
    : m_strFileName(FreshName("IPC_SHARED_FILE_%d")),
      m_strMutexName(FreshName("IPC_SHARED_MUTEX_%d")) {}

CIPC::CIPC(const std::string& fileName, const std::string& mutexName)
    : m_strFileName(fileName), m_strMutexName(mutexName) {}

CIPC::~CIPC() {
  CloseIPCMMF();
  Unlock();
}

// The size has to include the 4 length bytes: 100 bytes of data need 104.
bool CIPC::CreateIPCMMF(DWORD size) {
  if (m_hFileMap) return false;
  HANDLE h = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                               m_strFileName.c_str());
  if (!h) return false;
  m_hFileMap = h;
  return true;
}

bool CIPC::OpenIPCMMF() {
  if (m_hFileMap) return true;
  HANDLE h = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, m_strFileName.c_str());
  if (!h) return false;
  m_hFileMap = h;
  return true;
}

void CIPC::CloseIPCMMF() {
  if (m_hFileMap) CloseHandle(m_hFileMap);
  m_hFileMap = nullptr;
}

bool CIPC::IsOpen() const { return m_hFileMap != nullptr; }

bool CIPC::WriteIPCMMF(const BYTE* data, DWORD length) {
  if (!m_hFileMap) return false;
  ViewOf view(m_hFileMap);
  if (!view.data()) return false;
  // Compared in 64 bits: 4 + length never wraps.
  if (4ull + length > view.size()) return false;
  // Tested before the first byte is written, so a refusal leaves the old contents. Null data is
  // accepted for length 0.
  if (length && !data) return false;
  WriteLength(view.data(), length);
  if (length) std::memcpy(view.data() + 4, data, length);
  return true;
}

bool CIPC::ReadIPCMMF(BYTE* buffer, DWORD& length) {
  if (!m_hFileMap) return false;
  ViewOf view(m_hFileMap);
  if (!view.data() || view.size() < 4) return false;
  // Kept because length is overwritten next. With capacity 10 and 25 bytes stored the call fails
  // but leaves 25 in length, enough to size a second try.
  const DWORD capacity = length;
  const DWORD stored = ReadLength(view.data());
  length = stored;
  if (capacity == 0) return true;
  // The subtraction cannot wrap, because blocks under 4 bytes were turned away above.
  if (stored > capacity || stored > view.size() - 4 || !buffer) return false;
  if (stored) std::memcpy(buffer, view.data() + 4, stored);
  return true;
}

bool CIPC::Lock() {
  HANDLE h = CreateMutex(nullptr, FALSE, m_strMutexName.c_str());
  if (!h) return false;
  // Stored before the wait, so Unlock can release the mutex even when the wait reports an
  // abandoned owner.
  m_hMutex = h;
  return WaitForSingleObject(h, INFINITE) == WAIT_OBJECT_0;
}

void CIPC::Unlock() {
  if (!m_hMutex) return;
  ReleaseMutex(m_hMutex);
  CloseHandle(m_hMutex);
  m_hMutex = nullptr;
}

namespace pm::procdata {

// Drops a test's GUID source as well as the counter.
void ResetIPCState() {
  g_ipcNameCounter = 0;
  g_guidSource = nullptr;
}

IpcGuidSource SetIpcGuidSource(IpcGuidSource source) {
  IpcGuidSource old = g_guidSource;
  g_guidSource = source;
  return old;
}

}  // namespace pm::procdata
