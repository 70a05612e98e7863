#pragma once
// The result grid: the rows of the current result as owner-drawn display
// lines under the output view's heading bar, with multiple selection kept
// in the rows' selection marks, tree buttons of collapsed groups, "row:"
// links, hover cursors and the delayed start of in-place editing. Lines
// have one fixed height, so the grid computes item places by arithmetic on
// its top index and keeps no toolkit item per line: results of a hundred
// thousand rows fill and paint at once.
#include <memory>
#include <vector>

#include "platform/qt/qt_window.h"
#include "reports/reportnav/controls/heading_bar.h"
#include "reports/reportnav/frame/core/grid_draw.h"
#include "reports/reportnav/frame/core/grid_lines.h"
#include "reports/reportnav/frame/core/line_texts.h"
#include "reports/reportnav/resultedit/inplace_edit.h"

class QScrollBar;

namespace pm::reportnav::frame {

inline constexpr int IDC_OUTPUT_LIST = 3132;
// The in-place boxes' messages to the grid (WM_USER + 10001 ...).
inline constexpr UINT WM_GRID_COMMIT = 0x0400 + 10001;
inline constexpr UINT WM_GRID_END_EDIT = 0x0400 + 10002;
inline constexpr UINT WM_GRID_NONE = 0x0400 + 10003;
inline constexpr UINT WM_GRID_NEXT_CELL = 0x0400 + 10004;
inline constexpr UINT WM_GRID_EDIT_DIALOG = 0x0400 + 10005;
inline constexpr UINT_PTR kArmTimer = 1;

class CQueryOutputList : public CWnd {
 public:
  CQueryOutputList() = default;
  ~CQueryOutputList() override;

  BOOL Create(CWnd* parent, int id = IDC_OUTPUT_LIST);
  // The frame's current result (null: none) and the view's heading bar.
  void SetReport(CReport* report) { m_pReport = report; }
  CReport* Report() const { return m_pReport; }
  void SetHeadingBar(controls::CHeadingBar* bar) { m_pBar = bar; }

  void AttachHeadingBar();
  void ResetList();
  void FillList();

  int GetCount() const { return m_lines.Count(); }
  int GetTopIndex() const { return m_top; }
  void SetTopIndex(int index);
  QWORD GetLineId(int item) const { return m_lines.GetLineId(item); }
  int FindLine(QWORD id) const { return m_lines.FindLine(id); }
  int FindRowLine(const CReportRow& row) const { return m_lines.FindRowLine(row); }
  BOOL GetRowLines(int item, int* first, int* count) const;
  BOOL GetRowRect(const CReportRow& row, RECT* rect, int* first, int* visible) const;
  BOOL GetCellRect(QWORD id, LONG column, RECT* rect) const;
  BOOL IsLineVisible(int item) const { return Geometry().IsLineVisible(item); }
  void GetContentRect(RECT* rect) const;
  BOOL IsLineSelected(int item) const { return m_lines.IsLineSelected(item); }
  int GetCellShowState(int item, LONG column) { return m_lines.GetCellShowState(item, column); }
  BYTE IsCellBlanked(LONG column) const;
  int LineHeight() const;
  // Moves the rows and the headings sideways to that offset (kept within
  // the horizontal extent: every heading's width and a third of the client).
  void ScrollHorizontally(int position);
  int HorizontalOffset() const { return m_scroll; }
  int HorizontalExtent() const;
  QScrollBar* HorizontalScrollBar() const { return m_pHScrollBar; }

  // Selection, links and groups.
  int SelectLine(int item, LONG column, BOOL clearFirst, BOOL moveFocus);
  BOOL HitTest(int x, int y, int* item, int* xInColumn, QWORD* id, LONG* column) const;
  BOOL IsPointerOnTreeButton(POINT point) const;
  BOOL ShowRow(const CReportRow& row);
  int RevealRow(const CReportRow& row);
  BOOL FollowRowLink(int index);
  BOOL ExpandGroup(int item, LONG column);
  BOOL CollapseGroup(int item, LONG column);

