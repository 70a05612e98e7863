// The model spelling check over a large model with every field selected:
// n activities and n arrows with a name, definition and author each, the
// engine's check replaced by a double that changes nothing, so the figure
// is the walk, the progress fields and the engine calls (linear in n).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "benchmarks/big_model.h"
#include "modelstudio/dictionaries/core/spell_check.h"
#include "platform/core/messages.h"
#include "platform/core/testing/program_folder.h"
#include "procdata/geometry/startup.h"

namespace {

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_spell_check");
}

// A field of the progress dialog: keeps the text it is given.
struct Field {
  std::string text;
  HWND hwnd = pm::platform::RegisterWindow([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
    if (msg == WM_SETTEXT) text = reinterpret_cast<const char*>(l);
    if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
    return 0;
  });
  ~Field() { pm::platform::UnregisterWindow(hwnd); }
};

// An engine that finds every text correct.
struct NoChanges : SpellEngine {
  short resetLex() override { return 0; }
  short checkCtrlDlg(HWND, HWND, int) override { return 0; }
  short getStatistics(DWORD* checked, DWORD* changed, DWORD* errors) override {
    *checked = 3;
    *changed = 0;
    *errors = 0;
    return 0;
  }
};

void BM_CheckModel(benchmark::State& state) {
  UseOwnSettingsFolder();
  const int n = static_cast<int>(state.range(0));
  pm::bench::BigModel model(
      n, [](int i) { return "Activity " + std::to_string(i); }, [](int) { return BYTE{1}; });
  sModel* m = model.get();
  m->icoms = static_cast<sIcom*>(farzrecalloc(m->icoms, m->icomslots, n, sizeof(sIcom)));
  m->icom_ids =
      static_cast<PtUCObjectId**>(farzrecalloc(m->icom_ids, m->icomslots, n, sizeof(void*)));
  m->icomslots = m->nicoms = n;
  for (int i = 0; i < n; ++i) {
    m->icoms[i].inuse = 1;
    m->icoms[i].name = pm::procdata::DupText(("Arrow " + std::to_string(i)).c_str());
    m->icoms[i].defn = pm::procdata::DupText("what the arrow carries");
    m->icoms[i].author = pm::procdata::DupText("author");
    m->acts[i].defn = pm::procdata::DupText("what the activity does");
    m->acts[i].author = pm::procdata::DupText("author");
  }
  for (const char* key : {"ActivSpellSelect", "ArrowSpellSelect"}) {
    WriteDefaultSectProfileString(key, "9 yyyyyyyyy");
  }
  NoChanges engine;
  SetSpellEngine(&engine);
  Field dialog, kind, name, property, label, edit;
  const SpellProgressFields fields{dialog.hwnd,   kind.hwnd,  name.hwnd,
                                   property.hwnd, label.hwnd, edit.hwnd};
  CSpellCheckSelection selection(m);
  for (auto _ : state) benchmark::DoNotOptimize(selection.CheckModel(fields));
  SetSpellEngine(nullptr);
  state.counters["objects"] = 2.0 * n;
  state.SetComplexityN(n);
}
#ifdef NDEBUG
BENCHMARK(BM_CheckModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
#else
BENCHMARK(BM_CheckModel)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity();
#endif

}  // namespace
