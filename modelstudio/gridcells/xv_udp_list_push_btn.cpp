#include "modelstudio/gridcells/xv_udp_list_push_btn.h"

XVCGXUDPListPushBtn::XVCGXUDPListPushBtn(CGXGridCore* grid, pm::gridcells::CellKind id)
    : CGXPushbutton(grid, NumberOf(id)) {}

XVCGXUDPListPushBtn::~XVCGXUDPListPushBtn() = default;
