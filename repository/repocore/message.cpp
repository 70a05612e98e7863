/*
 * Builds numbered messages, shows them in a message box, keeps them in a fixed-size process-wide
 * log, and holds the defect records that a diagnosis fills and publishes. A message gets its text
 * from a printf-style format or a string resource, then passes through Finish, which stamps it,
 * may tell the status callback and may add it to the clipboard collection. Building, displaying
 * and logging are separate steps; the Report functions run them in that order on a heap message
 * that the log then owns. Flags, log, serial counter, text buffers and the connection-lost mark
 * are static state shared by the process, with no locking here.
 */
#include "repository/repocore/message.h"

#include <cstring>

#include "platform/core/global_memory.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/wsprintf.h"
#include "repository/repocore/qn_object.h"

std::vector<CMessage*> CMessage::m_EventLog;
std::size_t CMessage::m_nFirstEvent = 0;
DWORD CMessage::m_nNextSerial = 1;
DWORD CMessage::m_nShown = 0;
DWORD CMessage::m_nMessageFlags = kMsgDoIDisplay;
const char* CMessage::m_pMessageCaption = "Halvane Quillon";
char CMessage::m_pTextBuffer[1024];
HGLOBAL CMessage::m_hClipboardBuffer = nullptr;
std::size_t CMessage::m_nClipboardBufferSize = 0;
HWND CMessage::m_hWnd = nullptr;

namespace {
// Set by DisplayConnectionLoss and reset by ForgetConnectionLoss alone; while it is true, Display
// returns without a box, though messages are still built and logged.
bool g_bConnectionLost = false;

// The logged messages go with the process: freed before the log itself.
struct EventLogRelease {
  // Statics in one source file are destroyed in reverse order of definition, so this object must
  // stay below m_EventLog; placed above it, the destructor would walk a vector that is already
  // gone.
  ~EventLogRelease() { CMessage::ClearEventLog(); }
} g_eventLogRelease;
}  // namespace

namespace pm::repocore {

bool LoadLayerString(UINT id, std::string& text) {
  // The layer's own table, then the tables of the libraries it links.
  static const char* const kModules[] = {"repoobjects", "dbclient", "labelmap", "resulttable"};
  // Shared by all calls, so the result is copied into `text` before returning. A string longer
  // than the buffer arrives cut off.
  static char buffer[CQNObject::kScriptTextBytes];
  for (const char* name : kModules) {
    HINSTANCE module = pm::platform::FindModule(name);
    if (module == nullptr) continue;
    int n = LoadString(module, id, buffer, static_cast<int>(sizeof buffer));
    // An empty string counts as not found, so the search moves on to the next module. The first
    // module with a non-empty text wins, and `text` is left untouched when none has one.
    if (n > 0) {
      text.assign(buffer, static_cast<std::size_t>(n));
      return true;
    }
  }
  return false;
}

std::string LayerText(UINT id) {
  std::string text;
  return LoadLayerString(id, text) ? text : std::string();
}

bool ConnectionLost() { return g_bConnectionLost; }
void ForgetConnectionLoss() { g_bConnectionLost = false; }

}  // namespace pm::repocore

// Common last step of both builders. It resets the log index and serial, so it must run before
// Log, never on a message already in the log.
void CMessage::Finish(DWORD number, UINT severity, bool tellStatus) {
  m_Time = std::time(nullptr);
  m_nMessageNo = number;
  m_nSeverity = severity;
  m_nLogIndex = -1;
  m_bLoggedToServer = 0;
  m_nSerial = 0;
  if (tellStatus && CQNObject::m_DisplayStatus != nullptr)
    CQNObject::m_DisplayStatus(m_strText.c_str());
  // Collection happens while the message is built, so texts are gathered even when the box is
  // suppressed or the message is never logged.
  if ((m_nMessageFlags & kMsgCollectClipboard) != 0) ClipboardAppend();
}

void CMessage::BuildFromFormat(const char* format, DWORD number, UINT severity, va_list args) {
  // No size is passed, so the static buffer relies on the formatter's own limit of 1024 bytes. The
  // text is copied into the message at once because the next message overwrites the buffer.
  wvsprintfA(m_pTextBuffer, format, args);
  m_strText = m_pTextBuffer;
  Finish(number, severity, true);
}

