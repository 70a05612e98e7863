#pragma once
// Methodology objects for every diagram kind that record each activation the
// diagram window hands them, registered in the program's own methodology
// registry for the life of the object.
#include <functional>
#include <vector>

#include "modelstudio/propframework/core/methodology_registry.h"
#include "procdata/core/model.h"
#include "procdata/core/object_kinds.h"

namespace pm::test {

struct RecordedHit {
  int diagramKind, objectKind, page, index;
  POINT point;
  pm::propframework::DiagramWindow* window;
};

class RecordingMethodologies {
 public:
  // `answer` gives the methodology's answer to each hit (1 when empty).
  explicit RecordingMethodologies(std::function<int(const RecordedHit&)> answer = {})
      : answer_(std::move(answer)) {
    DestroyMethodologyRegistry();
    for (auto& ui : uis_) RegisterMethodologyUI(&ui, ui.GetDiagramKind());
  }
  ~RecordingMethodologies() { DestroyMethodologyRegistry(); }
  RecordingMethodologies(const RecordingMethodologies&) = delete;
  RecordingMethodologies& operator=(const RecordingMethodologies&) = delete;

  std::vector<RecordedHit> hits;

 private:
  class Recorder : public XVBaseMethodologyUI {
   public:
    Recorder(RecordingMethodologies& owner, int kind) : XVBaseMethodologyUI(kind), owner_(owner) {}
    int Dispatch(int objectKind, int startPage, int objectIndex, int x, int y,
                 pm::propframework::DiagramWindow* window) override {
      owner_.hits.push_back(
          {GetDiagramKind(), objectKind, startPage, objectIndex, POINT{x, y}, window});
      return owner_.answer_ ? owner_.answer_(owner_.hits.back()) : 1;
    }

   private:
    RecordingMethodologies& owner_;
  };

  std::function<int(const RecordedHit&)> answer_;
  Recorder uis_[5] = {{*this, kMethIdef0},
                      {*this, kMethDfd},
                      {*this, kMethIdef3},
                      {*this, kMethSwimLane},
                      {*this, kMethOrgChart}};
};

}  // namespace pm::test
