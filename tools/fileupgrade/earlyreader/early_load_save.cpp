// Loading one old model file for conversion and saving the converted model
// in the current format.
#include <cstring>
#include <string>

#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"
#include "uiresources/string_ids.h"

namespace {}  // namespace

int load_old_model(const char* path, short* revision) {
  short rev = 0;
  if (revision) *revision = 0;
  if (!path) return 0;
  const short para = g_to_para_flg;
  _sCww* const previous_pww = gp_cww;
  _sCww* const previous_ww = g_cww;
  sModel* const previous_model = gp_cm;
  set_decurse();
  std::string name = path;
  HANDLE file = INVALID_HANDLE_VALUE;
  int allocated = 0;
  sModel* model = open_model(name.data(), &file, &rev, &allocated, kOpenByUpgrader);
  if (revision) *revision = rev;
  if (!model || !allocated) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // The library's open passes a newer revision by in silence for the
    // conversion; the run would then copy a file of an unknown revision.
    if (rev > g_datarev)
      pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrCannotOpenModelBecause, path));
    return 0;
  }
  set_decurse();
  if (read_early_model(&file, model, rev) == 1) {
    CloseHandle(file);
    update_arrow_types(model, rev);
    // Bit 6 marks a net read from a file, after the repairs, as the
    // library's own load leaves it: the converted file then reads back to
    // the same model.
    for (int d = 0; model->dgrs && d < model->dgrslots; ++d) {
      sPage* p = model->dgrs[d].page;
      for (int i = 0; p && p->nets && i < p->netslots; ++i)
        if (p->nets[i].inuse) p->nets[i].netflags |= 0x40;
    }
    return 1;
  }
  pm::platform::WarningBox(
      LoadMsgStr(pm::uiresources::kStrErrorWhileLoadingFileCannotProcessModel));
  gp_cww = previous_pww;
  g_cww = previous_ww;
  gp_cm = previous_model;
  // The model went to the head of the model list during the repairs: it is
  // taken out before it is freed.
  pm::procdata::UnlinkModel(model);
  free_model(model);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  end_decurse();
  g_to_para_flg = para;
  return 0;
}

int save_converted_model(sModel* model, const char* path, int kind) {
  // The library's save writes the head, packs the tables, keeps tparmmax,
  // dates the model and moves the temporary file over the target.
  const int mode = kind == 1   ? pm::procdata::kSaveAutosave
                   : kind == 2 ? pm::procdata::kSaveCopy
                               : pm::procdata::kSaveOrdinary;
  return pm::procdata::SaveModelFile(model, path, mode, 1);
}
