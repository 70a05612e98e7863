#pragma once
// Creating models and diagrams with their defaults, the "changed" marks and
// dates of models and diagrams, the zoom scale fraction of a window
// workspace, and the new-model defaults in the settings.
#include <string>

#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API void new_base_model(int number, BYTE meth, int loading);
// The currency symbol (its first 10 characters) and placement byte a new
// model takes from the settings.
PROCDATA_API std::string DefaultCurrencySymbol();
PROCDATA_API int DefaultCurrencyPlace();
PROCDATA_API sModel* new_bare_model(int number);
PROCDATA_API int new_base_diag(sModel* model, int kind, int feo, BYTE meth);
PROCDATA_API int new_api_diag(sModel* model, int kind, int feo, BYTE meth);
PROCDATA_API int add_base_diagr(sModel* model, const sDiagr* diagram);
PROCDATA_API void save_model_defaults(sModel* model);
PROCDATA_API void dirty_mod(sModel* model);
PROCDATA_API void dirty_dgr(sModel* model, int index);
PROCDATA_API void dirty_cdgr();
PROCDATA_API void dirty_dgr_graphic(sModel* model, int index);
PROCDATA_API void set_sdate(uDate* date);
PROCDATA_API DWORD mk_pe(BYTE red, BYTE green, BYTE blue);
PROCDATA_API void set_scl(_sCww* ww, int percent);

namespace pm::procdata {
// A heap copy of text (null for null).
PROCDATA_API char* DupText(const char* text);
}  // namespace pm::procdata
