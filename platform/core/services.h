#pragma once
// Services that non-window code calls and window programs provide: message
// boxes and beeps, the cursor, help requests and clipboard text.
//
// Each service is an interface with one process-wide current implementation.
// A headless implementation is current from the start; window programs
// install theirs at start-up (InstallService), tests install a scripted
// double (ScopedService puts the previous one back). The Windows-shaped entry
// points below call the current implementation. Texts are 1252 bytes.
//
// The scripted doubles record every call in plain structs, so that tests of
// any library can assert on them. A call a double was not scripted for is
// reported through the script failure reporter (stderr by default; the test
// main turns it into a test failure).
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// Message box button sets.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Default button: the first, second, third or fourth of the set (the first
// when the set has fewer).
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFBUTTON4 = 0x00000300;
// Modality and placement.
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr UINT MB_MODEMASK = 0x00003000;
inline constexpr UINT MB_MISCMASK = 0x0000C000;

// Answers of a message box (and the dialog ids of the same buttons).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows a message box and answers the button chosen. Null text is empty, a
// null caption is "Error". 0 when no box can be shown: a non-null owner that
// is no window (ERROR_INVALID_WINDOW_HANDLE) or a button set outside MB_OK to
// MB_RETRYCANCEL (ERROR_INVALID_MSGBOX_STYLE).
PLATFORM_CORE_API int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The class library's message box: the application's name as caption
// (pm::platform::SetAppName), no owner (the window layer picks its main
// window), and an icon by the button set when none is given (exclamation
// for MB_OK and MB_OKCANCEL, question for MB_YESNO and MB_YESNOCANCEL). The
// help id is the context F1 in the box asks for (kNoHelp: none). The string
// form takes its text from the string table (pm::platform::SetStringLookup)
// and uses the string's number as help id when helpId is kHelpOfTheString.
PLATFORM_CORE_API int AfxMessageBox(LPCSTR text, UINT type = MB_OK,
                                    pm::platform::HelpId helpId = pm::platform::kNoHelp);
PLATFORM_CORE_API int AfxMessageBox(UINT stringId, UINT type = MB_OK,
                                    pm::platform::HelpId helpId = pm::platform::kHelpOfTheString);

// Plays the sound of a message box type (MB_OK, MB_ICON...) or, with
// 0xFFFFFFFF, the simple beep. Always TRUE.
PLATFORM_CORE_API BOOL MessageBeep(UINT type);

// Standard cursors, loaded with a null module. Macros, as on the platform, so
// that they are usable during static initialisation.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)

// A standard cursor (null module) or a cursor resource of a module, by
// number or name ("#300" is number 300). The same cursor answers the same
// handle every time; handles stay valid for the life of the process. Null
// with ERROR_RESOURCE_NAME_NOT_FOUND for an unknown standard cursor or a
// missing resource, ERROR_RESOURCE_DATA_NOT_FOUND for a handle that is no
// module.
PLATFORM_CORE_API HCURSOR LoadCursor(HINSTANCE module, LPCSTR name);

// Shows the cursor (null: none) and answers the one shown before. A handle
// that is no cursor changes nothing and answers null with
// ERROR_INVALID_CURSOR_HANDLE. The arrow is shown at start.
PLATFORM_CORE_API HCURSOR SetCursor(HCURSOR cursor);
PLATFORM_CORE_API HCURSOR GetCursor();

// Help commands.
inline constexpr UINT HELP_CONTEXT = 0x0001;   // the topic of the context given
inline constexpr UINT HELP_QUIT = 0x0002;      // the program no longer needs the help file
inline constexpr UINT HELP_CONTENTS = 0x0003;  // the contents topic
inline constexpr UINT HELP_FINDER = 0x000B;    // the contents and index

// Asks for help from `file` ("FILE.HLP" or "FILE.HLP>window"). Answers the
// help service's result; FALSE with ERROR_INVALID_WINDOW_HANDLE when the
// window is not null and no window.
PLATFORM_CORE_API BOOL WinHelp(HWND window, LPCSTR file, UINT command,
                               pm::platform::HelpId context);

// Clipboard: only text of code page 1252 (CF_TEXT) travels. Open, empty,
// put or get, close, as on the platform; everything but
// IsClipboardFormatAvailable needs the clipboard open (else FALSE with
// ERROR_CLIPBOARD_NOT_OPEN). The clipboard is open for the thread that
// opened it; another thread's OpenClipboard fails with ERROR_ACCESS_DENIED.
inline constexpr UINT CF_TEXT = 1;
PLATFORM_CORE_API BOOL OpenClipboard(HWND owner);
PLATFORM_CORE_API BOOL CloseClipboard();
PLATFORM_CORE_API BOOL EmptyClipboard();
PLATFORM_CORE_API BOOL IsClipboardFormatAvailable(UINT format);

