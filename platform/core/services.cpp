/*
 * Provides message boxes, cursors, help and the clipboard as Win32 and MFC style calls, each
 * passed on to a replaceable service. One mutex guards the shared state: the installed services,
 * the lookups, the cursor table, the wait count and the thread that has the clipboard open. A call
 * checks its arguments, takes a shared pointer to the service under the lock and uses it after
 * unlocking, so a service may call back into these functions. An empty slot gets a headless
 * service on first use; the scripted services answer from queues and record their calls.
 */
#include "platform/core/services.h"
#include "platform/core/shown_text.h"

#include "platform/core/resources.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/codepage.h"
#include "platform/core/messages.h"
#include "platform/core/module.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

struct CursorEntry {
  CursorDescription what;
};

// Every field is read and written with lock held. The mutex is not recursive: helpers named
// ...Locked, Current and ClipboardOpenHere expect the caller to hold it, and nothing that locks
// may be called meanwhile.
struct ServiceState {
  std::mutex lock;
  std::shared_ptr<MessageBoxService> messageBox;
  std::shared_ptr<CursorService> cursor;
  std::shared_ptr<HelpService> help;
  std::shared_ptr<ClipboardService> clipboard;
  ScriptFailureReporter reporter;
  StringLookup strings;
  CursorLookup cursorLookup;
  std::optional<std::string> appName;  // unset: the program module's name

  // Cursors: handle value = kCursorBase + 4 * index; entries are never removed.
  std::deque<CursorEntry> cursors;
  // Null is a valid value here, set by SetCursor(nullptr), so it cannot also mean "not set yet";
  // the flag below tells the two apart.
  HCURSOR current = nullptr;
  bool currentSet = false;  // the arrow is shown until the first SetCursor
  // Depth of nested BeginWaitCursor calls, and the cursor that was shown before the outermost one.
  int waitCount = 0;
  HCURSOR waitRestore = nullptr;

  // Clipboard: open for one thread at a time.
  std::optional<std::thread::id> clipboardThread;
};

// A base above zero keeps the first handle from being null. Index 0 gives 0x20010 and index 2
// gives 0x20018.
constexpr std::uintptr_t kCursorBase = 0x20010;

ServiceState& State() {
  // Built on first use, so code that runs during static initialization elsewhere finds it ready.
  static ServiceState state;
  return state;
}

// Call with the lock held, since the test and the filling must be one step. The answer is a copy
// of the pointer, which keeps the service alive for a call in progress even if another thread
// replaces it.
template <class S, class Headless>
std::shared_ptr<S> Current(std::shared_ptr<S>& slot) {
  if (!slot) slot = std::make_shared<Headless>();
  return slot;
}

// A null service puts the headless one back. The previous service is never null, because an empty
// slot is filled first, so the caller can hand it to InstallService again later.
template <class S, class Headless>
std::shared_ptr<S> Replace(std::shared_ptr<S>& slot, std::shared_ptr<S> service) {
  if (!service) service = std::make_shared<Headless>();
  std::lock_guard<std::mutex> g(State().lock);
  std::shared_ptr<S> previous = Current<S, Headless>(slot);
  slot = std::move(service);
  return previous;
}

HCURSOR CursorHandle(std::size_t index) {
  return reinterpret_cast<HCURSOR>(kCursorBase + 4 * index);
}

// The entry of a handle of ours, or null.
const CursorEntry* CursorLocked(ServiceState& s, HCURSOR cursor) {
  // Checks range, spacing and table size, so a foreign value is refused without being
  // dereferenced: 0x20018 is index 2, while 0x20012 fails the remainder test.
  auto v = reinterpret_cast<std::uintptr_t>(cursor);
  if (v < kCursorBase || (v - kCursorBase) % 4 != 0) return nullptr;
  std::size_t index = (v - kCursorBase) / 4;
  return index < s.cursors.size() ? &s.cursors[index] : nullptr;
}

// Equal descriptions share one handle. ShowCursor relies on this when it compares handles to see
// whether the cursor changes.
HCURSOR InternLocked(ServiceState& s, const CursorDescription& what) {
  for (std::size_t i = 0; i < s.cursors.size(); ++i) {
    const CursorDescription& c = s.cursors[i].what;
    if (c.standardId == what.standardId && c.module == what.module &&
        c.resourceId == what.resourceId && c.resourceName == what.resourceName) {
      return CursorHandle(i);
    }
  }
  s.cursors.push_back({what});
  return CursorHandle(s.cursors.size() - 1);
}