void CMessage::BuildFromString(UINT stringId, DWORD number, UINT severity, va_list args) {
  std::string format;
  char* buffer = CQNObject::m_pScriptTextBuf;
  bool found = pm::repocore::LoadLayerString(stringId, format);
  if (found) {
    // The format sits in its own string, apart from the shared script text buffer that receives
    // the output.
    pm::platform::FormatWindowsText(buffer, CQNObject::kScriptTextBytes, format.c_str(), args);
  } else {
    std::string missing;
    if (!pm::repocore::LoadLayerString(kIdsMissingString, missing))
      missing = "Error #%u (severity %u)\n\n  * Unable to load message string #%u *\n";
    // Falls back to a text naming the missing string. The argument order has to match the
    // placeholders: string number, severity, string number again.
    wsprintfA(buffer, missing.c_str(), stringId, severity, stringId);
  }
  m_strText = buffer;
  // The status callback hears only texts whose string was found; the fallback text skips it.
  Finish(number, severity, found);
}

CMessage::CMessage(const char* format, DWORD number, UINT severity, ...) {
  va_list args;
  va_start(args, severity);
  BuildFromFormat(format, number, severity, args);
  va_end(args);
}

CMessage::CMessage(UINT stringId, DWORD number, UINT severity, ...) {
  va_list args;
  va_start(args, severity);
  BuildFromString(stringId, number, severity, args);
  va_end(args);
}

// m_nLogIndex is left at its default of -1, so destroying the copy cannot empty the original's
// slot. The serial is copied, yet Find looks only at logged messages and so returns the original.
CMessage::CMessage(const CMessage& other)
    : m_Time(other.m_Time),
      m_nMessageNo(other.m_nMessageNo),
      m_nSeverity(other.m_nSeverity),
      m_strText(other.m_strText),
      m_bLoggedToServer(other.m_bLoggedToServer),
      m_nSerial(other.m_nSerial) {}

// The target keeps its own m_nLogIndex, since its place in the log depends on the object's address
// and not on its content.
CMessage& CMessage::operator=(const CMessage& other) {
  if (this == &other) return *this;
  m_Time = other.m_Time;
  m_nMessageNo = other.m_nMessageNo;
  m_nSeverity = other.m_nSeverity;
  m_strText = other.m_strText;
  m_bLoggedToServer = other.m_bLoggedToServer;
  m_nSerial = other.m_nSerial;
  return *this;
}

// The slot is emptied only if it still points at this object; ClearEventLog relies on this by
// emptying the slot before it deletes.
CMessage::~CMessage() {
  if (m_nLogIndex >= 0 && static_cast<std::size_t>(m_nLogIndex) < m_EventLog.size() &&
      m_EventLog[static_cast<std::size_t>(m_nLogIndex)] == this)
    m_EventLog[static_cast<std::size_t>(m_nLogIndex)] = nullptr;
}

void CMessage::Display(HWND owner) {
  if (g_bConnectionLost) return;
  ShowBox(owner);
}

void CMessage::DisplayConnectionLoss(HWND owner) {
  // Marked before the box: its event loop may ask the server again, and
  // that failure does not count as a second message.
  g_bConnectionLost = true;
  ShowBox(owner);
}

void CMessage::ShowBox(HWND owner) {
  if ((m_nMessageFlags & kMsgNeverDisplay) != 0) return;
  // During a script, the box needs kMsgDoIDisplay. That flag is set at start, so scripts silence
  // messages only after SetDoIDisplay(0).
  if ((m_nMessageFlags & kMsgInScriptExecution) != 0 && (m_nMessageFlags & kMsgDoIDisplay) == 0)
    return;
  // Counted before the box opens, so code run by the box's event loop already sees this message in
  // ShownCount.
  ++m_nShown;
  MessageBox(owner != nullptr ? owner : CQNObject::m_hWndClient, m_strText.c_str(),
             m_pMessageCaption, MB_OK | MB_ICONEXCLAMATION);
}

