#pragma once
// Freeing a model and everything it owns, and releasing (deleting) or
// forgetting (clearing) the repository id objects of a model and its pages.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Frees the model; answers its `next`. Neither unlinks it nor changes gp_cm.
PROCDATA_API sModel* free_model(sModel* model);
PROCDATA_API void del_all_qnids(sModel* model);
PROCDATA_API void del_dgr_qnids(sPage* page);
PROCDATA_API void null_all_qnids(sModel* model);
PROCDATA_API void null_dgr_qnids(sPage* page);
PROCDATA_API void release_qnid(PtUCObjectId** slot);
PROCDATA_API void del_roledict_qnids(sModel* model);
