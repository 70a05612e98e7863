// A model file read by the library becomes an object tree: whatever the
// file held once it is accepted, building the tree, committing it and
// building it again stay within the records and leave every object at its
// index table entry.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/procdata_fuzz.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/xvpp.h"
#include "procdata/objectapi/zq_tree.h"

namespace {

// Every entry of the index tables is an object of the tree keyed by its
// index.
void CheckTables(ZQModel* zq) {
  for (int t = 0; t < kZQIndexTableCount; ++t) {
    const std::vector<ZQBase*>& table = zq->GetIndexTable(static_cast<ZQIndexTable>(t));
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i] && table[i]->GetKey() != static_cast<LONG>(i)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  const auto input = pm::fuzz::InputFile("input.xv1", data, size);
  const std::string path = input.string();
  gp_cm = nullptr;
  if (!xvpp_read_model(path.c_str()) || !gp_cm) return 0;
  sModel* m = gp_cm;
  auto* zq = new ZQModel(m);
  GenerateZQModel(zq);
  CheckTables(zq);
  zq = CommitZQModel(zq);
  if (!zq) std::abort();
  CheckTables(zq);
  delete zq;
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  return 0;
}
