#include "modelstudio/gridcells/xv_udp_list_push_btn.h"

XVCGXUDPListPushBtn::XVCGXUDPListPushBtn(CGXGridCore* grid, UINT id) : CGXPushbutton(grid, id) {}

XVCGXUDPListPushBtn::~XVCGXUDPListPushBtn() = default;
