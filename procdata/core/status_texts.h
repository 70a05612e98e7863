#pragma once
// Status texts of model objects: an object without a status of its own
// shows the model's default status.
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata_export.h"

// The status an object shows: its own text; else the model's; else, when
// neither has one, WORKING (the status a new model takes). Every place that
// shows or writes an activity's or arrow's status goes by it.
PROCDATA_API char* get_shown_status_str(const sModel* model, char* own);
// The activity's status text, or the model's when it has none (or the index
// names no activity); WORKING when neither has one.
PROCDATA_API char* get_act_status_str(const sModel* model, int activity);
// The arrow's status text, or the model's when it has none (or the index
// names no arrow); WORKING when neither has one.
PROCDATA_API char* get_icom_status_str(const sModel* model, int arrow);
// The diagram's own status text; else, for a decomposition, its parent
// activity's status; else the model's.
PROCDATA_API char* get_diagr_status_str(const sModel* model, const sDiagr* diagram);
