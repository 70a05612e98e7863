#include "modelstudio/diagramkinds/diagram_deletion.h"

#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/shell/dock_explorer.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"

namespace pm::diagramkinds {

namespace {
// The MDI child that holds a diagram's window: the diagram names its view,
// the MDI client knows the child frames.
HWND ChildFrameOf(HWND window) {
  CWnd* wnd = CWnd::FromHandle(window);
  if (dynamic_cast<CMDIChildWnd*>(wnd) != nullptr) return window;
  auto* view = dynamic_cast<CView*>(wnd);
  CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
  return frame != nullptr ? frame->m_hWnd : window;
}
}  // namespace

void del_diag_update(sModel* model, LONG diagram) {
  const HWND shown = model && model->dgrs && diagram >= 0 && diagram < model->dgrslots
                         ? model->dgrs[diagram].hwnd
                         : nullptr;
  const HWND window = shown ? ChildFrameOf(shown) : nullptr;
  if (window) {
    const auto active = [] {
      return reinterpret_cast<HWND>(::SendMessage(_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    };
    if (active() == window) ::SendMessage(_hWndMDIClient, WM_MDINEXT, 0, 0);
    // Still active when it is the only child: it goes all the same, since
    // the library frees its page right after.
    pm::drawing::light_border(shown, -1, nullptr);
    ::SendMessage(_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  }
  pm::shell::DelDiagUpdate(model, diagram);
}

}  // namespace pm::diagramkinds