// Takes ownership: the object is deleted when its slot is reused or the log is cleared, so it must
// not live on the stack. Pointers from LastEvent or Find end with it.
void CMessage::Log() {
  if (m_nLogIndex >= 0) return;  // already in the log
  m_nSerial = m_nNextSerial++;
  if (m_EventLog.size() < kLogSlots) {
    m_EventLog.push_back(this);
    m_nLogIndex = static_cast<int>(m_EventLog.size() - 1);
    return;
  }
  // With 100 slots full, m_nFirstEvent marks the oldest. The 101st message replaces slot 0 and
  // moves the mark to 1; after slot 99 it wraps to 0.
  std::size_t slot = m_nFirstEvent;
  // The old message's destructor writes null into this slot, so the delete has to come before the
  // new pointer is stored.
  if (CMessage* old = m_EventLog[slot]) delete old;
  m_EventLog[slot] = this;
  m_nLogIndex = static_cast<int>(slot);
  m_nFirstEvent = (slot + 1) % kLogSlots;
}

// Compares serials because slot order stops matching age once the log wraps: after 101 messages
// the newest is in slot 0. Returns null when no message is left.
CMessage* CMessage::LastEvent() {
  CMessage* last = nullptr;
  for (CMessage* m : m_EventLog)
    if (m != nullptr && (last == nullptr || m->m_nSerial > last->m_nSerial)) last = m;
  return last;
}

CMessage* CMessage::Find(DWORD serial) {
  for (CMessage* m : m_EventLog)
    if (m != nullptr && m->m_nSerial == serial) return m;
  return nullptr;
}

// Slots are emptied but not removed, so EventCount still reports the old number and callers of
// m_EventLog must expect nulls. The serial counter runs on.
void CMessage::ClearEventLog() {
  for (CMessage*& m : m_EventLog) {
    CMessage* doomed = m;
    m = nullptr;
    delete doomed;
  }
}

void CMessage::ClipboardStart(HWND window) {
  // Drops any text left from an earlier collection, so each start begins empty.
  ClipboardEnd();
  m_nMessageFlags |= kMsgCollectClipboard;
  m_hWnd = window;
}

int CMessage::ClipboardAppend() {
  // Two extra bytes for CR LF; the terminating zero is not part of the size. Appending "abc" to an
  // empty buffer gives size 5 in a block of 6 bytes, then "de" gives size 9 in a block of 10.
  const std::size_t add = m_strText.size() + 2;
  const std::size_t size = m_nClipboardBufferSize + add;
  // A new zeroed block with the old text, the message text, CR LF and the
  // terminating zero.
  HGLOBAL block = GlobalAlloc(GHND, size + 1);
  char* text = block != nullptr ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (text == nullptr) {
    if (block != nullptr) GlobalFree(block);
    MessageBox(m_hWnd, "Out of memory", m_pMessageCaption, MB_OK | MB_ICONSTOP);
    // Earlier collected text is given up too: with size 0, the next append copies nothing from the
    // old block and then frees it.
    m_nClipboardBufferSize = 0;
    return 0;
  }
  if (m_hClipboardBuffer != nullptr) {
    if (const void* old = GlobalLock(m_hClipboardBuffer)) {
      std::memcpy(text, old, m_nClipboardBufferSize);
      GlobalUnlock(m_hClipboardBuffer);
    }
    GlobalFree(m_hClipboardBuffer);
  }
  std::memcpy(text + m_nClipboardBufferSize, m_strText.data(), m_strText.size());
  std::memcpy(text + m_nClipboardBufferSize + m_strText.size(), "\r\n", 2);
  text[size] = '\0';
  GlobalUnlock(block);
  m_hClipboardBuffer = block;
  m_nClipboardBufferSize = size;
  return 1;
}

// Ends the collection whether or not the clipboard could be opened; the collected text is released
// either way.
void CMessage::ClipboardCopy() {
  if (m_hClipboardBuffer != nullptr) {
    std::string text;
    if (const char* data = static_cast<const char*>(GlobalLock(m_hClipboardBuffer))) {
      text.assign(data, m_nClipboardBufferSize);
      GlobalUnlock(m_hClipboardBuffer);
    }
    if (OpenClipboard(m_hWnd)) {
      EmptyClipboard();
      pm::platform::SetClipboardText(text);
      CloseClipboard();
    }
    // The platform's clipboard keeps its own copy of the text.
    GlobalFree(m_hClipboardBuffer);
  }
  m_hClipboardBuffer = nullptr;
  m_nClipboardBufferSize = 0;
  m_nMessageFlags &= ~kMsgCollectClipboard;
}

