#pragma once
// The review frames: one script in a script view, or the client's and the
// server's scripts side by side in a splitter, with the menu and toolbar
// of every review command, the settings kept between reviews and copying
// to the clipboard.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_modal_loop.h"
#include "platform/qt/qt_splitter.h"
#include "repochanges_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/controls/heading_bar.h"
#include "repository/repochanges/change_filters.h"
#include "repository/repochanges/command_ids.h"
#include "repository/repochanges/heading_tips.h"
#include "repository/repochanges/help_ids.h"
#include "repository/repochanges/update_script_list.h"

class CQNUpdateScript;
struct QNOScriptConfiguration;
class CScriptView;
class CUserFilterList;
class CEnglishFilterDlg;
class CStructuredReport;
class CObjectInfoDlg;

namespace pm::repochanges {

using ToggleProc = void (*)(void*, void*, void*, void*);

inline constexpr UINT kUpdateTimer = 867;
inline constexpr UINT kFrameMenu = 8005;

// What a frame is made over (the arguments of the review entry).
struct FrameArgs {
  DWORD mergeSource = 0;
  DWORD target = 0;
  std::string localFile;
  CQNUpdateScript* script1 = nullptr;
  CQNUpdateScript* script2 = nullptr;
  CPtrList* displays1 = nullptr;
  CPtrList* displays2 = nullptr;
  std::string caption;
  ToggleProc toggle = nullptr;
  bool readOnly = false;
  QNOScriptConfiguration* options = nullptr;
};

}  // namespace pm::repochanges

// The list window of a script view: an owner-drawn list of variable row
// height with extended selection over the rows of a CUpdateScript.
class REPOCHANGES_API CUpdateScriptListBox : public CListBox {
 public:
  explicit CUpdateScriptListBox(CScriptView* view) : m_pView(view) {}
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  // Shows the rows and the selection of the model.
  void SyncRows();
  void SyncSelection();
  // The model's selection from the window's.
  void TakeSelection();
  // Cut-off rows pop up in full in a tip that does not take the focus.
  void InstallTips();
  pm::repochanges::TipTracker& Tips() { return m_tips; }
  QWidget* TipWindow() const { return m_pTip; }
  void ShowTip(int row);
  void HideTip();
  // Where a row's marker of the changes under it begins, and whether a
  // point of the row (x from the row's left) is on it.
  int MarkerLeft(int row);
  bool OnMarker(int row, int x);
  // Opens or closes a row (the rows are made anew, the row stays selected);
  // false when it has nothing under it or already is so.
  bool Expand(int row, bool open);
  CScriptView* View() const { return m_pView; }

 private:
  CScriptView* m_pView;
  int m_nExtent = 0;
  pm::repochanges::TipTracker m_tips;
  QWidget* m_pTip = nullptr;
};

// The pane of one script: a heading over the script's list.
class REPOCHANGES_API CScriptView : public CWnd {
 public:
  enum Kind { kSingle, kPassive, kActive };
  CScriptView(class CUpdateFrame* frame, Kind kind);
  ~CScriptView() override;
  BOOL CreateView(CWnd* parent, CPtrList* displays, CQNUpdateScript* script);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;

  CUpdateScript& List() { return m_script; }
  CUpdateScriptListBox& ListBox() { return m_listBox; }
  CUpdateFrame* Frame() const { return m_pFrame; }
  Kind GetKind() const { return m_eKind; }
  std::string HeadingText() const { return m_strHeading; }
  UINT HeadingBitmap() const { return m_heading.TitleBitmap(); }
  void SetHeading();
  void Activate(bool on);

 private:
  class CUpdateFrame* m_pFrame;
  Kind m_eKind;
  CUpdateScript m_script;
  CUpdateScriptListBox m_listBox{this};
  pm::reportnav::controls::CHeadingBar m_heading{TRUE, FALSE, nullptr, nullptr};
  std::string m_strHeading;
};

class REPOCHANGES_API CUpdateFrame : public CFrameWnd {
 public:
  explicit CUpdateFrame(pm::repochanges::FrameArgs args);
  ~CUpdateFrame() override;

