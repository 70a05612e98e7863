#include "modelstudio/diagramkinds/diagram_deletion.h"

#include "modelstudio/shell/dock_explorer.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/hooks.h"

namespace pm::diagramkinds {

void del_diag_update(sModel* model, LONG diagram) {
  const HWND window = model && model->dgrs && diagram >= 0 && diagram < model->dgrslots
                          ? model->dgrs[diagram].hwnd
                          : nullptr;
  if (window) {
    const auto active = [] {
      return reinterpret_cast<HWND>(::SendMessage(_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    };
    if (active() == window) ::SendMessage(_hWndMDIClient, WM_MDINEXT, 0, 0);
    // Still active when it is the only child: it goes all the same, since
    // the library frees its page right after.
    if (light_border) light_border(window, -1, nullptr);
    ::SendMessage(_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  }
  pm::shell::DelDiagUpdate(model, diagram);
}

}  // namespace pm::diagramkinds
