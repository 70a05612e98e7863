#pragma once
// A folder chooser on the classic open dialog (template 1536 "Select
// Folder"): the file parts are hidden and the name is always "Junk", so OK
// hands back the chosen folder followed by "Junk", which the caller strips.
#include <string>

#include "platform/qt/qt_commondlg.h"

namespace pm::reportnav::controls {

inline constexpr UINT IDD_SELECT_FOLDER = 1536;
inline constexpr const char* kJunkName = "Junk";

class CDirectoryPicker : public CFileDialog {
 public:
  CDirectoryPicker(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags,
                   LPCSTR filter, CWnd* parent)
      : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent) {}
  BOOL OnInitDialog() override;
  BOOL FirstPaintPending() const { return m_bFirstPaint; }

 private:
  BOOL m_bFirstPaint = FALSE;
};

// Runs the picker as the browser's callers do; the chosen folder, or empty
// when cancelled.
std::string PickFolder(CWnd* parent, const char* start);

}  // namespace pm::reportnav::controls
