#pragma once
// The calls of the model life cycle into the library's hooks and role
// dictionary and into the diagram lookups, in one place. Until those modules
// are in, each does the least: nothing, the hook's documented default, or a
// plain lookup over the diagram table.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::procdata::links {

int WriteDefaultSectProfileString(const char* name, const char* value);  // answers 1
BYTE GetAppArrowWidth();                                                 // answers 1
void InvalidModeldef(HWND window);
void DelSwimlane(sDiagr* diagram, long segment);
void UpdateSwimlaneLocs(sDiagr* diagram);
void DelDiagUpdate(sModel* model, long diagram);
void DelModelFromDockExplorer(sModel* model);
void UtilmoddataQnblk1(sModel* model);

// Role dictionary of a new model (null until the dictionary is built), its
// default bitmap, its ids and its release.
CRDRoleDictionary* NewRoleDictionary(sModel* model);
void FixNullBmpList(sModel* model);
void DelRoledictQnids(sModel* model);
void DeleteRoleDictionary(sModel* model);

// Whether a UDP definition has instances or lane uses; answers 1 (used) so
// that a mode-0 delete always asks.
int IsUsedUdf(sModel* model, int udf);

// The non-FEO decomposition (kind 1) of activity `actid` with methodology
// below 3, -1 none.
int DgrOfActid(const sModel* model, int actid);
// The first in-use context diagram (kind 0), -1 none.
int ContextDgrid(const sModel* model);

}  // namespace pm::procdata::links
