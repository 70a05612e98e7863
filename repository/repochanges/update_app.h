#pragma once
// The change manager's application object: the fonts, colours and row
// metrics every window of a review shares, the few globals that tie one
// review together and the settings file. One review runs at a time.
#include <string>

#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "repochanges_export.h"

class CUpdateFrame;

namespace pm::repochanges {

inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kDarkBlue = 0x800000;
inline constexpr COLORREF kMagenta = 0xFF00FF;
// The system colours the windows draw with.
inline constexpr COLORREF kWindowColour = 0xFFFFFF;
inline constexpr COLORREF kWindowText = 0x000000;
inline constexpr COLORREF kHighlight = 0xD77800;
inline constexpr COLORREF kHighlightText = 0xFFFFFF;
inline constexpr COLORREF kButtonFace = 0xF0F0F0;
// The settings section of the private profile file named by string 8063.
inline constexpr const char* kSettingsSection = "object manager";

// A text of the change manager's string table ("" when it has none).
REPOCHANGES_API std::string ChangeString(UINT id);
REPOCHANGES_API HINSTANCE ChangesModule();

}  // namespace pm::repochanges

class REPOCHANGES_API CQNUpdateApp {
 public:
  CQNUpdateApp() = default;
  CQNUpdateApp(const CQNUpdateApp&) = delete;
  CQNUpdateApp& operator=(const CQNUpdateApp&) = delete;
  ~CQNUpdateApp();

  // Every call: the parent window, repository and save-local callback; the
  // first call also makes the fonts and metrics.
  void Prepare(HWND parent, DWORD repository, void (*saveLocal)());

  HWND m_hParent = nullptr;
  DWORD m_nRepository = 0;
  void (*m_pSaveLocal)() = nullptr;
  std::string m_strProfileName;  // string 8063

  HFONT NormalFont() const { return m_hNormal; }
  HFONT BoldFont() const { return m_hBold; }
  HFONT UnderlinedFont() const { return m_hUnderlined; }
  HFONT FixedFont() const { return m_hFixed; }

  int m_nMargin = 0;
  int m_nIconWidth = 12;
  int m_nIconHeight = 12;
  int m_nTextHeight = 0;
  int m_nRowHeight = 0;  // 0 until the first call
  int m_nRowPitch = 0;

  // Settings of the section "object manager".
  std::string GetSetting(const char* key, const char* fallback = "") const;
  bool HasSetting(const char* key) const;
  void WriteSetting(const char* key, const std::string& value) const;

  // Globals of the running review.
  std::string m_strHelpFile;
  CUpdateFrame* m_pCurrentFrame = nullptr;
  bool m_bRunningModally = false;
  bool m_bApplyAllowed = false;

 private:
  HFONT m_hNormal = nullptr;
  HFONT m_hBold = nullptr;
  HFONT m_hUnderlined = nullptr;
  HFONT m_hFixed = nullptr;
};

namespace pm::repochanges {
REPOCHANGES_API CQNUpdateApp& UpdateApp();
}  // namespace pm::repochanges