HCURSOR StandardLocked(ServiceState& s, LPCSTR id) {
  CursorDescription d;
  // A standard id is a small integer carried in a pointer; it is taken out as a number and never
  // read as text.
  d.standardId = LOWORD(reinterpret_cast<ULONG_PTR>(id));
  return InternLocked(s, d);
}

HCURSOR CurrentLocked(ServiceState& s) {
  if (!s.currentSet) {
    s.current = StandardLocked(s, IDC_ARROW);
    s.currentSet = true;
  }
  return s.current;
}

// Shows the cursor; answers the previous one. Tells the service only of a
// change, so the busy-cursor toggling of long jobs stays cheap.
HCURSOR ShowCursor(HCURSOR cursor) {
  ServiceState& s = State();
  std::shared_ptr<CursorService> service;
  HCURSOR previous;
  {
    // Reading the old cursor and storing the new one under one lock gives each caller the cursor
    // that its own call replaced.
    std::lock_guard<std::mutex> g(s.lock);
    previous = CurrentLocked(s);
    s.current = cursor;
    if (previous != cursor) service = Current<CursorService, HeadlessCursor>(s.cursor);
  }
  // Called after unlocking: a service that asked for GetCursor from inside Show would otherwise
  // deadlock.
  if (service) service->Show(cursor);
  return previous;
}

// LoadCursor takes the lock, so this must not be called while holding it.
HCURSOR WaitCursorHandle() { return LoadCursor(nullptr, IDC_WAIT); }

std::string Hex(UINT v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

// The text stays in code page 1252; ReportScriptFailure converts it when it prints to stderr.
std::string Describe(const MessageBoxCall& call) {
  std::string s = "\"" + call.caption + "\": \"" + call.text + "\" (" + Hex(call.type);
  if (call.stringId) s += ", string " + std::to_string(call.stringId);
  return s + ")";
}

bool ClipboardOpenHere(ServiceState& s) {
  return s.clipboardThread && *s.clipboardThread == std::this_thread::get_id();
}

}  // namespace

MessageBoxService::~MessageBoxService() = default;
CursorService::~CursorService() = default;
HelpService::~HelpService() = default;
ClipboardService::~ClipboardService() = default;

// The order counts, as DefaultButton indexes into it. An empty list marks an unknown button set,
// which ShowBox refuses.
std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {IDOK};
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {};
  }
}

