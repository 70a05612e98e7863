#pragma once
// Deleting one link of an arrow and splitting its net where the link was the
// only connection between two parts; also the detaching of one end of a
// link before it is re-attached.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// mode 0 deletes the link, 1 detaches its sink end, 2 its source end; 1.
PROCDATA_API int del_link(_sCww* ww, int link, int mode);
