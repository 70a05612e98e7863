#pragma once
// A page for the editor's tests: the router's page with segments laid
// directly (their orders, end activities and flags as given), a window
// handle that stands for an open window, the editor's calls at their
// defaults and a scripted message box.
#include <cstdint>

#include "modelstudio/arrows/core/tests/router_fixture.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "platform/core/services.h"
#include "procdata/geometry/segstore.h"

namespace pm::test {

// The editor's default host with the main frame's drawing tool set by the
// test (the pointer, 25900, until set).
struct ToolEditorHost : pm::diagramwin::DefaultEditorHost {
  UINT tool = 25900;
  pm::uiresources::CommandId currentTool() override {
    return pm::uiresources::CommandIdOfNumber(tool);
  }
};

class EditorPageTest : public RouterPageTest {
 protected:
  EditorPageTest() { ResetCalls(); }
  ~EditorPageTest() override {
    farzfree(g_lkstk);
    g_lkstk = nullptr;
    g_lkstkcnt = g_lkstkmax = 0;
    ResetCalls();
  }
  static void ResetCalls() {
    pm::diagramwin::ResetEditor();
    pm::arrows::ResetArrowsState();
    pm::shell::ResetActivityMove();
    pm::shell::ResetBoxRecordHosts();
    pm::shell::SetDictionaryMergeHost(nullptr);
  }

  // Frees every model for the next case of a table.
  void Renew() {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = nullptr;
    next_box_ = 0;
  }
  // A horizontal (vertical) segment of `link` (-1: a new link); answers the
  // link. The tables are sorted by Sort().
  int AddH(int link, int y, int x1, int x2, int o1 = 0, int o2 = 0, int a1 = -1, int a2 = -1,
           BYTE labd = 0) {
    const int l = mk_hseg(y, x1, x2, 0, 0, link, -1);
    sHseg& s = page()->hsegs[g_newidx];
    s.src_conn = o1, s.snk_conn = o2, s.src_actid = a1, s.snk_actid = a2, s.labd = labd;
    return l;
  }
  int AddV(int link, int x, int y1, int y2, int o1 = 0, int o2 = 0, int a1 = -1, int a2 = -1,
           BYTE labd = 0) {
    const int l = mk_vseg(x, y1, y2, 0, 0, link, -1);
    sVseg& s = page()->vsegs[g_newidx];
    s.src_conn = o1, s.snk_conn = o2, s.src_actid = a1, s.snk_actid = a2, s.labd = labd;
    return l;
  }
  void Sort() {
    sort_hsegs(&m_->dgrs[0]);
    sort_vsegs(&m_->dgrs[0]);
  }
  // The current diagram shown in a window.
  HWND OpenWindow() {
    HWND w = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4711));
    m_->dgrs[0].hwnd = w;
    return w;
  }
  const sHseg* HOf(int link) const {
    for (int i = 0; i < page()->nhsegs; ++i)
      if (page()->hsegs[i].lnk == link) return &page()->hsegs[i];
    return nullptr;
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

}  // namespace pm::test