void CMessage::ClipboardEnd() {
  if (m_hClipboardBuffer != nullptr) GlobalFree(m_hClipboardBuffer);
  m_hClipboardBuffer = nullptr;
  m_nClipboardBufferSize = 0;
  m_nMessageFlags &= ~kMsgCollectClipboard;
}

void CMessage::SetInScriptExecution(int on) {
  if (on) {
    m_nMessageFlags |= kMsgInScriptExecution;
  } else {
    m_nMessageFlags &= ~kMsgInScriptExecution;
  }
}

void CMessage::SetDoIDisplay(int on) {
  if (on) {
    m_nMessageFlags |= kMsgDoIDisplay;
  } else {
    m_nMessageFlags &= ~kMsgDoIDisplay;
  }
}

namespace pm::repocore {

void ReportMessage(const char* format, DWORD number, UINT severity, ...) {
  CMessage* message = new CMessage();
  va_list args;
  va_start(args, severity);
  message->BuildFromFormat(format, number, severity, args);
  va_end(args);
  // The box is modal, so messages reported from its event loop are logged first and get lower
  // serials. Until Log runs, this message is outside the log and cannot be deleted by
  // ClearEventLog.
  message->Display(nullptr);
  message->Log();
}

void ReportString(UINT stringId, DWORD number, UINT severity, ...) {
  CMessage* message = new CMessage();
  va_list args;
  va_start(args, severity);
  message->BuildFromString(stringId, number, severity, args);
  va_end(args);
  message->Display(nullptr);
  message->Log();
}

}  // namespace pm::repocore

// Sets only code and object; lists and descriptions from earlier use stay until Discard.
void CDefect::Open(TVRDEFECT code, CQNObject* object) {
  m_nCode = code;
  m_pObject = object;
}

namespace {

// Fills skipped positions with default values, which keeps the parallel lists aligned by index.
template <class T>
void SetAtGrow(std::vector<T>& array, std::size_t index, const T& value) {
  if (array.size() <= index) array.resize(index + 1);
  array[index] = value;
}

}  // namespace

void CDefect::AddAccessoryObject(CQNObject* object, const char* caption) {
  std::size_t index = m_AccessoryObjects.size();
  m_AccessoryObjects.push_back(object);
  // Captions may be fewer than objects: with a caption on the second object only, the list is {"",
  // caption}; with one on the first only, it has a single entry. Check the size before indexing.
  if (caption != nullptr) SetAtGrow(m_AccessoryCaptions, index, std::string(caption));
}

void CDefect::AddRepair(unsigned code, CQNObject* object, const char* description,
                        DWORD parameter) {
  std::size_t index = m_RepairCodes.size();
  m_RepairCodes.push_back(code);
  if (object != nullptr) SetAtGrow(m_RepairObjects, index, object);
  if (description != nullptr) SetAtGrow(m_RepairDescriptions, index, std::string(description));
  // Stored for each repair, so parameters match the codes in number, while objects and
  // descriptions may be shorter or hold null and empty gaps.
  SetAtGrow(m_RepairParameters, index, parameter);
}

namespace {

CDefect& LastDefect() {
  static CDefect defect;
  return defect;
}
int g_publishedDefects = 0;

}  // namespace

int CDefect::Publish() {
  // A full copy, but the object pointers in it are shared and not owned, so they are valid only as
  // long as those objects live.
  LastDefect() = *this;
  ++g_publishedDefects;
  return 0;
}

const CDefect& CDefect::LastPublished() { return LastDefect(); }
int CDefect::PublishedCount() { return g_publishedDefects; }
void CDefect::ResetPublished() {
  LastDefect().Discard();
  g_publishedDefects = 0;
}

// Clearing m_pObject is what makes IsOpen false; the objects themselves are not deleted.
void CDefect::Discard() {
  m_pObject = nullptr;
  m_nCode = 0;
  m_strShortDescription.clear();
  m_strLongDescription.clear();
  m_AccessoryObjects.clear();
  m_AccessoryCaptions.clear();
  m_RepairCodes.clear();
  m_RepairObjects.clear();
  m_RepairDescriptions.clear();
  m_RepairParameters.clear();
}
