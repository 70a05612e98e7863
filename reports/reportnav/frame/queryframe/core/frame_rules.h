#pragma once
// The browser frame's rules that need no window: the tool bar's buttons
// after the browser flags, the help-context stack, the stored placement,
// the history of shown results, walking the list of results, the texts of
// a run's end and the help contexts of highlighted commands.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/help_ids.h"

namespace pm::reportnav::queryframe {

// A separator in the tool bar's list of buttons.
inline constexpr CommandId kSeparator = kNoCommand;

// Resources of the frame.
inline constexpr UINT IDR_BROWSER_MENU = 6063;
inline constexpr UINT IDR_BROWSER_ACCELERATORS = 2086;
inline constexpr UINT IDB_BROWSER_TOOLBAR = 2006;
inline constexpr UINT IDI_BROWSER = 6092;
inline constexpr UINT kStrNewSqlQuery = 6084;
inline constexpr UINT kStrNoRows = 6123;
inline constexpr UINT kStrRowsReturned = 6124;
inline constexpr UINT kStrParameterOverflow = 6125;
inline constexpr UINT kStrQueryCancelled = 6405;
inline constexpr UINT kStrRowCount = 6406;
inline constexpr UINT kStrNewFolderNeedsPane = 6073;
inline constexpr UINT kStrResultSet = 6210;
inline constexpr const char* kPlacementKey = "query output position";
inline constexpr const char* kOptionsTabKey = "options dialog tab";
inline constexpr const char* kWindowTitle = "Quillon Data Browser";
// The text whose width sizes the results combo.
inline constexpr const char* kComboSizingText =
    "[sys] Repository Get Modified Dependency Relationships";

// The tool bar's 23 entries (kSeparator for a separator) in order.
const std::vector<CommandId>& DefaultToolbarButtons();
// The button of the command leaves the list; when the entries before and
// after it were both separators, the separator before it goes too.
void RemoveToolbarCommand(std::vector<CommandId>& buttons, CommandId id);
// A command the flags remove, with the index of its menu (0 File ... 3 View).
struct RemovedCommand {
  CommandId id;
  int menu;
};
// The removals of the flags in the order the frame applies them.
std::vector<RemovedCommand> CommandsRemovedBy(DWORD flags);
// The tool bar after the flags.
std::vector<CommandId> ToolbarButtons(DWORD flags);

// The help-context stack: 30582 at the bottom from the start.
class HelpContextStack {
 public:
  HelpContextStack() : ids_{kHelpBrowser} {}
  void Push(HelpId id) { ids_.push_back(id); }
  // The topmost entry equal to the id goes with every entry above it.
  void Pop(HelpId id);
  HelpId Top() const { return ids_.empty() ? kNoHelp : ids_.back(); }
  void SetTop(HelpId id) {
    if (!ids_.empty()) ids_.back() = id;
  }
  const std::vector<HelpId>& Ids() const { return ids_; }

 private:
  std::vector<HelpId> ids_;
};

// The stored placement "query output position".
struct Placement {
  RECT rect{};
  int folderHeight = -1;
  int descriptionHeight = -1;
  bool maximized = false;
  int paneWidth = 0;
  bool paneShown = true;
  bool minimized = false;
};
// Valid: left < right, top < bottom, right >= 0, bottom >= 0, and at most
// 100 pixels wider and higher than the full-screen client area.
bool IsValidPlacementRect(const RECT& rect, SIZE screen);
// The placement of a frame being opened: the stored text's values (the
// ninth only when `reopening`, the tenth never), else the default over
// the screen with the system icon width.
Placement ReadPlacement(const std::string& text, bool reopening, SIZE screen, int iconWidth);
std::string PlacementText(const Placement& placement);

// The history of shown results: paths of browse nodes, most recent first,
// never one twice, at most 20.
inline constexpr size_t kResultHistorySize = 20;
class ResultHistory {
 public:
  // Where the path was (-1: new) and whether the last one was dropped for it.
  struct Change {
    int removedAt = -1;
    bool droppedLast = false;
  };
  Change AddPath(const std::string& path);
  // Index of the removed path, -1 when not listed.
  int RemovePath(const std::string& path);
  int FindPath(const std::string& path) const;
  const std::vector<std::string>& Paths() const { return paths_; }
  void Clear() { paths_.clear(); }

 private:
  std::vector<std::string> paths_;
};
// The browser-wide history every results combo shares.
ResultHistory& BrowserResultHistory();
// The combo's text of a path: the component three places before the end,
// " : ", the last component ('^' separates components).
std::string FormatHistoryEntry(const std::string& path);

// The browser-wide index of the current result (-1 at load).
int& CurrentResultIndex();
// Walking the list of results (count entries, current index): the index to
// show, or -1 for none.
int PreviousResultIndex(int count, int current);
int NextResultIndex(int count, int current);
// Cycle back: `position` is the current result's place, -1 when there is no
// current result, -2 when it is not in the list.
int CycleBackIndex(int count, int position);

// A result with no rows is kept only when the SQL text holds "^i".
bool KeepsEmptyResult(const std::string& sql);
// Message 6124's inserts in order: the count first, the name first under
// the primary languages 0x04, 0x11 and 0x12.
std::vector<std::string> RowsReturnedInserts(long rows, const std::string& name, int language);

// The help context of a highlighted command (kNoHelp: none).
HelpId CommandHelpContext(CommandId command);

// Comma-separated decimal integers (a bad or missing value stops the list).
std::vector<long> ParseIntList(const std::string& text);

}  // namespace pm::reportnav::queryframe
