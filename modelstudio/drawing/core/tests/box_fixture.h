#pragma once
// A hand-made diagram printed 1:1 onto a capture device with fixed metrics
// (characters 8 wide and 16 high, ascent 13, internal leading 3), so that
// texts and lines arrive at the model coordinates the drawing gives them.
#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace pm::test {

inline constexpr int kCharW = 8, kLineH = 16, kAscent = 13, kLeading = 3;

// Square pixels, so that the isotropic mapping of printing is 1:1.
class SquareCaptureDevice : public CaptureDevice {
 public:
  using CaptureDevice::CaptureDevice;
  int Caps(int index) const override {
    return index == LOGPIXELSY                      ? 96
           : index == HORZSIZE || index == VERTSIZE ? 529
                                                    : CaptureDevice::Caps(index);
  }
};

class BoxFixture : public DrawingTest {
 protected:
  BoxFixture() {
    DeleteDC(cap_.dc);
    cap_.dc = CreateDeviceDC(std::make_unique<SquareCaptureDevice>(&cap_.ops));
    _rcInst = GetRC_Handle();
    pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
    hooks.drawtxt = pm::drawing::drawtxt;
    hooks.drawlinetxt = pm::drawing::drawlinetxt;
    pm::procdata::SetLibraryHooks(hooks);
    shadow_ = CreateSolidBrush(RGB(128, 128, 128));
    gh_shadowbrush = shadow_;
    d_.model.npal = 0;
    d_.ww.visleft = 0;
    d_.ww.visright = 1000;
    d_.ww.vistop = 0;
    d_.ww.visbottom = 600;
    g_cww = &d_.ww;
    gp_cm = &d_.model;
    g_colrflg = 0;
    g_drtxtcolor = RGB(0, 0, 0);
    g_drbkcolor = RGB(255, 255, 255);
    pm::drawing::ResetBoxDrawingState();
  }
  ~BoxFixture() override {
    pm::drawing::ResetBoxDrawingState();
    gh_shadowbrush = nullptr;
    DeleteObject(shadow_);
    for (char* s : owned_) delete[] s;
  }
  // A printing target on the capture device, model units = device units.
  PrintAt& Target() {
    at_ = std::make_unique<PrintAt>(cap_.dc);
    at_->SetPrintArea(&d_.model, 100, 0, 0, 1000, 600, 100);
    return *at_;
  }
  char* Text(const std::string& s) {
    char* t = new char[s.size() + 1];
    std::memcpy(t, s.c_str(), s.size() + 1);
    owned_.push_back(t);
    return t;
  }
  // An activity of reference kind k and object kind o; answers its index.
  int Act(BYTE k, BYTE o, const char* name = nullptr, int num = -1) {
    sActiv a{};
    a.inuse = 1;
    a.kind = k;
    a.boxtype = o;
    a.orig = -1;
    a.xref = -1;
    a.num = num;
    a.aval1 = 1.0;
    a.name = name ? Text(name) : nullptr;
    d_.acts.push_back(a);
    d_.Bind();
    return static_cast<int>(d_.acts.size()) - 1;
  }
  int BoxOf(int act, int l, int t, int r, int b, BYTE state = 1) {
    d_.Box(l, t, r, b, state).actid = act;
    return static_cast<int>(d_.dabs.size()) - 1;
  }
  // Texts that reached the device.
  std::vector<Op> Texts() const { return cap_.Of("text"); }
  const Op* TextOf(const std::string& s) const {
    for (const Op& op : cap_.ops)
      if (op.kind == "text" && op.text == s) return &op;
    return nullptr;
  }
  bool HasLine(int x1, int y1, int x2, int y2) const {
    for (const Op& op : cap_.ops) {
      if (op.kind != "line") continue;
      for (size_t i = 0; i + 1 < op.points.size(); ++i) {
        const POINT a = op.points[i], b = op.points[i + 1];
        if (a.x == x1 && a.y == y1 && b.x == x2 && b.y == y2) return true;
      }
    }
    return false;
  }
  HandDiagram d_;
  CaptureDC cap_;
  std::unique_ptr<PrintAt> at_;
  std::vector<char*> owned_;
  HBRUSH shadow_ = nullptr;
};

}  // namespace pm::test