  // Reads the settings, makes and shows the window; false when it cannot
  // be made.
  bool CreateAndShow();
  // Writes the settings and destroys the window.
  void SaveAndClose();
  // Runs the nested loop (the host window disabled) until a command ends it.
  int RunModal(HWND owner);

  virtual bool IsParallel() const { return false; }
  virtual CUpdateScript& GetPrimaryList() = 0;
  // The view that shows a list of this frame; null for another list.
  virtual CScriptView* ViewOf(const CUpdateScript* list) const = 0;
  virtual void Refresh(bool rebuild) = 0;
  virtual void RecountStatus() = 0;
  virtual std::string ClipboardText() = 0;
  void CopyToClipboard();

  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;
  void PostNcDestroy() override {}

  bool IsCommandEnabled(pm::repochanges::CommandId id);
  // The help topic of a command, kNoHelp for none.
  static pm::repochanges::HelpId HelpTopic(pm::repochanges::CommandId command);
  void SetHighlightedCommand(pm::repochanges::CommandId id) { m_nHighlighted = id; }
  bool IsCommandChecked(pm::repochanges::CommandId id);
  void RunCommand(pm::repochanges::CommandId id);
  CUpdateScript* ActiveList() const { return m_pActive; }
  void SetActiveList(CUpdateScript* list) { m_pActive = list; }
  CScriptView* ActiveScriptView() const { return m_pActiveView; }
  void SetActiveScriptView(CScriptView* view) { m_pActiveView = view; }
  QNUPChangeManagerFilters& Filters() { return m_filters; }
  const pm::repochanges::FrameArgs& Args() const { return m_args; }
  pm::repochanges::CommandId SaveLocalCommand() const { return m_nSaveLocal; }
  bool ShowDetails() const { return m_bShowDetails; }
  bool ShowGraphical() const { return m_bShowGraphical; }
  bool ConflictsOnly() const { return m_bConflictsOnly; }
  CToolBar& ToolBar() { return m_toolBar; }
  // The search.
  CUserFilterList* UserFilters() const { return m_pUserFilters.get(); }
  // The lists of the frame: the primary one and its partner.
  std::vector<CUpdateScript*> Lists();
  // Marks, shows and selects every match; false when nothing matches.
  virtual bool FindAll();
  bool FindNext();
  void ClearFound();
  void SelectFound();
  // The search hides the rows that do not match.
  bool SearchHidesUnmatched() const;
  CEnglishFilterDlg* SearchTextWindow() const { return m_pSearchText; }
  void SearchTextClosed(CEnglishFilterDlg* window);
  // Scrolls a list's view to a row.
  virtual void ScrollListTo(CUpdateScript& list, int row) = 0;
  // Reports: the rows of the report list, a report by name (0 done, 3
  // unknown name or no data, 4 cancelled), the report mode.
  virtual void FillReportList(HRTM list) = 0;
  virtual int RunReport(HRTM* result, const std::string& name, LONG_PTR connection,
                        int (*progress)(void*, const char*, void*, int)) = 0;
  // The information window.
  CObjectInfoDlg* InfoWindow() const { return m_pInfo; }
  void ToggleInfoWindow();
  void InfoWindowClosed(CObjectInfoDlg* window);
  // Shows the active list's selected row there when the window is open.
  void ShowSelectionInfo(CUpdateScript* list);
  void EnterReportMode();
  void EndReportMode();
  bool InReportMode() const { return m_bReportMode; }
  UINT_PTR ReportTimer() const { return m_nReportTimer; }
  int m_nLeftPaneWidth = -1;
  // The help topics asked for (the context stack's top when no command
  // is highlighted).
  std::vector<pm::repochanges::HelpId> m_helpContexts;

