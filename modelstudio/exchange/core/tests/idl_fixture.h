#pragma once
// Small IDEF0 models for the IDL writer and scanner tests, built through
// the library's own functions: a fresh library with the main program's
// strings, one font (height -13, "Arial", stored size 100, with the
// library's own turned copy of it for vertical border texts), the active area
// 1000 x 800, and helpers for boxes, named arrows and segments. Text is
// measured on the library's default frame context (fixed metrics: 8 units
// a character, 16 high), so written files are stable.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/idl_scanner.h"
#include "modelstudio/exchange/core/idl_writer.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/uiresources.h"

namespace pm::test {

inline constexpr const char* kArial = "-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial";

class IdlTest : public ::testing::Test {
 protected:
  IdlTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::exchange::ResetIdlWriter();
    pm::exchange::ResetIdlReader();
    _rcInst = GetRC_Handle();
    for (char** text : {&g_fa10, &g_fa18, &g_fc8, &g_fa10r}) *text = pm::procdata::DupText(kArial);
    g_skwdt = 1200;
    g_skhgt = 900;
    g_aawdt = 1000;
    g_aahgt = 800;
  }
  ~IdlTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    pm::exchange::ResetIdlReader();
    pm::exchange::ResetIdlWriter();
    pm::procdata::ResetProcData();
  }

  // A new current model "Plant" with a context diagram (index 0) whose top
  // activity is `top` with its box 0 at (250, 320)-(750, 480).
  sModel* NewModel(const char* top = "Make Parts", BYTE meth = kMethIdef0) {
    new_base_model(1, meth, 0);
    g_parentid = -1;
    g_parentdiagid = -1;
    m_ = gp_cm;
    new_api_diag(m_, kDiagContext, 0, meth);
    Area(0);
    for (char** text : {&m_->name, &m_->project, &m_->author}) {
      farzfree(*text);
      *text = pm::procdata::DupText(text == &m_->author ? "Kim" : "Plant");
    }
    m_->created = uDate{2004, 3, 7};
    top_ = Activity(top);
    m_->dgrs[0].actid = top_;
    Box(0, top_, 250, 320, 750, 480);
    return m_;
  }
  void Area(int d) {
    m_->dgrs[d].page->aawdt = 1000;
    m_->dgrs[d].page->aahgt = 800;
    m_->dgrs[d].created = uDate{};
    m_->dgrs[d].revised = uDate{};
    m_->dgrs[d].userrevised = uDate{};
  }
  // The decomposition of activity act below diagram parent.
  int Decomposition(int act, int parent, int feo = 0, BYTE meth = kMethIdef0) {
    g_parentid = act;
    g_parentdiagid = parent;
    const int d = new_api_diag(m_, kDiagDecomposition, feo, meth);
    m_->dgrs[d].actid = act;
    m_->dgrs[d].parent = parent;
    Area(d);
    return d;
  }
  int Activity(const char* name) {
    const int a = new_activ(m_);
    if (name) m_->acts[a].name = pm::procdata::DupText(name);
    return a;
  }
  int Box(int d, int act, int l, int t, int r, int b) {
    sPage* p = m_->dgrs[d].page;
    int slot = -1;
    for (int i = 0; i < p->dabslots && slot < 0; ++i)
      if (!p->dabs[i].inuse) slot = i;
    if (slot < 0) {
      p->dabs =
          static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 4, sizeof(sDab)));
      slot = p->dabslots;
      p->dabslots += 4;
    }
    sDab& x = p->dabs[slot];
    x = sDab{};
    x.inuse = 1;
    x.actid = act;
    x.boxnum = slot;
    x.rect[0] = l;
    x.rect[1] = t;
    x.rect[2] = r;
    x.rect[3] = b;
    ++p->ndabs;
    return slot;
  }
  // A named arrow with its net and one link on diagram d; the label
  // rectangle at (x, y), 80 wide and 16 high.
  int Arrow(int d, const char* name, int x = 0, int y = 0, int* net_out = nullptr) {
    const int icom = new_icom(m_);
    if (name) m_->icoms[icom].name = pm::procdata::DupText(name);
    const int net = new_net(&m_->dgrs[d]);
    sNet& n = m_->dgrs[d].page->nets[net];
    n.icom = icom;
    n.fnt = 0;
    n.lab_rect[0] = x;
    n.lab_rect[1] = y;
    n.lab_rect[2] = x + 80;
    n.lab_rect[3] = y + 16;
    if (net_out) *net_out = net;
    return new_link(&m_->dgrs[d], net);
  }
  // A second link of the arrow of `net`.
  int Link(int d, int net) { return new_link(&m_->dgrs[d], net); }
  int H(int d, int y, int x1, int x2, int link, int src, int snk, int src_act, int snk_act,
        BYTE labd = 0) {
    sHseg s{};
    s.y = y;
    s.x1 = x1;
    s.x2 = x2;
    s.lnk = link;
    s.src_conn = src;
    s.snk_conn = snk;
    s.src_actid = src_act;
    s.snk_actid = snk_act;
    s.labd = labd;
    s.live = 1;
    return add_hseg(&m_->dgrs[d], &s);
  }
  int V(int d, int x, int y1, int y2, int link, int src, int snk, int src_act, int snk_act,
        BYTE labd = 0) {
    sVseg s{};
    s.x = x;
    s.y1 = y1;
    s.y2 = y2;
    s.lnk = link;
    s.src_conn = src;
    s.snk_conn = snk;
    s.src_actid = src_act;
    s.snk_actid = snk_act;
    s.labd = labd;
    s.live = 1;
    return add_vseg(&m_->dgrs[d], &s);
  }

  // "Orders" from the left border into box 0 and "Parts" out of it to the
  // right border, at y 400, labelled at (120, 360) and (780, 360).
  void OrdersAndParts() {
    const int orders = Arrow(0, "Orders", 120, 360);
    H(0, 400, 0, 250, orders, kConnOpen, kConnInLeft, -1, top_, kLabdSrcBorder | kLabdLabel);
    const int parts = Arrow(0, "Parts", 780, 360);
    H(0, 400, 750, 1000, parts, kConnOutRight, kConnOpen, top_, -1, kLabdSnkBorder | kLabdLabel);
  }

  // Saves the current model as name in the test folder; answers the file's
  // bytes ("" when none was written) and the result in *result.
  std::string Save(const std::string& name = "plant.idl", int* result = nullptr) {
    const std::string path = (TempDir() / name).string();
    const int r = save_idl_file(m_, path.c_str());
    if (result) *result = r;
    return ReadFile(path);
  }
  std::string Path(const std::string& name) const { return (TempDir() / name).string(); }

  // The texts of the message boxes shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& c : boxes_->Calls()) out.push_back(c.text);
    return out;
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
  sModel* m_ = nullptr;
  int top_ = -1;
};

// True when every line of the text ends in CR LF and no LF stands alone.
inline bool AllLinesEndInCrLf(const std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
    if (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n')) return false;
  }
  return !s.empty() && s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0;
}

}  // namespace pm::test
