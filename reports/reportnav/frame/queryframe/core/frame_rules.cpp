/*
 * Decides what the browser frame shows by working on plain values and lists, without touching a
 * window. Browser flags become a list of removals, applied one by one to a copy of the default
 * buttons. Placement text is parsed into integers, checked against the screen and replaced by a
 * default if it fails. The result history and the current result index are shared across the
 * browser through functions that return references, while the functions that step through results
 * only compute an index from their arguments.
 */
#include "reports/reportnav/frame/queryframe/core/frame_rules.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav::queryframe {

const std::vector<CommandId>& DefaultToolbarButtons() {
  static const std::vector<CommandId> buttons = {
      ID_NEW,           kSeparator,         ID_PRINT_NODE,    ID_PREVIEW,           kSeparator,
      ID_RESULT_COMBO,  ID_EXECUTE,         kSeparator,       ID_SAVE_CHANGES,      kSeparator,
      ID_FIND,          ID_FIND_NEXT,       ID_FIND_PREVIOUS, ID_AVAILABLE_REPORTS, kSeparator,
      ID_FOLDERS,       ID_PREVIOUS_REPORT, ID_NEXT_REPORT,   ID_HISTORY,           kSeparator,
      ID_REPORT_FORMAT, ID_ICONS,           ID_SAVE_VIEW};
  return buttons;
}

// Removes the first match only; an absent command leaves the list unchanged.
void RemoveToolbarCommand(std::vector<CommandId>& buttons, CommandId id) {
  const auto it = std::find(buttons.begin(), buttons.end(), id);
  if (it == buttons.end()) return;
  const size_t at = static_cast<size_t>(it - buttons.begin());
  // The neighbours are examined before the erase shifts them. In the default list ID_SAVE_CHANGES
  // is at 8 between separators at 7 and 9; after the erase they are at 7 and 8, and the one at 7
  // goes too.
  const bool before = at > 0 && buttons[at - 1] == kSeparator;
  const bool after = at + 1 < buttons.size() && buttons[at + 1] == kSeparator;
  buttons.erase(it);
  if (before && after) buttons.erase(buttons.begin() + static_cast<long>(at - 1));
}

std::vector<RemovedCommand> CommandsRemovedBy(DWORD flags) {
  std::vector<RemovedCommand> out;
  if (flags & KWBR_NO_AVAILABLE_REPORTS) out.push_back({ID_AVAILABLE_REPORTS, 2});
  // Either flag removes saving, and the joint test adds the entry once even if both are set.
  // KWBR_NO_SAVE_CHANGES alone also removes the two View commands below.
  if (flags & (KWBR_NO_SAVE_CHANGES | KWBR_READ_ONLY_RESULTS)) out.push_back({ID_SAVE_CHANGES, 0});
  if (flags & KWBR_NO_EXPORT) out.push_back({ID_EXPORT, 0});
  if (flags & KWBR_NO_SAVE_CHANGES) {
    out.push_back({ID_BY_CATEGORY, 3});
    out.push_back({ID_BY_OBJECT, 3});
  }
  if (flags & KWBR_NO_WEB) {
    out.push_back({ID_WEB_SITE, 1});
    out.push_back({ID_WEB_PAGE, 1});
  }
  return out;
}

std::vector<CommandId> ToolbarButtons(DWORD flags) {
  std::vector<CommandId> buttons = DefaultToolbarButtons();
  // Some removals, such as ID_EXPORT, have no button in the default list; those pass through
  // without effect.
  for (const RemovedCommand& c : CommandsRemovedBy(flags)) RemoveToolbarCommand(buttons, c.id);
  return buttons;
}

void HelpContextStack::Pop(HelpId id) {
  // Searches from the top, with the decrement inside the test so that the unsigned index does not
  // wrap at 0. From {A, B, C, B, D}, popping B leaves {A, B, C}. An id that is not found changes
  // nothing.
  for (size_t i = ids_.size(); i-- > 0;) {
    if (ids_[i] == id) {
      ids_.resize(i);
      return;
    }
  }
}

// Keeps the values read before the first bad one: "12, 7,x,5" gives 12 and 7. A trailing comma is
// accepted, and empty text gives an empty list.
std::vector<long> ParseIntList(const std::string& text) {
  std::vector<long> values;
  const char* p = text.c_str();
  while (*p != '\0') {
    while (*p == ' ') ++p;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would otherwise end the list.
    errno = 0;
    const long v = std::strtol(p, &end, 10);
    if (end == p || errno != 0) break;
    values.push_back(v);
    p = end;
    while (*p == ' ') ++p;
    if (*p != ',') break;
    ++p;
  }
  return values;
}

