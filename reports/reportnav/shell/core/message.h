#pragma once
// Browser messages: every message the browser gives the user, from the
// string table by number (formatted printf-style) or a ready text, with a
// kind (the icon) and a style (the buttons, or silent). Logged messages are
// numbered and kept in a ring of the last 100, which owns them.
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::reportnav {

// Kinds: 2 error (stop sign), 3 question, any other exclamation mark.
inline constexpr int kMessageWarning = 1;
inline constexpr int kMessageError = 2;
inline constexpr int kMessageQuestion = 3;
inline constexpr int kMessageNotice = 4;
// Styles: 1 OK, 2 OK/Cancel, 3 Yes/No, 4 Yes/No/Cancel, 5 silent (never
// shown nor passed on), 6 passed to the host only.
inline constexpr int kStyleOk = 1;
inline constexpr int kStyleOkCancel = 2;
inline constexpr int kStyleYesNo = 3;
inline constexpr int kStyleYesNoCancel = 4;
inline constexpr int kStyleSilent = 5;
inline constexpr int kStyleHostOnly = 6;

inline constexpr size_t kMessageRingSize = 100;

class CMessage {
 public:
  // String `id` formatted with the arguments (at most 1024 characters); a
  // missing string gives string 6421 formatted with the number.
  CMessage(UINT id, int kind, int style, ...);
  // A ready text, shown as it is (never read as a format).
  CMessage(const std::string& text, int kind, int style);
  ~CMessage();
  CMessage(const CMessage&) = delete;
  CMessage& operator=(const CMessage&) = delete;

  // Numbers the message and puts it in the ring, which then owns it.
  void Log();
  // Passes the text on and shows it: 1 OK or Yes, 2 Cancel, 3 No; 0 for
  // the silent styles; 1 without a box when the browser runs unattended.
  WORD Display();
  // Deletes every message the ring holds.
  static void DeleteAll();

  std::time_t Time() const { return time_; }
  int Kind() const { return kind_; }
  int Style() const { return style_; }
  const std::string& Text() const { return text_; }
  LONG Slot() const { return slot_; }
  LONG Serial() const { return serial_; }

  // The ring (null entries are empty slots) and the next serial, for the
  // browser's message log.
  static const std::vector<CMessage*>& Ring();
  static LONG NextSerial();
  // Tests: deletes the messages and empties the ring (serials keep counting).
  static void ResetRingForTests();

 private:
  void Init(int kind, int style);

  std::time_t time_ = 0;
  int kind_ = 0;
  int style_ = 0;
  std::string text_;
  LONG slot_ = -1;
  LONG serial_ = 0;
};

// Shows string `id` (formatted) of the kind with one OK button and keeps
// it in the ring; answers the box's answer.
WORD ShowBrowserMessage(UINT id, int kind, const char* argument = nullptr);

}  // namespace pm::reportnav
