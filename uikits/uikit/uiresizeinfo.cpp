#include "uikits/uikit/uiresizeinfo.h"

#include <QWidget>
#include <cstdio>

#include "platform/qt/qt_app.h"
#include "platform/qt/qt_window.h"
#include "uikits/uikit/uikit_module.h"

namespace pm::uikit {
namespace {

constexpr const char* kWindowSize = "Window Size";
constexpr const char* kColumnWidth = "Column Width";
constexpr const char* kOptions = "QuillonOpen";

std::string ReadString(const char* section, const std::string& entry, const char* fallback) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(section, entry.c_str(), fallback) : std::string(fallback);
}
void WriteString(const char* section, const std::string& entry, const std::string& value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section, entry.c_str(), value.c_str());
}
int ReadInt(const char* section, const std::string& entry, int fallback) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(section, entry.c_str(), fallback)) : fallback;
}
void WriteInt(const char* section, const std::string& entry, int value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, entry.c_str(), value);
}

// The rectangle is the window's own, without the window manager's frame
// (see WindowScreenRect), as the normal geometry of a maximised window is.
WINDOWPLACEMENT PlacementOf(const CWnd& wnd) {
  WINDOWPLACEMENT placement;
  placement.rcNormalPosition = WindowScreenRect(&wnd);
  if (QWidget* w = wnd.GetWidget()) {
    if (w->isMinimized()) {
      placement.showCmd = SW_SHOWMINIMIZED;
    } else if (w->isMaximized()) {
      placement.showCmd = SW_SHOWMAXIMIZED;
    }
    if (w->isWindow() && (w->isMinimized() || w->isMaximized())) {
      const QRect normal = w->normalGeometry();
      if (normal.isValid())
        placement.rcNormalPosition =
            RECT{normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1};
    }
  }
  return placement;
}

}  // namespace

}  // namespace pm::uikit

CUIResizeInfo::~CUIResizeInfo() = default;

void CUIResizeInfo::SaveWindowCoord() {
  if (m_pWindow == nullptr) throw 666;
  const WINDOWPLACEMENT placement = pm::uikit::PlacementOf(*m_pWindow);
  // The current rectangle, in the terms RestoreWindowCoord applies it.
  const RECT rect = pm::uikit::WindowScreenRect(m_pWindow);
  pm::uikit::WriteString(pm::uikit::kWindowSize, m_sKeyName,
                         pm::uikit::FormatWindowCoord(rect, placement.showCmd, placement.flags));
}

void CUIResizeInfo::RestoreWindowCoord() {
  if (m_pWindow == nullptr) throw 666;
  const std::string text = pm::uikit::ReadString(pm::uikit::kWindowSize, m_sKeyName, "");
  WINDOWPLACEMENT placement = pm::uikit::PlacementOf(*m_pWindow);
  // The show state and flags are read and not applied.
  pm::uikit::ParseWindowCoord(text, placement);
  const RECT rect = pm::uikit::KeepOnDesktop(placement.rcNormalPosition, pm::uikit::DesktopRect());
  pm::uikit::SetWindowScreenRect(m_pWindow, rect);
}

void CUIResizeInfo::SaveColumnWidths(const std::string& name, const std::vector<int>& widths) {
  pm::uikit::WriteInt(pm::uikit::kColumnWidth, name + "Count", static_cast<int>(widths.size()));
  for (size_t i = 0; i < widths.size(); ++i)
    pm::uikit::WriteInt(pm::uikit::kColumnWidth,
                        pm::uikit::ColumnEntry(name, static_cast<int>(i + 1)), widths[i]);
}

void CUIResizeInfo::RestoreColumnWidths(const std::string& name, std::vector<int>& widths) {
  const int count = pm::uikit::ReadInt(pm::uikit::kColumnWidth, name + "Count", 0);
  if (count < 0 || static_cast<size_t>(count) != widths.size()) return;
  for (size_t i = 0; i < widths.size(); ++i)
    widths[i] = pm::uikit::ReadInt(pm::uikit::kColumnWidth,
                                   pm::uikit::ColumnEntry(name, static_cast<int>(i + 1)), 0);
}

void CUIResizeInfo::SaveBoolean(const std::string& name, bool value) {
  pm::uikit::WriteString(pm::uikit::kOptions, name, value ? "1" : "0");
}

void CUIResizeInfo::RestoreBoolean(const std::string& name, bool& value) {
  value = pm::uikit::ReadString(pm::uikit::kOptions, name, "1") == "1";
}

void CUIResizeInfo::SaveInt(const std::string& name, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%i", value);
  pm::uikit::WriteString(pm::uikit::kOptions, name, text);
}

void CUIResizeInfo::RestoreInt(const std::string& name, int& value) {
  const std::string text = pm::uikit::ReadString(pm::uikit::kOptions, name, "-1");
  if (!pm::uikit::ParseProfileInt(text, value)) value = -1;
}