bool IsValidPlacementRect(const RECT& r, SIZE screen) {
  // Widths in 64 bits: a rectangle from far left to far right does not wrap.
  const long long width = static_cast<long long>(r.right) - r.left;
  const long long height = static_cast<long long>(r.bottom) - r.top;
  // Empty rectangles fail, but a corner slightly off the screen is allowed. On a screen 1920 wide,
  // left -4 and right 1924 pass, as the width of 1928 is within 2020.
  return r.left < r.right && r.top < r.bottom && r.right >= 0 && r.bottom >= 0 &&
         width <= static_cast<long long>(screen.cx) + 100 &&
         height <= static_cast<long long>(screen.cy) + 100;
}

Placement ReadPlacement(const std::string& text, bool reopening, SIZE screen, int iconWidth) {
  Placement p;
  const std::vector<long> v = ParseIntList(text);
  bool valid = false;
  // A corner beyond what a window coordinate holds does not count as a placement (it would
  // read as another number).
  const auto fits = [](long value) {
    // Matters where long is wider than LONG; the cast below would otherwise cut the value.
    return value >= std::numeric_limits<LONG>::min() && value <= std::numeric_limits<LONG>::max();
  };
  if (v.size() >= 4 && std::all_of(v.begin(), v.begin() + 4, fits)) {
    p.rect = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[2]),
                  static_cast<LONG>(v[3])};
    // The values after the corners are optional, so a shorter text keeps the defaults of Placement
    // for the rest.
    if (v.size() >= 5) p.folderHeight = static_cast<int>(v[4]);
    if (v.size() >= 6) p.descriptionHeight = static_cast<int>(v[5]);
    if (v.size() >= 7) p.maximized = v[6] != 0;
    if (v.size() >= 8) p.paneWidth = static_cast<int>(v[7]);
    if (v.size() >= 9 && reopening) p.paneShown = v[8] != 0;
    valid = IsValidPlacementRect(p.rect, screen);
  }
  // Reached for fewer than four numbers, a corner out of range or a rejected rectangle. A 1920 by
  // 1080 screen with icon width 32 gives the rectangle 32, 32, 992, 752 and a pane width of 720.
  // The heights and the maximized flag are not reset here.
  if (!valid) {
    p.rect.left = p.rect.top = iconWidth;
    p.rect.right = p.rect.left + screen.cx / 2;
    p.rect.bottom = p.rect.top + screen.cy * 2 / 3;
    p.paneWidth = (p.rect.right - p.rect.left) * 3 / 4;
    p.paneShown = true;
  }
  return p;
}

// The order of the values must match the indexes in ReadPlacement.
std::string PlacementText(const Placement& p) {
  // Even at 20 characters for each corner and 11 for each int, the text takes 125 characters and
  // fits.
  char text[160];
  std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld,%d,%d,%d,%d,%d,%d",
                static_cast<long>(p.rect.left), static_cast<long>(p.rect.top),
                static_cast<long>(p.rect.right), static_cast<long>(p.rect.bottom), p.folderHeight,
                p.descriptionHeight, p.maximized ? 1 : 0, p.paneWidth, p.paneShown ? 1 : 0,
                p.minimized ? 1 : 0);
  return text;
}

// A known path moves to the front and nothing is dropped, even from a full list. Adding c to {a,
// b, c} gives {c, a, b} with removedAt 2, the index before the move.
ResultHistory::Change ResultHistory::AddPath(const std::string& path) {
  Change change;
  change.removedAt = FindPath(path);
  if (change.removedAt >= 0) {
    paths_.erase(paths_.begin() + change.removedAt);
  } else if (paths_.size() >= kResultHistorySize) {
    paths_.pop_back();
    change.droppedLast = true;
  }
  paths_.insert(paths_.begin(), path);
  return change;
}

int ResultHistory::RemovePath(const std::string& path) {
  const int at = FindPath(path);
  if (at >= 0) paths_.erase(paths_.begin() + at);
  return at;
}

int ResultHistory::FindPath(const std::string& path) const {
  // Paths must match exactly, including case.
  const auto it = std::find(paths_.begin(), paths_.end(), path);
  return it == paths_.end() ? -1 : static_cast<int>(it - paths_.begin());
}

