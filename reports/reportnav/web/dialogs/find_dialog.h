#pragma once
// "Find in Web Page": the modeless search of a page by text and element
// kind; a hit is sent to the owner to show.
#include "platform/qt/qt_dialog.h"

namespace pm::reportnav::web {

class CWebPage;

inline constexpr UINT IDD_FIND_HTML = 6285;
inline constexpr int IDC_FIND_TEXT = 1203;
inline constexpr int IDC_FIND_KIND = 1107;
inline constexpr int IDC_FIND_NEXT = 1204;
inline constexpr int IDC_FIND_UP = 1206;
inline constexpr int IDC_FIND_DOWN = 1207;
inline constexpr UINT WM_WEBPAGE_SHOWFOUND = 0x0400 + 12100;
inline constexpr const char* kFindDialogPositionKey = "find-html dialog position";

class CFindHtmlDlg : public CDialog {
 public:
  CFindHtmlDlg(CWebPage& page, CWnd* owner);
  BOOL OnInitDialog() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  // The dialog belongs to itself: it goes with its window.
  void PostNcDestroy() override;

 private:
  void FillHistory();
  void OnKind();
  void OnDirection();
  void OnFindNext();

  CWebPage& page_;
  CWnd* owner_;
};

// The tag of an element-kind entry (0 for the "[any]" entry).
WORD TagOfElementListText(const std::string& text);

}  // namespace pm::reportnav::web
