#pragma once
// A row of picture buttons inside a dialog, as a toolbar control: each
// button shows one picture of a strip and its tooltip, and a click sends
// WM_COMMAND (the button's id, BN_CLICKED) to the dialog. The dialog owns
// the bar; the bar's widget is a child of the dialog's widget.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

class CWnd;
class QToolBar;
class QAction;

class PLATFORM_UI_API CDialogToolBar {
 public:
  struct Button {
    UINT id = 0;
    std::string tooltip;
  };
  CDialogToolBar();
  ~CDialogToolBar();
  CDialogToolBar(const CDialogToolBar&) = delete;
  CDialogToolBar& operator=(const CDialogToolBar&) = delete;

  // Places the bar on the dialog at `pixels` (client coordinates) with one
  // button per entry, picture k cut from the strip in pieces `imageWidth`
  // wide. FALSE without a dialog widget or with an empty strip.
  BOOL Create(CWnd* dialog, const RECT& pixels, const QImage& strip, int imageWidth,
              const std::vector<Button>& buttons);
  BOOL EnableButton(UINT id, BOOL enable = TRUE);
  BOOL IsButtonEnabled(UINT id) const;
  std::string GetToolTip(UINT id) const;
  int GetButtonCount() const;
  // Presses the button as the user does: nothing for a disabled one.
  void Click(UINT id);
  QToolBar* Bar() const { return bar_; }

 private:
  QAction* ActionOf(UINT id) const;
  CWnd* dialog_ = nullptr;
  QToolBar* bar_ = nullptr;
  std::vector<std::pair<UINT, QAction*>> actions_;
};
