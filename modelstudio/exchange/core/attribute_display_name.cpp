/*
 * Sends the name to the shared print text piece by piece; an empty role name drops its dot as
 * well.
 */
#include "modelstudio/exchange/core/attribute_display_name.h"

#include "procdata/core/text_output.h"

void append_attribute_display_name(sModel* model, int attribute) {
  if (!model || !model->atts || attribute < 0 || attribute >= model->attslots) return;
  const sEA& a = model->atts[attribute];
  if (a.parentname && *a.parentname) {
    pr_append(a.parentname);
    pr_append(".");
  }
  if (a.name) pr_append(a.name);
}