 protected:
  int OnCreate() override;
  virtual void AfterShow() {}
  void HookMenus();
  void ShowReviewOnly();
  pm::repochanges::CommandId m_nHighlighted = pm::repochanges::kNoCommand;
  virtual int CurrentLeftPaneWidth() { return m_nLeftPaneWidth; }
  void RunToggleCallback();
  bool RunFilterDialog();
  void RunFind();
  void ToggleSearchText();
  std::unique_ptr<CUserFilterList> m_pUserFilters;
  CEnglishFilterDlg* m_pSearchText = nullptr;
  CObjectInfoDlg* m_pInfo = nullptr;
  bool m_bReportMode = false;
  UINT_PTR m_nReportTimer = 0;
  // The structured report of a list's script (made on first use).
  CStructuredReport& Structured(int side);
  std::unique_ptr<CStructuredReport> m_pStructured[2];
  pm::repochanges::FrameArgs m_args;
  CUpdateScript* m_pActive = nullptr;
  CScriptView* m_pActiveView = nullptr;
  QNUPChangeManagerFilters m_filters;
  CToolBar m_toolBar;
  CModalLoop m_loop;
  RECT m_rect{};
  bool m_bMaximised = false;
  bool m_bShowDetails = false;
  bool m_bShowGraphical = false;
  bool m_bConflictsOnly = false;
  pm::repochanges::CommandId m_nSaveLocal = pm::repochanges::kCmdSaveLocalXv1;
};

class REPOCHANGES_API CSingleScriptFrame : public CUpdateFrame {
 public:
  using CUpdateFrame::CUpdateFrame;
  CUpdateScript& GetPrimaryList() override { return m_pView->List(); }
  void Refresh(bool rebuild) override;
  void RecountStatus() override { m_pView->List().RecountStatus(); }
  std::string ClipboardText() override;
  void ScrollListTo(CUpdateScript& list, int row) override;
  void FillReportList(HRTM list) override;
  int RunReport(HRTM* result, const std::string& name, LONG_PTR connection,
                int (*progress)(void*, const char*, void*, int)) override;
  CScriptView* View() const { return m_pView.get(); }
  CScriptView* ViewOf(const CUpdateScript* list) const override {
    return m_pView != nullptr && list == &m_pView->List() ? m_pView.get() : nullptr;
  }

 protected:
  QWidget* CreateClient() override;

 private:
  std::unique_ptr<CScriptView> m_pView;
};

class REPOCHANGES_API CParallelScriptFrame : public CUpdateFrame {
 public:
  using CUpdateFrame::CUpdateFrame;
  bool IsParallel() const override { return true; }
  CUpdateScript& GetPrimaryList() override { return m_pLeft->List(); }
  void Refresh(bool rebuild) override;
  void RecountStatus() override;
  std::string ClipboardText() override;
  void ScrollListTo(CUpdateScript& list, int row) override;
  bool FindAll() override;
  void FillReportList(HRTM list) override;
  int RunReport(HRTM* result, const std::string& name, LONG_PTR connection,
                int (*progress)(void*, const char*, void*, int)) override;
  CScriptView* Left() const { return m_pLeft.get(); }
  CScriptView* Right() const { return m_pRight.get(); }
  CScriptView* ViewOf(const CUpdateScript* list) const override {
    for (CScriptView* view : {m_pLeft.get(), m_pRight.get()})
      if (view != nullptr && list == &view->List()) return view;
    return nullptr;
  }

 protected:
  QWidget* CreateClient() override;
  void AfterShow() override;
  int CurrentLeftPaneWidth() override;

 private:
  // Says which of the user's changes will not be stored because a change
  // they belong with is not (hidden while there are none).
  void ShowCancelledTogether();

  int m_nStoredLeft = -1;
  CSplitterWnd m_splitter;
  std::unique_ptr<CScriptView> m_pLeft;
  std::unique_ptr<CScriptView> m_pRight;
  QWidget* m_pNote = nullptr;
};

namespace pm::repochanges {
// Tests: the next frame's window cannot be made.
REPOCHANGES_API void FailNextFrameForTests();
// Tests: a clipboard text longer than this cannot be allocated.
REPOCHANGES_API void SetClipboardLimitForTests(size_t bytes);
}  // namespace pm::repochanges
