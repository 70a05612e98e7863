#pragma once
// The frame of a diagram: the sheet outline, the outer rectangle of the
// page, the IDEF0 header block (used-at, author, project, notes, dates,
// status, reader and context fields) and title block (node, title and
// number), or a one-line custom header and footer of three fields each,
// with the page ruler drawn between them.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class DrawAt;

void draw_frame(HDC dc, int unused, DrawAt* target);
// The text of custom field code 1 to 15: a new heap text (farzfree), or
// null for another code or an empty text.
char* mk_frame_field_text(sModel* model, sDiagr* diagram, int code);
// first 0 draws the header's three fields, 3 the footer's; band changes.
void draw_hdrftr_fields(DrawAt* target, sModel* model, sDiagr* diagram, RECT* band, int unused,
                        int first);

namespace pm::drawing {
// The status texts object's classification of a status text
// (g_pStatusObject's ClassifyStatus; no text without one): 1 for one of its
// own texts, with its id.
int ClassifyStatus(const char* text, int& id);
}  // namespace pm::drawing
