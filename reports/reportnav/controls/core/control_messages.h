#pragma once
// Private window messages of the browser's controls, by sender.
#include "platform/core/wintypes.h"

namespace pm::reportnav::controls {

// Check-box list, spin button, time box and the in-place editors.
inline constexpr UINT WM_CHECKLIST_TOGGLED = 0x2B11;
inline constexpr UINT WM_SPIN_UP = 0x2B12;
inline constexpr UINT WM_SPIN_DOWN = 0x2B13;
inline constexpr UINT WM_TIMEBOX_CHANGED = 0x2B12;
inline constexpr UINT WM_INPLACE_ACCEPT = 0x2B11;
inline constexpr UINT WM_INPLACE_CANCEL = 0x2B12;
inline constexpr UINT WM_INPLACE_KILLFOCUS = 0x2B13;
inline constexpr UINT WM_INPLACE_TAB = 0x2B14;
inline constexpr UINT WM_INPLACE_DIALOG = 0x2B15;

// Heading bar.
inline constexpr UINT WM_HEADING_LBUTTONDOWN = 0x2EF8;
inline constexpr UINT WM_HEADING_RBUTTONDOWN = 0x2EF9;
inline constexpr UINT WM_HEADING_CLICKED = 0x2EFA;
inline constexpr UINT WM_HEADING_RESIZED = 0x2EFB;
inline constexpr UINT WM_HEADING_MOVED = 0x2EFC;

// A message a control posts or sends, with its receiver.
enum class PostTarget { Parent, List, Buddy, Owner };
struct PostedMessage {
  PostTarget target;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const PostedMessage&) const = default;
};

}  // namespace pm::reportnav::controls
