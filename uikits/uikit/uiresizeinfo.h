#pragma once
// CUIResizeInfo: saves and restores, in the running application's profile,
// a window's screen rectangle (section "Window Size"), a list's column widths
// (section "Column Width") and single boolean and integer settings (section
// "QuillonOpen"), each under a name the caller chooses. Without an
// application object nothing is written and reads give their defaults.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "uikit_export.h"

class CWnd;

// The show state and placement flags of a window, with its normal rectangle.
struct WINDOWPLACEMENT {
  UINT flags = 0;
  UINT showCmd = 1;  // SW_SHOWNORMAL
  RECT rcNormalPosition{};
};

class UIKIT_API CUIResizeInfo {
 public:
  CUIResizeInfo() = default;
  explicit CUIResizeInfo(CWnd* window) : m_pWindow(window) {}
  // A copy takes the key name, never the window.
  CUIResizeInfo(const CUIResizeInfo& other) : m_sKeyName(other.m_sKeyName) {}
  CUIResizeInfo& operator=(const CUIResizeInfo& other) {
    m_sKeyName = other.m_sKeyName;
    return *this;
  }
  virtual ~CUIResizeInfo();

  void SetKeyName(std::string name) { m_sKeyName = std::move(name); }
  const std::string& KeyName() const { return m_sKeyName; }

  // Both throw the plain integer 666 when the object has no window.
  void SaveWindowCoord();
  void RestoreWindowCoord();

  void SaveColumnWidths(const std::string& name, const std::vector<int>& widths);
  // Replaces the widths only when as many were stored as the caller has.
  void RestoreColumnWidths(const std::string& name, std::vector<int>& widths);
  void SaveBoolean(const std::string& name, bool value);
  // True when the entry is missing; otherwise true exactly for "1".
  void RestoreBoolean(const std::string& name, bool& value);
  void SaveInt(const std::string& name, int value);
  // -1 when the entry is missing; decimal, 0x hexadecimal or 0 octal text.
  // A text that does not start with a number gives -1 as well.
  void RestoreInt(const std::string& name, int& value);

 private:
  std::string m_sKeyName;
  CWnd* m_pWindow = nullptr;
};

namespace pm::uikit {

// The "Window Size" text of a placement: left, top, right, bottom, show
// state and flags.
UIKIT_API std::string FormatWindowCoord(const RECT& rect, UINT showCmd, UINT flags);
// Reads up to six numbers of that text into the placement; numbers missing
// from the text leave the values given.
UIKIT_API void ParseWindowCoord(const std::string& text, WINDOWPLACEMENT& placement);
// Moves a rectangle that lies off the desktop back onto it, keeping its size.
UIKIT_API RECT KeepOnDesktop(const RECT& rect, const RECT& desktop);
// The "%i" reading of RestoreInt; false when no number starts the text.
UIKIT_API bool ParseProfileInt(const std::string& text, int& value);
// The entry name of column i (from 1) of a list: name "Column#" i.
UIKIT_API std::string ColumnEntry(const std::string& name, int column);

}  // namespace pm::uikit
