// A model file is outside input, and so is everything its diagrams hold:
// every diagram of a model that the reader accepts is drawn whole through
// draw_diagram onto a recording context (in colour and without), its
// segments sorted and indexed as an opened window has them, and no
// index of a box, font, colour, activity, arrow or text may take the
// drawing outside its tables.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/procdata_fuzz.h"
#include "modelstudio/drawing/core/diagram_painting.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/core/winfile.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/segstore.h"

namespace {

sModel* Load(const std::filesystem::path& p) {
  std::string path = p.string();
  HANDLE file = INVALID_HANDLE_VALUE;
  short revision = 0;
  int allocated = 0;
  sModel* m = open_model(path.data(), &file, &revision, &allocated, kOpenByProgram);
  if (!m) return nullptr;
  const int ok = revision >= kFirstRevisionReadHere ? post_load_model1(file, m, revision) : 0;
  CloseHandle(file);
  end_decurse();
  if (!ok) {
    free_model(m);
    return nullptr;
  }
  return m;
}

int ToInt(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void DrawAll(sModel* m) {
  using namespace pm::platform::gdi;
  HDC reference = CreateMeasuringDC();
  HDC recording = CreateRecordingDC(reference);
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || !d.page) continue;
    _sCww ww{};
    ww.page = d.page;
    ww.model = m;
    ww.dgrs = m->dgrs;
    ww.dgrid = i;
    ww.zoom = ww.sclnum = ww.sclden = 1;
    // The visible area is the page, as far as a window coordinate reaches
    // (the page's offsets and sizes are the file's).
    ww.visleft = ToInt(-static_cast<long long>(d.page->skoffx));
    ww.vistop = ToInt(-static_cast<long long>(d.page->skoffy));
    ww.visright = ToInt(static_cast<long long>(ww.visleft) + d.page->skwdt);
    ww.visbottom = ToInt(static_cast<long long>(ww.vistop) + d.page->skhgt);
    // The band of rows and columns a paint walks: the whole page.
    ww.firstrow = ww.firstcol = 0;
    ww.lastrow = d.page->ycells - 1;
    ww.lastcol = d.page->xcells - 1;
    _sCww* const kept = d.ww;
    d.ww = &ww;
    g_cww = &ww;
    // As the diagram window does when it opens a page: the row and column
    // indexes of the segments, which the band drawing walks.
    if (d.kind != kDiagNodeTree) {
      sort_hsegs(&d);
      sort_vsegs(&d);
    }
    for (int colour : {0, 1}) {
      g_colrflg = colour;
      PrintAt at(recording);
      at.SetPrintArea(m, 100, ww.visleft, ww.vistop, d.page->skwdt, d.page->skhgt,
                      d.page->zoom > 0 ? d.page->zoom : 100);
      draw_diagram(&at, 0);
      ClearRecording(recording);
    }
    d.ww = kept;
    g_cww = nullptr;
  }
  g_colrflg = 0;
  DeleteDC(recording);
  DeleteDC(reference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  static const bool installed = (pm::drawing::InstallDrawingHooks(), true);
  (void)installed;
  const auto input = pm::fuzz::InputFile("input.xv1", data, size);
  sModel* m = Load(input);
  if (!m) return 0;
  gp_cm = m;
  DrawAll(m);
  free_model(m);
  gp_cm = nullptr;
  return 0;
}