namespace pm::platform {

// Text forms of SetClipboardData / GetClipboardData for CF_TEXT: the text up
// to its first zero byte. GetClipboardText answers FALSE when the clipboard
// holds no text.
PLATFORM_CORE_API BOOL SetClipboardText(const std::string& text);
PLATFORM_CORE_API BOOL GetClipboardText(std::string& text);

// --- Message boxes ---

// What a message box is asked to show.
struct MessageBoxCall {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;           // the flags the box is shown with
  UINT requestedType = 0;  // the flags the caller gave (AfxMessageBox may add an icon)
  UINT stringId = 0;       // the string-table number of the text; 0 when given as text
  UINT helpId = 0;         // the help context of F1 in the box; 0 for none
};

// A call and its answer, as the scripted double records it.
struct MessageBoxRecord : MessageBoxCall {
  int answer = 0;
  bool unscripted = false;  // no answer was queued: the default button was answered
};

// The answers of the buttons of the box's set, in order; empty for a set
// that does not exist.
PLATFORM_CORE_API std::vector<int> MessageBoxButtons(UINT type);
// The answer of the default button; 0 for a set that does not exist.
PLATFORM_CORE_API int DefaultButton(UINT type);

class PLATFORM_CORE_API MessageBoxService {
 public:
  virtual ~MessageBoxService();
  // Shows the box and answers the button chosen (0: could not be shown).
  virtual int Show(const MessageBoxCall& call) = 0;
  virtual void Beep(UINT type) = 0;
};

// Writes the box to stderr and answers its default button.
class PLATFORM_CORE_API HeadlessMessageBox : public MessageBoxService {
 public:
  int Show(const MessageBoxCall& call) override;
  void Beep(UINT) override {}
};

// Answers from a queue and records every call. A box with no answer queued,
// or an answer that is not one of its buttons, is reported as a script
// failure and recorded in Errors(); the box then answers its default button.
class PLATFORM_CORE_API ScriptedMessageBox : public MessageBoxService {
 public:
  void Answer(int answer) { answers_.push_back(answer); }
  int Show(const MessageBoxCall& call) override;
  void Beep(UINT type) override { beeps_.push_back(type); }

  const std::vector<MessageBoxRecord>& Calls() const { return calls_; }
  const std::vector<UINT>& Beeps() const { return beeps_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  // Answers queued but not used yet.
  std::size_t Pending() const { return answers_.size(); }
  // Drops the answers queued for boxes that did not come.
  void DropPending() { answers_.clear(); }

 private:
  std::deque<int> answers_;
  std::vector<MessageBoxRecord> calls_;
  std::vector<UINT> beeps_;
  std::vector<std::string> errors_;
};

// The caption of AfxMessageBox; at start the name of the program module.
PLATFORM_CORE_API void SetAppName(std::string name);
PLATFORM_CORE_API std::string AppName();

// Replaces where AfxMessageBox by number takes its text (tests): answers the
// text of a string number, empty when there is none, and answers the lookup
// it replaces. Without one (the default) the text comes from the resource
// string tables: the current module, then the program, then the chain.
using StringLookup = std::function<std::string(UINT)>;
PLATFORM_CORE_API StringLookup SetStringLookup(StringLookup lookup);

// --- Cursor ---

// What a cursor handle stands for, for the window layer to draw it.
struct CursorDescription {
  UINT standardId = 0;         // IDC_ number of a standard cursor, else 0
  HINSTANCE module = nullptr;  // module of a cursor resource
  UINT resourceId = 0;         // number of the resource, 0 when it has a name
  std::string resourceName;    // upper-cased name of a named resource
};
PLATFORM_CORE_API std::optional<CursorDescription> DescribeCursor(HCURSOR cursor);

// Replaces the check whether a module holds a cursor resource (a number in
// MAKEINTRESOURCE form or a name) for LoadCursor (tests). Answers the check
// it replaces. Without one (the default) the module's resources are asked.
using CursorLookup = std::function<bool(HINSTANCE, LPCSTR)>;
PLATFORM_CORE_API CursorLookup SetCursorLookup(CursorLookup lookup);

class PLATFORM_CORE_API CursorService {
 public:
  virtual ~CursorService();
  // The cursor to show now changed (null: no cursor).
  virtual void Show(HCURSOR cursor) = 0;
};

// Shows nothing; counts the changes.
class PLATFORM_CORE_API HeadlessCursor : public CursorService {
 public:
  void Show(HCURSOR) override { ++shows_; }
  int Shows() const { return shows_; }

 private:
  int shows_ = 0;
};

// Records every cursor shown.
class PLATFORM_CORE_API ScriptedCursor : public CursorService {
 public:
  void Show(HCURSOR cursor) override { shown_.push_back(cursor); }
  const std::vector<HCURSOR>& Shown() const { return shown_; }

