// The change manager's application object, its strings and its settings.
#include "repository/repochanges/update_app.h"

#include <algorithm>
#include <cstring>

#include "platform/core/module.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_window.h"

namespace pm::repochanges {

// Looked up by name on each call, so it also works while static objects are still being
// constructed.
HINSTANCE ChangesModule() { return pm::platform::GetOrCreateModule("repochanges"); }

// The buffer starts zeroed, so an id without a text gives ""; texts are cut at 1023 characters.
std::string ChangeString(UINT id) {
  char buffer[1024] = {};
  ::LoadString(ChangesModule(), id, buffer, sizeof buffer);
  return buffer;
}

// Made on the first call and destroyed at exit, when its destructor frees the fonts.
CQNUpdateApp& UpdateApp() {
  static CQNUpdateApp app;
  return app;
}

}  // namespace pm::repochanges

namespace {

struct ChangesLibrary {
  HINSTANCE handle;
  ChangesLibrary() : handle(pm::repochanges::ChangesModule()) {
    pm::platform::JoinResourceChain(handle);
  }
  ~ChangesLibrary() { pm::platform::LeaveResourceChain(handle); }
};
// Exists for its constructor and destructor: the module's resources are in the chain from load to
// unload.
[[maybe_unused]] const ChangesLibrary g_library;

}  // namespace

CQNUpdateApp::~CQNUpdateApp() {
  for (HFONT f : {m_hNormal, m_hBold, m_hUnderlined, m_hFixed})
    if (f != nullptr) DeleteObject(f);
}

void CQNUpdateApp::Prepare(HWND parent, DWORD repository, void (*saveLocal)()) {
  m_hParent = parent;
  m_nRepository = repository;
  m_pSaveLocal = saveLocal;
  // The row height doubles as the "already prepared" mark. It ends up at least the icon height
  // plus 2, so it cannot stay 0.
  if (m_nRowHeight != 0) return;
  m_strProfileName = pm::repochanges::ChangeString(pm::repochanges::kIdsChangeControlManager);
  // The settings functions use this as their file name, so it must not be empty.
  if (m_strProfileName.empty()) m_strProfileName = "Quillon Change Control Manager";
  // 8 point at the screen's resolution; the Western faces map to the
  // platform's sans-serif and fixed faces.
  HDC dc = CreateCompatibleDC(nullptr);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  LOGFONT lf{};
  // Tenths of a point over 720 per inch: at 96 dpi, 7680 / 720 gives 10. Negative asks for
  // character height, without internal leading.
  lf.lfHeight = -(8 * 10 * (dpi > 0 ? dpi : 96) / 720);
  lf.lfWeight = 400;
  lf.lfCharSet = 0;
  lf.lfPitchAndFamily = 34;
  std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
  m_hNormal = CreateFontIndirect(&lf);
  LOGFONT bold = lf;
  bold.lfWeight = 700;
  m_hBold = CreateFontIndirect(&bold);
  LOGFONT under = lf;
  under.lfUnderline = 1;
  m_hUnderlined = CreateFontIndirect(&under);
  LOGFONT fixed = lf;
  fixed.lfOutPrecision = 6;
  fixed.lfPitchAndFamily = 49;
  // strncpy fills the rest with zeros, so nothing of the longer copied name remains.
  std::strncpy(fixed.lfFaceName, "Courier", LF_FACESIZE - 1);
  m_hFixed = CreateFontIndirect(&fixed);
  TEXTMETRIC tm{};
  if (dc != nullptr) {
    HGDIOBJ old = SelectObject(dc, m_hNormal);
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  // Without metrics these stand in: the margin becomes 3, the text height 15, the row height
  // max(14, 15) = 15 and the pitch 17.
  if (tm.tmHeight == 0) {
    tm.tmHeight = 13;
    tm.tmAveCharWidth = 6;
  }
  m_nMargin = tm.tmAveCharWidth / 2;
  m_nTextHeight = tm.tmHeight - tm.tmInternalLeading + 2;
  m_nRowHeight = std::max(m_nIconHeight + 2, m_nTextHeight);
  m_nRowPitch = m_nRowHeight + 2;
}

// Needs the profile name set by Prepare; values are cut at 511 characters.
std::string CQNUpdateApp::GetSetting(const char* key, const char* fallback) const {
  char buffer[512] = {};
  GetPrivateProfileString(pm::repochanges::kSettingsSection, key, fallback, buffer, sizeof buffer,
                          m_strProfileName.c_str());
  return buffer;
}

bool CQNUpdateApp::HasSetting(const char* key) const {
  // A value no stored setting has tells a missing key from an empty one.
  return GetSetting(key, "\x01") != "\x01";
}

// An empty value is stored as empty. Only a null pointer would delete the key, and c_str() never
// gives one.
void CQNUpdateApp::WriteSetting(const char* key, const std::string& value) const {
  WritePrivateProfileString(pm::repochanges::kSettingsSection, key, value.c_str(),
                            m_strProfileName.c_str());
}