ResultHistory& BrowserResultHistory() {
  // Never deleted, so the history stays usable while other static objects are destroyed at exit.
  static auto* history = new ResultHistory;
  return *history;
}

// "1^Reports^2^Sales^3^Orders" yields the names Reports, Sales and Orders, and the result "Reports
// : Orders". With fewer than three names the first one is used, so a lone "Orders" gives "Orders :
// Orders".
std::string FormatHistoryEntry(const std::string& path) {
  // The names of the path; the sort-group number before each name is no
  // component of its own.
  std::vector<std::string> names;
  size_t start = 0;
  bool numberNext = true;
  for (;;) {
    const size_t caret = path.find('^', start);
    const bool last = caret == std::string::npos;
    std::string token = path.substr(start, last ? std::string::npos : caret - start);
    const bool digits =
        !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
    // A number is skipped only where one is expected, so in "1^2024^2^Sales" the name 2024 is
    // kept. The last token counts as a name even if it is all digits or empty, which guarantees
    // that names.back() exists.
    if (numberNext && digits && !last) {
      numberNext = false;
    } else {
      names.push_back(std::move(token));
      numberNext = true;
    }
    if (last) break;
    start = caret + 1;
  }
  const std::string& end = names.back();
  const std::string& first = names.size() >= 3 ? names[names.size() - 3] : names.front();
  return first + " : " + end;
}

int& CurrentResultIndex() {
  static int index = -1;
  return index;
}

int PreviousResultIndex(int count, int current) {
  if (count <= 0 || current <= 0) return -1;
  // The list may have shrunk below the current index: with count 3 and current 7 the result is 2,
  // the last entry.
  return std::min(current - 1, count - 1);
}

int NextResultIndex(int count, int current) {
  // Stops at the last entry instead of wrapping, and gives -1 when there is no current result.
  if (count <= 0 || current < 0 || current >= count - 1) return -1;
  return current + 1;
}

// Wraps around, unlike PreviousResultIndex: with four results it goes 3, 2, 1, 0 and then 3 again.
// Without a current result it starts at the last one.
int CycleBackIndex(int count, int position) {
  if (count <= 0) return -1;
  if (position == -1) return count - 1;
  if (position == -2) return -1;
  if (position == 0) return count - 1;
  return position - 1;
}

bool KeepsEmptyResult(const std::string& sql) { return sql.find("^i") != std::string::npos; }

std::vector<std::string> RowsReturnedInserts(long rows, const std::string& name, int language) {
  char count[32];
  std::snprintf(count, sizeof count, "%ld", rows);
  if (language == 0x04 || language == 0x11 || language == 0x12) return {name, count};
  return {count, name};
}

HelpId CommandHelpContext(CommandId command) {
  struct Entry {
    CommandId command;
    HelpId context;
  };
  static constexpr Entry kTable[] = {{ID_EXECUTE, kExecuteHelp},
                                     {ID_AVAILABLE_REPORTS, kAvailableReportsHelp},
                                     {ID_HISTORY, kHistoryHelp},
                                     {ID_SAVE_CHANGES, kSaveChangesHelp},
                                     {ID_PRINT, kPrintHelpContext},
                                     {ID_EXIT, kExitHelp},
                                     {ID_COPY, kFolderItemsHelp},
                                     {ID_BY_CATEGORY, kFolderViewHelp},
                                     {ID_REPORT_FORMAT, kReportFormatHelp},
                                     {ID_BY_OBJECT, kFolderViewHelp},
                                     {ID_FIND, kFindHelp},
                                     {ID_NEW_FOLDER, kFolderItemsHelp},
                                     {ID_SAVE_VIEW, kSaveViewHelp},
                                     {ID_ICONS, kIconsHelp},
                                     {ID_FOLDERS, kFolderPaneHelp},
                                     {ID_PRINT_NODE, kPrintHelpContext},
                                     {ID_DELETE, kFolderItemsHelp},
                                     {ID_PASTE, kFolderItemsHelp},
                                     {ID_PREVIEW, kPreviewHelpContext},
                                     {ID_EXPORT, kExportHelpContext}};
  // Commands may share a context, as copy, paste and delete do; a command without a row here has
  // no help.
  for (const Entry& e : kTable) {
    if (e.command == command) return e.context;
  }
  return kNoHelp;
}

}  // namespace pm::reportnav::queryframe
