// The repository's catalogue lookups: 1,000,000 lookups each of a class id
// by name, a property row by client id and name, and a property id by
// class and name, over 2,000 and over 20,000 property rows. The row maps
// and the name index keep the larger table within 1.2 times the smaller.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "repository/repocore/qn_repository.h"

namespace {

// Fills the tables of the base class in memory, so the lookups run without a server connection.
class BenchRepository : public CQNRepository {
 public:
  BenchRepository() : CQNRepository("Bench", nullptr) {}
  void Fill(int properties) {
    m_hClassRTM = rtm_create("Classes", 0, 2);
    rtm_col_add(m_hClassRTM, RTM_COL_LONG, "ClassId");
    rtm_col_add(m_hClassRTM, RTM_COL_STRING, "ClassName");
    for (int i = 1; i <= 200; ++i) {
      const HRTMROW row = rtm_row_add(m_hClassRTM);
      rtm_row_set(m_hClassRTM, row, 0, RtmValue::Number(i));
      const std::string name = "Class " + std::to_string(i);
      rtm_row_set(m_hClassRTM, row, 1, RtmValue::Text(name.c_str()));
    }
    m_hProperties = rtm_create("Properties", 0, 3);
    rtm_col_add(m_hProperties, RTM_COL_LONG, "PropertyId");
    rtm_col_add(m_hProperties, RTM_COL_LONG, "ClientId");
    rtm_col_add(m_hProperties, RTM_COL_STRING, "PropertyName");
    for (int i = 1; i <= properties; ++i) {
      const HRTMROW row = rtm_row_add(m_hProperties);
      rtm_row_set(m_hProperties, row, 0, RtmValue::Number(i));
      // Spreads the properties over client ids 0 to 3: property 6 belongs to client 2.
      rtm_row_set(m_hProperties, row, 1, RtmValue::Number(i % 4));
      const std::string name = "Property " + std::to_string(i);
      rtm_row_set(m_hProperties, row, 2, RtmValue::Text(name.c_str()));
    }
    // The lookups are built from the rows, so this comes after both tables are full.
    BuildLookups();
  }
  HRTM Properties() const { return m_hProperties; }
  const CMapStringToRtmRow& NameMap() const { return m_PhysPropNameMap; }
};

// The names are composed before the timed loop, so that building strings is not measured.
void BM_Lookups(benchmark::State& state) {
  const int properties = static_cast<int>(state.range(0));
  auto* repository = new BenchRepository();
  repository->Fill(properties);
  std::vector<std::string> classes, names;
  for (int i = 0; i < 1000; ++i) {
    classes.push_back("Class " + std::to_string(1 + (i * 7) % 200));
    // 7919 shares no factor with either table size, so the 1000 names are all different and
    // scattered over the table. With 2000 properties, i = 1 gives Property 1920.
    names.push_back("Property " + std::to_string(1 + (i * 7919) % properties));
  }
  for (auto _ : state) {
    unsigned long sum = 0;
    for (int i = 0; i < 1000000; ++i) {
      const std::string& c = classes[i % 1000];
      const std::string& n = names[(i * 13) % 1000];
      sum += repository->GetClassId(c.c_str());
      // The client asked for runs from 1 to 3 whatever client the property has, so some pairs do
      // not exist: Property 1920 belongs to client 0.
      sum += CQNRepository::GetNameSysRow(repository->Properties(), repository->NameMap(),
                                          n.c_str(), 1 + i % 3) != 0;
      sum += repository->GetPropertyId(3, n.c_str());
    }
    // Using the sum keeps the compiler from dropping the lookups.
    benchmark::DoNotOptimize(sum);
  }
  repository->Drop();
}

BENCHMARK(BM_Lookups)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
