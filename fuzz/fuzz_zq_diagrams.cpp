// Values a script sets on the page objects of the object interface
// (diagrams, boxes, arrow labels and lanes, text blocks, arrow segments and
// their paths, rulers, node trees with their rows and boxes) are outside
// input. Whatever they are, they are checked, committed, deleted and read
// back without reading or writing past a table, and the pages stay
// consistent: the segment tables sorted with their indexes, every segment
// of a link in use, the box and text block counts within their tables.
//
// Input: chunks of 2 + 16 bytes as in the dictionaries' target. The last
// byte of the input marks objects to delete after the first commit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/procdata_fuzz.h"
#include "fuzz/zq_fuzz_values.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/segstore.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_ruler.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_udp.h"

namespace {

using namespace pm::fuzz::zq;

void Check(const sModel* m) {
  pm::procdata::SegmentCheck check;
  check.snapped = false;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || !d.page) continue;
    if (!pm::procdata::CheckSegmentTables(d.page, check).empty()) std::abort();
    if (d.page->ndabs < 0 || d.page->ndabs > d.page->dabslots) std::abort();
    if (d.page->notesused < 0 || d.page->notesused > d.page->noteslots) std::abort();
    if (const sNtree* t = d.page->ntree)
      if (t->nrows > t->rowslots || t->nboxes > t->boxslots) std::abort();
  }
}

void Run(sModel* m, const uint8_t* data, size_t size) {
  ZQModel zq(m);
  std::vector<ZQBase*> objects;
  std::vector<ZQDiagram*> diagrams;
  g_bGeneratingZQModel = 1;
  auto* pal = new ZQPalette(&zq, 0);
  for (LONG i = 0; m->pal && i < 4; ++i) {
    auto* color = new ZQColor(pal, i);
    zq.GetIndexTable(kZQColors).push_back(color);
    objects.push_back(color);
  }
  for (BYTE meth = 0; meth < 4; ++meth) {
    g_parentid = -1;
    g_parentdiagid = -1;
    const int at = new_api_diag(m, kDiagDecomposition, 0, meth);
    if (at < 0) continue;
    auto* d = new ZQDiagram(&zq, at);
    pm::procdata::zq::EnterIndex(&zq, kZQDiagrams, at, d);
    diagrams.push_back(d);
    objects.push_back(d);
  }
  g_bGeneratingZQModel = 0;
  if (diagrams.empty()) return;
  auto* definition = new ZQUDPDefinition(&zq);
  objects.push_back(definition);
  auto* activity = new ZQActivity(&zq);
  objects.push_back(activity);
  objects.push_back(new ZQDataStore(&zq));
  objects.push_back(new ZQReferent(&zq));
  objects.push_back(new ZQDiagram(&zq));
  auto* tree = new ZQNodeTree(&zq);
  objects.push_back(tree);
  for (ZQDiagram* d : diagrams) {
    objects.push_back(new ZQBox(d));
    auto* label = new ZQArrowLabel(d);
    objects.push_back(label);
    objects.push_back(new ZQArrowSegment(label));
    objects.push_back(new ZQArrowSegment(label));
    objects.push_back(new ZQTextBlock(d));
    objects.push_back(new ZQNode(d));
    objects.push_back(new ZQTunnel(d));
  }
  objects.push_back(new ZQRuler(diagrams.back()));
  objects.push_back(new ZQOrgChartRow(tree));
  objects.push_back(new ZQOrgChartBox(tree));

  ApplyChunks(objects, data, size);
  for (ZQBase* o : objects) o->IsValid();
  Commit(zq, m);
  Check(m);
  Commit(zq, m);
  Check(m);
  zq.RemovePropertiesRecurse();
  DeleteMarked(objects, data, size);
  zq.CheckDeletes(m);
  ZQRunDeferredDeletes(m);
  Check(m);
  ReadAll(zq);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pm::fuzz::zq::RunOnBaseModel(&Run, data, size);
}