int DefaultButton(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  if (buttons.empty()) return 0;
  // The default-button bits count in steps of 0x100, so the shift gives an index: MB_YESNO with
  // MB_DEFBUTTON2 gives 1, which is IDNO. An index past the last button, as with MB_OK and
  // MB_DEFBUTTON3, falls back to the first.
  std::size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int HeadlessMessageBox::Show(const MessageBoxCall& call) {
  // Nobody is there to press a button, so the default one is answered at once, without waiting.
  int answer = DefaultButton(call.type);
  // In UTF-8, the text as a box shows it (a name 1252 cannot hold, too).
  std::string line = "[message box] \"" + cp1252::ToUtf8(call.caption) + "\": \"" +
                     ShownText(call) + "\" (" + Hex(call.type);
  if (call.stringId) line += ", string " + std::to_string(call.stringId);
  line += ") -> " + std::to_string(answer) + "\n";
  std::fputs(line.c_str(), stderr);
  return answer;
}

int ScriptedMessageBox::Show(const MessageBoxCall& call) {
  MessageBoxRecord rec;
  // Copies only the part the record shares with the call; the answer and the unscripted mark are
  // filled in below.
  static_cast<MessageBoxCall&>(rec) = call;
  std::string error;
  // Running out of answers does not stop the program: the default button is answered and the box
  // is reported as a script failure.
  if (answers_.empty()) {
    rec.unscripted = true;
    rec.answer = DefaultButton(call.type);
    error = "unscripted message box " + Describe(call);
  } else {
    rec.answer = answers_.front();
    answers_.pop_front();
    std::vector<int> buttons = MessageBoxButtons(call.type);
    bool known = false;
    for (int b : buttons) known = known || b == rec.answer;
    if (!known) {
      error = "scripted answer " + std::to_string(rec.answer) + " is no button of message box " +
              Describe(call);
      // The unsuitable answer is used up all the same, and the caller gets a button that the box
      // really has.
      rec.answer = DefaultButton(call.type);
    }
  }
  // Recorded before the failure is reported, so the lists are complete when the reporter runs,
  // even if it throws.
  calls_.push_back(rec);
  if (!error.empty()) {
    errors_.push_back(error);
    ReportScriptFailure(error);
  }
  return rec.answer;
}

BOOL HeadlessHelp::Show(const HelpCall& call) {
  // Without a help window there is nothing to close, so quitting succeeds; any other command fails
  // as not supported.
  if (call.command == HELP_QUIT) return TRUE;
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

BOOL ScriptedHelp::Show(const HelpCall& call) {
  HelpRecord rec;
  static_cast<HelpCall&>(rec) = call;
  // With no answer queued the call succeeds; unlike an unscripted message box, this is not
  // reported as a failure.
  rec.answer = TRUE;
  if (!answers_.empty()) {
    rec.answer = answers_.front();
    answers_.pop_front();
  }
  calls_.push_back(rec);
  return rec.answer;
}

bool HeadlessClipboard::Empty() {
  text_.reset();
  return true;
}

bool HeadlessClipboard::SetText(const std::string& text) {
  text_ = text;
  return true;
}

// Queued results are used up by Empty and SetText alone, in call order; GetText takes none. An
// empty queue means success.
bool ScriptedClipboard::NextResult() {
  if (results_.empty()) return true;
  bool ok = results_.front();
  results_.pop_front();
  return ok;
}

bool ScriptedClipboard::Empty() {
  bool ok = NextResult();
  // A scripted failure leaves the old text in place, but the call is recorded with its result.
  if (ok) text_.reset();
  calls_.push_back({ClipboardRecord::kEmpty, "", ok});
  return ok;
}

bool ScriptedClipboard::SetText(const std::string& text) {
  bool ok = NextResult();
  if (ok) text_ = text;
  calls_.push_back({ClipboardRecord::kSetText, text, ok});
  return ok;
}

std::optional<std::string> ScriptedClipboard::GetText() {
  // The flag tells a clipboard without text from one holding an empty text; both are recorded as
  // "".
  calls_.push_back({ClipboardRecord::kGetText, text_.value_or(""), text_.has_value()});
  return text_;
}

std::shared_ptr<MessageBoxService> InstallService(std::shared_ptr<MessageBoxService> service) {
  return Replace<MessageBoxService, HeadlessMessageBox>(State().messageBox, std::move(service));
}
std::shared_ptr<CursorService> InstallService(std::shared_ptr<CursorService> service) {
  return Replace<CursorService, HeadlessCursor>(State().cursor, std::move(service));
}
std::shared_ptr<HelpService> InstallService(std::shared_ptr<HelpService> service) {
  return Replace<HelpService, HeadlessHelp>(State().help, std::move(service));
}
std::shared_ptr<ClipboardService> InstallService(std::shared_ptr<ClipboardService> service) {
  return Replace<ClipboardService, HeadlessClipboard>(State().clipboard, std::move(service));
}

std::shared_ptr<MessageBoxService> CurrentMessageBoxService() {
  std::lock_guard<std::mutex> g(State().lock);
  return Current<MessageBoxService, HeadlessMessageBox>(State().messageBox);
}
std::shared_ptr<CursorService> CurrentCursorService() {
  std::lock_guard<std::mutex> g(State().lock);
  return Current<CursorService, HeadlessCursor>(State().cursor);
}
std::shared_ptr<HelpService> CurrentHelpService() {
  std::lock_guard<std::mutex> g(State().lock);
  return Current<HelpService, HeadlessHelp>(State().help);
}
std::shared_ptr<ClipboardService> CurrentClipboardService() {
  std::lock_guard<std::mutex> g(State().lock);
  return Current<ClipboardService, HeadlessClipboard>(State().clipboard);
}

ScriptFailureReporter SetScriptFailureReporter(ScriptFailureReporter reporter) {
  std::lock_guard<std::mutex> g(State().lock);
  ScriptFailureReporter previous = std::move(State().reporter);
  State().reporter = std::move(reporter);
  return previous;
}

void ReportScriptFailure(const std::string& message) {
  // Copied under the lock and called outside it, so the reporter may use the services or install
  // another reporter.
  ScriptFailureReporter reporter;
  {
    std::lock_guard<std::mutex> g(State().lock);
    reporter = State().reporter;
  }
  if (reporter) {
    reporter(message);
  } else {
    std::fputs(("[script failure] " + cp1252::ToUtf8(message) + "\n").c_str(), stderr);
  }
}

void SetAppName(std::string name) {
  std::lock_guard<std::mutex> g(State().lock);
  // An empty name counts as set too: AppName then answers "" and not the module's name.
  State().appName = std::move(name);
}

std::string AppName() {
  {
    std::lock_guard<std::mutex> g(State().lock);
    if (State().appName) return *State().appName;
  }
  return ModuleName(ProgramModule());
}

// An empty lookup sends AfxMessageBox back to the string tables. The old one is answered so that
// it can be put back.
StringLookup SetStringLookup(StringLookup lookup) {
  std::lock_guard<std::mutex> g(State().lock);
  StringLookup previous = std::move(State().strings);
  State().strings = std::move(lookup);
  return previous;
}

CursorLookup SetCursorLookup(CursorLookup lookup) {
  std::lock_guard<std::mutex> g(State().lock);
  CursorLookup previous = std::move(State().cursorLookup);
  State().cursorLookup = std::move(lookup);
  return previous;
}

std::optional<CursorDescription> DescribeCursor(HCURSOR cursor) {
  std::lock_guard<std::mutex> g(State().lock);
  const CursorEntry* e = CursorLocked(State(), cursor);
  if (!e) return std::nullopt;
  // A copy, since the entry may be read only under the lock, which ends with this call.
  return e->what;
}

// The clipboard service when this thread has the clipboard open, else null
// with ERROR_CLIPBOARD_NOT_OPEN.
std::shared_ptr<ClipboardService> OpenClipboardService() {
  ServiceState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  // The thread check and the fetching of the service share one lock. Callers need only test for
  // null, as the error is already set.
  if (!ClipboardOpenHere(s)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  return Current<ClipboardService, HeadlessClipboard>(s.clipboard);
}

BOOL SetClipboardText(const std::string& text) {
  std::shared_ptr<ClipboardService> service = OpenClipboardService();
  if (!service) return FALSE;
  // A CF_TEXT block ends at its first zero byte.
  return service->SetText(text.substr(0, text.find('\0'))) ? TRUE : FALSE;
}

BOOL GetClipboardText(std::string& text) {
  std::shared_ptr<ClipboardService> service = OpenClipboardService();
  if (!service) return FALSE;
  std::optional<std::string> got = service->GetText();
  // With no text on the clipboard the caller's string is left as it was.
  if (!got) return FALSE;
  // Without a zero byte find answers npos, and substr then takes the whole text.
  text = got->substr(0, got->find('\0'));
  return TRUE;
}

void BeginWaitCursor() {
  HCURSOR wait = WaitCursorHandle();
  HCURSOR previous = ShowCursor(wait);
  std::lock_guard<std::mutex> g(State().lock);
  // Only the outermost call saves a cursor. From the arrow, two calls give count 2 with the arrow
  // saved; the first EndWaitCursor only counts down to 1, and the second shows the arrow again.
  if (++State().waitCount == 1) State().waitRestore = previous;
}

void EndWaitCursor() {
  HCURSOR restore;
  {
    std::lock_guard<std::mutex> g(State().lock);
    // An EndWaitCursor without its BeginWaitCursor does nothing, so the count cannot go below 0.
    if (State().waitCount == 0) return;
    if (--State().waitCount > 0) return;
    restore = State().waitRestore;
  }
  // ShowCursor locks the same mutex, so the block above has to end first.
  ShowCursor(restore);
}

// Shows the wait cursor again after something else changed it during a wait; the count and the
// saved cursor stay as they are.
void RestoreWaitCursor() {
  {
    std::lock_guard<std::mutex> g(State().lock);
    if (State().waitCount == 0) return;
  }
  ShowCursor(WaitCursorHandle());
}

int WaitCursorCount() {
  std::lock_guard<std::mutex> g(State().lock);
  return State().waitCount;
}

void ResetServices() {
  ServiceState& s = State();
  // Has to be declared before the guard: locals are destroyed in reverse order, so the mutex is
  // unlocked before the last references go and a service's destructor may call back here.
  std::shared_ptr<void> keep[4];  // released outside the lock
  std::lock_guard<std::mutex> g(s.lock);
  keep[0] = std::move(s.messageBox);
  keep[1] = std::move(s.cursor);
  keep[2] = std::move(s.help);
  keep[3] = std::move(s.clipboard);
  // The cursor table and the failure reporter are kept, so cursor handles given out earlier still
  // name the same cursors.
  s.strings = nullptr;
  s.cursorLookup = nullptr;
  s.appName.reset();
  s.currentSet = false;
  s.current = nullptr;
  s.waitCount = 0;
  s.waitRestore = nullptr;
  s.clipboardThread.reset();
}

}  // namespace pm::platform

namespace {
using pm::platform::MessageBoxCall;

// Common end of the box calls. A refused box answers 0, which is no button id, and does not reach
// the service; a service called from here therefore gets a button set that MessageBoxButtons
// knows.
int ShowBox(MessageBoxCall call) {
  if (call.owner && !IsWindow(call.owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (pm::platform::MessageBoxButtons(call.type).empty()) {
    SetLastError(ERROR_INVALID_MSGBOX_STYLE);
    return 0;
  }
  return pm::platform::CurrentMessageBoxService()->Show(call);
}

// The class library's icon for a box given none.
UINT WithDefaultIcon(UINT type) {
  if ((type & MB_ICONMASK) != 0) return type;
  switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
      return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return type | MB_ICONQUESTION;
    // MB_ABORTRETRYIGNORE and MB_RETRYCANCEL stay without an icon.
    default:
      return type;
  }
}
}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  MessageBoxCall call;
  call.owner = owner;
  call.text = text ? text : "";
  call.caption = caption ? caption : "Error";
  // The type goes through unchanged, with no icon added, so both fields are equal here.
  call.type = call.requestedType = type;
  return ShowBox(std::move(call));
}

int AfxMessageBox(LPCSTR text, UINT type, pm::platform::HelpId helpId) {
  MessageBoxCall call;
  call.text = text ? text : "";
  call.caption = pm::platform::AppName();
  // Keeps what the caller asked for beside what is shown: MB_YESNO stays here, while type becomes
  // MB_YESNO with MB_ICONQUESTION.
  call.requestedType = type;
  call.type = WithDefaultIcon(type);
  call.helpId = pm::platform::NumberOf(helpId);
  return ShowBox(std::move(call));
}

namespace pm::platform {
namespace {
// The UTF-8 texts of the last boxes given one, each by its 1252 text: a
// box held back and shown later still finds its text.
struct ShownTexts {
  // Separate from the service lock; no function here holds both at once.
  std::mutex lock;
  std::deque<std::pair<std::string, std::string>> recent;
};
ShownTexts& Shown() {
  static ShownTexts shown;
  return shown;
}
}  // namespace

int AfxMessageBoxUtf8(const std::string& text, UINT type, HelpId helpId) {
  const std::string held = cp1252::FromUtf8(text);
  {
    ShownTexts& s = Shown();
    std::lock_guard<std::mutex> g(s.lock);
    // Stored before the box is shown, because the service may ask ShownText for it from within
    // Show. The 17th text pushes out the oldest, whose box then gets its 1252 text converted
    // instead.
    s.recent.emplace_back(held, text);
    if (s.recent.size() > 16) s.recent.pop_front();
  }
  // The lock is released by now; HeadlessMessageBox calls ShownText, which takes it again.
  return ::AfxMessageBox(held.c_str(), type, helpId);
}

std::string ShownText(const MessageBoxCall& call) {
  {
    ShownTexts& s = Shown();
    std::lock_guard<std::mutex> g(s.lock);
    // Newest first: different UTF-8 texts can turn into the same 1252 text, and the latest one is
    // then taken.
    for (auto it = s.recent.rbegin(); it != s.recent.rend(); ++it)
      if (it->first == call.text) return it->second;
  }
  return cp1252::ToUtf8(call.text);
}
}  // namespace pm::platform

int AfxMessageBox(UINT stringId, UINT type, pm::platform::HelpId helpId) {
  // Copied so that it runs without the lock. A string that the tables do not have gives a box with
  // empty text rather than no box.
  pm::platform::StringLookup lookup;
  {
    std::lock_guard<std::mutex> g(pm::platform::State().lock);
    lookup = pm::platform::State().strings;
  }
  MessageBoxCall call;
  // Without an override the text comes from the string tables, current
  // resource module first, then the program and the resource chain.
  call.text =
      lookup ? lookup(stringId) : pm::platform::LoadResourceString(nullptr, stringId).value_or("");
  call.caption = pm::platform::AppName();
  call.requestedType = type;
  call.type = WithDefaultIcon(type);
  call.stringId = stringId;
  // With kHelpOfTheString the string's id serves as the help context, so string 1001 asks for help
  // 1001.
  call.helpId =
      helpId == pm::platform::kHelpOfTheString ? stringId : pm::platform::NumberOf(helpId);
  return ShowBox(std::move(call));
}

BOOL MessageBeep(UINT type) {
  pm::platform::CurrentMessageBoxService()->Beep(type);
  return TRUE;
}

HCURSOR LoadCursor(HINSTANCE module, LPCSTR name) {
  using namespace pm::platform;
  ServiceState& s = State();
  if (!module) {
    // The standard names are integers in pointer form, so comparing pointers compares ids; no text
    // is read.
    for (LPCSTR known :
         {IDC_ARROW, IDC_WAIT, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL}) {
      if (known == name) {
        std::lock_guard<std::mutex> g(s.lock);
        return StandardLocked(s, name);
      }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (!IsModule(module)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  CursorDescription d;
  d.module = module;
  // Must come before name[0] is read, as an id is no address. A null name also lands here, gives
  // id 0 and is refused below.
  if (IS_INTRESOURCE(name)) {
    d.resourceId = LOWORD(reinterpret_cast<ULONG_PTR>(name));
  } else if (name[0] == '#') {
    // "#300": the resource numbered 300.
    unsigned long n = 0;
    bool ok = name[1] != '\0';
    for (const char* p = name + 1; *p && ok; ++p) {
      ok = *p >= '0' && *p <= '9';
      if (ok) n = n * 10 + static_cast<unsigned long>(*p - '0');
      // Testing after each digit stops long numbers before n can overflow: "#70000" fails when n
      // reaches 70000, above 65535.
      ok = ok && n <= 0xFFFF;
    }
    if (!ok) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    d.resourceId = static_cast<UINT>(n);
  } else {
    // Upper case makes "Hand" and "HAND" share one table entry and so one handle.
    d.resourceName = pm::cp1252::ToUpper(name);
  }
  // Catches a null name, "#0" and the empty name.
  if (d.resourceId == 0 && d.resourceName.empty()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  CursorLookup lookup;
  {
    std::lock_guard<std::mutex> g(s.lock);
    lookup = s.cursorLookup;
  }
  {
    // "#300" and the id 300 are asked for in the same form; a textual name goes out as the caller
    // spelt it.
    LPCSTR asked = d.resourceId ? MAKEINTRESOURCE(static_cast<WORD>(d.resourceId)) : name;
    bool found =
        lookup ? lookup(module, asked) : FindResource(module, asked, RT_GROUP_CURSOR) != nullptr;
    if (!found) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  }
  // The lock is taken only now, after the lookup, which may itself call back into these functions.
  std::lock_guard<std::mutex> g(s.lock);
  return InternLocked(s, d);
}

HCURSOR SetCursor(HCURSOR cursor) {
  using namespace pm::platform;
  // Null is accepted and means no cursor. Since entries are never removed, a handle that passes
  // here is still known when ShowCursor locks again.
  if (cursor) {
    std::lock_guard<std::mutex> g(State().lock);
    if (!CursorLocked(State(), cursor)) {
      SetLastError(ERROR_INVALID_CURSOR_HANDLE);
      return nullptr;
    }
  }
  return ShowCursor(cursor);
}

HCURSOR GetCursor() {
  using namespace pm::platform;
  std::lock_guard<std::mutex> g(State().lock);
  // Before the first SetCursor this enters the arrow in the table, so it needs the lock even to
  // read.
  return CurrentLocked(State());
}

BOOL WinHelp(HWND window, LPCSTR file, UINT command, pm::platform::HelpId context) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  pm::platform::HelpCall call;
  call.window = window;
  call.file = file ? file : "";
  call.command = command;
  call.data = pm::platform::NumberOf(context);
  return pm::platform::CurrentHelpService()->Show(call);
}

BOOL OpenClipboard(HWND owner) {
  using namespace pm::platform;
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ServiceState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  // Opening again from the same thread succeeds but is not counted: one CloseClipboard closes it.
  if (s.clipboardThread && *s.clipboardThread != std::this_thread::get_id()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  s.clipboardThread = std::this_thread::get_id();
  return TRUE;
}

BOOL CloseClipboard() {
  using namespace pm::platform;
  ServiceState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  if (!ClipboardOpenHere(s)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  s.clipboardThread.reset();
  return TRUE;
}

BOOL EmptyClipboard() {
  std::shared_ptr<pm::platform::ClipboardService> service = pm::platform::OpenClipboardService();
  if (!service) return FALSE;
  return service->Empty() ? TRUE : FALSE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  // Text is the only format carried. Asking does not need the clipboard to be open.
  if (format != CF_TEXT) return FALSE;
  return pm::platform::CurrentClipboardService()->HasText() ? TRUE : FALSE;
}
