/*
 * Answers direction questions about segments of g_cww's page, and passes status texts and node
 * iterators through a replaceable host and factory. Both are shared by the whole program and never
 * null, because the setters turn null into the default.
 */
#include "modelstudio/drawing/core/layer_calls.h"

#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"

namespace pm::drawing {
namespace {

// Gives no texts or colours, only diagram lookups; null colour pointers are allowed.
class IndexIterator : public NodeIterator {
 public:
  explicit IndexIterator(sModel* m) : index_(m) {}
  char* NodeText(long) override { return nullptr; }
  void NodeColours(long, BYTE* fill, BYTE* line, BYTE* text) override {
    if (fill) *fill = 255;
    if (line) *line = 255;
    if (text) *text = 255;
  }
  long DetailDiagram(long a) override { return index_.GetDgridFromActid(a); }
  long StandingDiagram(long a) override {
    // The index answers 0 for an activity on no diagram: the box must show it.
    return index_.GetParentDgridFromActid(a);
  }

 private:
  CActidToDgridIdx index_;
};

// Returns null without a workspace or model, so users of MakeNodeIterator must test the result.
// Trees and organization charts get the same iterator.
std::unique_ptr<NodeIterator> DefaultFactory(_sCww* ww, bool) {
  if (!ww || !ww->model) return nullptr;
  return std::make_unique<IndexIterator>(ww->model);
}

OwnBoxStatus g_ownStatus;
BoxStatusHost* g_status = &g_ownStatus;
NodeIteratorFactory g_factory = DefaultFactory;

}  // namespace

// A segment of zero length counts as reversed: x1 = x2 = 50 gives 1.
int hseg_dir_bit(int i) {
  const sPage* p = g_cww ? g_cww->page : nullptr;
  if (!p || !p->hsegs || i < 0 || i >= p->nhsegs) return 0;
  return p->hsegs[i].x1 >= p->hsegs[i].x2 ? 1 : 0;
}
// Answers 2, not 1, so the two directions fit into one value as separate bits.
int vseg_dir_bit(int i) {
  const sPage* p = g_cww ? g_cww->page : nullptr;
  if (!p || !p->vsegs || i < 0 || i >= p->nvsegs) return 0;
  return p->vsegs[i].y1 >= p->vsegs[i].y2 ? 2 : 0;
}

// Only null falls through to the model; an empty diagram status still wins.
char* OwnBoxStatus::boxStatus(sModel* model, const sDiagr* d) {
  if (!model) return nullptr;
  if (d && d->status) return d->status;
  return model->status;
}

void SetBoxStatusHost(BoxStatusHost* host) { g_status = host ? host : &g_ownStatus; }
BoxStatusHost& CurrentBoxStatusHost() { return *g_status; }
char* get_box_status(sModel* model, const sDiagr* diagram) {
  return g_status->boxStatus(model, diagram);
}

void SetNodeIteratorFactory(NodeIteratorFactory f) { g_factory = f ? f : DefaultFactory; }
std::unique_ptr<NodeIterator> MakeNodeIterator(_sCww* ww, bool org_chart) {
  return g_factory(ww, org_chart);
}

void ResetLayerCalls() {
  g_status = &g_ownStatus;
  g_factory = DefaultFactory;
}

}  // namespace pm::drawing
