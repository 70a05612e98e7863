#include "modelstudio/shell/main_frame.h"

#include "modelstudio/shell/ardel2app.h"

namespace pm::shell {
namespace {
void NoNewModel(CMainFrame*) {}
NewModelCommand g_newModel = NoNewModel;
}  // namespace
NewModelCommand SetNewModelCommand(NewModelCommand command) {
  NewModelCommand old = g_newModel;
  g_newModel = command ? command : NoNewModel;
  return old;
}
}  // namespace pm::shell

int CMainFrame::OnCreate() {
  if (CMDIFrameWnd::OnCreate() != 0) return -1;
  if (statusBar_.Create(this)) SetStatusBar(&statusBar_);
  return 0;
}

void CMainFrame::SetStatusText(const std::string& text) {
  statusText_ = text;
  SetMessageText(text.c_str());
}

void CMainFrame::SetUserText(const std::string& text) {
  userText_ = text;
  statusBar_.SetPaneText(1, text.c_str(), TRUE);
}

void CMainFrame::OnFileNew() { pm::shell::g_newModel(this); }

const pm::platform::ui::MessageMap* CMainFrame::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{
      CMDIFrameWnd::GetMessageMap(),
      {
          pm::platform::ui::OnCommandEntry(25200, &CMainFrame::OnFileNew),
      }};
  return &map;
}

void CMainFrame::OnClose() {
  if (CArdel2App* app = ArdelApp()) app->SaveSettings();
  CMDIFrameWnd::OnClose();
}
