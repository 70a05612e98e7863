#pragma once
// The in-use marks of a model's role dictionary, recomputed from what uses
// role data: organization chart boxes, swim lanes bound to roles and the
// role lists of activities. On the way, a lane bound to a role that no
// longer exists gets a placeholder role ("Lost Role %d"), and an activity
// loses association indexes that name no association.
#include "procdata/core/model.h"

void fix_orgchart_roles(sModel* model);
