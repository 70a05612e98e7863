/*
 * Turns a diagram's change or rename event into a new caption for its window, once the event's id
 * is known to lie within the model's table.
 */
#include "modelstudio/shell/core/title_bars.h"

#include <string>

#include "platform/core/messages.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model.h"

namespace pm::shell {

using pm::procdata::ModelChange;
using pm::procdata::ModelObjectKind;

void TitleBars::OnModelEvent(const pm::procdata::ModelEvent& e) {
  if (e.kind != ModelObjectKind::kDiagram) return;
  if (e.change != ModelChange::kChanged && e.change != ModelChange::kRenamed) return;
  sModel* m = e.model;
  if (!m || !m->dgrs || e.id < 0 || e.id >= m->dgrslots) return;
  HWND window = m->dgrs[e.id].hwnd;
  if (!window) return;
  const std::string title = pm::procdata::DiagramWindowTitle(m, e.id);
  if (title.empty()) return;
  // SendMessage returns after the window has handled the text, so the local string lives long
  // enough.
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

}  // namespace pm::shell
