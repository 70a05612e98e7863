#pragma once
// The main frame of the program as far as the start-up needs it: the MDI
// frame loaded from resource 25101 with the flags the start-up sets. Its
// command set, toolbars and explorer come with the main frame's own work.
#include <string>

#include "platform/qt/qt_frame.h"

class CMainFrame : public CMDIFrameWnd {
 public:
  // Status pane 0 and the user pane 1.
  void SetStatusText(const std::string& text);
  void SetUserText(const std::string& text);
  const std::string& StatusText() const { return statusText_; }
  const std::string& UserText() const { return userText_; }

  BOOL m_bRepositoryAvailable = TRUE;
  BOOL m_bSynchronizerPresent = FALSE;
  BOOL m_bConnected = FALSE;

  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  // The settings are saved whenever the main frame closes.
  void OnClose() override;

 protected:
  int OnCreate() override;

 private:
  void OnFileNew();
  std::string statusText_;
  std::string userText_;
  CStatusBar statusBar_;
};

namespace pm::shell {
// The File New command of the main frame (the start-up dialog and new model).
using NewModelCommand = void (*)(CMainFrame* frame);
NewModelCommand SetNewModelCommand(NewModelCommand command);
}  // namespace pm::shell
