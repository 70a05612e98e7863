#pragma once
// For tests of programs that save through the review: a driver that runs
// once a review frame is shown, inside its modal loop, and acts on the
// frame's primary list and commands as the user would.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "repochanges_export.h"
#include "repository/repochanges/command_ids.h"

class CUpdateFrame;

namespace pm::repochanges {

// Null: reviews wait for the user.
REPOCHANGES_API void SetReviewDriverForTests(std::function<void(CUpdateFrame*)> driver);
REPOCHANGES_API int ReviewRowCount(CUpdateFrame* frame);
REPOCHANGES_API std::string ReviewRowText(CUpdateFrame* frame, int row);
// Whether the row carries the marker of changes the filters hide under it.
REPOCHANGES_API bool ReviewRowMarksHiddenChanges(CUpdateFrame* frame, int row);
REPOCHANGES_API std::string ReviewCaption(CUpdateFrame* frame);
// The conflict window's note of the changes that go with one not stored
// (empty while it is hidden).
REPOCHANGES_API std::string ReviewNote(CUpdateFrame* frame);
// Selects the row alone, as a click on it does.
REPOCHANGES_API void ReviewSelectRow(CUpdateFrame* frame, int row);
// Runs a command when it is enabled (as the toolbar does); answers whether it was.
REPOCHANGES_API bool ReviewCommand(CUpdateFrame* frame, CommandId command);
// Saves a picture of the frame.
REPOCHANGES_API void ReviewGrab(CUpdateFrame* frame, const std::string& path);

// The user's path through the review's own windows, with real clicks and
// keys (through the X server when on the desktop). Pictures go to `grabs`
// followed by the window's name (none when empty).
// Clicks a command's toolbar button; false when it has none.
REPOCHANGES_API bool ReviewClick(CUpdateFrame* frame, CommandId command);
// Clicks a row of the primary list (with Ctrl when adding).
REPOCHANGES_API void ReviewClickRow(CUpdateFrame* frame, int row, bool add);
REPOCHANGES_API std::vector<int> ReviewSelectedRows(CUpdateFrame* frame);
// Find: picks the kinds of change and classes by their texts on their
// pages, checks "Select matched" when asked and presses Find All.
struct ReviewFindPick {
  std::vector<std::string> kinds;
  std::vector<std::string> classes;
  bool selectMatched = true;
};
REPOCHANGES_API void ReviewFind(CUpdateFrame* frame, const ReviewFindPick& pick,
                                const std::string& grabs);
// The class texts the Class page lists.
REPOCHANGES_API std::vector<std::string> ReviewClassTexts(CUpdateFrame* frame);
// Opens the search text window and answers its rows.
REPOCHANGES_API std::vector<std::string> ReviewSearchText(CUpdateFrame* frame,
                                                          const std::string& grabs);
// Opens the information window over the selected row; answers its left
// labels; edits the first editable value to `edit` when given (true in
// `edited` when it then shows red). Before the click the pointer rests on
// the value: `held` tells whether the window then held the mouse with the
// edit cursor.
REPOCHANGES_API std::vector<std::string> ReviewInfo(CUpdateFrame* frame, const std::string& edit,
                                                    bool* edited, const std::string& grabs,
                                                    bool* held = nullptr);
// Report: enters the report mode, runs the report of the path in the
// browser, pictures it and closes the browser as the user does. Answers
// whether the report ran; `ended` whether the report mode ended.
REPOCHANGES_API bool ReviewReport(CUpdateFrame* frame, const std::string& path, bool* ended,
                                  const std::string& grabs);
// The records of the rows the layer lists values for.
REPOCHANGES_API int ReviewRowsWithValues(CUpdateFrame* frame);
// The text typed for a row's record in the review (its column 13); empty
// when none.
REPOCHANGES_API std::string ReviewTypedText(CUpdateFrame* frame, int row);
// The popup values the layer lists for a row: "property=value", with
// "/editable" when the editable mark is set.
REPOCHANGES_API std::vector<std::string> ReviewRowValues(CUpdateFrame* frame, int row);

// On an X server under a window manager (a test binary run with
// PM_TEST_QPA=xcb and DISPLAY): the pointer and keys go through the server
// as a user's would (xdotool), so the window manager and focus take part.
REPOCHANGES_API bool ReviewOnTheDesktop();
// Lets events run for `ms` milliseconds.
REPOCHANGES_API void ReviewSettle(int ms);
// Clicks the toolbar button of a command; false when there is none or the
// click could not be sent.
REPOCHANGES_API bool ReviewClickButton(CUpdateFrame* frame, CommandId command);
// Clicks a row of the active list.
REPOCHANGES_API bool ReviewClickRow(CUpdateFrame* frame, int row);
// Clicks (with Ctrl held when asked) or moves the pointer at a screen point.
REPOCHANGES_API bool ReviewClickScreen(int x, int y, bool control);
REPOCHANGES_API bool ReviewMovePointer(int x, int y);
// Selects the whole text of the control with the focus and types over it.
REPOCHANGES_API bool ReviewTypeText(const std::string& text);
// Presses a key (an xdotool key name, "Down", "ctrl+c").
REPOCHANGES_API bool ReviewPressKey(const std::string& key);
REPOCHANGES_API bool ReviewRowSelected(CUpdateFrame* frame, int row);
// Saves a picture of the whole screen, window manager's frames included.
REPOCHANGES_API void ReviewGrabScreen(const std::string& path);
// Cancels the review after `ms` milliseconds unless it has ended, so that
// clicks gone astray never leave a test waiting.
REPOCHANGES_API void ReviewGuard(CUpdateFrame* frame, int ms);

}  // namespace pm::repochanges
