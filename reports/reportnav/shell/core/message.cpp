/*
 * Builds message texts, shows them in a box or hands them to the host, and keeps logged ones in
 * one process-wide ring. Log passes ownership to the ring, so a logged message must have been made
 * with new, and its pointer dies when its slot is reused or DeleteAll runs. The destructor clears
 * the message's own slot, so the ring keeps no pointer to a deleted message. Messages that are not
 * logged stay with their creator.
 */
#include "reports/reportnav/shell/core/message.h"

#include <cstdarg>
#include <cstdio>

#include "platform/core/services.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav {
namespace {

struct RingState {
  std::vector<CMessage*> slots;
  LONG nextSerial = 1;
  size_t nextOverwrite = 0;
};

RingState& TheRing() {
  // Never destroyed: the library's unloading deletes the messages.
  static auto* ring = new RingState;
  return *ring;
}

constexpr size_t kFormatLimit = 1024;

std::string FormatV(const std::string& format, va_list args) {
  char buffer[2048];
  // The size includes the terminating null, so at most 1024 characters survive. For a longer text
  // n is the uncut length, so only a negative n means failure.
  const int n = std::vsnprintf(buffer, kFormatLimit + 1, format.c_str(), args);
  if (n < 0) return std::string();
  return std::string(buffer);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  return text;
}

}  // namespace

CMessage::CMessage(UINT id, int kind, int style, ...) {
  bool found = false;
  const std::string format = LoadBrowserString(id, &found);
  if (found) {
    va_list args;
    va_start(args, style);
    text_ = FormatV(format, args);
    va_end(args);
  } else {
    // The caller's arguments stay unread, because only the string that was not found tells their
    // types.
    const std::string missing = LoadBrowserString(kStrMissingString);
    text_ = Format(missing.c_str(), id);
  }
  Init(kind, style);
}

CMessage::CMessage(const std::string& text, int kind, int style) : text_(text) {
  if (text_.size() > kFormatLimit) text_.resize(kFormatLimit);
  Init(kind, style);
}

void CMessage::Init(int kind, int style) {
  time_ = std::time(nullptr);
  kind_ = kind;
  style_ = style;
}

CMessage::~CMessage() {
  RingState& ring = TheRing();
  if (slot_ >= 0 && static_cast<size_t>(slot_) < ring.slots.size() &&
      ring.slots[static_cast<size_t>(slot_)] == this) {
    ring.slots[static_cast<size_t>(slot_)] = nullptr;
  }
}

void CMessage::Log() {
  RingState& ring = TheRing();
  if (slot_ >= 0) return;  // logged once
  serial_ = ring.nextSerial++;
  // Slots are appended until there are 100, then reused in turn: message 101 of a fresh ring
  // replaces slot 0 and nextOverwrite becomes 1.
  if (ring.slots.size() < kMessageRingSize) {
    slot_ = static_cast<LONG>(ring.slots.size());
    ring.slots.push_back(this);
    return;
  }
  const size_t slot = ring.nextOverwrite;
  CMessage* old = ring.slots[slot];
  if (old != nullptr) {
    ring.slots[slot] = nullptr;
    old->slot_ = -1;
    delete old;
  }
  ring.slots[slot] = this;
  slot_ = static_cast<LONG>(slot);
  ring.nextOverwrite = (slot + 1) % kMessageRingSize;
}

WORD CMessage::Display() {
  if (style_ == kStyleSilent) return 0;
  BrowserState& browser = Browser();
  // The host gets the text before the two returns below, so it also sees host-only messages and
  // those of an unattended browser.
  if (browser.messageProc != nullptr) browser.messageProc(text_.c_str());
  if (style_ == kStyleHostOnly) return 0;
  if (browser.flags & KWBR_UNATTENDED) return 1;
  UINT type = MB_TASKMODAL;
  switch (kind_) {
    case kMessageError:
      type |= MB_ICONSTOP;
      break;
    case kMessageQuestion:
      type |= MB_ICONQUESTION;
      break;
    default:
      type |= MB_ICONEXCLAMATION;
      break;
  }
  switch (style_) {
    case kStyleOkCancel:
      type |= MB_OKCANCEL;
      break;
    case kStyleYesNo:
      type |= MB_YESNO;
      break;
    case kStyleYesNoCancel:
      type |= MB_YESNOCANCEL;
      break;
    default:
      type |= MB_OK;
      break;
  }
  if (browser.caption.empty()) browser.caption = LoadBrowserString(kStrCaption);
  const int answer = MessageBox(nullptr, text_.c_str(), browser.caption.c_str(), type);
  switch (answer) {
    case IDCANCEL:
      return 2;
    case IDNO:
      return 3;
    default:
      return 1;
  }
}

// The slots stay in the vector as null entries, and Log later fills such a slot without deleting
// anything.
void CMessage::DeleteAll() {
  RingState& ring = TheRing();
  for (size_t i = 0; i < ring.slots.size(); ++i) {
    CMessage* message = ring.slots[i];
    if (message != nullptr) delete message;  // clears its own slot
  }
}

const std::vector<CMessage*>& CMessage::Ring() { return TheRing().slots; }
LONG CMessage::NextSerial() { return TheRing().nextSerial; }

void CMessage::ResetRingForTests() {
  DeleteAll();
  TheRing().slots.clear();
  TheRing().nextOverwrite = 0;
}

WORD ShowBrowserMessage(UINT id, int kind, const char* argument) {
  // A null argument becomes an empty string, so a %s in the string has valid text to print.
  auto* message = new CMessage(id, kind, kStyleOk, argument != nullptr ? argument : "");
  message->Log();
  return message->Display();
}

}  // namespace pm::reportnav
