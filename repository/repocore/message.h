#pragma once
// CMessage: the numbered message of the repository layer, shown in a
// message box and kept in a process-wide event log of the last 100
// messages; while a script runs, messages are only shown on request, and
// their texts can be collected for the clipboard. CDefect: one defect that a
// diagnosis finds on an object, with accessory objects and proposed repairs.
#include <cstdarg>
#include <ctime>
#include <string>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNObject;

namespace pm::repocore {

// Builds a message, shows it (owner: the client window) and logs it.
REPOOBJECTS_API void ReportMessage(const char* format, DWORD number, UINT severity, ...);
REPOOBJECTS_API void ReportString(UINT stringId, DWORD number, UINT severity, ...);

}  // namespace pm::repocore

// Message flags (CMessage::m_nMessageFlags).
inline constexpr DWORD kMsgInScriptExecution = 0x01;
inline constexpr DWORD kMsgDoIDisplay = 0x02;
inline constexpr DWORD kMsgNeverDisplay = 0x04;
inline constexpr DWORD kMsgCollectClipboard = 0x08;

// Severities the layer uses.
inline constexpr UINT kSeverityInfo = 0;
inline constexpr UINT kSeverityWarning = 8;
inline constexpr UINT kSeverityError = 16;

// String numbers of the layer's own table that the core uses.
inline constexpr UINT kIdsUnnamed = 21003;
inline constexpr UINT kIdsOpenUseCountZero = 21071;
inline constexpr UINT kIdsMissingString = 21408;

class REPOOBJECTS_API CMessage {
 public:
  static constexpr std::size_t kLogSlots = 100;

  // Formats with the platform's formatter (at most 1024 bytes).
  CMessage(const char* format, DWORD number, UINT severity, ...);
  // The format is string `stringId` of the layer's string tables; formatted
  // within the layer's script text buffer.
  CMessage(UINT stringId, DWORD number, UINT severity, ...);
  // A copy is not in the log (it belongs to whoever made it).
  CMessage(const CMessage& other);
  CMessage& operator=(const CMessage& other);
  // A logged message empties its slot.
  ~CMessage();

  // Shows nothing while the connection is lost (ConnectionLost below):
  // what fails then is the loss, which was said once.
  void Display(HWND owner);
  // The one message that says the connection is lost: marks it lost, then
  // shows it (the message flags still apply).
  void DisplayConnectionLoss(HWND owner);
  // The log takes the message; call it on a message made with new.
  void Log();

  DWORD GetMessageNo() const { return m_nMessageNo; }
  DWORD GetSeverity() const { return m_nSeverity; }
  const std::string& GetMessageText() const { return m_strText; }
  std::time_t GetTime() const { return m_Time; }
  int GetLogIndex() const { return m_nLogIndex; }
  DWORD GetSerial() const { return m_nSerial; }
  void SetLoggedToServer(int on) { m_bLoggedToServer = on; }
  int IsLoggedToServer() const { return m_bLoggedToServer; }

  static CMessage* LastEvent();
  static CMessage* Find(DWORD serial);
  static void ClearEventLog();
  static int EventCount() { return static_cast<int>(m_EventLog.size()); }
  static DWORD GetNextSerial() { return m_nNextSerial; }
  // How many messages were put in a box so far: a caller that says a
  // failure itself checks that the layer told none during the call.
  static DWORD ShownCount() { return m_nShown; }

  static void ClipboardStart(HWND window);
  int ClipboardAppend();
  static void ClipboardCopy();
  static void ClipboardEnd();

  static void SetInScriptExecution(int on);
  static void SetDoIDisplay(int on);
  static bool InScriptExecution() { return (m_nMessageFlags & kMsgInScriptExecution) != 0; }
  static bool DoIDisplay() { return (m_nMessageFlags & kMsgDoIDisplay) != 0; }

