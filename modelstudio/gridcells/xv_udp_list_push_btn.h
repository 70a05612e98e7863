#pragma once
// The push-button cell of the program's grids (control 52514): the kit's
// push button under a class of its own, so that the dictionary grids know
// a list UDP's "Edit List" button by its run-time type.
#include "modelstudio/gridcells/cell_kinds.h"
#include "platform/qt/gridmodel.h"

inline constexpr pm::gridcells::CellKind kCtlUdpListButton{52514};

class XVCGXUDPListPushBtn : public CGXPushbutton {
 public:
  XVCGXUDPListPushBtn(CGXGridCore* grid, pm::gridcells::CellKind id);
  ~XVCGXUDPListPushBtn() override;
};
