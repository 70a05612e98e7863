/*
 * Finds the status text of an activity, arrow or diagram by falling back from its own text to the
 * model's. The answers point into the records or the global status object and are no copies, so
 * callers must not free them.
 */
#include "procdata/core/status_texts.h"

#include "base/basicutil/status_strings.h"
#include "procdata/core/globals.h"

char* get_shown_status_str(const sModel* model, char* own) {
  if (own && *own) return own;
  if (model && model->status && *model->status) return model->status;
  return g_pStatusObject ? g_pStatusObject->GetWorking() : nullptr;
}

char* get_act_status_str(const sModel* model, int activity) {
  if (!model) return nullptr;
  // A bad index passes on a null text, which leads to the model's status.
  const bool record = activity >= 0 && activity < model->actslots && model->acts;
  return get_shown_status_str(model, record ? model->acts[activity].status : nullptr);
}

char* get_icom_status_str(const sModel* model, int arrow) {
  if (!model) return nullptr;
  const bool record = arrow >= 0 && arrow < model->icomslots && model->icoms;
  return get_shown_status_str(model, record ? model->icoms[arrow].status : nullptr);
}

char* get_diagr_status_str(const sModel* model, const sDiagr* diagram) {
  if (!model) return nullptr;
  if (!diagram) return model->status;
  // Only null falls through here; an empty text is answered as it is.
  if (diagram->status) return diagram->status;
  // The stored status (the activity's own, else the model's): no WORKING
  // is made up for a diagram.
  if (diagram->kind == kDiagDecomposition && diagram->actid >= 0 &&
      diagram->actid < model->actslots && model->acts && model->acts[diagram->actid].status)
    return model->acts[diagram->actid].status;
  return model->status;
}
