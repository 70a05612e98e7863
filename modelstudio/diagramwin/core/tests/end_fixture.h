#pragma once
// A fresh page for the end rules and picks: no source or sink, no border
// stub, no relink, and the arrow tool (or the pointer) as the frame's tool.
#include "modelstudio/diagramwin/core/tests/editor_fixture.h"

namespace pm::test {

// No segment of the page keeps the walks' visit mark.
inline bool NoVisitMarks(const sPage* p) {
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].labd & 0x80) return false;
  for (int i = 0; i < p->nvsegs; ++i)
    if (p->vsegs[i].labd & 0x80) return false;
  return true;
}

class EndPageTest : public EditorPageTest {
 protected:
  void Page(BYTE meth, bool arrow_tool = true) {
    Renew();
    NewPage(meth);
    g_sourcetype = g_sinktype = -1;
    g_sourceidx = g_sinkidx = -1;
    g_sourcestate = g_sinkstate = -1;
    g_sourceact = g_sinkact = -1;
    g_borderlink = -1;
    g_bordersegidx = -1;
    g_relink = -1;
    g_onreconn = 0;
    g_nodab = 0;
    g_substate = 0;
    static ToolEditorHost host;
    host.tool = arrow_tool ? 25902 : 25900;
    pm::diagramwin::SetEditorHost(&host);
  }
};

}  // namespace pm::test
