// The bitmap dictionary over large models: the dialog opened on n bitmaps
// (one row each, sorted once after the fill) and the in-use test of a
// bitmap no box shows over a model of n boxes (every box looked at).
#include <benchmark/benchmark.h>

#include <QDialog>
#include <string>
#include <vector>

#include "modelstudio/proppages/bench/offscreen_bench.h"
#include "modelstudio/proppages/bitmap_editor_dlg.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/uiresources.h"

namespace {

using pm::bench::NameOf;

void Setup() {
  pm::bench::StartOffscreenProgram("bench_bitmap_dictionary", "Bitmap Dictionary Benchmark");
}

// A current model with n bitmaps besides the default one and n boxes on
// its context diagram, none of which shows a bitmap.
class BitmapModel {
 public:
  BitmapModel(int bitmaps, int boxes) : resources_(GetRC_Handle()) {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    new_base_model(1, kMethIdef0, 0);
    g_parentid = g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    m_ = gp_cm;
    pm::platform::gdi::Pixmap px;
    px.width = px.height = 4;
    px.pixels.assign(16, pm::platform::gdi::PixelFromColor(RGB(10, 20, 30)));
    const std::vector<std::uint8_t> bytes = pm::platform::gdi::EncodeBmpFile(px);
    const std::string path = std::string(getenv("XDG_CONFIG_HOME")) + "/proto.bmp";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    CRDBitmapImage proto;
    proto.LoadFromFile(path.c_str());
    CRDBitmapList* list = m_->role_dict->GetBitmapList();
    for (int i = 0; i < bitmaps; ++i) {
      // Names in reverse so that the sort has work to do.
      const std::string name = NameOf("Bitmap", bitmaps - i);
      long id = -1;
      CRDBitmapContext context(name);
      list->AddItem(context, id);
      *list->GetItemAt(id) = proto;
      list->GetItemAt(id)->SetBitmapName(name);
    }
    if (boxes > 0) {
      sPage* page = m_->dgrs[0].page;
      farzfree(page->dabs);
      page->dabs = static_cast<sDab*>(farzcalloc(boxes, sizeof(sDab)));
      page->dabslots = page->ndabs = boxes;
      for (int i = 0; i < boxes; ++i) {
        page->dabs[i].inuse = 1;
        page->dabs[i].actid = -1;
        page->dabs[i].bmp = i % 7 == 0 ? -1 : 1 + i % 5;
      }
    }
  }
  ~BitmapModel() {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::procdata::ResetProcData();
  }
  BitmapModel(const BitmapModel&) = delete;
  BitmapModel& operator=(const BitmapModel&) = delete;
  sModel* get() const { return m_; }

 private:
  pm::platform::ScopedResourceHandle resources_;
  sModel* m_ = nullptr;
};

#ifdef NDEBUG
constexpr int kScale = 1;
#else
constexpr int kScale = 20;  // a smoke run in the sanitized build
#endif

void OpenSizes(benchmark::internal::Benchmark* b) {
  b->Arg(500 / kScale)->Arg(1000 / kScale)->Arg(2000 / kScale);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);
}

// The dialog opened on the model and closed with Cancel.
void BM_BitmapDictionaryOpen(benchmark::State& state) {
  Setup();
  const int n = static_cast<int>(state.range(0));
  BitmapModel model(n, 0);
  int rows = 0;
  for (auto _ : state) {
    CXVBitmapEditorDlg dialog(model.get(), nullptr);
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      rows = static_cast<int>(dialog.Grid()->GetRowCount());
      d.reject();
    });
    dialog.DoModal();
    pm::platform::ui::SetDialogDriver({});
  }
  state.counters["rows"] = rows;
  state.SetComplexityN(n);
}
BENCHMARK(BM_BitmapDictionaryOpen)->Apply(OpenSizes);

void UseSizes(benchmark::internal::Benchmark* b) {
  b->Arg(2500 / kScale)->Arg(5000 / kScale)->Arg(10000 / kScale);
  b->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

// A bitmap that no box, role type or role shows: every box is looked at.
void BM_BitmapInUse(benchmark::State& state) {
  Setup();
  const int n = static_cast<int>(state.range(0));
  BitmapModel model(8, n);
  BOOL used = FALSE;
  for (auto _ : state) {
    used = pm::proppages::BitmapInUse(model.get(), 7);
    benchmark::DoNotOptimize(used);
  }
  state.counters["used"] = used;
  state.SetComplexityN(n);
}
BENCHMARK(BM_BitmapInUse)->Apply(UseSizes);

}  // namespace