 private:
  std::vector<HCURSOR> shown_;
};

// The wait cursor over long operations, nested: the first Begin remembers
// the cursor shown and shows the wait cursor, the matching last End shows
// the remembered one again. Restore shows the wait cursor again while a wait
// is on (after something else changed the cursor); otherwise it does nothing.
PLATFORM_CORE_API void BeginWaitCursor();
PLATFORM_CORE_API void EndWaitCursor();
PLATFORM_CORE_API void RestoreWaitCursor();
PLATFORM_CORE_API int WaitCursorCount();

// Shows the wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { BeginWaitCursor(); }
  ~WaitCursor() { EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  void Restore() { RestoreWaitCursor(); }
};

// --- Help ---

struct HelpCall {
  HWND window = nullptr;
  std::string file;  // the help file text as given ("" for null)
  UINT command = 0;
  ULONG_PTR data = 0;
};

struct HelpRecord : HelpCall {
  BOOL answer = FALSE;
};

class PLATFORM_CORE_API HelpService {
 public:
  virtual ~HelpService();
  virtual BOOL Show(const HelpCall& call) = 0;
};

// No help system: FALSE with ERROR_NOT_SUPPORTED, except HELP_QUIT, which
// has nothing to close and answers TRUE.
class PLATFORM_CORE_API HeadlessHelp : public HelpService {
 public:
  BOOL Show(const HelpCall& call) override;
};

// Answers from a queue (TRUE when it is empty) and records every call.
class PLATFORM_CORE_API ScriptedHelp : public HelpService {
 public:
  void Answer(BOOL answer) { answers_.push_back(answer); }
  BOOL Show(const HelpCall& call) override;
  const std::vector<HelpRecord>& Calls() const { return calls_; }

 private:
  std::deque<BOOL> answers_;
  std::vector<HelpRecord> calls_;
};

// --- Clipboard ---

class PLATFORM_CORE_API ClipboardService {
 public:
  virtual ~ClipboardService();
  virtual bool Empty() = 0;
  virtual bool SetText(const std::string& text) = 0;
  virtual std::optional<std::string> GetText() = 0;
  virtual bool HasText() = 0;
};

// A clipboard in memory.
class PLATFORM_CORE_API HeadlessClipboard : public ClipboardService {
 public:
  bool Empty() override;
  bool SetText(const std::string& text) override;
  std::optional<std::string> GetText() override { return text_; }
  bool HasText() override { return text_.has_value(); }

 private:
  std::optional<std::string> text_;
};

struct ClipboardRecord {
  enum Op { kEmpty, kSetText, kGetText };
  Op op = kEmpty;
  std::string text;  // the text put or got
  bool ok = false;
};

// A clipboard in memory that records every call. Empty and SetText answer
// from a queue of results while it has any (a false one changes nothing),
// and succeed when it is empty.
class PLATFORM_CORE_API ScriptedClipboard : public ClipboardService {
 public:
  void Result(bool ok) { results_.push_back(ok); }
  // Puts text on the clipboard as another program would (not recorded).
  void Preset(std::optional<std::string> text) { text_ = std::move(text); }
  bool Empty() override;
  bool SetText(const std::string& text) override;
  std::optional<std::string> GetText() override;
  bool HasText() override { return text_.has_value(); }  // not recorded
  const std::vector<ClipboardRecord>& Calls() const { return calls_; }

 private:
  bool NextResult();
  std::deque<bool> results_;
  std::optional<std::string> text_;
  std::vector<ClipboardRecord> calls_;
};

// --- Installing ---

// Each installs its service and answers the one it replaces; null installs
// a fresh headless implementation.
PLATFORM_CORE_API std::shared_ptr<MessageBoxService> InstallService(
    std::shared_ptr<MessageBoxService> service);
PLATFORM_CORE_API std::shared_ptr<CursorService> InstallService(
    std::shared_ptr<CursorService> service);
PLATFORM_CORE_API std::shared_ptr<HelpService> InstallService(std::shared_ptr<HelpService> service);
PLATFORM_CORE_API std::shared_ptr<ClipboardService> InstallService(
    std::shared_ptr<ClipboardService> service);

PLATFORM_CORE_API std::shared_ptr<MessageBoxService> CurrentMessageBoxService();
PLATFORM_CORE_API std::shared_ptr<CursorService> CurrentCursorService();
PLATFORM_CORE_API std::shared_ptr<HelpService> CurrentHelpService();
PLATFORM_CORE_API std::shared_ptr<ClipboardService> CurrentClipboardService();

// Installs a service for a scope and puts the previous one back:
//   ScopedService<ScriptedMessageBox> box;  box->Answer(IDYES);
template <class S>
class ScopedService {
 public:
  explicit ScopedService(std::shared_ptr<S> service = std::make_shared<S>())
      : service_(service), previous_(InstallService(std::move(service))) {}
  ~ScopedService() { InstallService(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;
  S* operator->() const { return service_.get(); }
  S& operator*() const { return *service_; }

 private:
  std::shared_ptr<S> service_;
  decltype(InstallService(std::shared_ptr<S>())) previous_;
};

// Where the scripted doubles report calls they were not scripted for.
// Answers the reporter it replaces; null restores the default, which writes
// to stderr.
using ScriptFailureReporter = std::function<void(const std::string&)>;
PLATFORM_CORE_API ScriptFailureReporter SetScriptFailureReporter(ScriptFailureReporter reporter);
PLATFORM_CORE_API void ReportScriptFailure(const std::string& message);

// Tests: headless services, no lookups, the program's name as app name, the
// arrow cursor with no wait, the clipboard closed. The script failure
// reporter stays.
PLATFORM_CORE_API void ResetServices();

}  // namespace pm::platform
