// The data usage check on n CRUD and IRUN entries of n / 50 activities, each
// met by its own arrow and using 25 entities through it (linear in entries
// plus segments), and the block sort of 100,000 usage rows by entity name
// against std::sort of the same rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/reports/core/data_usage/usage_check.h"
#include "modelstudio/reports/core/data_usage/usage_rows.h"
#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/startup.h"

namespace {

// Entity and attribute tables both have this size, and the random row indexes are taken modulo it,
// so each one names an existing entity.
constexpr int kEntities = 1000;

// The benchmark library may call a benchmark function several times, so the start is done once per
// process. The heap hooks go in before NGInit1 and before a model is built.
void StartLibrary() {
  static bool started = false;
  if (started) return;
  started = true;
  pm::procdata::InstallHeapHooks();
  NGInit1();
}

// The table comes from the library's heap because farzfree releases such tables later; fields that
// are not set afterwards stay zero, and id tables start with null ids.
template <typename Row>
Row* Table(int n) {
  return static_cast<Row*>(farzcalloc(static_cast<DWORD>(n), sizeof(Row)));
}

// Padding to four digits makes string order equal number order: "Entity 0007" sorts before "Entity
// 0012". The result is a new heap text.
char* Name(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %04d", prefix, i);
  return pm::procdata::DupText(text);
}

// A model of `activities` boxes in a row on the context diagram, each with
// its own input arrow, kEntities entities with one attribute each, and n
// entries, half CRUD and half IRUN, every one of them supported.
sModel* UsageModel(int n, int activities) {
  // n / 50 is 0 for fewer than 50 entries, and the entry loop below divides by the number of
  // boxes.
  const int boxes = std::max(1, activities);
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  g_parentid = -1;
  g_parentdiagid = -1;
  new_base_diag(m, kDiagContext, 0, kMethIdef0);
  sDiagr* d = &m->dgrs[0];
  sPage* p = d->page;
  std::vector<int> acts, arrows;
  // Grown to the full size up front, since the loop writes p->dabs[i] directly.
  p->dabs = static_cast<sDab*>(
      farzrecalloc(p->dabs, static_cast<DWORD>(p->dabslots), boxes, sizeof(sDab)));
  p->dabslots = boxes;
  for (int i = 0; i < boxes; ++i) {
    const int a = new_activ(m);
    m->acts[a].name = Name("Activity", i);
    m->acts[a].xref = -1;
    m->acts[a].orig = -1;
    sDab& b = p->dabs[i];
    b = sDab{};
    b.inuse = 1;
    b.actid = a;
    // Boxes are 100 wide and 150 apart. Box 2 spans x 400 to 500 and its arrow runs from 360 to
    // 400, starting 10 past box 1's right edge at 350, so an arrow touches just its own box.
    b.rect[0] = 100 + 150 * i, b.rect[1] = 100, b.rect[2] = b.rect[0] + 100, b.rect[3] = 160;
    ++p->ndabs;
    const int c = new_icom(m);
    m->icoms[c].name = Name("Arrow", i);
    const int link = new_link(d, -1);
    p->nets[p->links[link].net].icom = c;
    sHseg s{};
    s.y = 130, s.x1 = b.rect[0] - 40, s.x2 = b.rect[0], s.lnk = link;
    s.src_actid = -1, s.snk_actid = a, s.src_conn = 5000, s.snk_conn = 3, s.live = 1;
    add_hseg(d, &s);
    acts.push_back(a);
    arrows.push_back(c);
  }
  farzfree(m->ents);
  farzfree(m->atts);
  farzfree(m->att_ids);
  m->ents = Table<sEnt>(kEntities);
  m->atts = Table<sEA>(kEntities);
  m->att_ids = Table<PtUCObjectId*>(kEntities);
  // Every slot is filled below, so slots and counts are equal.
  m->entslots = m->nents = m->attslots = m->natts = kEntities;
  for (int e = 0; e < kEntities; ++e) {
    m->ents[e].name = Name("Entity", e);
    m->ents[e].tvsrc = -1;
    m->ents[e].eflags = kEntityInUse;
    m->atts[e].name = Name("Attribute", e);
    m->atts[e].ent = e;
    m->atts[e].eflags = kEntityInUse;
  }
  const int half = n / 2;
  for (PtUCObjectId** ids : {m->assoc_ids, m->crud_ids, m->irun_ids}) farzfree(ids);
  farzfree(m->assocs);
  farzfree(m->cruds);
  farzfree(m->iruns);
  m->assocs = Table<sAssoc>(n);
  m->assoc_ids = Table<PtUCObjectId*>(n);
  m->cruds = Table<sCrud>(half);
  m->crud_ids = Table<PtUCObjectId*>(half);
  m->iruns = Table<sIrun>(half);
  m->irun_ids = Table<PtUCObjectId*>(half);
  m->assocslots = m->nassocs = n;
  m->crudslots = m->ncruds = m->irunslots = m->nirun = half;
  for (int i = 0; i < half; ++i) {
    // Entries go round the boxes, and each full round moves on by one entity. With n = 12500 there
    // are 250 boxes and 6250 entries of each kind; entry 251 gets box 1 and entity 1 + 1 = 2. Box
    // 1 thus uses entities 1 to 25, without repeats.
    const int a = i % boxes, e = (i / boxes + a) % kEntities;
    m->cruds[i] = sCrud{arrows[static_cast<size_t>(a)], acts[static_cast<size_t>(a)], e, 0x02, 'I'};
    // e serves as the attribute index here, which fits because attribute e belongs to entity e.
    m->iruns[i] = sIrun{arrows[static_cast<size_t>(a)], acts[static_cast<size_t>(a)], e, 0x02, 'I'};
    // Two associations per entry pair, one for the entity alone (-1) and one for its attribute,
    // fill the n slots when n is even.
    m->assocs[2 * i] = sAssoc{arrows[static_cast<size_t>(a)], e, -1, 0};
    m->assocs[2 * i + 1] = sAssoc{arrows[static_cast<size_t>(a)], e, e, 0};
  }
  return m;
}

// The model is built once, outside the timed loop. As all entries are supported, the check removes
// none and each iteration gets the same work.
void BM_UsageCheck(benchmark::State& state) {
  StartLibrary();
  const int n = static_cast<int>(state.range(0));
  sModel* m = UsageModel(n, n / 50);
  for (auto _ : state) {
    validate_usage_against_arrows(m);
    benchmark::DoNotOptimize(m->ncruds);
  }
  if (m->ncruds + m->nirun != n) state.SkipWithError("the check removed supported entries");
  // The work grows with entries plus segments: 12500 entries come with 250 arrows of one segment
  // each.
  state.SetComplexityN(n + m->dgrs[0].page->nhsegs);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
}
BENCHMARK(BM_UsageCheck)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// 100,000 entity rows over kEntities entities in random order.
std::vector<usage_row> EntityRows() {
  // A fixed seed gives both sort benchmarks the same rows.
  std::mt19937 random(190);
  std::vector<usage_row> rows(100000);
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = usage_row{static_cast<LONG>(random() % kEntities), kUsageEntity, 0, 0};
  return rows;
}

void BM_BlockSortByEntityName(benchmark::State& state) {
  StartLibrary();
  // Two entries are enough, since the sort needs just the entity names.
  sModel* m = UsageModel(2, 1);
  const std::vector<usage_row> rows = EntityRows();
  for (auto _ : state) {
    // Copying the unsorted rows and dropping the cached names of the last round stay out of the
    // measured time.
    state.PauseTiming();
    std::vector<usage_row> work = rows;
    free_usage_rows();
    g_usage_model = m;  // the display names are built once per sort
    state.ResumeTiming();
    block_sort_rows(work.data(), static_cast<LONG>(work.size()), &cmp_usage_entity_name);
    benchmark::DoNotOptimize(work.data());
  }
  free_usage_rows();
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
}
BENCHMARK(BM_BlockSortByEntityName)->Unit(benchmark::kMillisecond);

void BM_StdSortByEntityName(benchmark::State& state) {
  StartLibrary();
  sModel* m = UsageModel(2, 1);
  const std::vector<usage_row> rows = EntityRows();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<usage_row> work = rows;
    state.ResumeTiming();
    // The same names, built once, compared the same way.
    std::vector<char*> names(static_cast<size_t>(kEntities));
    // Names are built inside the timed part, as the block sort also builds its names while the
    // clock runs.
    for (int e = 0; e < kEntities; ++e)
      names[static_cast<size_t>(e)] = mk_FullEntityDisplayName(m, e);
    std::sort(work.begin(), work.end(), [&](const usage_row& a, const usage_row& b) {
      return bstrcmp(names[static_cast<size_t>(a.index)], names[static_cast<size_t>(b.index)]) < 0;
    });
    for (char* name : names) farzfree(name);
    benchmark::DoNotOptimize(work.data());
  }
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
}
BENCHMARK(BM_StdSortByEntityName)->Unit(benchmark::kMillisecond);

}  // namespace