  static std::vector<CMessage*> m_EventLog;
  static std::size_t m_nFirstEvent;
  static DWORD m_nNextSerial;
  static DWORD m_nShown;
  static DWORD m_nMessageFlags;
  static const char* m_pMessageCaption;
  static char m_pTextBuffer[1024];
  static HGLOBAL m_hClipboardBuffer;
  static std::size_t m_nClipboardBufferSize;
  static HWND m_hWnd;

 private:
  friend void pm::repocore::ReportMessage(const char*, DWORD, UINT, ...);
  friend void pm::repocore::ReportString(UINT, DWORD, UINT, ...);
  CMessage() = default;
  void BuildFromFormat(const char* format, DWORD number, UINT severity, va_list args);
  void BuildFromString(UINT stringId, DWORD number, UINT severity, va_list args);
  void Finish(DWORD number, UINT severity, bool tellStatus);
  void ShowBox(HWND owner);

  std::time_t m_Time = 0;
  DWORD m_nMessageNo = 0;
  DWORD m_nSeverity = 0;
  std::string m_strText;
  int m_nLogIndex = -1;
  int m_bLoggedToServer = 0;
  DWORD m_nSerial = 0;
};

class REPOOBJECTS_API CDefect {
 public:
  CDefect() = default;
  ~CDefect() = default;

  bool IsOpen() const { return m_pObject != nullptr; }
  void Open(TVRDEFECT code, CQNObject* object);
  void AddAccessoryObject(CQNObject* object, const char* caption);
  void AddRepair(unsigned code, CQNObject* object, const char* description, DWORD parameter);
  void Discard();
  // Hands the defect on (0); the record is unchanged. The process keeps a
  // copy of the last defect published and their count, which diagnosis
  // reports and tests read.
  int Publish();
  static const CDefect& LastPublished();
  static int PublishedCount();
  static void ResetPublished();

  void SetShortDescription(const std::string& text) { m_strShortDescription = text; }
  void SetLongDescription(const std::string& text) { m_strLongDescription = text; }
  const std::string& GetShortDescription() const { return m_strShortDescription; }
  const std::string& GetLongDescription() const { return m_strLongDescription; }
  CQNObject* GetObject() const { return m_pObject; }
  TVRDEFECT GetCode() const { return m_nCode; }
  const std::vector<CQNObject*>& GetAccessoryObjects() const { return m_AccessoryObjects; }
  const std::vector<std::string>& GetAccessoryCaptions() const { return m_AccessoryCaptions; }
  const std::vector<DWORD>& GetRepairCodes() const { return m_RepairCodes; }
  const std::vector<CQNObject*>& GetRepairObjects() const { return m_RepairObjects; }
  const std::vector<std::string>& GetRepairDescriptions() const { return m_RepairDescriptions; }
  const std::vector<DWORD>& GetRepairParameters() const { return m_RepairParameters; }

 private:
  CQNObject* m_pObject = nullptr;
  TVRDEFECT m_nCode = 0;
  std::string m_strShortDescription;
  std::string m_strLongDescription;
  std::vector<CQNObject*> m_AccessoryObjects;
  std::vector<std::string> m_AccessoryCaptions;
  std::vector<DWORD> m_RepairCodes;
  std::vector<CQNObject*> m_RepairObjects;
  std::vector<std::string> m_RepairDescriptions;
  std::vector<DWORD> m_RepairParameters;
};

namespace pm::repocore {

// Whether the connection to the server was lost (a server that went away
// or ended the session): from the message that said so until the layer
// connects again or closes; the layer shows no message meanwhile, and
// callers ask nothing of the server.
REPOOBJECTS_API bool ConnectionLost();
// The layer's connect and close (and tests): the loss is over.
REPOOBJECTS_API void ForgetConnectionLoss();

// Text of a string of the layer's string tables (its own, then those of
// the libraries it links); false when there is none.
REPOOBJECTS_API bool LoadLayerString(UINT id, std::string& text);
// That text, "" when there is none.
REPOOBJECTS_API std::string LayerText(UINT id);

}  // namespace pm::repocore
