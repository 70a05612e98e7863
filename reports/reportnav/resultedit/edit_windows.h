#pragma once
// The windows of an edit in the result grid (in-place editors, heading
// title, the Update question, the Edit Field dialog) as the edit
// operations' EditorHost. They serve the frame's output view, or the view
// given (tests).
#include <functional>

#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/resultedit/core/edit_operation.h"

namespace pm::reportnav::resultedit {

// The editor host these windows make, and its installation.
EditorHost EditWindowsHost();
void InstallEditWindows();
// The view the editors serve instead of the frame's (null: the frame's).
void SetEditView(frame::CQueryOutputView* view);
// How the frame's output view is found (the frame's commands install it).
void SetEditViewFinder(std::function<frame::CQueryOutputView*()> finder);

}  // namespace pm::reportnav::resultedit
