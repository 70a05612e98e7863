#pragma once
// For tests of programs that save through the review: a driver that runs
// once a review frame is shown, inside its modal loop, and acts on the
// frame's primary list and commands as the user would.
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "repochanges_export.h"

class CUpdateFrame;

namespace pm::repochanges {

// Null: reviews wait for the user.
REPOCHANGES_API void SetReviewDriverForTests(std::function<void(CUpdateFrame*)> driver);
REPOCHANGES_API int ReviewRowCount(CUpdateFrame* frame);
REPOCHANGES_API std::string ReviewRowText(CUpdateFrame* frame, int row);
REPOCHANGES_API std::string ReviewCaption(CUpdateFrame* frame);
// Selects the row alone, as a click on it does.
REPOCHANGES_API void ReviewSelectRow(CUpdateFrame* frame, int row);
// Runs a command when it is enabled (as the toolbar does); answers whether it was.
REPOCHANGES_API bool ReviewCommand(CUpdateFrame* frame, UINT command);
// Saves a picture of the frame.
REPOCHANGES_API void ReviewGrab(CUpdateFrame* frame, const std::string& path);

}  // namespace pm::repochanges
