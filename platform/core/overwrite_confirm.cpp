/*
 * Routes the overwrite question to whichever service is installed, and computes the dialog's text
 * lines and geometry without any window. ConfirmFileOverwrite packs the module and text into a
 * call, takes a reference to the current service and asks it. The current service is shared state
 * behind one mutex, which is held while the pointer is copied or swapped but not while a question
 * is being answered.
 */
#include "platform/core/overwrite_confirm.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/module.h"
#include "platform/core/services.h"

namespace pm::platform {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

// Returns the shared slot itself, so callers hold Lock() while they read or swap it. The headless
// service is made on first use, so the slot is not null from the start.
std::shared_ptr<OverwriteConfirmService>& Current() {
  static std::shared_ptr<OverwriteConfirmService> current =
      std::make_shared<HeadlessOverwriteConfirm>();
  return current;
}

// A module that is not in the module table shows as empty parentheses.
std::string Describe(const OverwriteConfirmCall& call) {
  return "\"Confirm File Overwrite\" (" + ModuleName(call.module) + ") \"" + call.text + "\"";
}

bool IsAnswer(int answer) {
  return answer == IDYES || answer == IDYESTOALL || answer == IDNO || answer == IDCANCEL;
}

}  // namespace

OverwriteConfirmService::~OverwriteConfirmService() = default;

int HeadlessOverwriteConfirm::Ask(const OverwriteConfirmCall& call) {
  std::string line = "[confirm] " + Describe(call) + " -> " + std::to_string(IDYES) + "\n";
  std::fputs(cp1252::ToUtf8(line).c_str(), stderr);
  return IDYES;
}

int ScriptedOverwriteConfirm::Ask(const OverwriteConfirmCall& call) {
  OverwriteConfirmRecord rec;
  // Copies the call into the record's base part; the answer fields are filled in below.
  static_cast<OverwriteConfirmCall&>(rec) = call;
  if (answers_.empty()) {
    rec.unscripted = true;
    rec.answer = IDYES;
    ReportScriptFailure("unscripted overwrite question " + Describe(call));
  } else {
    rec.answer = answers_.front();
    answers_.pop_front();
    if (!IsAnswer(rec.answer)) {
      ReportScriptFailure("overwrite question " + Describe(call) + " answered " +
                          std::to_string(rec.answer) + ", which is no button");
      // The record keeps the Yes that is returned; the bad value appears just in the failure
      // report.
      rec.answer = IDYES;
    }
  }
  calls_.push_back(rec);
  return rec.answer;
}

std::shared_ptr<OverwriteConfirmService> InstallOverwriteConfirm(
    std::shared_ptr<OverwriteConfirmService> service) {
  if (!service) service = std::make_shared<HeadlessOverwriteConfirm>();
  std::lock_guard<std::mutex> guard(Lock());
  // After the swap, service holds the replaced implementation, which is handed back rather than
  // destroyed under the lock.
  std::swap(Current(), service);
  return service;
}

std::shared_ptr<OverwriteConfirmService> CurrentOverwriteConfirm() {
  std::lock_guard<std::mutex> guard(Lock());
  return Current();
}

int ConfirmFileOverwrite(HINSTANCE module, const std::string& text) {
  OverwriteConfirmCall call;
  call.module = module;
  call.text = text;
  // The returned shared_ptr keeps the service alive until Ask ends, even if another is installed
  // meanwhile.
  return CurrentOverwriteConfirm()->Ask(call);
}

std::vector<std::string> OverwriteTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    std::string line =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // "a\n\nb" gives "a", "\n", "b"; an empty text gives the single line "\n", so the result is
    // never empty.
    lines.push_back(line.empty() ? std::string("\n") : line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

OverwriteLayout LayOutOverwriteDialog(const OverwriteMeasures& m) {
  OverwriteLayout l;
  const int iconW = m.icon.right - m.icon.left;
  const int iconH = m.icon.bottom - m.icon.top;
  l.icon = {15, m.icon.top, 15 + iconW, m.icon.top + iconH};
  int textW = 0, textH = 0;
  for (const SIZE& s : m.lines) {
    textW = std::max<int>(textW, s.cx);
    textH += s.cy;
  }
  const int textX = iconW + 30;
  l.text = {textX, m.textY, textX + textW, m.textY + textH};
  const int w = m.button.cx, h = m.button.cy;
  // Four buttons and three gaps of 7: with buttons 75 wide, 4 * 75 + 21 = 321.
  const int row = 4 * w + 21;
  l.contentWidth = std::max<int>(row, l.text.right);
  // A bottom coordinate rather than a height, so it already includes the space above the icon and
  // text.
  l.contentHeight = std::max<int>(l.icon.bottom, l.text.bottom);
  const int y = l.contentHeight + 15;
  // With content 321 wide, the row starts at x 15 and the buttons at 15, 97, 179 and 261; with
  // content 421 wide, it starts at 65.
  int x = (l.contentWidth - row) / 2 + 15;
  for (RECT& b : l.buttons) {
    b = {x, y, x + w, y + h};
    x += w + 7;
  }
  const int width = l.contentWidth + 30 + 2 * m.frameX;
  const int height = y + m.captionHeight + h + 2 * m.frameY + 15;
  // Negative when the dialog is wider than the screen, so it then overhangs both sides equally.
  const int left = (m.screen.cx - width) / 2;
  const int top = (m.screen.cy - height) / 2;
  l.window = {left, top, left + width, top + height};
  return l;
}

}  // namespace pm::platform