  // In-place editing.
  BOOL ArmEdit(void* operation, QWORD id, LONG column);
  BOOL IsEditArmed() const { return (m_draw.flags & kGridEditArmed) != 0; }
  void StartArmTimer();
  void StopArmTimer();
  void OnArmTimer();
  BOOL BeginArmedEdit();
  int OnEditorCancel();
  void EndEdit();
  // Message 10001: commits the active edit (a beep without changes; a
  // failed commit goes back through OnEditorCancel).
  void CommitEdit();
  // After a successful commit: the edited texts into the row (and rows of
  // the same linked value), new widths, a new row; refill or repaint.
  void RefreshAfterEdit();
  void UpdateEditableCells();
  void UpdateHover(POINT point);
  void* ActiveEditor() const { return m_pActiveEditor; }
  const std::vector<RECT>& EditableCells() const { return m_editable; }
  WORD InteractionFlags() const { return m_draw.flags; }
  const std::vector<pm::reportnav::CHotSpot>& Hyperlinks() const { return m_links; }

  // The popup box of a long cell text: its size in pixels, {0, 0} when the
  // single selected row has no text in the column; x is the screen x the
  // box starts at (the room right of it, at least a quarter of the screen).
  SIZE CellTextSize(LONG column, int x = 0) const;
  // Shows that text whole in a box at the screen point, kept on the
  // screen; any click, scroll or loss of focus to another window ends it.
  void ShowCellText(LONG column, int x, int y);
  void DestroyCellText();
  resultedit::CInplaceEditBox* CellTextPopup() const { return m_popup.get(); }
  // The commands of the last popup-column menu: 20000 + column, negated
  // for a column whose text is empty in the row.
  const std::vector<int>& PopupCommands() const { return m_popupCommands; }

  // Drag and drop: drops need a client of one line and five gaps; the
  // broker's item of kind 7 gets the listed lines as its area.
  BOOL CanAcceptDrop() const;
  BOOL AddDropAreas(void* drag, void* item);

  // Copying lines as text.
  CClipboardBuffer& ClipboardBuffer() { return m_clipboard; }
  const CGridLines& Lines() const { return m_lines; }
  CGridLines& Lines() { return m_lines; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;

 protected:
  bool PaintsItself() const override { return true; }

 private:
  GridGeometry Geometry() const;
  void DrawLine(HDC dc, int item, int top, int right, bool entire);
  void OnLButtonDown(WPARAM keys, POINT point);
  void OnLButtonDblClk(WPARAM keys, POINT point);
  void OnRButtonDown(WPARAM keys, POINT point);
  void OnMouseMove(WPARAM keys, POINT point);
  void OnKeyDown(UINT key);
  void SyncScrollBar();
  void SyncHorizontalBar();
  void PlaceScrollBars();
  // The map names the messages the grid takes; WindowProc handles them.
  LRESULT Taken(WPARAM, LPARAM) { return 0; }
  void RepaintRow(QWORD id);

  CReport* m_pReport = nullptr;
  controls::CHeadingBar* m_pBar = nullptr;
  CGridLines m_lines;
  GridDrawState m_draw;
  std::vector<pm::reportnav::CHotSpot> m_links;
  int m_top = 0;
  int m_scroll = 0;
  void* m_pActiveEditor = nullptr;
  void* m_pArmedEditor = nullptr;
  QWORD m_armedLine = kNoLineId;
  LONG m_armedColumn = -1;
  UINT_PTR m_armTimer = 0;
  std::vector<RECT> m_editable;
  QWORD m_pressLine = kNoLineId;
  POINT m_pressPoint{};
  QWORD m_hoverLine = kNoLineId;
  int m_hoverLink = -1;
  CClipboardBuffer m_clipboard;
  QScrollBar* m_pScrollBar = nullptr;
  QScrollBar* m_pHScrollBar = nullptr;
  std::unique_ptr<resultedit::CInplaceEditBox> m_popup;
  std::vector<int> m_popupCommands;
};

}  // namespace pm::reportnav::frame
