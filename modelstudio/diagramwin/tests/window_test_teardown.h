#pragma once
// The end of a test that opened diagram windows in the started program:
// the windows go with the main frame (every save question answered No)
// before the models they show are freed.
#include <QApplication>

#include <optional>

#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"

namespace pm::test {

inline void CloseDiagramWindowsAndModels(
    CMainFrame* frame,
    std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>>& boxes) {
  if (frame != nullptr && ::IsWindow(frame->m_hWnd)) {
    for (int i = 0; i < 8; ++i) (*boxes)->Answer(IDNO);
    frame->SendMessage(WM_CLOSE, 0, 0);
    QApplication::processEvents();
  }
  g_cww = gp_cww = nullptr;
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  pm::shell::SetNewModelHost(nullptr);
  pm::drawing::ResetDrawingCalls();
}

}  // namespace pm::test
