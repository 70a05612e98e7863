#pragma once
// The calls of the model life cycle into the library's hooks, its role
// dictionary and the diagram lookups, in one place.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::procdata::links {

int WriteDefaultSectProfileString(const char* name, const char* value);
BYTE GetAppArrowWidth();
void InvalidModeldef(HWND window);
void DelSwimlane(sDiagr* diagram, long segment);
void UpdateSwimlaneLocs(sDiagr* diagram);
void DelDiagUpdate(sModel* model, long diagram);
void DelModelFromDockExplorer(sModel* model);
void UtilmoddataQnblk1(sModel* model);

// Role dictionary of a new model, its default bitmap, dropping its ids and
// deleting it.
CRDRoleDictionary* NewRoleDictionary(sModel* model);
void FixNullBmpList(sModel* model);
void DelRoledictQnids(sModel* model);
void DeleteRoleDictionary(sModel* model);

// Whether a UDP definition has instances or lane uses (isused_udf).
int IsUsedUdf(sModel* model, int udf);

// The non-FEO decomposition (kind 1) of activity `actid` with methodology
// below 3, -1 none (tc_get_dgr_of_actid).
int DgrOfActid(const sModel* model, int actid);

// The context diagram (get_context_dgrid): the first diagram in use with
// kind 0 and sub 0, -1 none.
int ContextDgrid(const sModel* model);

}  // namespace pm::procdata::links
