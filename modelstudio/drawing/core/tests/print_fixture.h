#pragma once
// A chain of diagrams for the print dialog's tests: diagram 0 is the context
// diagram, each next one the decomposition of the one box of the diagram
// before it; pages 1000 x 600, with settings of their own.
#include <vector>

#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace pm::test {

class PrintModelTest : public DrawingTest {
 protected:
  explicit PrintModelTest(int diagrams) {
    _rcInst = GetRC_Handle();
    pm::drawing::SetDrawingSettings(&settings_);
    const size_t n = static_cast<size_t>(diagrams);
    d_.dgrs.resize(n);
    pages_.resize(n, d_.page);
    wws_.resize(n, d_.ww);
    boxes_.resize(n);
    static const char* kNames[] = {"Make", "Cut", "Drill", "Weld"};
    for (size_t i = 0; i + 1 < n; ++i) {
      sActiv a{};
      a.inuse = 1;
      a.boxtype = 1;
      a.name = const_cast<char*>(kNames[i % 4]);
      d_.acts.push_back(a);
    }
    d_.Bind();
    for (size_t i = 0; i < n; ++i) {
      sDiagr& e = d_.dgrs[i];
      e.inuse = kDiagInUse;
      e.kind = i == 0 ? kDiagContext : kDiagDecomposition;
      e.actid = i == 0 ? -1 : static_cast<int>(i) - 1;
      e.title = const_cast<char*>(i == 0 ? "Top" : "");
      e.page = &pages_[i];
      wws_[i].page = &pages_[i];
      wws_[i].dgrid = static_cast<int>(i);
      e.ww = &wws_[i];
      pages_[i].aawdt = 1000;
      pages_[i].aahgt = 600;
      if (i + 1 < n) {
        boxes_[i].inuse = 1;
        boxes_[i].actid = static_cast<int>(i);
        pages_[i].dabs = &boxes_[i];
        pages_[i].dabslots = pages_[i].ndabs = 1;
      }
    }
    g_prjobmode = 0;
  }
  HandDiagram d_;
  std::vector<sPage> pages_;
  std::vector<_sCww> wws_;
  std::vector<sDab> boxes_;
  pm::drawing::StoredDrawingSettings settings_;
};

}  // namespace pm::test
