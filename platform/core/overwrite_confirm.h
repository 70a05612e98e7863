#pragma once
// The "Confirm File Overwrite" question: whether a file that exists may be
// replaced. Dialog template 16370 of the asking library's module, with the
// question icon (16373), the text (16372) and the buttons Yes (IDYES), Yes To
// All (16371, answered as IDYESTOALL), No (IDNO) and Cancel (IDCANCEL).
//
// One process-wide current implementation, as the other services: headless
// from the start (the question on stderr, answered Yes, the way the headless
// message box answers its default button); window programs install the Qt
// form (platform/qt/qt_overwrite_dialog.h), tests a scripted one.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

namespace pm::platform {

inline constexpr int IDD_CONFIRM_OVERWRITE = 16370;
inline constexpr int IDC_OVERWRITE_YESTOALL = 16371;
inline constexpr int IDC_OVERWRITE_TEXT = 16372;
inline constexpr int IDC_OVERWRITE_ICON = 16373;
// What Yes To All answers.
inline constexpr int IDYESTOALL = 10;

struct OverwriteConfirmCall {
  HINSTANCE module = nullptr;  // the module whose template 16370 is shown
  std::string text;            // the question, 1252 bytes
};

struct OverwriteConfirmRecord : OverwriteConfirmCall {
  int answer = 0;
  bool unscripted = false;
};

class PLATFORM_CORE_API OverwriteConfirmService {
 public:
  virtual ~OverwriteConfirmService();
  // IDYES, IDYESTOALL, IDNO or IDCANCEL.
  virtual int Ask(const OverwriteConfirmCall& call) = 0;
};

class PLATFORM_CORE_API HeadlessOverwriteConfirm : public OverwriteConfirmService {
 public:
  int Ask(const OverwriteConfirmCall& call) override;
};

// Answers from a queue and records every call; a question with no answer
// queued, or an answer that is none of the four, is reported as a script
// failure and answered Yes.
class PLATFORM_CORE_API ScriptedOverwriteConfirm : public OverwriteConfirmService {
 public:
  void Answer(int answer) { answers_.push_back(answer); }
  int Ask(const OverwriteConfirmCall& call) override;
  const std::vector<OverwriteConfirmRecord>& Calls() const { return calls_; }
  std::size_t Pending() const { return answers_.size(); }

 private:
  std::deque<int> answers_;
  std::vector<OverwriteConfirmRecord> calls_;
};

// Installs the service (null: a fresh headless one) and answers the one it
// replaces.
PLATFORM_CORE_API std::shared_ptr<OverwriteConfirmService> InstallOverwriteConfirm(
    std::shared_ptr<OverwriteConfirmService> service);
PLATFORM_CORE_API std::shared_ptr<OverwriteConfirmService> CurrentOverwriteConfirm();

// Asks the current service.
PLATFORM_CORE_API int ConfirmFileOverwrite(HINSTANCE module, const std::string& text);

// --- Fitting the dialog to its text ---

// The question split into the lines the dialog measures: lines end at a
// line feed, and an empty line is measured as one line-feed character.
PLATFORM_CORE_API std::vector<std::string> OverwriteTextLines(const std::string& text);

// What the dialog measured, in dialog client pixels.
struct OverwriteMeasures {
  RECT icon{};                 // the icon control as the template placed it
  int textY = 0;               // the text control's y
  std::vector<SIZE> lines;     // each line of OverwriteTextLines, measured
  SIZE button{};               // the Yes button (all four take its size)
  int frameX = 0, frameY = 0;  // the dialog frame's width and height
  int captionHeight = 0;
  SIZE screen{};
};

// Where everything goes: icon at x 15, text at icon width + 30 sized to the
// text, the four buttons (Yes, Yes To All, No, Cancel) in one row 7 apart
// under the content, centred, and the dialog sized round them and centred
// on the screen (`window`, frame and caption included).
struct OverwriteLayout {
  RECT icon{};
  RECT text{};
  RECT buttons[4]{};
  RECT window{};
  int contentWidth = 0, contentHeight = 0;
};
PLATFORM_CORE_API OverwriteLayout LayOutOverwriteDialog(const OverwriteMeasures& m);

// Installs a scripted service for a scope and puts the previous one back.
class ScopedOverwriteConfirm {
 public:
  ScopedOverwriteConfirm()
      : service_(std::make_shared<ScriptedOverwriteConfirm>()),
        previous_(InstallOverwriteConfirm(service_)) {}
  ~ScopedOverwriteConfirm() { InstallOverwriteConfirm(previous_); }
  ScopedOverwriteConfirm(const ScopedOverwriteConfirm&) = delete;
  ScopedOverwriteConfirm& operator=(const ScopedOverwriteConfirm&) = delete;
  ScriptedOverwriteConfirm* operator->() const { return service_.get(); }

 private:
  std::shared_ptr<ScriptedOverwriteConfirm> service_;
  std::shared_ptr<OverwriteConfirmService> previous_;
};

}  // namespace pm::platform
