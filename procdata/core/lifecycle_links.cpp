#include "procdata/core/lifecycle_links.h"

namespace pm::procdata::links {

int WriteDefaultSectProfileString(const char*, const char*) { return 1; }
BYTE GetAppArrowWidth() { return 1; }
void InvalidModeldef(HWND) {}
void DelSwimlane(sDiagr*, long) {}
void UpdateSwimlaneLocs(sDiagr*) {}
void DelDiagUpdate(sModel*, long) {}
void DelModelFromDockExplorer(sModel*) {}
void UtilmoddataQnblk1(sModel*) {}

CRDRoleDictionary* NewRoleDictionary(sModel*) { return nullptr; }
void FixNullBmpList(sModel*) {}
void DelRoledictQnids(sModel*) {}
void DeleteRoleDictionary(sModel* model) { model->role_dict = nullptr; }

int IsUsedUdf(sModel*, int) { return 1; }

int DgrOfActid(const sModel* model, int actid) {
  if (!model->dgrs || actid < 0) return -1;
  for (int i = 0; i < model->dgrslots; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (DiagSlotInUse(d) && d.kind == kDiagDecomposition && d.sub == 0 && d.actid == actid &&
        d.meth < kMethSwimLane)
      return i;
  }
  return -1;
}

int ContextDgrid(const sModel* model) {
  if (!model->dgrs) return -1;
  for (int i = 0; i < model->dgrslots; ++i) {
    if (DiagSlotInUse(model->dgrs[i]) && model->dgrs[i].kind == kDiagContext) return i;
  }
  return -1;
}

}  // namespace pm::procdata::links
