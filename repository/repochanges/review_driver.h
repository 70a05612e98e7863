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


// On an X server under a window manager (a test binary run with
// PM_TEST_QPA=xcb and DISPLAY): the pointer and keys go through the server
// as a user's would (xdotool), so the window manager and focus take part.
REPOCHANGES_API bool ReviewOnTheDesktop();
// Lets events run for `ms` milliseconds.
REPOCHANGES_API void ReviewSettle(int ms);
// Clicks the toolbar button of a command; false when there is none or the
// click could not be sent.
REPOCHANGES_API bool ReviewClickButton(CUpdateFrame* frame, UINT command);
// Clicks a row of the active list.
REPOCHANGES_API bool ReviewClickRow(CUpdateFrame* frame, int row);
// Presses a key (an xdotool key name, "Down", "ctrl+c").
REPOCHANGES_API bool ReviewPressKey(const std::string& key);
REPOCHANGES_API bool ReviewRowSelected(CUpdateFrame* frame, int row);
// Saves a picture of the whole screen, window manager's frames included.
REPOCHANGES_API void ReviewGrabScreen(const std::string& path);
// Cancels the review after `ms` milliseconds unless it has ended, so that
// clicks gone astray never leave a test waiting.
REPOCHANGES_API void ReviewGuard(CUpdateFrame* frame, int ms);

}  // namespace pm::repochanges
