#pragma once
// The number texts diagrams show: the unit-of-work number of a box on an
// IDEF3 or swim lane diagram, and the node number of a diagram (frame,
// title block, explorer, reports). Both answer a new text of the library's
// heap that the caller frees with farzfree.
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

// The diagram's number, a point and the box's number when the model numbers
// units of work with their diagram (dianumconv not 0), else the box number
// alone. Null when the diagram or the box is not in the model.
char* mk_idef3_actno(sModel* model, long box, long dgrid);
// Null when an own number that is copied is empty.
char* mk_page_no(sDiagr* diagram);
