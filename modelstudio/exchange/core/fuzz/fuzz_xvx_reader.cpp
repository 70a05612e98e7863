// Runs the exchange file reader over outside bytes on a model with three
// entities and four attributes, some of them local; the first byte chooses
// the model's exchange state and whether it has a source data model.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "modelstudio/exchange/core/xvx_file.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"

namespace {

std::string TempPath() {
  char dir[MAX_PATH] = {};
  GetTempPath(MAX_PATH, dir);
  return std::string(dir) + "/fuzz_xvx_reader.xvx";
}

// Builds full tables of three entities and four attributes, with no free slot left for a new
// record.
sModel* MakeModel(std::uint8_t choice) {
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  farzfree(m->ents);
  farzfree(m->atts);
  farzfree(m->att_ids);
  m->ents = static_cast<sEnt*>(farzcalloc(3, sizeof(sEnt)));
  m->entslots = m->nents = 3;
  m->atts = static_cast<sEA*>(farzcalloc(4, sizeof(sEA)));
  // The id table is as long as the attribute table and stays all null, so no attribute has an id.
  m->att_ids = static_cast<PtUCObjectId**>(farzcalloc(4, sizeof(PtUCObjectId*)));
  m->attslots = m->natts = 4;
  for (int i = 0; i < 3; ++i) {
    m->ents[i].eflags = kEntityInUse;
    m->ents[i].tvsrc = -1;
    // Entity 0 is generated and has no id, entity 1 is not generated, and entity 2 is generated
    // and also marked xvonly.
    m->ents[i].generated = static_cast<BYTE>(i != 1);
    m->ents[i].xvonly = static_cast<BYTE>(i == 2);
    if (i) m->ents[i].tvid = new PtUCObjectId();
  }
  for (int i = 0; i < 4; ++i) {
    m->atts[i].eflags = kEntityInUse;
    // Attributes 0 to 3 belong to entities 0, 1, 2 and 0.
    m->atts[i].ent = i % 3;
    m->atts[i].generated = 1;
  }
  // The state is the remainder by 3 while bit 2 decides the source record: choice 4 gives state 1
  // with a source, choice 3 state 0 without one.
  m->tvsrctype = static_cast<BYTE>(choice % 3);
  if (choice & 4) {
    m->extrecs = static_cast<sTVSource*>(farzcalloc(1, sizeof(sTVSource)));
    m->extrecs[0].qnid = new PtUCObjectId();
    m->nextrecs = m->extrecs_on = 1;
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string path = TempPath();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  sModel* m = MakeModel(data[0]);
  // The result is not looked at, so refused and accepted files take the same way out.
  read_xvx_file(m, path.c_str());
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  return 0;
}
