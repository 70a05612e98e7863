#pragma once
// A diagram window for the tests: it answers a model (or none) and records
// every invalidation and update in the order they come.
#include <string>
#include <vector>

#include "modelstudio/propframework/core/diagram_window.h"

namespace pm::test {

class RecordingWindow : public pm::propframework::DiagramWindow {
 public:
  struct Event {
    bool update = false;  // false: an invalidation of rect
    RECT rect{};
    BOOL erase = FALSE;
  };

  explicit RecordingWindow(sModel* model = nullptr) : model_(model) {}

  sModel* GetModel() override { return model_; }
  sDiagr* GetDiagram() override { return nullptr; }
  sPage* GetPage() override { return nullptr; }
  int GetDiagramKind() override { return 0; }
  sDab* GetDab(int) override { return nullptr; }
  sTxt* GetText(int) override { return nullptr; }
  void GetDabRect(RECT& rect, int index) override {
    rect = RECT{index, index, index + 10, index + 5};
  }
  void SetModified() override { ++modified; }
  void InvalidateRect(const RECT& rect, BOOL erase) override {
    events.push_back(Event{false, rect, erase});
  }
  BOOL UpdateWindow() override {
    events.push_back(Event{true, RECT{}, FALSE});
    return updateResult;
  }

  // The lefts of the invalidated rectangles, "U" for an update.
  std::string Trace() const {
    std::string out;
    for (const Event& e : events) {
      if (!out.empty()) out += ' ';
      out += e.update ? std::string("U") : std::to_string(e.rect.left);
    }
    return out;
  }

  std::vector<Event> events;
  int modified = 0;
  BOOL updateResult = TRUE;

 private:
  sModel* model_;
};

}  // namespace pm::test
