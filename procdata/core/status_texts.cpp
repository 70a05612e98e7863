#include "procdata/core/status_texts.h"

char* get_act_status_str(const sModel* model, int activity) {
  if (!model) return nullptr;
  if (activity >= 0 && activity < model->actslots && model->acts[activity].status)
    return model->acts[activity].status;
  return model->status;
}

char* get_icom_status_str(const sModel* model, int arrow) {
  if (!model) return nullptr;
  if (arrow >= 0 && arrow < model->icomslots && model->icoms[arrow].status)
    return model->icoms[arrow].status;
  return model->status;
}

char* get_diagr_status_str(const sModel* model, const sDiagr* diagram) {
  if (!model) return nullptr;
  if (!diagram) return model->status;
  if (diagram->status) return diagram->status;
  if (diagram->kind == kDiagDecomposition && diagram->actid >= 0)
    return get_act_status_str(model, diagram->actid);
  return model->status;
}
