#pragma once
// Net changes across diagrams: a new net or name of an arrow branch travels
// along the branch up to the next labelled link, and through its ends into
// the child diagram of a box, the parent diagram of a border arrow and the
// other page of an off-page reference.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API void w_chg_backnet(_sCww* ww, int kind, int seg, int oldnet, int newnet, int oldicom,
                                int oldpnet, int lab);
PROCDATA_API void w_chg_fwdnet(_sCww* ww, int kind, int seg, int oldnet, int newnet, int oldicom,
                               int oldpnet, int lab);
PROCDATA_API void w_chg_icom_intobox(sModel* model, int dgr, int oldicom, int newicom, int side);
PROCDATA_API void w_chg_icom_inparent(sModel* model, int dgr, int actid, int oldicom, int newicom,
                                      int side);
PROCDATA_API void w_chg_icom_inrefpage(sModel* model, int dgr, int oldicom, int newicom, int end);
PROCDATA_API int find_icom(sDiagr* dgr, int icom, int actid, int* kind, int* seg, int mode,
                           int side);
PROCDATA_API int find_opr(sPage* page, int icom, int end, int* kind);
PROCDATA_API int chkbacknet(int kind, int seg, int net);
PROCDATA_API int chkfwdnet(int kind, int seg, int net);
