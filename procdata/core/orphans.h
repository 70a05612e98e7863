#pragma once
// Two repairs of a loaded model between parent diagrams and their children:
// orphan diagrams (activity or parent missing, or the parent no longer shows
// the box) are deleted or reported, and the tunnel marks of a box's arrows
// are made to agree with the border arrows of its child diagram.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// 1 when the model may be used as it is now, 0 when the user kept orphans.
PROCDATA_API int fix_orphans(sModel* model, WORD revision, int delete_flag);
PROCDATA_API void fix_bad_tunnels(sModel* model);

namespace pm::procdata {

PROCDATA_API void find_orphan_dgrs(sModel* model, int delete_flag, WORD revision);
// Non-zero when the diagram is to be deleted; otherwise adds its line to the
// orphan report in the print text buffer.
PROCDATA_API int rpt_orphan_dgr(sDiagr* diagram, int delete_flag);

// One arrow end at a parent box, as fix_box_tunnels collects them.
struct TunnelEnd {
  int code;  // 2 to 6 sink ends, 32 to 36 source ends
  int icom;
  int kind;  // 1 horizontal, 2 vertical
  int seg;
  int tunnel;
};
// 0 (an untunnelled pair), 1 (the child end loses its mark) or 2 (the child
// end gets a mark); `page` is the parent page whose segment may lose its mark.
PROCDATA_API int match_tunnel_end(sPage* page, TunnelEnd* list, int* count, int code, int icom,
                                  int child_tunnel);

// The error report dialog (text field editor, read only) that shows a
// report: its text, label, title, default extension, filter and the title of
// its save dialog. The window library installs it; without it nothing is
// shown.
using ErrorReportDialog = void (*)(const char* text, const char* label, const char* title,
                                   const char* extension, const char* filter,
                                   const char* save_title);
PROCDATA_API ErrorReportDialog SetErrorReportDialog(ErrorReportDialog dialog);
PROCDATA_API void ShowErrorReport(const char* text, const char* label, const char* title,
                                  const char* extension, const char* filter,
                                  const char* save_title);

}  // namespace pm::procdata
