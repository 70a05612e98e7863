/*
 * Gives CListEditCtrlData its defaulted destructor, defined out of line here.
 */
#include "modelstudio/gridcells/core/list_edit_ctrl_data.h"

CListEditCtrlData::~CListEditCtrlData() = default;
