#pragma once
// The diagram tree of a model: renumbering its diagrams, finding diagrams and
// boxes by activity, keeping data store, external and junction numbers
// unique, and the titles of diagram windows.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API void renum_dgrs(sModel* model);
PROCDATA_API void renum_dgrs2(sModel* model, sDiagr* dgrs, int parent);
PROCDATA_API void renum_i3dgrs(sModel* model);

// 1 when number is free in the space of box type t (4 data stores, any other
// type externals), 0 when a master record other than `ignore` holds it.
PROCDATA_API int valid_dsext_num(int warn, sModel* model, BYTE boxtype, int number, int ignore);
PROCDATA_API int next_valid_dsext_num(sModel* model, BYTE boxtype);
PROCDATA_API int valid_junc_num(int warn, sModel* model, int number);
PROCDATA_API int next_valid_junc_num(sModel* model);

PROCDATA_API int get_context_dgrid(const sModel* model);
PROCDATA_API int get_dab_of_actid(const sDiagr* diagram, int actid);
PROCDATA_API int get_dabid_of_actid(const _sCww* ww, int actid);
PROCDATA_API int tc_get_dgr_of_actid(const sModel* model, int actid);
PROCDATA_API int tc_get_actid_dgr(const sModel* model, int actid, int flag);
PROCDATA_API int actid_in_use(const sModel* model, int actid, int mode);

// The diagram's window title may read differently now (its number, its
// name, the model's name or file): reported to the model-change observers
// as the diagram changed; the title bars follow. nonfeo_win_titles reports
// every diagram of the model.
PROCDATA_API void nonfeo_win_title(sModel* model, int index);
PROCDATA_API void nonfeo_win_titles(sModel* model);

PROCDATA_API int GetOSforArdel();
PROCDATA_API void long_order(LONG* a, LONG* b);
PROCDATA_API int get_line_len(const char* text);
PROCDATA_API void is_lab_off_dgr(sNet* net, int xmax, int ymax);

namespace pm::procdata {

// The system code of GetOSforArdel for a version record: platform 0 (none),
// 1 (Windows 9x) or 2 (NT) with its major and minor version.
PROCDATA_API int OsCodeForVersion(DWORD platform, DWORD major, DWORD minor);

// Where GetOSforArdel reads the system version; answers false when the
// version is unknown. The default reports an NT 10.0 system, which is what
// every title and layout rule of a current system expects.
struct OsVersion {
  DWORD platform = 0;
  DWORD major = 0;
  DWORD minor = 0;
};
using OsVersionSource = bool (*)(OsVersion* version);
PROCDATA_API OsVersionSource SetOsVersionSource(OsVersionSource source);

// The window title of a diagram, as its title bar shows it; empty when the
// diagram gets no title.
PROCDATA_API std::string DiagramWindowTitle(sModel* model, int index);

}  // namespace pm::procdata
